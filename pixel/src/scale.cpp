// Resampling of 24-bit surfaces: a box-average resize, 2x doubling and 1/2
// halving by 2 x 2 averaging. The doubling and halving areas are clipped to
// both surfaces: pixels whose source lies outside the source, or whose
// destination lies outside the destination, are skipped, so a call never
// reads or writes outside its surfaces. Areas that fit are drawn in full.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

inline int FloorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
inline int Max3(int a, int b, int c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
inline int Min3(int a, int b, int c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

// Doubles the source area of w x h pixels at (sx, sy) to (dx, dy).
void Double(BmpInfo *dst, int dx, int dy, const BmpInfo *src, int sx, int sy, int w, int h) {
    // destination offsets k of the doubled area whose source and target exist
    const int kx0 = Max3(0, -dx, -2 * sx), kx1 = Min3(2 * w, dst->width - dx, 2 * (src->width - sx));
    const int ky0 = Max3(0, -dy, -2 * sy), ky1 = Min3(2 * h, dst->height - dy, 2 * (src->height - sy));
    for (int ky = ky0; ky < ky1; ++ky) {
        uint8_t *d = Pixel(dst, dx + kx0, dy + ky);
        for (int kx = kx0; kx < kx1; ++kx, d += 3) std::memcpy(d, Pixel(src, sx + kx / 2, sy + ky / 2), 3);
    }
}

// Writes w x h destination pixels at (dx, dy), each the mean of the 2 x 2
// source block at (sx + 2j, sy + 2i).
void Halve(BmpInfo *dst, int dx, int dy, const BmpInfo *src, int sx, int sy, int w, int h) {
    const int jx0 = Max3(0, -dx, -FloorDiv2(sx)), jx1 = Min3(w, dst->width - dx, FloorDiv2(src->width - sx));
    const int jy0 = Max3(0, -dy, -FloorDiv2(sy)), jy1 = Min3(h, dst->height - dy, FloorDiv2(src->height - sy));
    for (int jy = jy0; jy < jy1; ++jy) {
        uint8_t *d = Pixel(dst, dx + jx0, dy + jy);
        const uint8_t *top = Pixel(src, sx + 2 * jx0, sy + 2 * jy);
        const uint8_t *bottom = Pixel(src, sx + 2 * jx0, sy + 2 * jy + 1);
        for (int jx = jx0; jx < jx1; ++jx, d += 3, top += 6, bottom += 6)
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((top[c] + top[c + 3] + bottom[c] + bottom[c + 3]) >> 2);
    }
}

}  // namespace

extern "C" {

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize(BmpInfo *dst, const BmpInfo *src) {
    const int64_t sw = src->width, sh = src->height, dw = dst->width, dh = dst->height;
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return;
    for (int64_t y = 0; y < dh; ++y) {
        const int y0 = static_cast<int>(y * sh / dh);
        int y1 = static_cast<int>((y + 1) * sh / dh);
        if (y1 == y0) y1 = y0 + 1;
        uint8_t *d = Pixel(dst, 0, static_cast<int>(y));
        for (int64_t x = 0; x < dw; ++x, d += 3) {
            const int x0 = static_cast<int>(x * sw / dw);
            int x1 = static_cast<int>((x + 1) * sw / dw);
            if (x1 == x0) x1 = x0 + 1;
            uint32_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t *s = Pixel(src, x0, sy);
                for (int sx = x0; sx < x1; ++sx, s += 3)
                    for (int c = 0; c < 3; ++c) sum[c] += s[c];
            }
            const uint32_t count = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2(BmpInfo *dst, const BmpInfo *src) {
    Double(dst, 0, 0, src, 0, 0, src->width, src->height);
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2Ex(BmpInfo *dst, const BlitPoint *dstAt, const BmpInfo *src,
                                                     const BlitPoint *srcAt) {
    Double(dst, dstAt->x, dstAt->y, src, srcAt->x, srcAt->y, src->width, src->height);
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2(BmpInfo *dst, const BmpInfo *src) {
    Halve(dst, 0, 0, src, 0, 0, dst->width, dst->height);
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2Ex(BmpInfo *dst, const BlitPoint *dstAt,
                                                       const BmpInfo *src, const BlitPoint *srcAt) {
    Halve(dst, dstAt->x, dstAt->y, src, srcAt->x, srcAt->y, dst->width, dst->height);
}

}  // extern "C"
