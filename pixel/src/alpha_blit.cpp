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
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>(Mul(p[c], opacity) + Mul(d[c], 255 - opacity));
    });
}

// The palette premultiplied by the opacity, ⌊p·opacity/255⌋ per channel,
// with byte 3 255 for every index but the key's 0; the kernel adds the
// destination's ⌊d·(255 − opacity)/255⌋ to the entry and keeps the key's pixels.
void FastKeyAlpha(const Kernels &k, BmpInfo *dst, const BmpInfo *src, const BlitArea &a, int key,
                  int opacity) {
    uint32_t entry[256];
    for (int v = 0; v < 256; ++v) {
        const uint8_t *p = src->palette + 4 * v;
        entry[v] = v == key ? 0u
                            : static_cast<uint32_t>(Mul(p[0], opacity) | Mul(p[1], opacity) << 8 |
                                                    Mul(p[2], opacity) << 16) |
                                  0xFF000000u;
    }
    for (int i = 0; i < a.h; ++i)
        k.keyAlpha24(Pixel(dst, a.dx, a.dy + i), Pixel(src, a.sx, a.sy + i), entry, 255 - opacity,
                     static_cast<size_t>(a.w));
}

}  // namespace

extern "C" {

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                       const BmpInfo *src, const BlitRect *srcRect) {
    return BlendA24(kOpNormal, dst, dstClip, dstAt, src, srcRect, 255);
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24_Alpha(BmpInfo *dst, BlitRect *dstClip,
                                                             BlitPoint *dstAt, const BmpInfo *src,
                                                             const BlitRect *srcRect, int opacity) {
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
    const Kernels *kernels = FastKernels();
    if (kernels && Disjoint(dst, src))
        FastKeyAlpha(*kernels, dst, src, a, k, opacity);
    else
        ReferenceKeyAlpha(dst, src, a, k, opacity);
    return 1;
}

}  // extern "C"
