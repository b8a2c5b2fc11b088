// Box-average resize, doubling and halving of 24-bit surfaces.
#include "pixel/pixel_test_util.h"

namespace {

// Puts v in the three colour bytes, so a test can read channel 0 alone. Byte 3 is not written,
// because SetPixel leaves it when its alpha argument is negative.
void Grey(TestSurface &s, int x, int y, int v) { SetPixel(s, x, y, v, v, v); }

TEST(Scale, BoxAverage) {
    struct Case {
        int sw, sh, dw, dh;
    };
    // The list mixes even and uneven shrinking, enlarging, and growing in width while shrinking in
    // height (5x3 to 8x2).
    for (const Case c :
         {Case{4, 4, 2, 2}, Case{3, 1, 2, 1}, Case{1, 1, 3, 3}, Case{5, 3, 8, 2}, Case{7, 7, 3, 2}}) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        // The two surfaces have opposite row orders, so a row mix-up shows.
        TestSurface src(c.sw, c.sh, 24, true), dst(c.dw, c.dh, 24, false, 3);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) SetPixel(src, x, y, y * c.sw + x, 10 * x, 255 - y);
        BmpInfo24_BltSize(&dst.info, &src.info);
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // Box edges use truncating division. When a box comes out empty, as in enlarging,
                // it is widened to one source pixel: from 5 to 8 columns, column 0 runs from 0 to
                // 5 / 8 = 0 and becomes 0 to 1.
                int x0 = x * c.sw / c.dw, x1 = (x + 1) * c.sw / c.dw, y0 = y * c.sh / c.dh,
                    y1 = (y + 1) * c.sh / c.dh;
                if (x1 == x0) x1 = x0 + 1;
                if (y1 == y0) y1 = y0 + 1;
                for (int ch = 0; ch < 3; ++ch) {
                    int sum = 0;
                    for (int sy = y0; sy < y1; ++sy)
                        for (int sx = x0; sx < x1; ++sx) sum += src.At(sx, sy)[ch];
                    ASSERT_EQ(dst.At(x, y)[ch], sum / ((x1 - x0) * (y1 - y0))) << x << "," << y;
                }
            }
        EXPECT_TRUE(dst.GuardsIntact());
    }
    // the named cases
    TestSurface s4(4, 4, 24), d2(2, 2, 24);
    for (int i = 0; i < 16; ++i) Grey(s4, i % 4, i / 4, i);
    BmpInfo24_BltSize(&d2.info, &s4.info);
    EXPECT_EQ(d2.At(0, 0)[0], 2);  // (0 + 1 + 4 + 5) / 4
    TestSurface s3(3, 1, 24), d21(2, 1, 24);
    Grey(s3, 0, 0, 9);
    Grey(s3, 1, 0, 10);
    Grey(s3, 2, 0, 21);
    BmpInfo24_BltSize(&d21.info, &s3.info);
    // With 3 columns onto 2, the first box ends at 3 / 2 = 1 and holds the 9 alone. The second
    // holds 10 and 21, and 31 / 2 truncates to 15.
    EXPECT_EQ(d21.At(0, 0)[0], 9);
    EXPECT_EQ(d21.At(1, 0)[0], 15);
    // empty surfaces draw nothing
    TestSurface none(0, 0, 24), one(1, 1, 24);
    BmpInfo24_BltSize(&one.info, &none.info);
    EXPECT_EQ(Bgr(one, 0, 0), 0u);
}

TEST(Scale, DoublingFillsTheTopLeftAndClips) {
    TestSurface src(3, 2, 24, true);
    src.FillPattern(17);
    for (bool bottomUp : {false, true}) {
        TestSurface dst(8, 5, 24, bottomUp, 2);
        for (int y = 0; y < 5; ++y) std::memset(dst.Row(y), 0xAB, 24);
        BmpInfo24_BltSize2(&dst.info, &src.info);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x) {
                // A 3x2 source doubles to 6x4, so columns 6 and 7 and row 4 keep the 0xAB
                // background.
                if (x < 6 && y < 4)
                    ASSERT_EQ(std::memcmp(dst.At(x, y), src.At(x / 2, y / 2), 3), 0) << x << "," << y;
                else
                    ASSERT_EQ(Bgr(dst, x, y), 0xABABABu) << x << "," << y;
            }
        EXPECT_TRUE(dst.GuardsIntact());
    }
    // Ex: a destination point near the edge and a source point inside the
    // source; everything that does not fit is skipped
    TestSurface dst(5, 3, 24);
    // Source (1, 0) covers columns 2 and 3 of rows 1 and 2. Source (2, 0) would cover columns 4
    // and 5, but the destination ends at column 4. Source row 1 would start at row 3, which is
    // outside.
    const BlitPoint at = {2, 1}, from = {1, 0};
    BmpInfo24_BltSize2Ex(&dst.info, &at, &src.info, &from);
    EXPECT_EQ(std::memcmp(dst.At(2, 1), src.At(1, 0), 3), 0);
    EXPECT_EQ(std::memcmp(dst.At(4, 2), src.At(2, 0), 3), 0);
    EXPECT_EQ(Bgr(dst, 1, 1), 0u);
    EXPECT_TRUE(dst.GuardsIntact());
    // The doubling grid stays anchored at the negative points: source (-1, -1) would cover -1 and
    // 0, so source (0, 0) starts at (1, 1).
    const BlitPoint before = {-1, -1};
    TestSurface dst2(4, 4, 24);
    BmpInfo24_BltSize2Ex(&dst2.info, &before, &src.info, &before);
    EXPECT_EQ(std::memcmp(dst2.At(1, 1), src.At(0, 0), 3), 0);  // source (-1, -1) is skipped
    EXPECT_EQ(Bgr(dst2, 0, 0), 0u);
    EXPECT_TRUE(dst2.GuardsIntact());
}

TEST(Scale, HalvingAveragesAndClips) {
    TestSurface src(6, 4, 24, true);
    src.FillPattern(5);
    // The block sums to 3 * 255 + 254 = 1019, and 1019 >> 2 is 254. An average that rounds to
    // nearest would give 255.
    Grey(src, 0, 0, 255);
    Grey(src, 1, 0, 255);
    Grey(src, 0, 1, 255);
    Grey(src, 1, 1, 254);
    for (bool bottomUp : {false, true}) {
        TestSurface dst(3, 2, 24, bottomUp);
        BmpInfo24_BltSize1_2(&dst.info, &src.info);
        EXPECT_EQ(dst.At(0, 0)[0], 254);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(dst.At(x, y)[c],
                              (src.At(2 * x, 2 * y)[c] + src.At(2 * x + 1, 2 * y)[c] +
                               src.At(2 * x, 2 * y + 1)[c] + src.At(2 * x + 1, 2 * y + 1)[c]) >>
                                  2);
    }
    // a destination larger than half the source: the rest stays untouched
    TestSurface big(5, 5, 24);
    // The 6x4 source yields 3x2 pixels, so column 3 and row 2 must keep their zeros.
    BmpInfo24_BltSize1_2(&big.info, &src.info);
    EXPECT_NE(Bgr(big, 2, 1), 0u);
    EXPECT_EQ(Bgr(big, 3, 0), 0u);
    EXPECT_EQ(Bgr(big, 0, 2), 0u);
    EXPECT_TRUE(big.GuardsIntact());
    // Ex with an odd source point
    TestSurface ex(4, 3, 24);
    // Blocks start at source (1, 1) and use columns 1-2 and 3-4, which fill destination columns 1
    // and 2. A third block would need source column 6.
    const BlitPoint at = {1, 1}, from = {1, 1};
    BmpInfo24_BltSize1_2Ex(&ex.info, &at, &src.info, &from);
    EXPECT_EQ(ex.At(1, 1)[2], (src.At(1, 1)[2] + src.At(2, 1)[2] + src.At(1, 2)[2] + src.At(2, 2)[2]) >> 2);
    EXPECT_NE(Bgr(ex, 2, 1), 0u);
    EXPECT_EQ(Bgr(ex, 1, 2), 0u);  // would need source row 4
    EXPECT_EQ(Bgr(ex, 0, 0), 0u);
    EXPECT_TRUE(ex.GuardsIntact());
}

}  // namespace
