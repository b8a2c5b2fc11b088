// Whole-image effects on 24-bit surfaces: the brightness fade, the
// four-neighbour shade and the vertical gradient wash.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

// clamp(i) for -255..510, built on the fade's first call.
uint8_t g_fadeTable[766];
int g_fadeReady = 0;

void BuildFadeTable() {
    if (g_fadeReady) return;
    for (int i = -255; i <= 510; ++i) g_fadeTable[i + 255] = static_cast<uint8_t>(ClampInt(i, 0, 255));
    g_fadeReady = 1;
}

// The gradient's colour channel (or opacity) of row i, in 1/1024 steps.
struct Ramp {
    int start, step;
    Ramp(int top, int bottom, int h)
        : start(top * 1024),
          step(h > 1 ? static_cast<int>(static_cast<double>(bottom - top) / (h - 1) * 1024) : 0) {}
    int At(int i) const { return (start + i * step) / 1024; }
};

// The shade of one pixel from its neighbours' addresses.
inline void ShadePixel(uint8_t *d, const uint8_t *left, const uint8_t *right, const uint8_t *up,
                       const uint8_t *down) {
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((left[c] + right[c] + up[c] + down[c]) >> 2);
}

// The first and last pixels of a row count themselves for the missing
// neighbour; the bytes between are the four-neighbour mean of the kernel,
// a chunk at a time. The rows go in the walk's order; the source row that
// the next destination row adds is asked for ahead, and the destination's
// next row when it falls.
void FastShade(const Kernels &k, BmpInfo *dst, const BmpInfo *src, const BlitArea &a) {
    const RowWalk walk = WalkRows(0, a.h, {{dst, 3}, {src, 3}});
    const size_t last = 3 * static_cast<size_t>(a.w - 1);
    for (int r = 0; r < walk.Count(); ++r) {
        const int i = walk.At(r), fresh = walk.Next(walk.Next(i));
        uint8_t *d = Pixel(dst, a.dx, a.dy + i);
        const uint8_t *row = Pixel(src, a.sx, a.sy + i);
        const uint8_t *up = i > 0 ? Pixel(src, a.sx, a.sy + i - 1) : row;
        const uint8_t *down = i + 1 < a.h ? Pixel(src, a.sx, a.sy + i + 1) : row;
        if (a.w == 1) {
            ShadePixel(d, row, row, up, down);
            continue;
        }
        const uint8_t *ns = Pixel(src, a.sx, a.sy + fresh);
        const uint8_t *nd = walk.IfFalls(dst, Pixel(dst, a.dx, a.dy + walk.Next(i)));
        ShadePixel(d, row, row + 3, up, down);
        for (size_t b = 3; b < last; b += kStreamChunk) {
            const size_t n = last - b < kStreamChunk ? last - b : kStreamChunk;
            Ahead({ns, nd}, b, n);
            k.mean4(d + b, row + b - 3, row + b + 3, up + b, down + b, n);
        }
        ShadePixel(d + last, row + last - 3, row + last, up + last, down + last);
    }
}

}  // namespace

extern "C" {

// Only the area covered by both surfaces is drawn.
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltFadeIO(BmpInfo *dst, const BmpInfo *src, int level) {
    level = ClampInt(level, -255, 255);
    BuildFadeTable();
    const int w = dst->width < src->width ? dst->width : src->width;
    const int h = dst->height < src->height ? dst->height : src->height;
    if (w <= 0 || h <= 0) return;
    const Kernels *k = FastKernels();
    for (int y = 0; y < h; ++y) {
        uint8_t *d = Row(dst, y);
        const uint8_t *s = Row(src, y);
        if (k) {
            k->addClamp(d, s, level, 3 * static_cast<size_t>(w));
            continue;
        }
        for (int i = 0; i < 3 * w; ++i) d[i] = g_fadeTable[s[i] + level + 255];
    }
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltShade(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                   const BmpInfo *src, const BlitRect *srcRect) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return;
    if (a.w <= 0 || a.h <= 0) return;
    const Kernels *k = FastKernels();
    if (k && Disjoint(dst, src)) return FastShade(*k, dst, src, a);
    for (int i = 0; i < a.h; ++i) {
        uint8_t *d = Pixel(dst, a.dx, a.dy + i);
        const uint8_t *row = Pixel(src, a.sx, a.sy + i);
        const uint8_t *up = i > 0 ? Pixel(src, a.sx, a.sy + i - 1) : row;
        const uint8_t *down = i + 1 < a.h ? Pixel(src, a.sx, a.sy + i + 1) : row;
        for (int j = 0; j < a.w; ++j, d += 3) {
            const uint8_t *centre = row + 3 * j;
            const uint8_t *left = j > 0 ? centre - 3 : centre;
            const uint8_t *right = j + 1 < a.w ? centre + 3 : centre;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((left[c] + right[c] + up[3 * j + c] + down[3 * j + c]) >> 2);
        }
    }
}

// The ramps run over the whole rectangle; only its rows and columns inside
// the surface are drawn.
BLITCORE_API void BLITCORE_CALL BmpInfo24_Grade(BmpInfo *surface, const BlitRect *rect, uint32_t topColor,
                                                uint32_t bottomColor, int topOpacity, int bottomOpacity) {
    const int w = BURT_Width(rect), h = BURT_Height(rect);
    if (w <= 0 || h <= 0) return;
    Ramp ramp[3] = {
        Ramp(topColor >> 16 & 0xFF, bottomColor >> 16 & 0xFF, h),
        Ramp(topColor >> 8 & 0xFF, bottomColor >> 8 & 0xFF, h),
        Ramp(topColor & 0xFF, bottomColor & 0xFF, h),
    };
    const Ramp opacity(ClampInt(topOpacity, 0, 255), ClampInt(bottomOpacity, 0, 255), h);
    const int x0 = rect->left > 0 ? rect->left : 0;
    const int x1 = rect->right < surface->width ? rect->right : surface->width;
    if (x0 >= x1) return;
    const size_t bytes = 3 * static_cast<size_t>(x1 - x0);
    const Kernels *k = FastKernels();
    alignas(32) uint8_t colour[3 * kChunk];
    for (int i = 0; i < h; ++i) {
        const int y = rect->top + i;
        if (y < 0 || y >= surface->height) continue;
        const int v[3] = {ramp[0].At(i), ramp[1].At(i), ramp[2].At(i)};
        const int alpha = opacity.At(i);
        uint8_t *p = Pixel(surface, x0, y);
        if (!k) {
            for (size_t b = 0; b < bytes; ++b)
                p[b] = static_cast<uint8_t>(Mul(p[b], 255 - alpha) + Mul(v[b % 3], alpha));
            continue;
        }
        // the row colour repeated, by doubling the filled part
        const size_t fill = bytes < sizeof colour ? bytes : sizeof colour;
        for (int c = 0; c < 3; ++c) colour[c] = static_cast<uint8_t>(v[c]);
        for (size_t have = 3; have < fill; have *= 2)
            std::memcpy(colour + have, colour, have < fill - have ? have : fill - have);
        for (size_t b0 = 0; b0 < bytes; b0 += sizeof colour) {
            const size_t n = bytes - b0 < sizeof colour ? bytes - b0 : sizeof colour;
            k->lerpConst(p + b0, p + b0, colour, alpha, n);
        }
    }
}

}  // extern "C"
