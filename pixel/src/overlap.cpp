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
    if (const Kernels *k = FastKernels()) {
        const RowWalk walk = Apart(dst, {a, b}) ? WalkRows(0, dst->height, {{dst, 3}, {a, 3}, {b, 3}})
                                                : RowWalk{0, dst->height, false};
        const bool falls = walk.Falls(dst) || walk.Falls(a) || walk.Falls(b);
        for (int r = 0; r < walk.Count(); ++r) {
            const int y = walk.At(r), ny = walk.Next(y);
            uint8_t *d = Row(dst, y);
            const uint8_t *pa = Row(a, y), *pb = Row(b, y);
            if (!falls) {
                k->shift8(d, pa, pb, level, bytes);
                continue;
            }
            // a chunk at a time, the same chunk of a falling surface's next row asked for first
            const uint8_t *na = walk.IfFalls(a, Row(a, ny)), *nb = walk.IfFalls(b, Row(b, ny)),
                          *nd = walk.IfFalls(dst, Row(dst, ny));
            for (size_t i = 0; i < bytes; i += kStreamChunk) {
                const size_t n = bytes - i < kStreamChunk ? bytes - i : kStreamChunk;
                Ahead({na, nb, nd}, i, n);
                k->shift8(d + i, pa + i, pb + i, level, n);
            }
        }
        return;
    }
    for (int y = 0; y < dst->height; ++y) {
        uint8_t *d = Row(dst, y);
        const uint8_t *pa = Row(a, y), *pb = Row(b, y);
        for (size_t i = 0; i < bytes; ++i)
            d[i] = static_cast<uint8_t>((pa[i] * 256 + (pb[i] - pa[i]) * level) >> 8);
    }
}

}  // extern "C"
