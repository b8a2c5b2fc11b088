// The designer's colour unit, an HLS colour of three bytes, its conversion
// to RGB and the recolour palette built from it. Pure arithmetic: the same
// bytes come out on every build.
#ifndef FIG_COMPOSE_HLS_H
#define FIG_COMPOSE_HLS_H

#include <stdint.h>

// Stored as these three bytes, in this order, wherever a colour is kept.
struct HlsColor {
    uint8_t hue;         // angle hue * 360 / 255 degrees; 255 is the same as 0
    uint8_t luminance;   // luminance / 255
    uint8_t saturation;  // saturation / 255
};
static_assert(sizeof(HlsColor) == 3, "HlsColor is stored as three bytes");

// The colour every colour slot starts with: pure red.
inline constexpr HlsColor kHlsDefaultColor = {0, 128, 255};

// Bytes of a recolour palette: 256 entries of blue, green, red and a fourth
// byte that is never written.
#define HLS_PALETTE_BYTES 1024

// rgb receives red, green and blue, in that order.
void Hls_ToRgb(const HlsColor *c, uint8_t *rgb);
// The same colour as 0x00BBGGRR (red in the low byte).
uint32_t Hls_ToColorRef(const HlsColor *c);
// Fills all 256 entries with a luminance ramp through the colour: entry 0
// the darkest shade, entry 255 the brightest, hue and saturation fixed.
void Hls_BuildPalette(const HlsColor *c, uint8_t *palette1024);

#endif
