// Brightness fade, shade, gradient wash and the overlap compositor.
#include "pixel/pixel_test_util.h"

namespace {

// Blue is fixed at 250, green at 0 and red climbs by 6 per column from 0 to 234, so one image
// meets both bounds and values between. The source is bottom-up and the destination is not, so
// rows must be matched by position, not memory order.
TEST(Fade, LevelsClampAndSaturate) {
    ForEachLevel([] {
        TestSurface src(40, 3, 24, true);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 40; ++x) SetPixel(src, x, y, 250, 0, 6 * x);
        struct Case {
            int level;
            int b, g;
        };
        // Level 10 takes blue to 260, held at 255; level -10 takes green to -10, held at 0. Levels
        // 300 and -300 lie outside the range -255..255.
        for (const Case c :
             {Case{10, 255, 10}, Case{300, 255, 255}, Case{-300, 0, 0}, Case{0, 250, 0}, Case{-10, 240, 0}}) {
            TestSurface dst(40, 3, 24, false, 1);
            BmpInfo24_BltFadeIO(&dst.info, &src.info, c.level);
            const int l = c.level < -255 ? -255 : c.level > 255 ? 255 : c.level;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 40; ++x) {
                    ASSERT_EQ(dst.At(x, y)[0], c.b) << c.level;
                    ASSERT_EQ(dst.At(x, y)[1], c.g) << c.level;
                    // At level -10 the first two columns give -10 and -4, which must stop at 0
                    // instead of wrapping in the byte.
                    const int r = 6 * x + l;
                    ASSERT_EQ(dst.At(x, y)[2], r < 0 ? 0 : r > 255 ? 255 : r) << c.level;
                }
            EXPECT_TRUE(dst.GuardsIntact());
        }
        // a smaller source: only the covered area is drawn
        TestSurface small(3, 2, 24), dst(5, 4, 24);
        small.FillPattern(1);
        BmpInfo24_BltFadeIO(&dst.info, &small.info, 0);
        EXPECT_TRUE(std::memcmp(dst.At(0, 1), small.At(0, 1), 9) == 0);
        EXPECT_EQ(Bgr(dst, 3, 0), 0u);
        EXPECT_EQ(Bgr(dst, 0, 2), 0u);
    });
}

// Each result byte is the sum of the left, right, upper and lower neighbours shifted right by two.
// The centre pixel counts only in place of a neighbour outside the source rectangle.
TEST(Shade, NeighbourMeans) {
    // uniform stays uniform
    TestSurface flat(5, 4, 24), out(5, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) SetPixel(flat, x, y, 90, 91, 92);
    BmpInfo24_BltShade(&out.info, nullptr, nullptr, &flat.info, nullptr);
    EXPECT_TRUE(SameImage(out, flat));

    // a bright pixel spreads a quarter to its four neighbours and leaves its place
    TestSurface dot(5, 5, 24, true), spread(5, 5, 24);
    // Each direct neighbour sees 200 once, and 200 >> 2 is 50. The centre itself sees four black
    // pixels.
    SetPixel(dot, 2, 2, 200, 200, 200);
    BmpInfo24_BltShade(&spread.info, nullptr, nullptr, &dot.info, nullptr);
    EXPECT_EQ(spread.At(2, 2)[0], 0);
    for (auto [x, y] : {std::pair<int, int>{1, 2}, {3, 2}, {2, 1}, {2, 3}}) EXPECT_EQ(spread.At(x, y)[0], 50);
    EXPECT_EQ(spread.At(1, 1)[0], 0);

    // corners and a one-pixel-wide rectangle count the centre for missing neighbours
    TestSurface img(4, 4, 24);
    img.FillPattern(99);
    TestSurface res(6, 6, 24);
    // The right edge is exclusive, so this is column 1 alone. Columns 0 and 2 exist in the image
    // but must not count as neighbours.
    BlitRect col = {1, 0, 2, 4};
    BlitPoint at = {3, 1};
    BmpInfo24_BltShade(&res.info, nullptr, &at, &img.info, &col);
    auto v = [&](int x, int y) { return static_cast<int>(img.At(x, y)[1]); };
    EXPECT_EQ(res.At(3, 1)[1], (v(1, 1) + 3 * v(1, 0)) >> 2);
    EXPECT_EQ(res.At(3, 2)[1], (v(1, 0) + v(1, 2) + 2 * v(1, 1)) >> 2);
    EXPECT_EQ(res.At(3, 4)[1], (v(1, 2) + 3 * v(1, 3)) >> 2);
    TestSurface whole(4, 4, 24);
    BmpInfo24_BltShade(&whole.info, nullptr, nullptr, &img.info, nullptr);
    EXPECT_EQ(whole.At(0, 0)[2], (img.At(1, 0)[2] + img.At(0, 1)[2] + 2 * img.At(0, 0)[2]) >> 2);
    EXPECT_EQ(whole.At(2, 1)[0],
              (img.At(1, 1)[0] + img.At(3, 1)[0] + img.At(2, 0)[0] + img.At(2, 2)[0]) >> 2);
    EXPECT_TRUE(res.GuardsIntact());
}

TEST(Grade, RampsColourAndOpacity) {
    ForEachLevel([] {
        TestSurface s(7, 256, 24, true, 2);
        BlitRect rc = {0, 0, 7, 256};
        // With 256 rows the ramp rises by exactly one per row, and full opacity replaces what was
        // there.
        BmpInfo24_Grade(&s.info, &rc, 0x000000, 0xFFFFFF, 255, 255);
        for (int y = 0; y < 256; ++y) ASSERT_EQ(Bgr(s, 6, y), static_cast<uint32_t>(y * 0x010101)) << y;

        // zero opacity at both ends leaves the surface unchanged
        TestSurface t(9, 5, 24);
        t.FillPattern(3);
        TestSurface copy(9, 5, 24);
        CopyImage(copy, t);
        BlitRect r5 = {0, 0, 9, 5};
        BmpInfo24_Grade(&t.info, &r5, 0xFF00FF, 0x00FF00, 0, 0);
        EXPECT_TRUE(SameImage(t, copy));

        // colours are 0x00BBGGRR: a low byte of 255 paints red
        BmpInfo24_Grade(&t.info, &r5, 0x0000FF, 0x0000FF, 255, 255);
        EXPECT_EQ(t.At(4, 2)[2], 255);
        EXPECT_EQ(t.At(4, 2)[0], 0);

        // an opacity ramp: row i mixes by trunc((0·1024 + i·trunc(200/4·1024))/1024)
        TestSurface u(3, 5, 24);
        // The rectangle is nine wide and u only three, so it is cut. The opacity runs 0, 50, 100,
        // 150, 200, and white mixed over black leaves the opacity itself as the channel value.
        BmpInfo24_Grade(&u.info, &r5, 0xFFFFFF, 0xFFFFFF, 0, 200);
        for (int y = 0; y < 5; ++y) EXPECT_EQ(u.At(0, y)[1], 255 * (50 * y) / 255) << y;

        // one row: top colour and opacity; a rectangle partly outside is cut
        TestSurface v(4, 3, 24, false, 1);
        BlitRect one = {2, 1, 3, 2};
        // A single row leaves no span to interpolate over, so the bottom colour and its opacity of
        // 0 must have no effect.
        BmpInfo24_Grade(&v.info, &one, 0x102030, 0xFFFFFF, 255, 0);
        EXPECT_EQ(Bgr(v, 2, 1), 0x102030u);
        EXPECT_EQ(Bgr(v, 1, 1), 0u);
        BlitRect over = {-2, -3, 9, 9};
        BmpInfo24_Grade(&v.info, &over, 0xFFFFFF, 0xFFFFFF, 255, 255);
        EXPECT_EQ(Bgr(v, 3, 2), 0xFFFFFFu);
        EXPECT_TRUE(v.GuardsIntact());
        // Top equals bottom, so there are no rows to draw and the white from the call before must
        // survive.
        BlitRect flat = {0, 2, 4, 2};
        BmpInfo24_Grade(&v.info, &flat, 0, 0, 255, 255);
        EXPECT_EQ(Bgr(v, 0, 2), 0xFFFFFFu);
    });
}

TEST(OverLap, ShiftWeightedFormula) {
    ForEachLevel([] {
        for (int w : {640, 641, 7}) {
            SCOPED_TRACE(w);
            const int h = w == 7 ? 3 : 480;
            Rng rng(static_cast<uint64_t>(w));
            TestSurface a(w, h, 24, true), b(w, h, 24, false, 5);
            FillRandom(a, rng);
            FillRandom(b, rng);
            for (int level : {128, -5, 1000, 0, 77}) {
                TestSurface dst(w, h, 24, false, 3);
                BmpInfo_BltOverLap(&dst.info, &a.info, &b.info, level);
                // The level is held to 0..255 but the divisor is 256, so 1000 acts as 255 and the
                // first image keeps a weight of 1/256.
                const int l = level < 0 ? 0 : level > 255 ? 255 : level;
                for (int y = 0; y < h; y += 7)
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < 3; ++c)
                            ASSERT_EQ(dst.At(x, y)[c], (a.At(x, y)[c] * (256 - l) + b.At(x, y)[c] * l) / 256)
                                << level;
                EXPECT_TRUE(dst.GuardsIntact());
            }
        }
        TestSurface a(3, 1, 24), b(3, 1, 24), dst(3, 1, 24);
        SetPixel(a, 0, 0, 100, 0, 0);
        SetPixel(b, 0, 0, 200, 255, 0);
        BmpInfo_BltOverLap(&dst.info, &a.info, &b.info, 128);
        EXPECT_EQ(dst.At(0, 0)[0], 150);
        // (0 * 1 + 255 * 255) / 256 is 254, so even the highest level falls short of the second
        // image's value.
        BmpInfo_BltOverLap(&dst.info, &a.info, &b.info, 255);
        EXPECT_EQ(dst.At(0, 0)[1], 254);
        // A destination wider than its sources is left undrawn, even where they would overlap.
        TestSurface wider(4, 1, 24);
        BmpInfo_BltOverLap(&wider.info, &a.info, &b.info, 255);
        EXPECT_EQ(Bgr(wider, 0, 0), 0u);
    });
}

}  // namespace
