// The HLS colour's conversion to RGB and the recolour palette built from it
// (the colour itself is base/hls_color.h). Pure arithmetic: the same
// bytes come out on every build.
#ifndef FIG_COMPOSE_HLS_H
#define FIG_COMPOSE_HLS_H

#include "hls_color.h"

#include <stdint.h>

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
