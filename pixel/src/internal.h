// Shared internals of the pixel library: row addressing, the rectangle
// helpers, the clip-and-place frame of the rectangle blits and the global
// lookup tables. Nothing here is exported.
#ifndef BLITCORE_INTERNAL_H
#define BLITCORE_INTERNAL_H

#include "blitcore.h"
#include "simd.h"

#include <cstddef>
#include <cstdint>

namespace blit {

// Address of the first byte of image row y (0 is the top of the image).
inline uint8_t *Row(const BmpInfo *s, int y) {
    int stored = (s->flags & BMPINFO_BOTTOMUP) ? s->height - 1 - y : y;
    return s->pixels + static_cast<ptrdiff_t>(s->pitch) * stored;
}

// Signed distance in bytes from image row y to image row y + 1.
inline ptrdiff_t RowStep(const BmpInfo *s) {
    return (s->flags & BMPINFO_BOTTOMUP) ? -static_cast<ptrdiff_t>(s->pitch) : s->pitch;
}

inline uint8_t *Pixel(const BmpInfo *s, int x, int y) {
    return Row(s, y) + static_cast<ptrdiff_t>(x) * (s->bitsPerPixel / 8);
}

void BURT_Copy(BlitRect *dst, const BlitRect *src);
inline int BURT_Width(const BlitRect *rc) { return rc->right - rc->left; }
inline int BURT_Height(const BlitRect *rc) { return rc->bottom - rc->top; }
int BURT_ClipPlace(const BlitRect *clip, BlitPoint *at, BlitRect *src);
int BURT_Intersect(BlitRect *rc, const BlitRect *with);

// The outcome of the rectangle blit frame: destination pixel (dx + j, dy + i)
// takes source pixel (sx + j, sy + i) for 0 <= j < w, 0 <= i < h.
struct BlitArea {
    int dx, dy;
    int sx, sy;
    int w, h;
};

// Runs the clip steps shared by every rectangle blit. Returns 0 when the
// source and destination do not meet. A supplied dstClip and dstAt are
// updated in place; srcRect is never changed.
int BlitFrame(const BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src,
              const BlitRect *srcRect, BlitArea *area);

// The colour key of the keyed blits: -1 takes the index of the top-left pixel
// of the clipped source rectangle, any other value its low byte. An empty
// area has no pixel to take a key from, and draws nothing anyway.
inline int ResolveKey(int key, const BmpInfo *src, const BlitArea &a) {
    if (key != -1) return key & 0xFF;
    if (a.w <= 0 || a.h <= 0) return -1;
    return *Pixel(src, a.sx, a.sy);
}

inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The stored rows of two surfaces share no byte. The fast paths that read one
// surface while writing another need this to give the reference's bytes.
inline bool Disjoint(const BmpInfo *a, const BmpInfo *b) {
    const uint8_t *a0 = a->pixels, *a1 = a0 + static_cast<ptrdiff_t>(a->pitch) * a->height;
    const uint8_t *b0 = b->pixels, *b1 = b0 + static_cast<ptrdiff_t>(b->pitch) * b->height;
    return a1 <= b0 || b1 <= a0;
}

// Calls f(d, s) for every destination and source pixel address of the area,
// rows from the top, pixels from the left.
template <class F>
void ForEachPixel(const BmpInfo *dst, const BmpInfo *src, const BlitArea &a, F f) {
    const int bd = dst->bitsPerPixel / 8, bs = src->bitsPerPixel / 8;
    for (int i = 0; i < a.h; ++i) {
        uint8_t *d = Pixel(dst, a.dx, a.dy + i);
        const uint8_t *s = Pixel(src, a.sx, a.sy + i);
        for (int j = 0; j < a.w; ++j, d += bd, s += bs) f(d, s);
    }
}

// Global tables, valid after BmpInfo_InitGlobal.
extern uint8_t ClampTable[1536];    // index -256 .. 1279
extern uint8_t MulTable[256][256];  // [weight][value] = weight * value / 255
extern uint8_t AbsTable[512];       // index -256 .. 255

inline uint8_t Clamp(int i) { return ClampTable[i + 256]; }
inline uint8_t Mul(int weight, int value) { return MulTable[weight][value]; }
inline uint8_t Abs(int i) { return AbsTable[i + 256]; }

// The shared loop of the alpha blit and the blend modes: a 32-bit source with
// alpha in byte 3 over a 24-bit destination, F(d, s) mixed in by the effective
// alpha ⌊opacity·a/255⌋. Returns 0 when clipping rejects.
int BlendA24(BlendOp op, BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src,
             const BlitRect *srcRect, int opacity);

// Pixels per chunk of the fast paths that gather a row into a buffer first.
// A chunk is written well before the vector loads read it back, so the loads
// do not wait on the small stores (a store-forwarding stall).
constexpr int kChunk = 256;

}  // namespace blit

#endif
