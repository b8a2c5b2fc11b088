// Shared internals of the pixel library: row addressing, the rectangle
// helpers, the clip-and-place frame of the rectangle blits and the global
// lookup tables. Nothing here is exported.
#ifndef BLITCORE_INTERNAL_H
#define BLITCORE_INTERNAL_H

#include "blitcore.h"
#include "simd.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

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

// Disjoint from every one of the sources (null ones left out).
inline bool Apart(const BmpInfo *dst, std::initializer_list<const BmpInfo *> sources) {
    for (const BmpInfo *s : sources)
        if (s && !Disjoint(dst, s)) return false;
    return true;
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

// ---- row order of the whole-area fast paths ----
//
// A fast path whose destination shares no byte with its sources gives the
// same bytes whatever order it draws its rows in. It walks them so that most
// of the bytes it moves lie at rising addresses, the direction the
// processor's own prefetching follows from one row into the next, and asks
// for the next row of each surface that falls in memory during the walk
// itself, chunk by chunk (Ahead). A path that reads two or three rows of a
// surface at once asks for that surface's new rows whichever way it runs:
// the processor follows one stream past a row's end, not several.

// Image rows y0 .. y1 - 1, from the top or (upward) from the bottom.
struct RowWalk {
    int y0, y1;
    bool upward;
    int Count() const { return y1 - y0; }
    int At(int k) const { return upward ? y1 - 1 - k : y0 + k; }
    // The image row drawn after row y, or y itself at the end of the walk.
    int Next(int y) const { return upward ? (y > y0 ? y - 1 : y) : (y + 1 < y1 ? y + 1 : y); }
    // Whether the rows of s fall in memory as the walk goes on.
    bool Falls(const BmpInfo *s) const { return ((s->flags & BMPINFO_BOTTOMUP) != 0) != upward; }
    // p, a pointer into the next row of s, when s falls; else null.
    const uint8_t *IfFalls(const BmpInfo *s, const uint8_t *p) const { return Falls(s) ? p : nullptr; }
};

// The walk over rows y0 .. y1 - 1 for a destination and its sources, each
// surface weighed by the bytes a pixel moves there: upward when the
// bottom-up surfaces carry more of the bytes. Streams with a null surface are
// left out.
struct Stream {
    const BmpInfo *s;
    int bytes;
};
inline RowWalk WalkRows(int y0, int y1, std::initializer_list<Stream> streams) {
    int up = 0, down = 0;
    for (const Stream &st : streams)
        if (st.s) ((st.s->flags & BMPINFO_BOTTOMUP) ? up : down) += st.bytes;
    return RowWalk{y0, y1, up > down};
}

// Asks for n bytes from p, a request per 64-byte line. Only the fast paths
// call it, on processors with SSE2; it is written as the instruction because
// this file is compiled for any x86 processor, where the compiler's built-in
// emits nothing.
inline void PrefetchSpan(const uint8_t *p, size_t n) {
    if (!n) return;
    for (size_t i = 0; i < n; i += 64) __asm__ volatile("prefetcht0 %0" : : "m"(p[i]));
    __asm__ volatile("prefetcht0 %0" : : "m"(p[n - 1]));
}

// Bytes a fast path hands its kernels at a time (a multiple of 2, 3 and 4),
// so that the next row's bytes of a falling surface are asked for a row
// ahead of their use, a few lines at a time: requests issued in one long
// burst are mostly lost.
constexpr size_t kStreamChunk = 768;

// The next row's bytes [offset, offset + n) of each falling surface: row
// pointers of the next row, null for the surfaces that rise.
inline void Ahead(std::initializer_list<const uint8_t *> next, size_t offset, size_t n) {
    for (const uint8_t *p : next)
        if (p) PrefetchSpan(p + offset, n);
}

}  // namespace blit

#endif
