// The designer's colour unit: an HLS colour of three bytes, stored as these
// bytes wherever a colour is kept (records, design files, the colour
// dialog). Its arithmetic (RGB, recolour palettes) is compose/hls.h.
#ifndef FIG_BASE_HLS_COLOR_H
#define FIG_BASE_HLS_COLOR_H

#include <stdint.h>

struct HlsColor {
    uint8_t hue;         // angle hue * 360 / 255 degrees; 255 is the same as 0
    uint8_t luminance;   // luminance / 255
    uint8_t saturation;  // saturation / 255
};
static_assert(sizeof(HlsColor) == 3, "HlsColor is stored as three bytes");

// The colour every colour slot starts with: pure red.
inline constexpr HlsColor kHlsDefaultColor = {0, 128, 255};

// 1 when both colours hold the same three bytes.
inline int Hls_Equal(const HlsColor &a, const HlsColor &b) {
    return a.hue == b.hue && a.luminance == b.luminance && a.saturation == b.saturation;
}

#endif
