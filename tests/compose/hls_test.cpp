// HLS to RGB and the recolour palette, to the byte.
#include "compose/hls.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

struct RgbCase {
    HlsColor hls;
    // Expected bytes in the order Hls_ToRgb writes them: red first, blue last.
    uint8_t r, g, b;
};

TEST(Hls, ToRgbEdgeValues) {
    // Hue 85 gives exact green but hue 170 gives blue with a green of 1. Such uneven results are
    // part of what is pinned down, so a different rounding in the conversion fails here.
    const RgbCase cases[] = {
        {{0, 128, 255}, 255, 0, 0},      {{85, 128, 255}, 0, 255, 0},     {{170, 128, 255}, 0, 1, 255},
        {{0, 64, 255}, 128, 0, 0},       {{43, 200, 128}, 226, 227, 172}, {{0, 128, 0}, 128, 128, 128},
        {{200, 255, 77}, 255, 255, 255}, {{200, 0, 77}, 0, 0, 0},
    };
    for (const RgbCase &c : cases) {
        // No expected value is 0xEE, so a channel the conversion leaves unwritten fails the
        // comparison.
        uint8_t rgb[3] = {0xEE, 0xEE, 0xEE};
        Hls_ToRgb(&c.hls, rgb);
        EXPECT_EQ(rgb[0], c.r) << int(c.hls.hue) << "," << int(c.hls.luminance) << ","
                               << int(c.hls.saturation);
        EXPECT_EQ(rgb[1], c.g) << int(c.hls.hue) << "," << int(c.hls.luminance) << ","
                               << int(c.hls.saturation);
        EXPECT_EQ(rgb[2], c.b) << int(c.hls.hue) << "," << int(c.hls.luminance) << ","
                               << int(c.hls.saturation);
        // Red is in the low byte and blue in the third: 226, 227, 172 packs to 0xACE3E2, with the
        // top byte zero.
        uint32_t packed = (uint32_t)c.r | ((uint32_t)c.g << 8) | ((uint32_t)c.b << 16);
        EXPECT_EQ(Hls_ToColorRef(&c.hls), packed);
    }
}

TEST(Hls, ExtremeLuminanceIsWhiteOrBlackWhateverHueAndSaturation) {
    for (int hue = 0; hue < 256; hue++) {
        for (int sat = 0; sat < 256; sat++) {
            HlsColor white = {(uint8_t)hue, 255, (uint8_t)sat};
            HlsColor black = {(uint8_t)hue, 0, (uint8_t)sat};
            // ASSERT ends the test at the first wrong pair; with 65536 pairs, EXPECT could flood
            // the output.
            ASSERT_EQ(Hls_ToColorRef(&white), 0xFFFFFFu) << hue << "," << sat;
            ASSERT_EQ(Hls_ToColorRef(&black), 0u) << hue << "," << sat;
        }
    }
}

TEST(Hls, NoSaturationGivesTheSameGreyForEveryHue) {
    for (int lum = 0; lum < 256; lum++) {
        // Hue 0 serves as the reference; the inner loop compares the other 255 hues with it.
        HlsColor first = {0, (uint8_t)lum, 0};
        uint8_t grey[3];
        Hls_ToRgb(&first, grey);
        ASSERT_EQ(grey[0], grey[1]) << lum;
        ASSERT_EQ(grey[1], grey[2]) << lum;
        EXPECT_LE(lum - grey[0], 1) << lum;  // truncation costs at most one step
        EXPECT_GE(lum - grey[0], 0) << lum;
        for (int hue = 1; hue < 256; hue++) {
            HlsColor c = {(uint8_t)hue, (uint8_t)lum, 0};
            ASSERT_EQ(Hls_ToColorRef(&c), Hls_ToColorRef(&first)) << hue << "," << lum;
        }
    }
}

// Entry i of a palette as red, green, blue.
void Entry(const uint8_t *palette, int i, uint8_t *rgb) {
    // A palette entry takes four bytes, stored blue, green, red and one more, so the order is
    // turned round here. For entry 1, red is byte 6 and blue byte 4.
    rgb[0] = palette[4 * i + 2];
    rgb[1] = palette[4 * i + 1];
    rgb[2] = palette[4 * i];
}

struct PaletteCase {
    HlsColor hls;
    int entry;
    uint8_t r, g, b;
};

TEST(Hls, PaletteEdgeValues) {
    // For luminance 128 the ramp starts at 2 * 128 - 255 = 1, and entry 128 has luminance 1 + 128
    // * 254 / 255 = 128, the colour itself. For luminance 100 it runs from 0 to 200, so the last
    // entry is a light red and not white.
    const PaletteCase cases[] = {
        {{0, 128, 255}, 0, 2, 0, 0},                                       // low 1: luminance 1
        {{0, 128, 255}, 128, 255, 0, 0},                                   // luminance 128
        {{0, 128, 255}, 255, 255, 255, 255}, {{0, 100, 255}, 0, 0, 0, 0},  // low 0, high 200
        {{0, 100, 255}, 255, 255, 145, 145},
    };
    for (const PaletteCase &c : cases) {
        uint8_t palette[HLS_PALETTE_BYTES];
        memset(palette, 0xEE, sizeof palette);
        Hls_BuildPalette(&c.hls, palette);
        uint8_t rgb[3];
        Entry(palette, c.entry, rgb);
        EXPECT_EQ(rgb[0], c.r) << "entry " << c.entry << " of luminance " << int(c.hls.luminance);
        EXPECT_EQ(rgb[1], c.g) << "entry " << c.entry << " of luminance " << int(c.hls.luminance);
        EXPECT_EQ(rgb[2], c.b) << "entry " << c.entry << " of luminance " << int(c.hls.luminance);
    }
}

// Each entry is the colour's hue and saturation at the ramp's luminance.
TEST(Hls, PaletteEntriesAreTheRampsShades) {
    // The luminances lie on both sides of 128, with 127 and 129 next to it, so both forms of the
    // ramp are exercised near the point where they switch.
    const HlsColor colours[] = {
        {0, 128, 255}, {0, 100, 255}, {43, 200, 128}, {170, 127, 60}, {250, 129, 255}};
    for (const HlsColor &c : colours) {
        uint8_t palette[HLS_PALETTE_BYTES];
        memset(palette, 0xEE, sizeof palette);
        Hls_BuildPalette(&c, palette);
        // The ramp is as wide as it can be with the colour's luminance in the middle and both ends
        // within 0 to 255. Luminance 100 gives 0 to 200; luminance 200 gives 145 to 255.
        int low = c.luminance < 128 ? 0 : 2 * c.luminance - 255;
        int high = c.luminance < 128 ? 2 * c.luminance : 255;
        for (int i = 0; i < 256; i++) {
            // Multiplies before dividing, as i / 255 alone would be 0 for every entry but the
            // last. For luminance 200, entry 128 is 145 + 128 * 110 / 255 = 200.
            HlsColor shade = {c.hue, (uint8_t)(low + i * (high - low) / 255), c.saturation};
            uint8_t want[3], got[3];
            Hls_ToRgb(&shade, want);
            Entry(palette, i, got);
            ASSERT_EQ(memcmp(got, want, 3), 0) << "entry " << i;
            ASSERT_EQ(palette[4 * i + 3], 0xEE) << "fourth byte written at " << i;
        }
        // Mid grey lands at or next to the colour's own luminance.
        int mid = low + 128 * (high - low) / 255;
        EXPECT_LE(abs(mid - c.luminance), 1);
    }
}

// At luminance 0 both ends of the ramp are 0, and at 255 both are 255, so all entries are equal
// even though the saturation is full.
TEST(Hls, PaletteOfExtremeLuminanceIsUniform) {
    const struct {
        uint8_t luminance;
        uint8_t value;
    } cases[] = {{0, 0}, {255, 255}};
    for (const auto &c : cases) {
        for (int hue : {0, 85, 200}) {
            HlsColor colour = {(uint8_t)hue, c.luminance, 255};
            uint8_t palette[HLS_PALETTE_BYTES];
            // 0x11 is neither of the expected values, so it exposes unwritten colour bytes and
            // also shows that the fourth byte is left alone.
            memset(palette, 0x11, sizeof palette);
            Hls_BuildPalette(&colour, palette);
            for (int i = 0; i < 256; i++) {
                for (int k = 0; k < 3; k++) ASSERT_EQ(palette[4 * i + k], c.value) << "entry " << i;
                ASSERT_EQ(palette[4 * i + 3], 0x11);
            }
        }
    }
}

// The low byte of the packed value is red, so 0x0000FF is red and not blue.
TEST(Hls, DefaultColourIsPureRed) { EXPECT_EQ(Hls_ToColorRef(&kHlsDefaultColor), 0x0000FFu); }

}  // namespace
