// HLS to RGB and the recolour palette.
//
// The results are fixed to the byte, so the arithmetic is IEEE double in
// exactly the order below, with every conversion to a byte truncating. The
// build keeps the compiler from fusing multiply-adds here (hls.cmake), and
// the 32-bit Windows build computes in SSE2 registers, so both builds agree.
#include "compose/hls.h"

#include <math.h>

// x87 arithmetic keeps extended precision in registers and gives other
// bytes for some colours; 32-bit x86 builds must compute doubles in SSE2.
#if defined(__i386__) && defined(__GNUC__) && !defined(__SSE2_MATH__)
#error "hls.cpp needs -msse2 -mfpmath=sse on 32-bit x86"
#endif

// Degrees per hue step: 1.4117647058823528, one unit in the last place
// below the double nearest 360/255 (0x1.6969696969697p+0). The colours the
// designer has always shown come from this value: with the nearest double,
// hue 85 would be 120.00000000000001 degrees and pure green would get a
// blue of 1. Then the doubles nearest 1/255 and 1/60.
static const double kHueToDegrees = 0x1.6969696969696p+0;
static const double kByteToUnit = 1.0 / 255.0;
static const double kPerSixtyDegrees = 1.0 / 60.0;

static double WrapDegrees(double h) {
    double d = fmod(h, 360.0);
    if (d < 0.0) d += 360.0;
    return d;
}

static double Clamp01(double x) {
    if (x < 0.0) return 0.0;
    if (x > 1.0) return 1.0;
    return x;
}

// One channel: the value at hue angle h between the extremes m1 and m2.
static double Channel(double h, double m1, double m2) {
    double d = WrapDegrees(h);
    if (d < 60.0) return ((d * (m2 - m1)) * kPerSixtyDegrees) + m1;
    if (d < 180.0) return m2;
    if (d < 240.0) return (((m2 - m1) * (240.0 - d)) * kPerSixtyDegrees) + m1;
    return m1;
}

static uint8_t ToByte(double value) { return (uint8_t)(int)(value * 255.0); }

void Hls_ToRgb(const HlsColor *c, uint8_t *rgb) {
    double h = c->hue * kHueToDegrees;
    double l = Clamp01(c->luminance * kByteToUnit);
    double s = Clamp01(c->saturation * kByteToUnit);
    h = WrapDegrees(h);

    double t = (1.0 - s) * l;
    double m1, m2;
    if (l > 0.5) {
        m2 = t + s;
        m1 = (l + l) - m2;
    } else {
        m1 = t;
        m2 = (l + l) - t;
    }
    rgb[0] = ToByte(Channel(h + 120.0, m1, m2));
    rgb[1] = ToByte(Channel(h, m1, m2));
    rgb[2] = ToByte(Channel(h - 120.0, m1, m2));
}

uint32_t Hls_ToColorRef(const HlsColor *c) {
    uint8_t rgb[3];
    Hls_ToRgb(c, rgb);
    return (uint32_t)rgb[0] | ((uint32_t)rgb[1] << 8) | ((uint32_t)rgb[2] << 16);
}

// The ramp spans luminance 0..2L for dark colours and 2L-255..255 for light
// ones, so entry 128 lands at or next to the colour's own luminance.
void Hls_BuildPalette(const HlsColor *c, uint8_t *palette1024) {
    int low, high;
    if (c->luminance < 128) {
        low = 0;
        high = 2 * c->luminance;
    } else {
        low = 2 * c->luminance - 255;
        high = 255;
    }
    int step = high - low;
    for (int i = 0; i < 256; i++) {
        HlsColor shade = {c->hue, (uint8_t)(low + (i * step) / 255), c->saturation};
        uint8_t rgb[3];
        Hls_ToRgb(&shade, rgb);
        uint8_t *entry = palette1024 + 4 * i;
        entry[0] = rgb[2];
        entry[1] = rgb[1];
        entry[2] = rgb[0];
    }
}
