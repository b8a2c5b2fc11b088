// Text lines and scaled pictures, the two things a contact sheet is made of:
// DIB_DrawTextLine draws Japanese glyphs inside its rectangle only, cuts a
// long line, and gives a 32-bit picture an alpha edge; DIB_CreateScaled uses
// the pixel library's resize boxes and weights colours by alpha.
#include "picbase.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

namespace {

// Rows are stored bottom-up, so row y counted from the top lies at row Height - 1 - y in memory:
// in a picture 50 high, y = 0 is stored row 49. The row step is the pitch and not width times
// bytes, because rows can end in padding. Only whole-byte depths work here: 24 bits step by 3
// bytes and 32 bits by 4.
uint8_t *Px(DIB dib, int x, int y) {
    return DIB_Pixels(dib) + (size_t)DIB_Pitch(dib) * (DIB_Height(dib) - 1 - y) +
           (size_t)x * (DIB_Bits(dib) / 8);
}

// Pixels inside and outside rc that differ from the colour they started with.
struct Ink {
    int inside = 0, outside = 0;
};
// A pixel counts as changed when one of its bytes differs from its starting value, which is start
// for colour and 0 for the alpha of a 32-bit picture. Including alpha matters for black text on
// transparent black: the colour bytes stay 0 there and only alpha shows that something was drawn.
// The right and bottom edges of rc are outside.
Ink InkOf(DIB dib, const RECT &rc, uint8_t start) {
    Ink ink;
    int bytes = DIB_Bits(dib) / 8;
    for (int y = 0; y < DIB_Height(dib); y++)
        for (int x = 0; x < DIB_Width(dib); x++) {
            const uint8_t *p = Px(dib, x, y);
            bool changed = false;
            for (int i = 0; i < bytes; i++) changed |= p[i] != (bytes == 4 && i == 3 ? 0 : start);
            if (!changed) continue;
            bool in = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
            (in ? ink.inside : ink.outside)++;
        }
    return ink;
}

// Gives every colour byte the same value, row padding included, and then clears alpha in 32-bit
// pictures, which is the starting state InkOf compares against. The caller deletes the picture.
DIB Filled(int bits, int w, int h, uint8_t value) {
    DIB dib = DIB_Create(bits, w, h);
    memset(DIB_Pixels(dib), value, (size_t)DIB_Pitch(dib) * h);
    if (bits == 32)
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) Px(dib, x, y)[3] = 0;
    return dib;
}

TEST(PicbaseTextLine, LinesStayInTheirRectangle) {
    DIB_InitGlobal();
    struct Case {
        int bits;
        uint8_t start;  // the picture's colour bytes before drawing
        uint32_t color;
        const char *text;
        RECT rc;
    } cases[] = {
        {24, 255, 0x000000, "制服 通常", {10, 5, 150, 25}},
        {32, 0, 0x000000, "ワンピース", {0, 0, 200, 20}},  // black on transparent black
        {24, 0, 0x00FFFF, "abc あいう", {30, 10, 130, 40}},
        {24, 255, 0x000000, "とても長い名前のドレスとても長い名前のドレス", {5, 5, 60, 25}},  // cut
        {32, 0, 0xFFFFFF, "ab\x82", {4, 4, 80, 24}},  // ends in a lead byte without its trail
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // At 50 rows the picture reaches below every rectangle in the table, so text that spills
        // over has pixels to land on and be counted.
        DIB dib = Filled(c.bits, 200, 50, c.start);
        ASSERT_EQ(DIB_DrawTextLine(dib, &c.rc, c.text, 12, c.color), 1) << DIB_TextError();
        EXPECT_STREQ(DIB_TextError(), "");
        Ink ink = InkOf(dib, c.rc, c.start);
        // This lower bound is needed beside the next check: a call that drew nothing would also
        // leave no ink outside.
        EXPECT_GT(ink.inside, 10);
        EXPECT_EQ(ink.outside, 0);
        if (c.bits == 32) {
            // Covered pixels carry the coverage as alpha, strokes nearly opaque.
            int strongest = 0;
            for (int y = c.rc.top; y < c.rc.bottom; y++)
                for (int x = c.rc.left; x < c.rc.right; x++)
                    if (Px(dib, x, y)[3] > strongest) strongest = Px(dib, x, y)[3];
            EXPECT_GE(strongest, 128);
        }
        DIB_Delete_(dib);
    }
}

TEST(PicbaseTextLine, DifferentTextsDrawDifferentGlyphs) {
    DIB_InitGlobal();
    RECT rc = {0, 0, 100, 20};
    std::vector<std::vector<uint8_t>> drawn;
    for (const char *text : {"制服", "水着", "??"}) {
        DIB dib = Filled(24, 100, 20, 255);
        ASSERT_EQ(DIB_DrawTextLine(dib, &rc, text, 12, 0), 1) << DIB_TextError();
        // The bytes are copied out because the picture is deleted on the next line. Padding is
        // copied too, but Filled has set it to the same value in each picture.
        drawn.emplace_back(DIB_Pixels(dib), DIB_Pixels(dib) + DIB_Pitch(dib) * 20);
        DIB_Delete_(dib);
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[0], drawn[2]) << "Japanese text must not come out as unknown characters";
}

TEST(PicbaseTextLine, RefusedArgumentsSayWhy) {
    DIB_InitGlobal();
    DIB grey = DIB_Create(16, 10, 10), rgb = DIB_Create(24, 10, 10);
    // For this refusal the error text is checked as well; the calls below are judged by their
    // result of 0 alone.
    EXPECT_EQ(DIB_DrawTextLine(grey, nullptr, "a", 12, 0), 0);
    EXPECT_STRNE(DIB_TextError(), "");
    EXPECT_EQ(DIB_DrawTextLine(rgb, nullptr, nullptr, 12, 0), 0);
    EXPECT_EQ(DIB_DrawTextLine(rgb, nullptr, "a", 0, 0), 0);
    EXPECT_EQ(DIB_DrawTextLine(nullptr, nullptr, "a", 12, 0), 0);
    DIB_Delete_(grey);
    DIB_Delete_(rgb);
}

// The same pattern goes into an opaque 32-bit picture and a 24-bit one. The pixel library resizes
// the 24-bit one, and that result is the expected answer. With alpha 255 everywhere the weights
// cancel out, so DIB_CreateScaled has to match it byte for byte.
TEST(PicbaseScale, BoxesOfThePixelLibraryOnOpaquePictures) {
    DIB_InitGlobal();
    struct Size {
        int sw, sh, dw, dh;
    } sizes[] = {{360, 480, 180, 240}, {360, 480, 90, 120}, {7, 5, 3, 2}, {3, 2, 7, 5}, {10, 10, 10, 10}};
    for (const Size &s : sizes) {
        SCOPED_TRACE(testing::Message() << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh);
        DIB src = DIB_Create(32, s.sw, s.sh), src24 = DIB_Create(24, s.sw, s.sh),
            want = DIB_Create(24, s.dw, s.dh);
        for (int y = 0; y < s.sh; y++)
            for (int x = 0; x < s.sw; x++) {
                uint8_t *p = Px(src, x, y), *q = Px(src24, x, y);
                // The channels are 50 apart so that swapped channels show up: at x = 1, y = 1 the
                // bytes are 20, 70 and 120.
                for (int i = 0; i < 3; i++) p[i] = q[i] = uint8_t((x * 7 + y * 13 + i * 50) % 256);
                p[3] = 255;
            }
        BmpInfo d, sInfo;
        BmpInfo24_BltSize(DIB_GetBmpInfo(want, &d), DIB_GetBmpInfo(src24, &sInfo));
        DIB got = DIB_CreateScaled(src, s.dw, s.dh);
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(DIB_Width(got), s.dw);
        ASSERT_EQ(DIB_Height(got), s.dh);
        // Mismatches are counted and checked once, since a check per pixel could print 43200
        // failures for the 180x240 case alone.
        int wrong = 0;
        for (int y = 0; y < s.dh; y++)
            for (int x = 0; x < s.dw; x++)
                wrong += memcmp(Px(got, x, y), Px(want, x, y), 3) != 0 || Px(got, x, y)[3] != 255;
        EXPECT_EQ(wrong, 0);
        DIB_Delete_(src);
        DIB_Delete_(src24);
        DIB_Delete_(want);
        DIB_Delete_(got);
    }
}

TEST(PicbaseScale, TransparentPixelsLendNoColour) {
    DIB_InitGlobal();
    DIB src = DIB_Create(32, 2, 2);  // starts transparent black
    uint8_t *p = Px(src, 0, 0);
    // With the second pixel below, the first byte must become (2550 + 2550) / 340 = 15. A plain
    // average over the four pixels would give 10, darkened by the two transparent ones.
    p[0] = 10, p[1] = 20, p[2] = 250, p[3] = 255;
    p = Px(src, 1, 1);
    p[0] = 30, p[1] = 60, p[2] = 90, p[3] = 85;
    DIB got = DIB_CreateScaled(src, 1, 1);
    ASSERT_NE(got, nullptr);
    const uint8_t *g = Px(got, 0, 0);
    // Colour: (255 c0 + 85 c1) / 340; alpha: (255 + 85) / 4.
    EXPECT_EQ(g[0], (255 * 10 + 85 * 30) / 340);
    EXPECT_EQ(g[1], (255 * 20 + 85 * 60) / 340);
    EXPECT_EQ(g[2], (255 * 250 + 85 * 90) / 340);
    EXPECT_EQ(g[3], 340 / 4);
    // A zero size, a picture that is not 32-bit and a null picture each give nullptr, so there is
    // no result to delete.
    EXPECT_EQ(DIB_CreateScaled(src, 0, 1), nullptr);
    DIB rgb = DIB_Create(24, 2, 2);
    EXPECT_EQ(DIB_CreateScaled(rgb, 1, 1), nullptr);
    EXPECT_EQ(DIB_CreateScaled(nullptr, 1, 1), nullptr);
    DIB_Delete_(rgb);
    DIB_Delete_(got);
    DIB_Delete_(src);
}

}  // namespace
