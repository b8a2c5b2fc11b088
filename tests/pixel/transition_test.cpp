// Cross-fades, the dithered cross-fade and the masked transitions.
#include "pixel/pixel_test_util.h"

namespace {

// Solid surfaces: every byte of A is 0 and of B 255 unless filled otherwise.
struct Pair {
    TestSurface a, b;
    // A and B are stored in opposite directions and with different padding, 1 and 2 bytes per row.
    // Code that steps through one source with the other's pitch or direction therefore reads the
    // wrong rows.
    Pair(int w, int h, int bpp, bool bottomUp = false)
        : a(w, h, bpp, bottomUp, 1), b(w, h, bpp, !bottomUp, 2) {
        for (int y = 0; y < h; ++y) std::memset(b.Row(y), 0xFF, w * bpp / 8);
    }
};

// Each source is scaled and truncated separately before the sum, so fading between equal values
// can lose one. With both bytes 200 at level 100, 200 * 155 / 255 = 121 and 200 * 100 / 255 = 78,
// which makes 199.
TEST(CrossFade, LevelsAndPositions) {
    ForEachLevel([] {
        Rng rng(3);
        TestSurface a(12, 5, 24, true), b(15, 6, 24, false, 3);
        FillRandom(a, rng);
        FillRandom(b, rng);
        // These points name the source pixel that lands on destination (0, 0). From (2, 1) the 12
        // x 5 surface A has exactly 10 x 4 pixels left, just enough for the destination below.
        const BlitPoint atA = {2, 1}, atB = {3, 0};
        for (int level : {0, 255, 100, -4, 999}) {
            TestSurface dst(10, 4, 24, false, 2);
            BmpInfo24_BltOverlapEx(&dst.info, &a.info, &atA, &b.info, &atB, level);
            // Levels outside 0..255 are expected to be clamped, so -4 shows pure A and 999 pure B.
            const int l = level < 0 ? 0 : level > 255 ? 255 : level;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 10; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const int va = a.At(x + 2, y + 1)[c], vb = b.At(x + 3, y)[c];
                        ASSERT_EQ(dst.At(x, y)[c], va * (255 - l) / 255 + vb * l / 255) << level;
                    }
            EXPECT_TRUE(dst.GuardsIntact());
        }
        // sources that do not cover the destination: only the covered part is drawn
        TestSurface wide(20, 8, 24);
        // Level 0 copies A unchanged. A covers 10 x 4 pixels from its point, so destination (9, 3)
        // is the last one drawn and comes from A's (11, 4). Column 10 and row 4 keep the zeros
        // from the fixture.
        BmpInfo24_BltOverlapEx(&wide.info, &a.info, &atA, &b.info, &atB, 0);
        EXPECT_EQ(std::memcmp(wide.At(9, 3), a.At(11, 4), 3), 0);
        EXPECT_EQ(Bgr(wide, 10, 0), 0u);
        EXPECT_EQ(Bgr(wide, 0, 4), 0u);
        EXPECT_TRUE(wide.GuardsIntact());
        // depth check
        TestSurface d8(4, 4, 8);
        // An 8-bit destination with 24-bit sources must be left untouched, so its pixel is still
        // the fixture's 0.
        BmpInfo24_BltOverlapEx(&d8.info, &a.info, nullptr, &b.info, nullptr, 128);
        EXPECT_EQ(*d8.At(0, 0), 0);
    });
}

TEST(CrossFade, DitherPattern) {
    ForEachLevel([] {
        Pair p(9, 8, 24);
        // Number of B pixels expected in a 4 x 4 block, indexed by level. It is not a steady ramp:
        // level 4 takes all 16 from B, level 5 only 10.
        const int bPerBlock[9] = {0, 2, 8, 14, 16, 10, 16, 16, 16};
        for (int level = 0; level <= 8; ++level) {
            TestSurface dst(9, 8, 24, true);
            BmpInfo24_BltOverlapDither(&dst.info, &p.a.info, nullptr, &p.b.info, nullptr, level);
            int count = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) count += Bgr(dst, x, y) == 0xFFFFFFu;
            EXPECT_EQ(count, bPerBlock[level]) << level;
            // The pattern repeats every four pixels from the destination's corner, so (8, 7) must
            // equal (0, 3). A width of 9 also checks the column left over after two whole blocks.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 9; ++x) ASSERT_EQ(Bgr(dst, x, y), Bgr(dst, x % 4, y % 4)) << level;
            // Only level 1 has its positions spelled out: its two B pixels sit at (2, 0) and (0,
            // 2) of the block.
            if (level != 1) continue;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(Bgr(dst, x, y) != 0, (y == 0 && x == 2) || (y == 2 && x == 0)) << x << "," << y;
            EXPECT_TRUE(dst.GuardsIntact());
        }
    });
}

// Fading from 0 to 255 with weight 64 gives 64 at 24 bits but 63 at 32 bits. The first matches 255
// * 64 / 255, the second 255 * 64 / 256 truncated, so the two depths cannot share one expected
// value.
TEST(MaskedTransition, SoftBandPerDepth) {
    ForEachLevel([] {
        // level + m = 16: w = 64
        struct Case {
            int bpp;
            int level;
            int mask;
        };
        TestSurface mask(3, 2, 8, true);
        for (int y = 0; y < 2; ++y) std::memset(mask.Row(y), 10, 3);
        Pair p24(3, 2, 24), p32(3, 2, 32), p16(3, 2, 16);
        TestSurface d24(3, 2, 24), d32(3, 2, 32), d16(3, 2, 16);
        // The 0x42 fill differs from byte 3 of both sources, 0 in A and 0xFF in B, so any write to
        // that byte inside the band is seen.
        for (int y = 0; y < 2; ++y) std::memset(d32.Row(y), 0x42, 12);
        BmpInfo24_BltAlphaMask(&d24.info, &p24.a.info, &p24.b.info, &mask.info, 6, 0);
        BmpInfo32_BltAlphaMask(&d32.info, &p32.a.info, &p32.b.info, &mask.info, 6);
        // Pair filled B with 0xFF, and in 565 the low byte also holds three green bits. Clearing
        // it first leaves only blue in that byte: 31 * 64 / 256 is 7.75, stored as 7. Row 0 stays
        // black and shows that the rows are not swapped.
        for (int y = 0; y < 2; ++y) std::memset(p16.b.Row(y), 0, 6);
        for (int x = 0; x < 3; ++x) p16.b.At(x, 1)[0] = 31;  // blue field 31
        BmpInfo16_565_BltAlphaMask(&d16.info, &p16.a.info, &p16.b.info, &mask.info, 6);
        EXPECT_EQ(d24.At(1, 1)[0], 64);
        EXPECT_EQ(d32.At(1, 1)[0], 63);
        EXPECT_EQ(d32.At(1, 1)[3], 0x42);  // byte 3 kept inside the band
        EXPECT_EQ(d16.At(1, 1)[0], 7);
        EXPECT_EQ(d16.At(1, 0)[0], 0);

        // outside the band the whole pixel of A or B is copied, byte 3 included
        BmpInfo32_BltAlphaMask(&d32.info, &p32.a.info, &p32.b.info, &mask.info, 54);
        EXPECT_EQ(d32.At(2, 1)[3], 0xFF);
        BmpInfo32_BltAlphaMask(&d32.info, &p32.a.info, &p32.b.info, &mask.info, -11);
        EXPECT_EQ(d32.At(2, 1)[3], 0);
    });
}

TEST(MaskedTransition, SweepsAndInvertedMode) {
    ForEachLevel([] {
        Rng rng(21);
        TestSurface mask(17, 5, 8);
        FillRandom(mask, rng);
        *mask.At(0, 0) = 0;
        *mask.At(1, 0) = 255;
        Pair p(17, 5, 24, true);
        struct Case {
            int level, mode;
            uint32_t all;
        };
        // These levels sit exactly where the sweep ends. Mode 0 adds the mask: -256 + 255 = -1 is
        // still A everywhere, and 64 + 0 = 64 is already B everywhere. Mode 1 uses level - 1 - m,
        // giving -1 at level 0 with m = 0 and 64 at level 320 with m = 255. The fixed mask pixels
        // 0 and 255 make sure both extremes occur.
        const Case ends[] = {{-256, 0, 0u},       {64, 0, 0xFFFFFFu}, {0, 1, 0u},
                             {320, 1, 0xFFFFFFu}, {-100000, 0, 0u},   {100000, 1, 0xFFFFFFu}};
        for (const Case &c : ends) {
            TestSurface dst(17, 5, 24);
            BmpInfo24_BltAlphaMask(&dst.info, &p.a.info, &p.b.info, &mask.info, c.level, c.mode);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 17; ++x)
                    ASSERT_EQ(Bgr(dst, x, y), c.all) << c.level << " mode " << c.mode;
        }
        // large mask values change first; the inverted mode starts with small ones
        TestSurface dst(17, 5, 24);
        // Mask 0 gives -150, so A; mask 255 gives 105, at least 64, so B.
        BmpInfo24_BltAlphaMask(&dst.info, &p.a.info, &p.b.info, &mask.info, -150, 0);
        EXPECT_EQ(Bgr(dst, 0, 0), 0u);
        EXPECT_EQ(Bgr(dst, 1, 0), 0xFFFFFFu);
        // In mode 1 the order turns round: mask 0 gives 69 and shows B, mask 255 gives -186 and
        // shows A.
        BmpInfo24_BltAlphaMask(&dst.info, &p.a.info, &p.b.info, &mask.info, 70, 1);
        EXPECT_EQ(Bgr(dst, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(Bgr(dst, 1, 0), 0u);
        // t = level - 1 - m = 16 for m = 0 at level 17
        BmpInfo24_BltAlphaMask(&dst.info, &p.a.info, &p.b.info, &mask.info, 17, 1);
        EXPECT_EQ(dst.At(0, 0)[2], 64);
        EXPECT_TRUE(dst.GuardsIntact());
    });
}

// The same image must come out whatever the storage direction of destination and mask. B is one
// pixel larger each way, so from (1, 1) it still covers the destination.
TEST(MaskedTransition, RowsLineUpAcrossDirectionsAndPoints) {
    ForEachLevel([] {
        Rng rng(4);
        TestSurface a(8, 6, 24, false), b(9, 7, 24, true), mask(8, 6, 8, true), maskDown(8, 6, 8, false);
        FillRandom(a, rng);
        FillRandom(b, rng);
        FillRandom(mask, rng);
        CopyImage(maskDown, mask);
        TestSurface up(8, 6, 24, true), down(8, 6, 24, false);
        const BlitPoint origin = {0, 0}, atB = {1, 1};
        BmpInfo24_BltAlphaMaskEx(&up.info, &a.info, &origin, &b.info, &atB, &mask.info, -100);
        // A null point must act like the explicit (0, 0) used in the call above.
        BmpInfo24_BltAlphaMaskEx(&down.info, &a.info, nullptr, &b.info, &atB, &maskDown.info, -100);
        EXPECT_TRUE(SameImage(up, down));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const int t = -100 + *mask.At(x, y);
                // Only pixels outside the band 0..63 can be matched to a source pixel byte for
                // byte. Blended ones are skipped here and are covered by comparing the two results
                // with each other.
                const uint8_t *want = t < 0 ? a.At(x, y) : t >= 64 ? b.At(x + 1, y + 1) : nullptr;
                if (!want) continue;
                ASSERT_EQ(std::memcmp(up.At(x, y), want, 3), 0) << x << "," << y;
            }
        // the dispatcher: 24-bit is mode 0, 8-bit does nothing
        TestSurface viaX(8, 6, 24), direct(8, 6, 24);
        BmpInfoX_BltAlphaMask(&viaX.info, &a.info, &a.info, &mask.info, 40);
        BmpInfo24_BltAlphaMask(&direct.info, &a.info, &a.info, &mask.info, 40, 0);
        EXPECT_TRUE(SameImage(viaX, direct));
        TestSurface d8(8, 6, 8);
        BmpInfoX_BltAlphaMask(&d8.info, &a.info, &a.info, &mask.info, 100);
        EXPECT_EQ(*d8.At(3, 3), 0);
        // a mask of the wrong depth stops every member
        TestSurface d24(8, 6, 24);
        // The 24-bit surface A is passed as the mask, so the call must draw nothing and the pixel
        // stays 0.
        BmpInfo24_BltAlphaMask(&d24.info, &a.info, &b.info, &a.info, 100, 0);
        EXPECT_EQ(Bgr(d24, 2, 2), 0u);
    });
}

}  // namespace
