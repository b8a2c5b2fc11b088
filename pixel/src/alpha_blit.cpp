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

// Gathers palette colours and per-byte weights (opacity, or 0 for the key so
// the kernel leaves those pixels as they are) and interpolates in the kernel.
void FastKeyAlpha(const Kernels &k, BmpInfo *dst, const BmpInfo *src, const BlitArea &a, int key,
                  int opacity) {
    alignas(32) uint8_t colour[3 * kChunk + 4];
    alignas(32) uint8_t weight[3 * kChunk + 4];
    uint32_t weightOf[256];
    for (int v = 0; v < 256; ++v) weightOf[v] = v == key ? 0u : static_cast<uint32_t>(opacity) * 0x01010101u;
    for (int i = 0; i < a.h; ++i) {
        uint8_t *d = Pixel(dst, a.dx, a.dy + i);
        const uint8_t *s = Pixel(src, a.sx, a.sy + i);
        for (int j0 = 0; j0 < a.w; j0 += kChunk) {
            const int n = a.w - j0 < kChunk ? a.w - j0 : kChunk;
            for (int j = 0; j < n; ++j) {
                const int v = s[j0 + j];
                std::memcpy(colour + 3 * j, src->palette + 4 * v, 4);
                std::memcpy(weight + 3 * j, &weightOf[v], 4);
            }
            k.lerp(d + 3 * j0, d + 3 * j0, colour, weight, 3 * static_cast<size_t>(n));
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
