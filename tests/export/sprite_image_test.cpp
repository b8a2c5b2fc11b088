// The pixel work of the export options: down-scaling by area on
// premultiplied colour, the box of what is drawn, and cutting to a box.
#include "export/sprite_image.h"

#include "compose/compose_test_util.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

namespace {

using cmptest::Px;
using cmptest::SetPx;
using cmptest::Solid32;

// The picture drawn over an opaque background colour, straight alpha, each
// channel rounded: what an engine shows.
DIB Over(DIB picture, int background) {
    const int w = DIB_Width(picture), h = DIB_Height(picture);
    DIB out = DIB_Create(32, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            std::vector<int> p = Px(picture, x, y);
            std::vector<int> q(4, 255);
            for (int c = 0; c < 3; c++) q[c] = (p[c] * p[3] + background * (255 - p[3]) + 127) / 255;
            SetPx(out, x, y, q);
        }
    return out;
}

// A sprite with hard and soft edges, colours that change from pixel to pixel
// and transparent black around it.
DIB Sprite(int w, int h) {
    DIB dib = DIB_Create(32, w, h);
    unsigned seed = 12345;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            seed = seed * 1103515245u + 12345u;
            const int dx = x - w / 2, dy = y - h / 2, r2 = dx * dx + dy * dy, r = w / 3;
            int a = r2 < (r - 3) * (r - 3) ? 255 : r2 < r * r ? static_cast<int>(seed >> 8 & 255) : 0;
            if (x < 3 && y > h / 2) a = 255;  // an opaque strip at the picture's edge
            std::vector<int> px = {static_cast<int>(seed >> 16 & 255), (x * 7) & 255, (y * 11) & 255, a};
            if (!a) px = {0, 0, 0, 0};
            SetPx(dib, x, y, px);
        }
    return dib;
}

TEST(SpriteImageTest, AveragesAreasOnPremultipliedColour) {
    // One opaque red pixel among three transparent ones: a quarter of the
    // alpha, and red stays red (straight averaging would give dark red).
    DIB quad = DIB_Create(32, 2, 2);
    SetPx(quad, 1, 0, {0, 0, 255, 255});
    DIB one = Sprite_Scale(quad, 1, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Px(one, 0, 0), (std::vector<int>{0, 0, 255, 64}));  // 255 / 4 = 63.75

    // Three pixels to two: each target pixel covers one and a half source
    // pixels, the middle one shared by both halves.
    DIB row = DIB_Create(32, 3, 1);
    SetPx(row, 0, 0, {100, 10, 0, 255});
    SetPx(row, 1, 0, {200, 20, 0, 255});
    DIB two = Sprite_Scale(row, 2, 1);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(Px(two, 0, 0), (std::vector<int>{133, 13, 0, 255}));  // (2 * 100 + 200) / 3
    EXPECT_EQ(Px(two, 1, 0), (std::vector<int>{200, 20, 0, 85}));   // alpha 255 / 3, colour 200's alone

    // Half-transparent and opaque pixels: colours weighted by alpha.
    DIB mix = DIB_Create(32, 2, 1);
    SetPx(mix, 0, 0, {0, 0, 0, 255});
    SetPx(mix, 1, 0, {255, 255, 255, 51});
    DIB mixed = Sprite_Scale(mix, 1, 1);
    EXPECT_EQ(Px(mixed, 0, 0), (std::vector<int>{43, 43, 43, 153}));  // 255 * 51 / 306 = 42.5, (255 + 51) / 2

    // Alpha that rounds to nothing leaves transparent black.
    DIB faint = DIB_Create(32, 4, 4);
    SetPx(faint, 0, 0, {255, 255, 255, 7});
    DIB gone = Sprite_Scale(faint, 1, 1);
    EXPECT_EQ(Px(gone, 0, 0), (std::vector<int>{0, 0, 0, 0}));  // 7 / 16 rounds to 0

    for (DIB d : {quad, one, row, two, mix, mixed, faint, gone}) DIB_Delete_(d);
}

TEST(SpriteImageTest, ScaledSpriteOverABackgroundIsTheScaledCompositionWithinOne) {
    DIB sprite = Sprite(60, 40);
    const struct { int w, h; } sizes[] = {{15, 10}, {20, 13}, {30, 20}, {45, 30}, {59, 39}, {60, 40}};
    for (const auto &size : sizes) {
        DIB scaled = Sprite_Scale(sprite, size.w, size.h);
        ASSERT_NE(scaled, nullptr);
        for (int background : {0, 255}) {
            SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h) + " over " +
                         std::to_string(background));
            DIB shown = Over(scaled, background);
            DIB composed = Over(sprite, background);
            DIB want = Sprite_Scale(composed, size.w, size.h);
            int worst = 0;
            for (int y = 0; y < size.h; y++)
                for (int x = 0; x < size.w; x++)
                    for (int c = 0; c < 3; c++) {
                        int d = abs(Px(shown, x, y)[c] - Px(want, x, y)[c]);
                        if (d > worst) worst = d;
                    }
            EXPECT_LE(worst, 1);
            for (DIB d : {shown, composed, want}) DIB_Delete_(d);
        }
        DIB_Delete_(scaled);
    }
    DIB_Delete_(sprite);
}

TEST(SpriteImageTest, ScaleRefusesWhatItCannotMake) {
    DIB grey = DIB_Create(24, 4, 4);
    DIB sprite = Solid32(4, 4, {1, 2, 3, 255});
    EXPECT_EQ(Sprite_Scale(grey, 2, 2), nullptr);
    EXPECT_EQ(Sprite_Scale(sprite, 0, 2), nullptr);
    EXPECT_EQ(Sprite_Scale(sprite, 5, 4), nullptr);  // down-scaling only
    EXPECT_EQ(Sprite_Scale(nullptr, 2, 2), nullptr);
    DIB same = Sprite_Scale(sprite, 4, 4);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(Px(same, 3, 3), (std::vector<int>{1, 2, 3, 255}));
    for (DIB d : {grey, sprite, same}) DIB_Delete_(d);
}

TEST(SpriteImageTest, DrawnBoxes) {
    const struct {
        const char *what;
        std::vector<std::vector<int>> drawn;  // x, y, alpha
        int found;
        SpriteBox box;
    } cases[] = {
        {"nothing drawn", {}, 0, {0, 0, 1, 1}},
        {"one pixel", {{3, 2, 255}}, 1, {3, 2, 1, 1}},
        {"faint pixels count", {{1, 1, 1}, {6, 4, 2}}, 1, {1, 1, 6, 4}},
        {"the corners", {{0, 0, 9}, {7, 5, 9}}, 1, {0, 0, 8, 6}},
        {"a column", {{5, 0, 255}, {5, 5, 255}}, 1, {5, 0, 1, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DIB dib = DIB_Create(32, 8, 6);
        for (const auto &d : c.drawn) SetPx(dib, d[0], d[1], {50, 60, 70, d[2]});
        SpriteBox box = {-1, -1, -1, -1};
        EXPECT_EQ(Sprite_DrawnBox(dib, &box), c.found);
        EXPECT_EQ(std::vector<int>({box.x, box.y, box.w, box.h}),
                  std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}));
        DIB_Delete_(dib);
    }
}

TEST(SpriteImageTest, UnionsAndCrops) {
    auto v = [](SpriteBox b) { return std::vector<int>{b.x, b.y, b.w, b.h}; };
    EXPECT_EQ(v(SpriteBox_Union({0, 0, 0, 0}, {2, 3, 4, 5})), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(v(SpriteBox_Union({2, 3, 4, 5}, {0, 0, 0, 0})), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(v(SpriteBox_Union({2, 3, 4, 5}, {1, 6, 2, 4})), (std::vector<int>{1, 3, 5, 7}));

    DIB dib = DIB_Create(32, 5, 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++) SetPx(dib, x, y, {x, y, 10 * x + y, 255});
    DIB cut = Sprite_Crop(dib, {1, 2, 3, 2});
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(DIB_Width(cut), 3);
    EXPECT_EQ(DIB_Height(cut), 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(Px(cut, x, y), Px(dib, x + 1, y + 2));
    for (SpriteBox bad :
         {SpriteBox{-1, 0, 2, 2}, SpriteBox{4, 0, 2, 2}, SpriteBox{0, 3, 1, 2}, SpriteBox{0, 0, 0, 1}})
        EXPECT_EQ(Sprite_Crop(dib, bad), nullptr);
    DIB_Delete_(cut);
    DIB_Delete_(dib);
}

}  // namespace
