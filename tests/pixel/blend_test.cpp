// The alpha blits of 32-bit alpha sources, the colour-keyed alpha blit and
// the blend modes, at every fast-path level.
#include "pixel/pixel_test_util.h"

namespace {

using Blit = int (*)(BmpInfo *, BlitRect *, BlitPoint *, const BmpInfo *, const BlitRect *, int);

// One blend mode: its name for failure messages, the number that selects it in the effect call,
// and the function that performs it directly.
struct Mode {
    const char *name;
    unsigned number;
    Blit blit;
};

// The numbers are not consecutive; the effect test below relies on the gaps, such as 1 and 12,
// selecting no mode.
const Mode kModes[] = {
    {"normal", 0, BmpInfo24_BltBmpInfoA24_Alpha},
    {"mul", 2, BmpInfo24_MulBmpInfoA24_Alpha},
    {"screen", 3, BmpInfo24_ScreenBmpInfoA24_Alpha},
    {"overlay", 4, BmpInfo24_OverlayBmpInfoA24_Alpha},
    {"softlight", 5, BmpInfo24_SoftlightBmpInfoA24_Alpha},
    {"hardlight", 6, BmpInfo24_HardlightBmpInfoA24_Alpha},
    {"colordodge", 7, BmpInfo24_ColordodgeBmpInfoA24_Alpha},
    {"colorburn", 8, BmpInfo24_ColorburnBmpInfoA24_Alpha},
    {"darken", 9, BmpInfo24_DarkenBmpInfoA24_Alpha},
    {"lighten", 10, BmpInfo24_LightenBmpInfoA24_Alpha},
    {"difference", 11, BmpInfo24_DifferenceBmpInfoA24_Alpha},
    {"add", 17, BmpInfo24_AddBmpInfoA24_Alpha},
    {"sub", 18, BmpInfo24_SubBmpInfoA24_Alpha},
};

// Blends one pixel d under source s with alpha a at an opacity; returns the blue channel.
int One(Blit blit, int d, int s, int a, int opacity) {
    // A single grey pixel is enough to test the arithmetic, because the colour channels get the
    // same input. Comparing green with blue catches a channel that is treated differently.
    TestSurface dst(1, 1, 24), src(1, 1, 32);
    SetPixel(dst, 0, 0, d, d, d);
    SetPixel(src, 0, 0, s, s, s, a);
    EXPECT_NE(blit(&dst.info, nullptr, nullptr, &src.info, nullptr, opacity), 0);
    EXPECT_EQ(dst.At(0, 0)[1], dst.At(0, 0)[0]);
    return dst.At(0, 0)[0];
}

TEST(AlphaBlit, PlainAlphaRules) {
    ForEachLevel([] {
        TestSurface dst(3, 1, 24), src(3, 1, 32);
        SetPixel(dst, 0, 0, 10, 20, 30);
        SetPixel(dst, 1, 0, 10, 20, 30);
        SetPixel(src, 0, 0, 200, 201, 202, 0);
        SetPixel(src, 1, 0, 200, 201, 202, 255);
        SetPixel(src, 2, 0, 255, 255, 255, 128);
        // Null rectangles and a null point take the whole source to the top left corner. The three
        // pixels cover both ends of the alpha range and a value between them.
        EXPECT_NE(BmpInfo24_BltBmpInfoA24(&dst.info, nullptr, nullptr, &src.info, nullptr), 0);
        EXPECT_EQ(Bgr(dst, 0, 0), 0x0A141Eu);  // alpha 0: untouched
        EXPECT_EQ(Bgr(dst, 1, 0), 0xC8C9CAu);  // alpha 255: copied
        EXPECT_EQ(Bgr(dst, 2, 0), 0x808080u);  // alpha 128 over black
        // The blit must leave the alpha of its source as it was.
        EXPECT_EQ(src.At(2, 0)[3], 128);
        EXPECT_TRUE(dst.GuardsIntact());
    });
}

TEST(AlphaBlit, OpacityZeroKeepsAndFullOpacityIsThePlainBlit) {
    ForEachLevel([] {
        Rng rng(11);
        // The source is smaller than the destination and is placed at column 2, row 1, so the
        // comparisons also cover a border that must stay unchanged.
        TestSurface src(37, 5, 32), base(40, 7, 24, true, 5), a(40, 7, 24, true, 5), b(40, 7, 24, true, 5);
        FillRandom(src, rng);
        FillRandom(base, rng);
        CopyImage(a, base);
        CopyImage(b, base);
        BlitPoint at = {2, 1};
        EXPECT_NE(BmpInfo24_BltBmpInfoA24_Alpha(&a.info, nullptr, &at, &src.info, nullptr, 0), 0);
        EXPECT_TRUE(SameImage(a, base));
        // The blits take the point through a pointer they may write to, so it is set again before
        // each call and no result depends on what an earlier call left there.
        at = {2, 1};
        EXPECT_NE(BmpInfo24_BltBmpInfoA24_Alpha(&a.info, nullptr, &at, &src.info, nullptr, 255), 0);
        at = {2, 1};
        EXPECT_NE(BmpInfo24_BltBmpInfoA24(&b.info, nullptr, &at, &src.info, nullptr), 0);
        EXPECT_TRUE(SameImage(a, b));
        // Without this check, two blits that both did nothing would pass as equal.
        EXPECT_FALSE(SameImage(a, base));
        EXPECT_TRUE(a.GuardsIntact());
        // effective alpha ⌊opacity·a/255⌋: 100 and 200 give 78; over black with source 255
        EXPECT_EQ(One(BmpInfo24_BltBmpInfoA24_Alpha, 0, 255, 200, 100), 78);
    });
}

TEST(AlphaBlit, ColourKeyAlpha) {
    ForEachLevel([] {
        // Each palette entry has four bytes, and the three colour bytes equal the index. The value
        // written to the destination therefore tells directly which index was drawn.
        uint8_t palette[1024] = {};
        for (int v = 0; v < 256; ++v)
            palette[4 * v] = palette[4 * v + 1] = palette[4 * v + 2] = static_cast<uint8_t>(v);
        TestSurface src(4, 1, 8);
        src.info.palette = palette;
        const uint8_t idx[4] = {9, 7, 200, 7};
        std::memcpy(src.Row(0), idx, 4);
        struct Case {
            int opacity;
            uint8_t expect[4];
        };
        // Column 0 lies outside the blit and stays 100. Columns 1 and 3 hold index 7, the key, and
        // stay 100 too, so only column 2 changes with the opacity.
        const Case cases[] = {
            {0, {100, 100, 100, 100}},
            {255, {100, 100, 200, 100}},
            // ⌊200·100/255⌋ + ⌊100·155/255⌋ = 78 + 60
            {100, {100, 100, 138, 100}},
        };
        for (const Case &c : cases) {
            TestSurface dst(4, 1, 24);
            for (int x = 0; x < 4; ++x) SetPixel(dst, x, 0, 100, 100, 100);
            // the source rectangle starts at column 1: key -1 is index 7, not 9
            BlitRect sr = {1, 0, 4, 1};
            BlitPoint at = {1, 0};
            EXPECT_NE(
                BmpInfo24_BltBmpInfo8_ColorKey_Alpha(&dst.info, nullptr, &at, &src.info, &sr, -1, c.opacity),
                0);
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dst.At(x, 0)[0], c.expect[x]) << "opacity " << c.opacity << " x " << x;
            EXPECT_TRUE(dst.GuardsIntact());
        }
        // a literal key uses its low byte: 0x107 is 7
        TestSurface dst(4, 1, 24);
        // Here the key is given as a number and not taken from the source. Index 9 is drawn as 9,
        // while index 7 matches the key and leaves the black destination.
        EXPECT_NE(
            BmpInfo24_BltBmpInfo8_ColorKey_Alpha(&dst.info, nullptr, nullptr, &src.info, nullptr, 0x107, 255),
            0);
        EXPECT_EQ(dst.At(0, 0)[0], 9);
        EXPECT_EQ(dst.At(1, 0)[0], 0);
    });
}

// Source alpha and opacity are both 255, so nothing of the old destination is mixed in and the
// result is the value of the blend formula itself, called F here.
TEST(BlendModes, FullOpacityWritesF) {
    struct Case {
        Blit blit;
        int d, s, f;
    };
    // Several pairs sit at the edges of a formula. Overlay changes branch with the destination:
    // 127 gives 2·127·255/255 = 254 and 128 gives 255 - 2·127·0/255 = 255. Hard light changes with
    // the source instead, so 127 over 255 gives 254. Divisions round down: multiply takes
    // 128·128/255 to 64, and colour dodge adds twice ⌊100·100/255⌋ = 39 to 100. Add, subtract,
    // dodge and burn are limited to 0 to 255, as in 200 + 100 giving 255.
    const Case cases[] = {
        {BmpInfo24_AddBmpInfoA24_Alpha, 200, 100, 255},
        {BmpInfo24_AddBmpInfoA24_Alpha, 20, 100, 120},
        {BmpInfo24_SubBmpInfoA24_Alpha, 100, 200, 0},
        {BmpInfo24_SubBmpInfoA24_Alpha, 200, 50, 150},
        {BmpInfo24_MulBmpInfoA24_Alpha, 255, 77, 77},
        {BmpInfo24_MulBmpInfoA24_Alpha, 128, 128, 64},
        {BmpInfo24_ScreenBmpInfoA24_Alpha, 0, 77, 77},
        {BmpInfo24_ScreenBmpInfoA24_Alpha, 128, 128, 192},
        {BmpInfo24_DifferenceBmpInfoA24_Alpha, 10, 250, 240},
        {BmpInfo24_DifferenceBmpInfoA24_Alpha, 250, 10, 240},
        {BmpInfo24_OverlayBmpInfoA24_Alpha, 127, 255, 254},
        {BmpInfo24_OverlayBmpInfoA24_Alpha, 128, 255, 255},
        {BmpInfo24_OverlayBmpInfoA24_Alpha, 200, 100, 255 - 110 * 155 / 255},
        {BmpInfo24_HardlightBmpInfoA24_Alpha, 255, 127, 254},
        {BmpInfo24_HardlightBmpInfoA24_Alpha, 100, 200, 255 - 155 * 110 / 255},
        {BmpInfo24_SoftlightBmpInfoA24_Alpha, 100, 200, 255 - 155 * 110 / 255},
        {BmpInfo24_ColordodgeBmpInfoA24_Alpha, 100, 100, 100 + 2 * 39},
        {BmpInfo24_ColordodgeBmpInfoA24_Alpha, 200, 200, 255},
        {BmpInfo24_ColorburnBmpInfoA24_Alpha, 100, 100, 100 + 200 * 100 / 255},
        {BmpInfo24_ColorburnBmpInfoA24_Alpha, 127, 255, 255},
        // upper branch: clamp(d + 255 - ⌊2(255 - d)·s/255⌋)
        {BmpInfo24_ColorburnBmpInfoA24_Alpha, 128, 255, 129},
        {BmpInfo24_ColorburnBmpInfoA24_Alpha, 128, 200, 128 + 255 - 254 * 200 / 255},
        {BmpInfo24_ColorburnBmpInfoA24_Alpha, 250, 255, 255},
        {BmpInfo24_DarkenBmpInfoA24_Alpha, 30, 40, 30},
        {BmpInfo24_LightenBmpInfoA24_Alpha, 30, 40, 40},
        {BmpInfo24_BltBmpInfoA24_Alpha, 30, 40, 40},
    };
    // Every fast-path level must give the same exact values, with no tolerance for different
    // rounding.
    ForEachLevel([&] {
        for (const Case &c : cases) EXPECT_EQ(One(c.blit, c.d, c.s, 255, 255), c.f) << c.d << " " << c.s;
        // e = 128: ⌊0·128/255⌋ + ⌊255·127/255⌋
        EXPECT_EQ(One(BmpInfo24_MulBmpInfoA24_Alpha, 255, 0, 255, 128), 127);
    });
}

TEST(BlendModes, OpacityOrAlphaZeroLeavesTheDestination) {
    ForEachLevel([] {
        Rng rng(5);
        TestSurface src(19, 6, 32), base(19, 6, 24);
        FillRandom(src, rng);
        FillRandom(base, rng);
        // This surface keeps the random colours and loses only its alpha, so a mode that ignored
        // alpha would change the destination.
        TestSurface clear(19, 6, 32);
        CopyImage(clear, src);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 19; ++x) clear.At(x, y)[3] = 0;
        for (const Mode &m : kModes) {
            SCOPED_TRACE(m.name);
            TestSurface d(19, 6, 24);
            CopyImage(d, base);
            // Both calls draw on the same surface, which is compared once after them. They return
            // a nonzero result although no pixel changes, since the result tells whether an area
            // was left after clipping.
            EXPECT_NE(m.blit(&d.info, nullptr, nullptr, &src.info, nullptr, 0), 0);
            EXPECT_NE(m.blit(&d.info, nullptr, nullptr, &clear.info, nullptr, 255), 0);
            EXPECT_TRUE(SameImage(d, base));
        }
    });
}

TEST(BlendModes, EffectSelectsByNumber) {
    ForEachLevel([] {
        Rng rng(8);
        // The width 23 is no multiple of a usual vector width, so a fast path also has to handle
        // the pixels left over at the end of a row.
        TestSurface src(23, 9, 32, true), base(23, 9, 24, false, 1);
        FillRandom(src, rng);
        FillRandom(base, rng);
        for (const Mode &m : kModes) {
            SCOPED_TRACE(m.name);
            TestSurface direct(23, 9, 24, false, 1), viaEffect(23, 9, 24, false, 1);
            CopyImage(direct, base);
            CopyImage(viaEffect, base);
            // The opacity 190 lies between the limits, so the images match only if the effect call
            // passes it on as well as choosing the right mode.
            m.blit(&direct.info, nullptr, nullptr, &src.info, nullptr, 190);
            BmpInfo24_EffectBmpInfoA24(&viaEffect.info, nullptr, nullptr, &src.info, nullptr, 190, m.number);
            EXPECT_TRUE(SameImage(direct, viaEffect));
            // The direct blit must have changed something; otherwise a number that selected
            // nothing would match it.
            EXPECT_FALSE(SameImage(direct, base));
        }
        // The list holds gaps between the modes, the first number after the last mode, and the
        // largest unsigned value. None of them may touch the destination, even at full opacity.
        for (unsigned none : {1u, 12u, 13u, 16u, 19u, 0xFFFFFFFFu}) {
            TestSurface d(23, 9, 24, false, 1);
            CopyImage(d, base);
            BmpInfo24_EffectBmpInfoA24(&d.info, nullptr, nullptr, &src.info, nullptr, 255, none);
            EXPECT_TRUE(SameImage(d, base)) << none;
        }
        // soft light is hard light, value for value
        TestSurface soft(23, 9, 24, false, 1), hard(23, 9, 24, false, 1);
        CopyImage(soft, base);
        CopyImage(hard, base);
        // Both start from the same base and use the same random source, so one differing value in
        // any channel breaks the match.
        BmpInfo24_SoftlightBmpInfoA24_Alpha(&soft.info, nullptr, nullptr, &src.info, nullptr, 255);
        BmpInfo24_HardlightBmpInfoA24_Alpha(&hard.info, nullptr, nullptr, &src.info, nullptr, 255);
        EXPECT_TRUE(SameImage(soft, hard));
    });
}

TEST(BlendModes, ClippingResult) {
    TestSurface src(4, 4, 32), dst(4, 4, 24);
    // The rectangle lies wholly above and to the left of the destination, so clipping leaves
    // nothing to draw. Result 0 reports this and sets it apart from a blit that ran but changed no
    // pixel.
    BlitRect away = {-10, -10, -5, -5};
    for (const Mode &m : kModes)
        EXPECT_EQ(m.blit(&dst.info, &away, nullptr, &src.info, nullptr, 255), 0) << m.name;
    EXPECT_EQ(BmpInfo24_BltBmpInfoA24(&dst.info, &away, nullptr, &src.info, nullptr), 0);
    // Here the source rectangle is the empty one: it starts at column 5, row 5, beyond the 4 by 4
    // source, and the result is again 0.
    BlitRect out = {5, 5, 9, 9};
    EXPECT_EQ(BmpInfo24_BltBmpInfo8_ColorKey_Alpha(&dst.info, nullptr, nullptr, &src.info, &out, 0, 255), 0);
}

}  // namespace
