// Alpha blits of a 32-bit alpha source over a 24-bit destination, and the
// colour-keyed palette blit at an overall opacity.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

void ReferenceKeyAlpha(BmpInfo *dst, const BmpInfo *src, const BlitArea &a, int key, int opacity) {
    ForEachPixel(dst, src, a, [&](uint8_t *d, const uint8_t *s) {
        if (*s == key) return;
        const uint8_t *p = src->palette + 4 * *s;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Mul(p[c], opacity) + Mul(d[c], 255 - opacity));
    });
}

// Looks the indexes up as 32-bit pixels whose alpha is 255, or 0 for the key,
// and runs the alpha blend at the opacity: e is the opacity for every drawn
// pixel and 0 for the key, which the blend leaves unchanged.
void FastKeyAlpha(const Kernels &k, BmpInfo *dst, const BmpInfo *src, const BlitArea &a, int key,
                  int opacity) {
    uint32_t entry[256];
    for (int v = 0; v < 256; ++v) {
        const uint8_t *p = src->palette + 4 * v;
        entry[v] = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | (v == key ? 0u : 0xFF000000u);
    }
    uint32_t row[kChunk];
    for (int i = 0; i < a.h; ++i) {
        uint8_t *d = Pixel(dst, a.dx, a.dy + i);
        const uint8_t *s = Pixel(src, a.sx, a.sy + i);
        for (int j0 = 0; j0 < a.w; j0 += kChunk) {
            const int n = a.w - j0 < kChunk ? a.w - j0 : kChunk;
            k.lookup32(row, s + j0, entry, static_cast<size_t>(n));
            k.blendA24[kOpNormal](d + 3 * j0, reinterpret_cast<const uint8_t *>(row), opacity, static_cast<size_t>(n));
        }
    }
}

}  // namespace

extern "C" {

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                       const BmpInfo *src, const BlitRect *srcRect) {
    return BlendA24(kOpNormal, dst, dstClip, dstAt, src, srcRect, 255);
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24_Alpha(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                             const BmpInfo *src, const BlitRect *srcRect,
                                                             int opacity) {
    return BlendA24(kOpNormal, dst, dstClip, dstAt, src, srcRect, opacity);
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey_Alpha(BmpInfo *dst, BlitRect *dstClip,
                                                                    BlitPoint *dstAt, const BmpInfo *src,
                                                                    const BlitRect *srcRect, int key,
                                                                    int opacity) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    if (a.w <= 0 || a.h <= 0) return 1;
    const int k = ResolveKey(key, src, a);
    opacity = ClampInt(opacity, 0, 255);
    if (const Kernels *kernels = FastKernels())
        FastKeyAlpha(*kernels, dst, src, a, k, opacity);
    else
        ReferenceKeyAlpha(dst, src, a, k, opacity);
    return 1;
}

}  // extern "C"
