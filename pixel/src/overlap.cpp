// The shift-weighted cross-fade of three equal-sized surfaces, for full-screen
// transitions. A 640 x 480 screen and every other size compute the same
// per-byte formula; the fast kernels process each whole row in one call.
#include "internal.h"

using namespace blit;

extern "C" {

BLITCORE_API void BLITCORE_CALL BmpInfo_BltOverLap(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                   int level) {
    level = ClampInt(level, 0, 255);
    if (a->width != dst->width || a->height != dst->height || b->width != dst->width ||
        b->height != dst->height)
        return;
    if (dst->width <= 0) return;
    const size_t bytes = 3 * static_cast<size_t>(dst->width);
    const Kernels *k = FastKernels();
    for (int y = 0; y < dst->height; ++y) {
        uint8_t *d = Row(dst, y);
        const uint8_t *pa = Row(a, y), *pb = Row(b, y);
        if (k) {
            k->shift8(d, pa, pb, level, bytes);
            continue;
        }
        for (size_t i = 0; i < bytes; ++i)
            d[i] = static_cast<uint8_t>((pa[i] * 256 + (pb[i] - pa[i]) * level) >> 8);
    }
}

}  // extern "C"
