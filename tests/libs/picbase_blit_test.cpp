// Blits between pictures: the 24-bit canvas blend, the 32-bit "over" of the
// export picture and drag caches, grey+alpha conversion and palette drawing,
// fills and gradients. Expected bytes are worked out by hand in each table.
#include "picbase_test_util.h"

#include <gtest/gtest.h>

using namespace pbtest;

namespace {

class Pic {
  public:
    Pic(int bits, int w, int h) : dib_(DIB_Create(bits, w, h)) {}
    ~Pic() { DIB_Delete_(dib_); }
    Pic(const Pic &) = delete;
    Pic &operator=(const Pic &) = delete;
    operator DIB() const { return dib_; }

  private:
    DIB dib_;
};

// One source pixel over one destination pixel.
struct PixelCase {
    std::vector<int> src, dst, expect;
};

typedef int (*BlitFn)(DIB, RECT *, POINT *, DIB, RECT *);

void ExpectPixelCases(BlitFn blit, int dstBits, const std::vector<PixelCase> &cases) {
    for (const auto &c : cases) {
        Pic dst(dstBits, 1, 1), src(32, 1, 1);
        SetPx(dst, 0, 0, c.dst);
        SetPx(src, 0, 0, c.src);
        EXPECT_NE(blit(dst, nullptr, nullptr, src, nullptr), 0);
        EXPECT_EQ(Px(dst, 0, 0), c.expect);
    }
}

}  // namespace

class PicbaseBlit : public ::testing::Test {
  protected:
    void SetUp() override { DIB_InitGlobal(); }
};

TEST_F(PicbaseBlit, A24OverCanvas24) {
    const std::vector<PixelCase> cases = {
        {{200, 100, 50, 0}, {1, 2, 3}, {1, 2, 3}},         // transparent: untouched
        {{200, 100, 50, 255}, {1, 2, 3}, {200, 100, 50}},  // opaque: copied
        {{255, 255, 255, 128}, {0, 0, 0}, {128, 128, 128}},
        // 200*128/255 = 100, 100*127/255 = 49; 0 + 255*127/255 = 127
        {{200, 0, 255, 128}, {100, 255, 0}, {149, 127, 128}},
    };
    ExpectPixelCases(DIB24_BltDIBA24, 24, cases);
}

// Straight-alpha "over": the alpha becomes the joint coverage and a layer on
// a transparent picture keeps its colour.
TEST_F(PicbaseBlit, A24OverPicture32) {
    const std::vector<PixelCase> cases = {
        {{200, 100, 50, 0}, {1, 2, 3, 77}, {1, 2, 3, 77}},
        {{200, 100, 50, 255}, {1, 2, 3, 77}, {200, 100, 50, 255}},
        {{200, 100, 50, 90}, {1, 2, 3, 0}, {200, 100, 50, 90}},
        // Opaque destination: the 24-bit blend, alpha stays 255.
        {{200, 0, 255, 128}, {100, 255, 0, 255}, {149, 127, 128, 255}},
        // a = d = 128: alpha 128 + 128 - 64 = 192; colour weights 128*255
        // and 128*127: (200*32640 + 100*16256 + 24448) / 48896 = 167.
        {{200, 0, 255, 128}, {100, 0, 255, 128}, {167, 0, 255, 192}},
        // a = 64, d = 200: alpha 64 + 200 - 50 = 214; weights 16320 and
        // 38200: (255*16320 + 0 + 27260) / 54520 = 76.
        {{255, 10, 10, 64}, {0, 10, 10, 200}, {76, 10, 10, 214}},
    };
    ExpectPixelCases(DIBA24_BltDIBA24, 32, cases);
}

TEST_F(PicbaseBlit, TakeColoursKeepAlpha) {
    Pic dst(32, 2, 1), src(32, 2, 1);
    SetPx(dst, 0, 0, {1, 2, 3, 0});
    SetPx(dst, 1, 0, {4, 5, 6, 99});
    SetPx(src, 0, 0, {10, 20, 30, 255});
    SetPx(src, 1, 0, {40, 50, 60, 0});
    EXPECT_NE(DIBA24_BltDIBA24_2(dst, nullptr, nullptr, src, nullptr), 0);
    EXPECT_EQ(Px(dst, 0, 0), (std::vector<int>{10, 20, 30, 0}));
    EXPECT_EQ(Px(dst, 1, 0), (std::vector<int>{40, 50, 60, 99}));
}

// Grey = (77 R + 150 G + 29 B) >> 8; the source alpha is carried over.
TEST_F(PicbaseBlit, A24ToGreyAlpha) {
    const std::vector<PixelCase> cases = {
        {{255, 255, 255, 7}, {9, 9}, {255, 7}}, {{100, 100, 100, 255}, {9, 9}, {100, 255}},
        {{1, 1, 1, 0}, {9, 9}, {1, 0}},         {{0, 0, 255, 128}, {0, 0}, {76, 128}},  // red: 77*255 >> 8
        {{0, 255, 0, 128}, {0, 0}, {149, 128}},                                         // green: 150*255 >> 8
        {{255, 0, 0, 128}, {0, 0}, {28, 128}},                                          // blue: 29*255 >> 8
        {{30, 20, 10, 1}, {0, 0}, {18, 1}},  // (77*10 + 150*20 + 29*30) >> 8
    };
    ExpectPixelCases(DIBGA8_BltDIBA24, 16, cases);
}

namespace {

// Entry g is (blue g, green 255 - g, red g / 2, fourth byte 0xEE).
std::vector<uint8_t> TestPalette() {
    std::vector<uint8_t> p(1024);
    for (int g = 0; g < 256; ++g) {
        p[4 * g] = uint8_t(g);
        p[4 * g + 1] = uint8_t(255 - g);
        p[4 * g + 2] = uint8_t(g / 2);
        p[4 * g + 3] = 0xEE;
    }
    return p;
}

}  // namespace

TEST_F(PicbaseBlit, PaletteGreyAlphaOntoBothDepths) {
    std::vector<uint8_t> pal = TestPalette();
    struct Case {
        std::vector<int> ga, dst24, expect24, dst32, expect32;
    } cases[] = {
        {{10, 255}, {1, 2, 3}, {10, 245, 5}, {1, 2, 3, 0}, {10, 245, 5, 255}},
        {{10, 0}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3, 40}, {1, 2, 3, 40}},
        // colour (200, 55, 100) at 128 over (0, 255, 255): 100 + 0,
        // 27 + 127, 50 + 127
        {{200, 128}, {0, 255, 255}, {100, 154, 177}, {0, 255, 255, 255}, {100, 154, 177, 255}},
        {{200, 128}, {0, 255, 255}, {100, 154, 177}, {0, 255, 255, 0}, {200, 55, 100, 128}},
    };
    for (const auto &c : cases) {
        Pic src(16, 1, 1), d24(24, 1, 1), d32(32, 1, 1);
        SetPx(src, 0, 0, c.ga);
        SetPx(d24, 0, 0, c.dst24);
        SetPx(d32, 0, 0, c.dst32);
        EXPECT_NE(DIB24_BltPaletteDIBGA8(d24, nullptr, nullptr, src, nullptr, pal.data()), 0);
        EXPECT_NE(DIBA24_BltPaletteDIBGA8(d32, nullptr, nullptr, src, nullptr, pal.data()), 0);
        EXPECT_EQ(Px(d24, 0, 0), c.expect24);
        EXPECT_EQ(Px(d32, 0, 0), c.expect32);
    }
}

// Each blit refuses pictures of other depths and draws nothing.
TEST_F(PicbaseBlit, WrongDepthsDrawNothing) {
    Pic g(16, 2, 2), c24(24, 2, 2), c32(32, 2, 2);
    std::vector<uint8_t> pal = TestPalette();
    SetPx(c32, 0, 0, {9, 9, 9, 255});
    SetPx(g, 0, 0, {9, 255});
    EXPECT_EQ(DIB24_BltDIBA24(c32, nullptr, nullptr, c32, nullptr), 0);
    EXPECT_EQ(DIB24_BltDIBA24(c24, nullptr, nullptr, c24, nullptr), 0);
    EXPECT_EQ(DIBA24_BltDIBA24(c24, nullptr, nullptr, c32, nullptr), 0);
    EXPECT_EQ(DIBA24_BltDIBA24_2(c24, nullptr, nullptr, c32, nullptr), 0);
    EXPECT_EQ(DIBGA8_BltDIBA24(c24, nullptr, nullptr, c32, nullptr), 0);
    EXPECT_EQ(DIB24_BltPaletteDIBGA8(c32, nullptr, nullptr, g, nullptr, pal.data()), 0);
    EXPECT_EQ(DIBA24_BltPaletteDIBGA8(c24, nullptr, nullptr, g, nullptr, pal.data()), 0);
    EXPECT_EQ(DIB24_BltPaletteDIBGA8(c24, nullptr, nullptr, g, nullptr, nullptr), 0);
    EXPECT_EQ(DIB_Blt(c24, nullptr, nullptr, g, nullptr), 0);
    EXPECT_EQ(DIB_Blt(c24, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Px(c24, 0, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(DIB24_FillRect(c32, nullptr, nullptr, 0xFFFFFF), 0);
    EXPECT_EQ(Px(c32, 1, 1), (std::vector<int>{0, 0, 0, 0}));
}

// Placement and clipping follow the pixel library's frame, in image rows
// (top-down) although the pictures are stored bottom-up.
TEST_F(PicbaseBlit, CopyPlacesByImageRowsAndClips) {
    Pic src(24, 2, 2);
    SetPx(src, 0, 0, {1, 1, 1});
    SetPx(src, 1, 0, {2, 2, 2});
    SetPx(src, 0, 1, {3, 3, 3});
    SetPx(src, 1, 1, {4, 4, 4});
    {
        Pic dst(24, 3, 3);
        POINT at = {1, 1};
        EXPECT_NE(DIB_Blt(dst, nullptr, &at, src, nullptr), 0);
        EXPECT_EQ(Px(dst, 1, 1), (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(Px(dst, 2, 2), (std::vector<int>{4, 4, 4}));
        EXPECT_EQ(Px(dst, 0, 0), (std::vector<int>{0, 0, 0}));
    }
    {
        // Left of and above the picture: only source pixel (1, 1) lands, at (0, 0).
        Pic dst(24, 3, 3);
        POINT at = {-1, -1};
        EXPECT_NE(DIB_Blt(dst, nullptr, &at, src, nullptr), 0);
        EXPECT_EQ(Px(dst, 0, 0), (std::vector<int>{4, 4, 4}));
        EXPECT_EQ(Px(dst, 1, 0), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(Px(dst, 0, 1), (std::vector<int>{0, 0, 0}));
    }
    {
        // A clip and a source rectangle.
        Pic dst(24, 3, 3);
        RECT clip = {0, 0, 3, 1};
        RECT part = {0, 1, 2, 2};
        EXPECT_NE(DIB_Blt(dst, &clip, nullptr, src, &part), 0);
        EXPECT_EQ(Px(dst, 0, 0), (std::vector<int>{3, 3, 3}));
        EXPECT_EQ(Px(dst, 1, 0), (std::vector<int>{4, 4, 4}));
        EXPECT_EQ(Px(dst, 0, 1), (std::vector<int>{0, 0, 0}));
    }
    {
        Pic dst(24, 3, 3);
        POINT outside = {10, 0};
        EXPECT_EQ(DIB_Blt(dst, nullptr, &outside, src, nullptr), 0);
    }
}

TEST_F(PicbaseBlit, CopyBetween24And32Bits) {
    Pic c24(24, 1, 1), c32(32, 1, 1);
    SetPx(c32, 0, 0, {1, 2, 3, 0});
    EXPECT_NE(DIB_Blt(c24, nullptr, nullptr, c32, nullptr), 0);
    EXPECT_EQ(Px(c24, 0, 0), (std::vector<int>{1, 2, 3}));
    SetPx(c24, 0, 0, {7, 8, 9});
    EXPECT_NE(DIB_Blt(c32, nullptr, nullptr, c24, nullptr), 0);
    EXPECT_EQ(Px(c32, 0, 0), (std::vector<int>{7, 8, 9, 255}));
}

// The preview's drag caches: layers below the selected one drawn into a
// transparent 32-bit cache, the cache above taking the below cache's colours
// and the layers above; blending both onto the canvas around the selected
// layer gives the canvas that drawing every layer gives.
TEST_F(PicbaseBlit, DragCachesComposeLikeDirectDrawing) {
    const int w = 4, h = 3;
    auto layer = [&](int seed) {
        DIB d = DIB_Create(32, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int a = (x * 85 + y * 50 + seed * 40) % 256;
                if ((x + y + seed) % 4 == 0) a = 255;
                if ((x * y + seed) % 5 == 0) a = 0;
                SetPx(d, x, y,
                      {(x * 60 + seed * 30) % 256, (y * 90 + seed * 70) % 256, (seed * 111) % 256, a});
            }
        return d;
    };
    for (int layersPerCache : {1, 2}) {
        SCOPED_TRACE(layersPerCache);
        std::vector<DIB> below, above;
        for (int i = 0; i < layersPerCache; ++i) below.push_back(layer(i + 1));
        DIB selected = layer(7);
        for (int i = 0; i < layersPerCache; ++i) above.push_back(layer(i + 10));

        Pic direct(24, w, h), cached(24, w, h);
        DIB24_FillRect(direct, nullptr, nullptr, 0x00FF00);
        DIB24_FillRect(cached, nullptr, nullptr, 0x00FF00);
        for (DIB l : below) DIB24_BltDIBA24(direct, nullptr, nullptr, l, nullptr);
        DIB24_BltDIBA24(direct, nullptr, nullptr, selected, nullptr);
        for (DIB l : above) DIB24_BltDIBA24(direct, nullptr, nullptr, l, nullptr);

        Pic belowCache(32, w, h), aboveCache(32, w, h);
        for (DIB l : below) DIBA24_BltDIBA24(belowCache, nullptr, nullptr, l, nullptr);
        DIBA24_BltDIBA24_2(aboveCache, nullptr, nullptr, belowCache, nullptr);
        for (DIB l : above) DIBA24_BltDIBA24(aboveCache, nullptr, nullptr, l, nullptr);
        DIB24_BltDIBA24(cached, nullptr, nullptr, belowCache, nullptr);
        DIB24_BltDIBA24(cached, nullptr, nullptr, selected, nullptr);
        DIB24_BltDIBA24(cached, nullptr, nullptr, aboveCache, nullptr);

        // One layer per cache is exact; several differ by rounding only.
        const int tolerance = layersPerCache == 1 ? 0 : 3;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(Px(cached, x, y)[c], Px(direct, x, y)[c], tolerance)
                        << x << "," << y << " ch " << c;
        for (DIB l : below) DIB_Delete_(l);
        for (DIB l : above) DIB_Delete_(l);
        DIB_Delete_(selected);
    }
}

// The export picture: layers over a transparent picture; where a layer is
// opaque the picture equals the 24-bit canvas, elsewhere its coverage.
TEST_F(PicbaseBlit, ExportPictureMatchesCanvasWhereOpaque) {
    Pic l1(32, 3, 1), l2(32, 3, 1), canvas(24, 3, 1), picture(32, 3, 1);
    SetPx(l1, 0, 0, {10, 20, 30, 255});
    SetPx(l1, 1, 0, {10, 20, 30, 255});
    SetPx(l1, 2, 0, {10, 20, 30, 100});
    SetPx(l2, 0, 0, {200, 150, 100, 60});
    SetPx(l2, 1, 0, {200, 150, 100, 0});
    SetPx(l2, 2, 0, {200, 150, 100, 0});
    for (DIB l : {(DIB)l1, (DIB)l2}) {
        DIB24_BltDIBA24(canvas, nullptr, nullptr, l, nullptr);
        DIBA24_BltDIBA24(picture, nullptr, nullptr, l, nullptr);
    }
    for (int x = 0; x < 2; ++x) {
        std::vector<int> p = Px(picture, x, 0), c = Px(canvas, x, 0);
        EXPECT_EQ(p[3], 255);
        p.resize(3);
        EXPECT_EQ(p, c);
    }
    EXPECT_EQ(Px(picture, 2, 0), (std::vector<int>{10, 20, 30, 100}));
}

TEST_F(PicbaseBlit, FillRect) {
    Pic dib(24, 4, 3);
    RECT rc = {1, 1, 3, 2};
    EXPECT_EQ(DIB24_FillRect(dib, nullptr, &rc, 0x00112233), 1);
    EXPECT_EQ(Px(dib, 1, 1), (std::vector<int>{0x11, 0x22, 0x33}));
    EXPECT_EQ(Px(dib, 2, 1), (std::vector<int>{0x11, 0x22, 0x33}));
    EXPECT_EQ(Px(dib, 0, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Px(dib, 1, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(DIB24_FillRect(dib, nullptr, nullptr, 0xFFFFFF), 3);
    EXPECT_EQ(Px(dib, 3, 2), (std::vector<int>{255, 255, 255}));
}

// Column x of w takes from + (to - from) * x / (w - 1) per channel.
TEST_F(PicbaseBlit, GradeLeftToRight) {
    struct Case {
        int width;
        uint32_t from, to;
        std::vector<int> blues;  // red and green stay as `from` has them
    } cases[] = {
        {5, 0x000000, 0xFF0000, {0, 63, 127, 191, 255}},
        {5, 0x400000, 0xFF0000, {64, 111, 159, 207, 255}},
        {5, 0xFF0000, 0xFF0000, {255, 255, 255, 255, 255}},
        {3, 0xFF0000, 0x000000, {255, 128, 0}},
        {1, 0x400000, 0xFF0000, {64}},
    };
    for (const auto &c : cases) {
        Pic dib(24, c.width, 2);
        DIB24_FillRect(dib, nullptr, nullptr, 0xFFFFFF);
        DIB24_GradeH(dib, nullptr, c.from, c.to, 255, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(Px(dib, x, y), (std::vector<int>{c.blues[x], 0, 0})) << x;
    }
    // Green and red ramps run the same way; a clip limits the pixels only.
    Pic dib(24, 5, 2);
    RECT clip = {2, 1, 4, 2};
    DIB24_GradeH(dib, &clip, 0x0000FF, 0x00FF00, 255, 0);
    EXPECT_EQ(Px(dib, 2, 1), (std::vector<int>{0, 127, 128}));
    EXPECT_EQ(Px(dib, 3, 1), (std::vector<int>{0, 191, 64}));
    EXPECT_EQ(Px(dib, 1, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Px(dib, 2, 0), (std::vector<int>{0, 0, 0}));
}
