// Raw copies, tiling, fills, masks, the stepped wipe, the grey-and-alpha
// blit and grey palette remapping.
#include "pixel/surface_fixture.h"

#include <gtest/gtest.h>

namespace {

uint32_t Bgr(TestSurface &s, int x, int y) {
    const uint8_t *p = s.At(x, y);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

TEST(Blt, OneBitShiftsAcrossBytesAndKeepsOuterBits) {
    TestSurface src(24, 1, 1), dst(24, 1, 1);
    // source bits 6..15 set
    src.Row(0)[0] = 0x03;
    src.Row(0)[1] = 0xFF;
    dst.Row(0)[0] = 0xE0;  // three leading bits set, must stay
    dst.Row(0)[1] = 0x00;
    dst.Row(0)[2] = 0xFF;
    BlitRect sr = {6, 0, 16, 1};
    BlitPoint at = {3, 0};
    EXPECT_NE(BmpInfo_Blt(&dst.info, nullptr, &at, &src.info, &sr), 0);
    // destination bits 3..12 set, bits 13.. untouched (0 in byte 1, 1s in byte 2)
    EXPECT_EQ(dst.Row(0)[0], 0xFF);
    EXPECT_EQ(dst.Row(0)[1], 0xF8);
    EXPECT_EQ(dst.Row(0)[2], 0xFF);

    // clearing: zero source bits clear destination bits
    TestSurface zero(8, 1, 1), full(8, 1, 1);
    full.Row(0)[0] = 0xFF;
    BlitRect two = {0, 0, 2, 1};
    BlitPoint at5 = {5, 0};
    BmpInfo_Blt(&full.info, nullptr, &at5, &zero.info, &two);
    EXPECT_EQ(full.Row(0)[0], 0xF9);
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST(Blt, CopiesExactlyTheRowBytes) {
    TestSurface src(3, 2, 24), dst(3, 2, 24, false, 3);
    src.FillPattern(7);
    EXPECT_NE(BmpInfo_Blt(&dst.info, nullptr, nullptr, &src.info, nullptr), 0);
    for (int y = 0; y < 2; ++y) EXPECT_EQ(std::memcmp(dst.Row(y), src.Row(y), 9), 0);
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST(Blt, ClippingResultsAndInPlaceUpdates) {
    TestSurface src(4, 4, 8), dst(10, 10, 8);
    src.FillPattern(3);

    BlitRect outside = {-20, 0, -1, 10};
    EXPECT_EQ(BmpInfo_Blt(&dst.info, &outside, nullptr, &src.info, nullptr), 0);
    BlitRect farRight = {11, 0, 20, 10};
    EXPECT_EQ(BmpInfo_Blt(&dst.info, &farRight, nullptr, &src.info, nullptr), 0);

    // a clip partly outside is cut to the bounds in place
    BlitRect partial = {-3, -3, 5, 5};
    BlitPoint at = {-2, 1};
    EXPECT_NE(BmpInfo_Blt(&dst.info, &partial, &at, &src.info, nullptr), 0);
    EXPECT_EQ(partial.left, 0);
    EXPECT_EQ(partial.top, 0);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 1);
    // the visible part stays where it would have been: source column 2 at x 0
    EXPECT_EQ(*dst.At(0, 1), *src.At(2, 0));
    EXPECT_EQ(*dst.At(1, 4), *src.At(3, 3));
    EXPECT_EQ(*dst.At(2, 1), 0);

    // source rectangle ending at the clip's left edge: accepted, draws nothing
    TestSurface clean(10, 10, 8);
    BlitRect clip = {5, 0, 10, 10};
    BlitPoint at2 = {1, 0};
    BlitRect sr = {0, 0, 4, 4};
    EXPECT_NE(BmpInfo_Blt(&clean.info, &clip, &at2, &src.info, &sr), 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(*clean.At(x, y), 0);

    // source rectangle beyond its surface is cut; caller's rectangle kept
    BlitRect big = {2, 2, 40, 40};
    TestSurface d3(10, 10, 8);
    EXPECT_NE(BmpInfo_Blt(&d3.info, nullptr, nullptr, &src.info, &big), 0);
    EXPECT_EQ(big.right, 40);
    EXPECT_EQ(*d3.At(1, 1), *src.At(3, 3));
    EXPECT_EQ(*d3.At(2, 0), 0);
    EXPECT_TRUE(d3.GuardsIntact());
}

TEST(Fill, TilesAlignToTheOrigin) {
    TestSurface tile(4, 4, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) *tile.At(x, y) = static_cast<uint8_t>(1 + y * 4 + x);
    struct Case {
        BlitPoint origin;
        int shiftX;
    };
    for (const Case c : {Case{{0, 0}, 0}, Case{{-3, 0}, -3}, Case{{5, 0}, 1}}) {
        TestSurface dst(13, 9, 8);
        BmpInfo_Fill(&dst.info, nullptr, &tile.info, nullptr, &c.origin);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) {
                const int tx = x - c.shiftX;
                if (c.shiftX > 0 && x < c.shiftX) {
                    // a positive remainder leaves a strip at the left unfilled
                    EXPECT_EQ(*dst.At(x, y), 0);
                    continue;
                }
                const int expect = 1 + (y % 4) * 4 + ((tx % 4) + 4) % 4;
                ASSERT_EQ(*dst.At(x, y), expect) << x << "," << y << " origin " << c.origin.x;
            }
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST(FillRect, ClipsAndCountsRows) {
    TestSurface s(6, 5, 24);
    BlitRect rc = {4, 3, 20, 20};
    EXPECT_EQ(BmpInfo24_FillRect(&s.info, nullptr, &rc, 0x00112233u), 2);
    EXPECT_EQ(rc.left, 4);
    EXPECT_EQ(rc.right, 6);
    EXPECT_EQ(Bgr(s, 5, 4), 0x112233u);
    EXPECT_EQ(s.At(5, 4)[2], 0x33);  // red in the low byte goes to byte 2
    EXPECT_EQ(Bgr(s, 3, 4), 0u);
    EXPECT_EQ(Bgr(s, 4, 2), 0u);
    BlitRect away = {10, 10, 20, 20};
    EXPECT_EQ(BmpInfo24_FillRect(&s.info, nullptr, &away, 0xFFFFFFu), 0);
    BlitRect clip = {0, 0, 2, 2};
    EXPECT_EQ(BmpInfo24_FillRect(&s.info, &clip, nullptr, 0x0000FFu), 2);
    EXPECT_EQ(Bgr(s, 1, 1), 0x0000FFu);
    EXPECT_EQ(Bgr(s, 2, 1), 0u);
    EXPECT_TRUE(s.GuardsIntact());
}

TEST(Mask, CheckerboardAndLowByteOnly) {
    const int checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    TestSurface s(11, 10, 24, true);
    BmpInfo24_Mask(&s.info, checker, 0x0000FFu);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 11; ++x) ASSERT_EQ(Bgr(s, x, y) != 0, ((x + y) % 2) == 0) << x << "," << y;

    const int wide[8] = {0x1FF, 0, 0x100, 0, 0, 0, 0, 0};
    TestSurface t(9, 3, 24);
    BmpInfo24_Mask(&t.info, wide, 0x010203u);
    for (int x = 0; x < 9; ++x) EXPECT_NE(Bgr(t, x, 0), 0u);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(Bgr(t, x, 2), 0u);
    EXPECT_TRUE(t.GuardsIntact());
}

TEST(Mask, BltCopiesSourcePixelsWhereBitsAreSet) {
    const int pattern[8] = {0x80, 0x01, 0, 0, 0, 0, 0, 0};
    TestSurface src(10, 3, 24, true), dst(10, 3, 24);
    src.FillPattern(11);
    BmpInfo24_MaskBlt(&dst.info, &src.info, pattern);
    EXPECT_EQ(std::memcmp(dst.At(0, 0), src.At(0, 0), 3), 0);
    EXPECT_EQ(std::memcmp(dst.At(8, 0), src.At(8, 0), 3), 0);
    EXPECT_EQ(std::memcmp(dst.At(7, 1), src.At(7, 1), 3), 0);
    EXPECT_EQ(Bgr(dst, 1, 0), 0u);
    EXPECT_EQ(Bgr(dst, 0, 1), 0u);
    EXPECT_EQ(Bgr(dst, 0, 2), 0u);
}

TEST(MaskLTtoRB, DiagonalStepsAndEndRule) {
    // cell 1: a pixel is painted when row + column > threshold
    TestSurface s(5, 4, 24);
    EXPECT_EQ(BmpInfo_MaskLTtoRB(&s.info, 0xFFFFFFu, 1, 3), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(Bgr(s, x, y) != 0, x + y > 3) << x << "," << y;
    // the last step: K(w + h - 2) = 7
    EXPECT_EQ(BmpInfo_MaskLTtoRB(&s.info, 0xFFFFFFu, 1, 6), 1);
    EXPECT_EQ(BmpInfo_MaskLTtoRB(&s.info, 0xFFFFFFu, 1, 7), 0);

    // a cell larger than the surface is cut to the larger side: 100 x 50 with
    // cell 200 uses 100, so K(148) = 1 + 48 = 49 ends the wipe
    TestSurface big(100, 50, 24);
    EXPECT_EQ(BmpInfo_MaskLTtoRB(&big.info, 0x10u, 200, 48), 1);
    EXPECT_EQ(BmpInfo_MaskLTtoRB(&big.info, 0x10u, 200, 49), 0);
    // K(99 + 49 = 148) with cell 100 is 49: the bottom-right pixel is not painted at 49
    EXPECT_EQ(Bgr(big, 99, 49), 0x10u);  // painted at threshold 48 already
    EXPECT_TRUE(big.GuardsIntact());
}

TEST(GaBlt, DarkenOnlyTable) {
    struct Case {
        uint8_t sg, sa, dg, expect;
    };
    const Case cases[] = {
        {50, 0, 200, 200},    // transparent source: no change
        {250, 255, 10, 250},  // opaque source replaces, even when lighter
        {255, 128, 0, 0},     // lighter mix never raises the destination
        {0, 128, 200, 99},    // 0 + 127 * 200 / 255
        {100, 100, 100, 99},  // 100*100/255 + 155*100/255 = 39 + 60
    };
    for (const Case &c : cases) {
        TestSurface src(1, 1, 16), dst(1, 1, 16);
        src.At(0, 0)[0] = c.sg;
        src.At(0, 0)[1] = c.sa;
        dst.At(0, 0)[0] = c.dg;
        dst.At(0, 0)[1] = 77;
        EXPECT_NE(BmpInfo_GA_BltGA(&dst.info, nullptr, nullptr, &src.info, nullptr), 0);
        EXPECT_EQ(dst.At(0, 0)[0], c.expect) << int(c.sg) << "/" << int(c.sa) << " over " << int(c.dg);
        EXPECT_EQ(dst.At(0, 0)[1], 77);
    }
    TestSurface src(1, 1, 16), dst(1, 1, 16);
    BlitPoint far = {5, 5};
    EXPECT_EQ(BmpInfo_GA_BltGA(&dst.info, nullptr, &far, &src.info, nullptr), 0);
}

TEST(GrayPalette, RemapsByDepth) {
    uint8_t table[1024];
    for (int i = 0; i < 256; ++i) {
        table[4 * i] = static_cast<uint8_t>(255 - i);
        table[4 * i + 1] = static_cast<uint8_t>(i / 2);
        table[4 * i + 2] = 1;
        table[4 * i + 3] = 2;
    }
    TestSurface g8(3, 2, 8, true, 1);
    *g8.At(2, 1) = 200;
    BmpInfo_ApplyGrayPalette(&g8.info, table);
    EXPECT_EQ(*g8.At(2, 1), 55);
    EXPECT_EQ(*g8.At(0, 0), 255);
    EXPECT_TRUE(g8.GuardsIntact());

    TestSurface ga(2, 1, 16);
    ga.At(1, 0)[0] = 10;
    ga.At(1, 0)[1] = 255;
    BmpInfo_ApplyGrayPalette(&ga.info, table);
    EXPECT_EQ(ga.At(1, 0)[0], 245);
    EXPECT_EQ(ga.At(1, 0)[1], 127);

    TestSurface rgb(2, 1, 24);
    BmpInfo_ApplyGrayPalette(&rgb.info, table);
    EXPECT_EQ(rgb.At(0, 0)[0], 0);
}

}  // namespace
