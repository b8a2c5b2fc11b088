// Blits between pictures. Every blit runs the pixel library's rectangle frame
// (clip, place, then pixel (dx + j, dy + i) from (sx + j, sy + i)) and checks
// the depths its name promises; a wrong depth draws nothing and returns 0.
//
// How layers are composed (the designer's use):
//   - 24-bit canvas (preview): source over destination by the source alpha,
//     d = s*a/255 + d*(255-a)/255, each product truncated, exactly the
//     pixel library's A24 blend.
//   - 32-bit picture (export, drag caches): straight-alpha "over". The alpha
//     becomes the joint coverage a + d - a*d/255 and the colour is the
//     coverage-weighted mean of source and destination, so a layer drawn on
//     a transparent picture keeps its own colours (no dark fringe in the
//     exported PNG). On an opaque destination the result is byte for byte
//     the 24-bit blend, so export and preview agree where the export is
//     opaque.
//   - Grey+alpha parts are drawn as palette[grey] with their alpha by the
//     same two rules.
#include "internal.h"
#include "frame.h"

#include <string.h>

namespace {

// Products as the pixel library's MulTable has them, without needing its tables.
inline int Mul(int a, int b) { return a * b / 255; }

// 24-bit blend of colour s (blue, green, red) with alpha a.
inline void Blend24(uint8_t *d, const uint8_t *s, int a) {
    if (a == 0) return;
    if (a == 255) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        return;
    }
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Mul(s[c], a) + Mul(d[c], 255 - a));
}

// Straight-alpha "over" onto a 32-bit pixel.
inline void Over32(uint8_t *d, const uint8_t *s, int a) {
    if (a == 0) return;
    int da = d[3];
    if (a == 255 || da == 0) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = static_cast<uint8_t>(a);
        return;
    }
    if (da == 255) {
        Blend24(d, s, a);
        return;
    }
    int ws = a * 255, wd = da * (255 - a), total = ws + wd;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * ws + d[c] * wd + total / 2) / total);
    d[3] = static_cast<uint8_t>(a + da - Mul(a, da));
}

// Runs the frame for two pictures of the given depths and calls
// fn(destination pixel, source pixel) over the area.
template <typename Fn>
int Blit(DIB dst, int dstBits, RECT *clip, POINT *at, DIB src, int srcBits, RECT *srcRect, Fn fn) {
    if (!dst || !src || DIB_Bits(dst) != dstBits || DIB_Bits(src) != srcBits) return 0;
    BmpInfo d, s;
    DIB_GetBmpInfo(dst, &d);
    DIB_GetBmpInfo(src, &s);
    static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8, "rectangles cross the frame as int32 arrays");
    picbase::FrameArea area;
    if (!picbase::RunFrame(&d, reinterpret_cast<int32_t *>(clip), reinterpret_cast<int32_t *>(at), &s,
                           reinterpret_cast<const int32_t *>(srcRect), &area))
        return 0;
    const int bd = dstBits / 8, bs = srcBits / 8;
    for (int i = 0; i < area.h; ++i) {
        uint8_t *dp = picbase::FramePixel(&d, area.dx, area.dy + i);
        const uint8_t *sp = picbase::FramePixel(&s, area.sx, area.sy + i);
        for (int j = 0; j < area.w; ++j, dp += bd, sp += bs) fn(dp, sp);
    }
    return 1;
}

}  // namespace

// Same depths: a raw copy. Between 24 and 32 bits the colours are copied;
// a 32-bit destination becomes opaque there.
int DIB_Blt(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect) {
    if (!dst || !src) return 0;
    int db = DIB_Bits(dst), sb = DIB_Bits(src);
    if (db == sb) {
        BmpInfo d, s;
        DIB_GetBmpInfo(dst, &d);
        DIB_GetBmpInfo(src, &s);
        return BmpInfo_Blt(&d, clip, at, &s, srcRect);
    }
    if (db == 24 && sb == 32)
        return Blit(dst, 24, clip, at, src, 32, srcRect,
                    [](uint8_t *d, const uint8_t *s) { memcpy(d, s, 3); });
    if (db == 32 && sb == 24)
        return Blit(dst, 32, clip, at, src, 24, srcRect, [](uint8_t *d, const uint8_t *s) {
            memcpy(d, s, 3);
            d[3] = 255;
        });
    return 0;
}

// The pixel library's A24 blend itself (its tables are built by DIB_InitGlobal).
int DIB24_BltDIBA24(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect) {
    if (!dst || !src || DIB_Bits(dst) != 24 || DIB_Bits(src) != 32) return 0;
    BmpInfo d, s;
    DIB_GetBmpInfo(dst, &d);
    DIB_GetBmpInfo(src, &s);
    return BmpInfo24_BltBmpInfoA24(&d, clip, at, &s, srcRect);
}

int DIBA24_BltDIBA24(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect) {
    return Blit(dst, 32, clip, at, src, 32, srcRect,
                [](uint8_t *d, const uint8_t *s) { Over32(d, s, s[3]); });
}

int DIBA24_BltDIBA24_2(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect) {
    return Blit(dst, 32, clip, at, src, 32, srcRect, [](uint8_t *d, const uint8_t *s) { memcpy(d, s, 3); });
}

// Grey is the luma (77 R + 150 G + 29 B) / 256, truncated: the weights add up
// to 256, so a grey source pixel (R = G = B) keeps its exact value. The
// source alpha becomes the destination alpha.
int DIBGA8_BltDIBA24(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect) {
    return Blit(dst, 16, clip, at, src, 32, srcRect, [](uint8_t *d, const uint8_t *s) {
        d[0] = static_cast<uint8_t>((29 * s[0] + 150 * s[1] + 77 * s[2]) >> 8);
        d[1] = s[3];
    });
}

int DIB24_BltPaletteDIBGA8(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect, const uint8_t *palette) {
    if (!palette) return 0;
    return Blit(dst, 24, clip, at, src, 16, srcRect,
                [palette](uint8_t *d, const uint8_t *s) { Blend24(d, palette + 4 * s[0], s[1]); });
}

int DIBA24_BltPaletteDIBGA8(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect, const uint8_t *palette) {
    if (!palette) return 0;
    return Blit(dst, 32, clip, at, src, 16, srcRect,
                [palette](uint8_t *d, const uint8_t *s) { Over32(d, palette + 4 * s[0], s[1]); });
}

int DIB24_FillRect(DIB dib, RECT *clip, RECT *rc, uint32_t color) {
    if (!dib || DIB_Bits(dib) != 24) return 0;
    BmpInfo info;
    DIB_GetBmpInfo(dib, &info);
    return BmpInfo24_FillRect(&info, clip, rc, color);
}

// Column x of a picture w wide takes from + (to - from) * x / (w - 1) in
// each channel (truncated toward zero), so the first column is exactly
// `from` and the last exactly `to`. The gradient spans the whole width; a
// clip only limits the pixels written. Opacity 255 writes the colour, lower
// values blend it over the old pixel; the last argument is not used.
void DIB24_GradeH(DIB dib, RECT *clip, uint32_t from, uint32_t to, int opacity, int reserved) {
    (void)reserved;
    if (!dib || DIB_Bits(dib) != 24) return;
    int w = DIB_Width(dib), h = DIB_Height(dib);
    RECT area = {0, 0, w, h};
    if (clip) {
        RECT c = *clip;
        if (c.left > area.left) area.left = c.left;
        if (c.top > area.top) area.top = c.top;
        if (c.right < area.right) area.right = c.right;
        if (c.bottom < area.bottom) area.bottom = c.bottom;
        if (area.left >= area.right || area.top >= area.bottom) return;
    }
    if (opacity <= 0) return;
    if (opacity > 255) opacity = 255;
    // Channels in stored order: blue, green, red.
    const int f[3] = {int((from >> 16) & 0xFF), int((from >> 8) & 0xFF), int(from & 0xFF)};
    const int t[3] = {int((to >> 16) & 0xFF), int((to >> 8) & 0xFF), int(to & 0xFF)};
    std::vector<uint8_t> row;
    if (!picbase::NoThrow(false, [&] { return row.resize(size_t(w) * 3), true; })) return;
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            row[size_t(x) * 3 + c] = static_cast<uint8_t>(w > 1 ? f[c] + (t[c] - f[c]) * x / (w - 1) : f[c]);
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t *d = picbase::PixelAt(dib, area.left, y);
        for (int x = area.left; x < area.right; ++x, d += 3) Blend24(d, &row[size_t(x) * 3], opacity);
    }
}
