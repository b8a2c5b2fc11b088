// Palette-source blits, 24-bit conversions, the colour filter and the depth
// dispatchers.
#include "internal.h"
#include "pixel/pixel_test_util.h"

#include <vector>

namespace {

// An 8-bit source whose palette entry v is (v, 255 - v, v / 2, fourth byte v ^ 0x5A).
struct PaletteSource {
    TestSurface surface;
    uint8_t palette[1024];
    PaletteSource(int w, int h, bool bottomUp = false) : surface(w, h, 8, bottomUp, 3) {
        for (int v = 0; v < 256; ++v) {
            palette[4 * v] = static_cast<uint8_t>(v);
            palette[4 * v + 1] = static_cast<uint8_t>(255 - v);
            palette[4 * v + 2] = static_cast<uint8_t>(v / 2);
            palette[4 * v + 3] = static_cast<uint8_t>(v ^ 0x5A);
        }
        // The surface refers to this object's own array, so the object must outlive each blit that
        // reads it. Tests may also rewrite entries after construction, and the next blit sees the
        // change.
        surface.info.palette = palette;
        // The column sits in the low four bits and the row in the high four, so pixel (3, 1) holds
        // index 19. Indices stay distinct as long as the width is at most 16.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) *surface.At(x, y) = static_cast<uint8_t>(x + 16 * y);
    }
};

// Joins the two bytes low byte first, so the result does not depend on the byte order or alignment
// rules of the machine running the test.
uint16_t Word(TestSurface &s, int x, int y) {
    return static_cast<uint16_t>(s.At(x, y)[0] | s.At(x, y)[1] << 8);
}

TEST(PaletteBlit, FiveSixFiveDropsLowBits) {
    struct Case {
        uint8_t b, g, r;
        uint16_t word;
    };
    // Blue and red lose three bits and green two. {8, 4, 8} is the smallest colour that leaves a
    // one in each field: 1 << 11 | 1 << 5 | 1 = 0x0821. {7, 3, 7} is the largest that vanishes
    // entirely.
    const Case cases[] = {
        {255, 255, 255, 0xFFFF}, {8, 4, 8, 0x0821}, {7, 3, 7, 0}, {0, 0, 248, 0xF800}, {0, 252, 0, 0x07E0}};
    // The single row holds indices 0 to 4, so overwriting palette entry i makes pixel i show case
    // i.
    PaletteSource src(5, 1);
    for (int i = 0; i < 5; ++i) {
        src.palette[4 * i] = cases[i].b;
        src.palette[4 * i + 1] = cases[i].g;
        src.palette[4 * i + 2] = cases[i].r;
    }
    TestSurface dst(5, 1, 16);
    EXPECT_NE(BmpInfo16_565_BltBmpInfo8(&dst.info, nullptr, nullptr, &src.surface.info, nullptr), 0);
    // The same colours go in again as direct 24-bit pixels; both source kinds must produce
    // identical words.
    TestSurface src24(5, 1, 24), dst2(5, 1, 16);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Word(dst, i, 0), cases[i].word) << i;
        SetPixel(src24, i, 0, cases[i].b, cases[i].g, cases[i].r);
    }
    EXPECT_NE(BmpInfo16_565_BltBmpInfo24(&dst2.info, nullptr, nullptr, &src24.info, nullptr), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Word(dst2, i, 0), cases[i].word) << i;
    EXPECT_TRUE(dst.GuardsIntact());
    EXPECT_TRUE(dst2.GuardsIntact());
}

TEST(PaletteBlit, PlainMembersWriteTheEntry) {
    PaletteSource src(7, 3, true);
    // Offset (2, 1) puts the 7 x 3 source exactly against the right and bottom edges of these 9 x
    // 4 surfaces. The source is bottom-up, and one destination of each row order is used.
    TestSurface d24(9, 4, 24, false, 2), d32(9, 4, 32, true, 4);
    BlitPoint at = {2, 1};
    EXPECT_NE(BmpInfo24_BltBmpInfo8(&d24.info, nullptr, &at, &src.surface.info, nullptr), 0);
    // The blit may adjust the point it is given, so it is set again before the second call.
    at = {2, 1};
    EXPECT_NE(BmpInfo32_BltBmpInfo8(&d32.info, nullptr, &at, &src.surface.info, nullptr), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint8_t *e = src.palette + 4 * *src.surface.At(x, y);
            ASSERT_EQ(std::memcmp(d24.At(x + 2, y + 1), e, 3), 0) << x << "," << y;
            ASSERT_EQ(std::memcmp(d32.At(x + 2, y + 1), e, 4), 0) << x << "," << y;  // fourth byte too
        }
    EXPECT_EQ(Bgr(d24, 1, 1), 0u);
    EXPECT_EQ(Bgr(d24, 2, 0), 0u);
    EXPECT_TRUE(d24.GuardsIntact());
    EXPECT_TRUE(d32.GuardsIntact());
}

TEST(PaletteBlit, ColourKeyRules) {
    // source rectangle clipped at the left: the key comes from the first visible pixel
    PaletteSource src(6, 2);
    *src.surface.At(1, 0) = 5;
    *src.surface.At(4, 1) = 5;
    *src.surface.At(0, 0) = 0;
    struct Member {
        const char *name;
        // The keyed members share one signature, which lets a single loop run the same checks at
        // each depth. The last argument is the key index, and -1 asks for the key to be taken from
        // the image.
        int (*blit)(BmpInfo *, BlitRect *, BlitPoint *, const BmpInfo *, const BlitRect *, int);
        int bpp;
    };
    const Member members[] = {{"16", BmpInfo16_565_BltBmpInfo8_ColorKey, 16},
                              {"24", BmpInfo24_BltBmpInfo8_ColorKey, 24},
                              {"32", BmpInfo32_BltBmpInfo8_ColorKey, 32}};
    for (const Member &m : members) {
        SCOPED_TRACE(m.name);
        TestSurface dst(6, 2, m.bpp);
        // 0xEE marks pixels that were not written. The palette entries checked here never convert
        // to it, so a skipped pixel can be told from a drawn one.
        std::memset(dst.Row(0), 0xEE, 6 * m.bpp / 8);
        std::memset(dst.Row(1), 0xEE, 6 * m.bpp / 8);
        BlitRect sr = {-1, 0, 6, 2};  // cut to start at column 0 ... then at 1 by the clip below
        BlitRect clip = {1, 0, 6, 2};
        BlitPoint at = {0, 0};
        // Source columns land on the same destination columns, and the clip hides column 0. The
        // first visible pixel is therefore (1, 0) with index 5, not (0, 0) with index 0. If the
        // key were read before clipping, index 5 would be drawn and the checks at (1, 0) and (4,
        // 1) would fail.
        EXPECT_NE(m.blit(&dst.info, &clip, &at, &src.surface.info, &sr, -1), 0);
        const size_t bytes = m.bpp / 8;
        std::vector<uint8_t> untouched(bytes, 0xEE);
        EXPECT_EQ(std::memcmp(dst.At(1, 0), untouched.data(), bytes), 0);  // index 5 is the key
        EXPECT_EQ(std::memcmp(dst.At(4, 1), untouched.data(), bytes), 0);
        EXPECT_NE(std::memcmp(dst.At(2, 0), untouched.data(), bytes), 0);
        EXPECT_EQ(std::memcmp(dst.At(0, 0), untouched.data(), bytes), 0);  // outside the clip

        // key 256 is key 0
        TestSurface d2(6, 2, m.bpp);
        std::memset(d2.Row(0), 0xEE, 6 * bytes);
        // Only the low eight bits of the key count. Compared as a full integer, 256 would match no
        // 8-bit index and the index 0 pixel at (0, 0) would be drawn.
        EXPECT_NE(m.blit(&d2.info, nullptr, nullptr, &src.surface.info, nullptr, 256), 0);
        EXPECT_EQ(std::memcmp(d2.At(0, 0), untouched.data(), bytes), 0);
        EXPECT_NE(std::memcmp(d2.At(2, 0), untouched.data(), bytes), 0);
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST(PaletteBlit, ColourKeyTwoAdjustsAndClamps) {
    BmpInfo_InitGlobal();  // the 24-bit member clamps through ClampTable
    PaletteSource src(8, 2);
    struct Adjust {
        int r, g, b;
    };
    // The adjustments are in red, green, blue order, while palette entries and pixels store blue
    // first. 300 and -300 go past the limit of 255 either way.
    for (const Adjust adj : {Adjust{300, 0, -300}, Adjust{-20, 40, 7}, Adjust{0, -255, 255}}) {
        SCOPED_TRACE(adj.r);
        TestSurface d16(8, 2, 16), d24(8, 2, 24), d32(8, 2, 32);
        // A known value in byte 3 shows that the 32-bit member leaves it alone, and the same value
        // marks the keyed pixel as skipped.
        for (int y = 0; y < 2; ++y) std::memset(d32.Row(y), 0x77, 32);
        EXPECT_NE(BmpInfo16_565_BltBmpInfo8_ColorKey2(&d16.info, nullptr, nullptr, &src.surface.info, nullptr,
                                                      3, adj.r, adj.g, adj.b),
                  0);
        EXPECT_NE(BmpInfo24_BltBmpInfo8_ColorKey2(&d24.info, nullptr, nullptr, &src.surface.info, nullptr, 3,
                                                  adj.r, adj.g, adj.b),
                  0);
        EXPECT_NE(BmpInfo32_BltBmpInfo8_ColorKey2(&d32.info, nullptr, nullptr, &src.surface.info, nullptr, 3,
                                                  adj.r, adj.g, adj.b),
                  0);
        auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
        auto lim = [](int v) { return v < -255 ? -255 : v > 255 ? 255 : v; };
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x) {
                const int v = *src.surface.At(x, y);
                // The surface holds indices 0 to 7 and 16 to 23, so the key 3 matches one pixel,
                // (3, 0).
                if (v == 3) {
                    EXPECT_EQ(Bgr(d24, x, y), 0u);
                    EXPECT_EQ(d32.At(x, y)[0], 0x77);
                    continue;
                }
                const uint8_t *p = src.palette + 4 * v;
                // The adjustment is limited first, then the sum is clamped. Index 21 has the entry
                // (21, 234, 10); with red -20, green 40 and blue 7 it becomes blue 28, green 274
                // held at 255, and red -10 held at 0.
                const int b = clamp(p[0] + lim(adj.b)), g = clamp(p[1] + lim(adj.g)),
                          r = clamp(p[2] + lim(adj.r));
                EXPECT_EQ(Bgr(d24, x, y), static_cast<uint32_t>(b << 16 | g << 8 | r));
                EXPECT_EQ(Bgr(d32, x, y), static_cast<uint32_t>(b << 16 | g << 8 | r));
                EXPECT_EQ(d32.At(x, y)[3], 0x77);  // byte 3 kept
                // Bits are dropped only after adjusting and clamping. Dropping them earlier would
                // lose small adjustments and give other words.
                EXPECT_EQ(Word(d16, x, y), (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            }
        // Pixel (5, 1) is index 21 with red 10 and blue 21, so 10 + 255 must stop at 255 and,
        // below, 21 - 255 must stop at 0.
        if (adj.r == 300) {
            EXPECT_EQ(d24.At(5, 1)[2], 255);
        }
        if (adj.b == -300) {
            EXPECT_EQ(d24.At(5, 1)[0], 0);
        }
        EXPECT_TRUE(d32.GuardsIntact());
    }
}

TEST(PaletteBlit, TwentyFourToThirtyTwoIsOpaqueAndReadsOnlyTheSource) {
    // The source memory is exactly the pixel bytes, so reading a fourth byte
    // of the last pixel would leave the allocation (caught by the sanitiser
    // build); byte 3 is 255 whatever follows a pixel.
    const int w = 5, h = 3;
    std::vector<uint8_t> pixels(3 * w * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
    for (bool bottomUp : {false, true}) {
        BmpInfo src;
        BmpInfo_Init(&src);
        src.width = w;
        src.height = h;
        src.bitsPerPixel = 24;
        // The rows are packed with no padding, 15 bytes each, so the pitch is not a multiple of
        // four and must be taken from the structure.
        src.pitch = 3 * w;
        src.flags = bottomUp ? BMPINFO_BOTTOMUP : 0;
        src.pixels = pixels.data();
        TestSurface dst(w, h, 32);
        EXPECT_NE(BmpInfo32_BltBmpInfo24(&dst.info, nullptr, nullptr, &src, nullptr), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The buffer is the same for both row orders; only the flag differs, and
                // blit::Pixel resolves which row y refers to.
                const uint8_t *s = blit::Pixel(&src, x, y);
                EXPECT_EQ(std::memcmp(dst.At(x, y), s, 3), 0);
                EXPECT_EQ(dst.At(x, y)[3], 255);
            }
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST(PaletteBlit, ColourFilterMultiplies) {
    PaletteSource src(3, 1);
    // The length is given explicitly because the literal contains zero bytes. It sets three
    // entries: white, black, and one with blue 128, green 64 and red 255.
    std::memcpy(src.palette, "\xFF\xFF\xFF\x00\x00\x00\x00\x00\x80\x40\xFF\x00", 12);
    *src.surface.At(0, 0) = 0;
    *src.surface.At(1, 0) = 1;
    *src.surface.At(2, 0) = 2;
    TestSurface dst(3, 1, 24);
    for (int x = 0; x < 3; ++x) SetPixel(dst, x, 0, 200, 100, 77);
    EXPECT_NE(BmpInfo24_BltFC2(&dst.info, nullptr, nullptr, &src.surface.info, nullptr), 0);
    // Each channel becomes destination * entry / 255, so white keeps 200, 100, 77 (0xC8644D) and
    // black gives 0. The third entry gives 25600 / 255 = 100 for blue and 6400 / 255 = 25 for
    // green, and leaves red at 77.
    EXPECT_EQ(Bgr(dst, 0, 0), 0xC8644Du);
    EXPECT_EQ(Bgr(dst, 1, 0), 0u);
    EXPECT_EQ(Bgr(dst, 2, 0), static_cast<uint32_t>((200 * 128 / 255) << 16 | (100 * 64 / 255) << 8 | 77));
}

TEST(PaletteBlit, DispatchersFollowTheDestinationDepth) {
    PaletteSource src(4, 2);
    TestSurface src24(4, 2, 24);
    src24.FillPattern(9);
    // 16-bit without the 5:6:5 flag: the plain dispatchers draw nothing, the keyed ones draw
    TestSurface d16(4, 2, 16);
    EXPECT_EQ(BmpInfoX_BltBmpInfo8(&d16.info, nullptr, nullptr, &src.surface.info, nullptr), 0);
    EXPECT_EQ(BmpInfoX_BltBmpInfo24(&d16.info, nullptr, nullptr, &src24.info, nullptr), 0);
    EXPECT_EQ(Word(d16, 1, 0), 0);
    // Key 0 skips index 0 only. Pixel (1, 0) has index 1 with green 254, which survives the
    // conversion as a non-zero word.
    EXPECT_NE(BmpInfoX_BltBmpInfo8_ColorKey(&d16.info, nullptr, nullptr, &src.surface.info, nullptr, 0), 0);
    EXPECT_NE(Word(d16, 1, 0), 0);
    TestSurface e16(4, 2, 16);
    // With all adjustments at zero this must give the same image as the plain keyed blit.
    EXPECT_NE(
        BmpInfoX_BltBmpInfo8_ColorKey2(&e16.info, nullptr, nullptr, &src.surface.info, nullptr, 0, 0, 0, 0),
        0);
    EXPECT_TRUE(SameImage(d16, e16));
    d16.info.flags = BMPINFO_RGB565;
    TestSurface f16(4, 2, 16);
    f16.info.flags = BMPINFO_RGB565;
    EXPECT_NE(BmpInfoX_BltBmpInfo8(&f16.info, nullptr, nullptr, &src.surface.info, nullptr), 0);
    // Pixel (2, 1) has index 18, which is not the key, so the word left by the earlier keyed blit
    // serves as the expected value.
    EXPECT_EQ(Word(f16, 2, 1), Word(d16, 2, 1));
    EXPECT_NE(BmpInfoX_BltBmpInfo24(&f16.info, nullptr, nullptr, &src24.info, nullptr), 0);
    const uint8_t *p = src24.At(3, 1);
    EXPECT_EQ(Word(f16, 3, 1), (p[2] >> 3) << 11 | (p[1] >> 2) << 5 | (p[0] >> 3));

    // 24-bit: the raw copy; 32-bit: the conversion
    TestSurface d24(4, 2, 24), d32(4, 2, 32);
    EXPECT_NE(BmpInfoX_BltBmpInfo24(&d24.info, nullptr, nullptr, &src24.info, nullptr), 0);
    EXPECT_TRUE(SameImage(d24, src24));
    EXPECT_NE(BmpInfoX_BltBmpInfo24(&d32.info, nullptr, nullptr, &src24.info, nullptr), 0);
    EXPECT_EQ(d32.At(3, 1)[3], 255);
    EXPECT_NE(BmpInfoX_BltBmpInfo8(&d32.info, nullptr, nullptr, &src.surface.info, nullptr), 0);
    // A palette source passes on the fourth byte of its entry, here 19 ^ 0x5A = 73, unlike the
    // 24-bit source above, which gives 255.
    EXPECT_EQ(d32.At(3, 1)[3], src.palette[4 * *src.surface.At(3, 1) + 3]);

    // other depths: nothing, result 0
    TestSurface d8(4, 2, 8);
    EXPECT_EQ(BmpInfoX_BltBmpInfo8(&d8.info, nullptr, nullptr, &src.surface.info, nullptr), 0);
    EXPECT_EQ(BmpInfoX_BltBmpInfo8_ColorKey(&d8.info, nullptr, nullptr, &src.surface.info, nullptr, 1), 0);
    EXPECT_EQ(
        BmpInfoX_BltBmpInfo8_ColorKey2(&d8.info, nullptr, nullptr, &src.surface.info, nullptr, 1, 0, 0, 0),
        0);
    EXPECT_EQ(BmpInfoX_BltBmpInfo24(&d8.info, nullptr, nullptr, &src24.info, nullptr), 0);
    EXPECT_EQ(*d8.At(1, 1), 0);

    // a rejected clip returns 0 from every member
    BlitRect away = {10, 10, 20, 20};
    EXPECT_EQ(BmpInfo24_BltBmpInfo8(&d24.info, &away, nullptr, &src.surface.info, nullptr), 0);
}

}  // namespace
