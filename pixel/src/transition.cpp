// Whole-destination transitions between two images A and B: the cross-fade at
// a level, its dithered form, and the masked transitions with a 64-step soft
// edge for 5:6:5, 24-bit and 32-bit surfaces.
//
// Each source (and the mask) is read from its own point, through its own
// pitch and direction. Only the destination pixels for which every source
// has a pixel are drawn, so nothing outside a surface is ever read.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

// Destination columns [x0, x1) and rows [y0, y1) that are drawn.
struct Cover {
    int x0, x1, y0, y1;
    explicit Cover(const BmpInfo *dst) : x0(0), x1(dst->width), y0(0), y1(dst->height) {}
    // Destination column x reads source column x + ax, so x must lie in [-ax, width - ax). A
    // source 100 wide read from column 10 covers 0..90, and one read from -10 covers 10..110. Each
    // call can only narrow the cover, so the order of the calls does not matter.
    void Fit(const BmpInfo *s, const BlitPoint *at) {
        const int ax = at ? at->x : 0, ay = at ? at->y : 0;
        if (-ax > x0) x0 = -ax;
        if (s->width - ax < x1) x1 = s->width - ax;
        if (-ay > y0) y0 = -ay;
        if (s->height - ay < y1) y1 = s->height - ay;
    }
    // Sources that do not overlap leave the bounds crossed. The callers test this before drawing
    // because they turn x1 - x0 into an unsigned length, where a negative width would become huge.
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Takes destination coordinates and adds the source's point, with null meaning 0, 0 just as in
// Cover::Fit. The two must agree, or the cover would no longer bound the reads.
inline const uint8_t *At(const BmpInfo *s, const BlitPoint *at, int x, int y) {
    return Pixel(s, x + (at ? at->x : 0), y + (at ? at->y : 0));
}

bool Is24(const BmpInfo *s) { return s->bitsPerPixel == 24; }

// The walk of a transition's rows: in the order that lets most bytes rise
// when the destination is apart from every source, else from the top.
RowWalk TransitionWalk(const Cover &c, BmpInfo *dst, const BmpInfo *a, const BmpInfo *b, const BmpInfo *mask,
                       int bytes) {
    if (!Apart(dst, {a, b, mask})) return RowWalk{c.y0, c.y1, false};
    return WalkRows(c.y0, c.y1, {{dst, bytes}, {a, bytes}, {b, bytes}, {mask, 1}});
}

// The fast paths' row loop: draw(y, d, a, b, m, n) for chunks of n pixels of
// every covered row, in the walk's order, with pointers to the chunk's first
// pixel in each surface (m null without a mask). A chunk holds at most `most`
// pixels (0: a whole row); while a surface falls, a chunk is kStreamChunk
// bytes at most, and the same chunk of its next row is asked for first.
template <class Draw>
void EachChunk(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA, const BmpInfo *b, const BlitPoint *atB,
               const BmpInfo *mask, const Cover &c, size_t most, Draw draw) {
    const size_t bytes = static_cast<size_t>(dst->bitsPerPixel / 8), width = static_cast<size_t>(c.x1 - c.x0);
    const RowWalk walk = TransitionWalk(c, dst, a, b, mask, static_cast<int>(bytes));
    const bool falls = walk.Falls(dst) || walk.Falls(a) || walk.Falls(b) || (mask && walk.Falls(mask));
    size_t chunk = most ? most : width;
    if (falls && chunk > kStreamChunk / bytes) chunk = kStreamChunk / bytes;
    // each surface's row pointer, stepped from one walked row to the next
    const int first = walk.At(0);
    const ptrdiff_t dir = walk.upward ? -1 : 1;
    uint8_t *d = Pixel(dst, c.x0, first);
    const uint8_t *pa = At(a, atA, c.x0, first), *pb = At(b, atB, c.x0, first);
    const uint8_t *pm = mask ? Pixel(mask, c.x0, first) : nullptr;
    const ptrdiff_t sd = dir * RowStep(dst), sa = dir * RowStep(a), sb = dir * RowStep(b),
                    sm = mask ? dir * RowStep(mask) : 0;
    for (int r = 0; r < walk.Count(); ++r) {
        const int y = walk.At(r);
        const bool ahead = falls && r + 1 < walk.Count();
        const uint8_t *na = ahead ? walk.IfFalls(a, pa + sa) : nullptr,
                      *nb = ahead ? walk.IfFalls(b, pb + sb) : nullptr;
        const uint8_t *nd = ahead ? walk.IfFalls(dst, d + sd) : nullptr;
        const uint8_t *nm = ahead && mask ? walk.IfFalls(mask, pm + sm) : nullptr;
        for (size_t j = 0; j < width; j += chunk) {
            const size_t n = width - j < chunk ? width - j : chunk;
            if (ahead) {
                Ahead({na, nb, nd}, bytes * j, bytes * n);
                Ahead({nm}, j, n);
            }
            draw(y, d + bytes * j, pa + bytes * j, pb + bytes * j, pm ? pm + j : nullptr, n);
        }
        if (r + 1 == walk.Count()) break;
        d += sd;
        pa += sa;
        pb += sb;
        if (mask) pm += sm;
    }
}

// ---- cross-fade ----

void ReferenceCrossFade(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA, const BmpInfo *b,
                        const BlitPoint *atB, int level, const Cover &c) {
    for (int y = c.y0; y < c.y1; ++y) {
        uint8_t *d = Pixel(dst, c.x0, y);
        const uint8_t *pa = At(a, atA, c.x0, y), *pb = At(b, atB, c.x0, y);
        // All three channels share the same two weights, so the row is handled as one run of
        // bytes.
        for (int i = 0; i < 3 * (c.x1 - c.x0); ++i)
            d[i] = static_cast<uint8_t>(Mul(255 - level, pa[i]) + Mul(level, pb[i]));
    }
}

// ---- dithered cross-fade ----

const uint16_t kDensity[9] = {0, 0x2080, 0xA0A0, 0xA1A4, 0xA5A5, 0xADA7, 0xAFAF, 0xEFBF, 0xFFFF};
// A row's selection word has four bits per column, with column 0 in the top nibble. A pixel takes
// B when any bit of its nibble is set.
const uint16_t kColumn[4] = {0xF000, 0x0F00, 0x00F0, 0x000F};
// First index is (level - 1) % 4, second is the row phase; the entry picks which bits of each
// density nibble count in that row. At level 1, row 0 gives 0x8888 & 0x2080 = 0x0080, so only
// column 2 shows B; row 2 gives 0x2000, so only column 0 does, and rows 1 and 3 are all A.
const uint16_t kRowGroup[4][4] = {
    {0x8888, 0x4444, 0x2222, 0x1111},
    {0xCCCC, 0x6666, 0x3333, 0x9999},
    {0xEEEE, 0x7777, 0xBBBB, 0xDDDD},
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
};

// Level 0 is handled apart because (0 - 1) % 4 is -1 in C++ and would index before the table. Rows
// must not be negative for the same reason, which holds because a cover starts at 0 and its lower
// bounds only rise.
inline unsigned DitherRow(int level, int y) {
    return level == 0 ? 0u : static_cast<unsigned>(kRowGroup[(level - 1) % 4][y % 4] & kDensity[level]);
}

void ReferenceDither(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA, const BmpInfo *b,
                     const BlitPoint *atB, int level, const Cover &c) {
    // The pattern is tied to destination coordinates, not to the cover's edge or the sources'
    // points, so moving a source does not shift the dither.
    for (int y = c.y0; y < c.y1; ++y) {
        const unsigned m = DitherRow(level, y);
        for (int x = c.x0; x < c.x1; ++x)
            std::memcpy(Pixel(dst, x, y), (m & kColumn[x % 4]) ? At(b, atB, x, y) : At(a, atA, x, y), 3);
    }
}

// A row's selection repeats every four pixels and the rows every four rows:
// the byte masks of the four row phases are built once, for a chunk of
// kChunk pixels (a multiple of four) starting at column x0.
void FastDither(const Kernels &k, BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA, const BmpInfo *b,
                const BlitPoint *atB, int level, const Cover &c) {
    alignas(32) uint8_t mask[4][3 * kChunk];
    const int width = c.x1 - c.x0;
    for (int phase = 0; phase < 4; ++phase) {
        const unsigned m = DitherRow(level, phase);
        for (int j = 0; j < kChunk && j < width; ++j)
            std::memset(mask[phase] + 3 * j, (m & kColumn[(c.x0 + j) % 4]) ? 0xFF : 0, 3);
    }
    EachChunk(dst, a, atA, b, atB, nullptr, c, kChunk,
              [&](int y, uint8_t *d, const uint8_t *pa, const uint8_t *pb, const uint8_t *, size_t n) {
                  k.select(d, pa, pb, mask[y % 4], 3 * n);
              });
}

// ---- masked transitions ----

// Step value of a mask byte; beyond these bounds every level behaves the same,
// so clamping the level keeps the arithmetic in range.
inline int Step(int level, int m, int mode) { return mode ? level - 1 - m : level + m; }

void ReferenceMask24(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA, const BmpInfo *b,
                     const BlitPoint *atB, const BmpInfo *mask, int level, int mode, const Cover &c) {
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            uint8_t *d = Pixel(dst, x, y);
            const uint8_t *pa = At(a, atA, x, y), *pb = At(b, atB, x, y);
            // With mode 0, bright mask bytes reach B first as the level rises; with any other
            // mode, dark ones do. A mask byte of 12 gives t = 32 at level 20 in mode 0, and at
            // level 45 in the other mode.
            const int t = Step(level, *Pixel(mask, x, y), mode);
            if (t < 0) {
                std::memcpy(d, pa, 3);
            } else if (t >= 64) {
                std::memcpy(d, pb, 3);
            } else {
                // t is at most 63 here, so w is at most 252 and both weights stay within a byte.
                const int w = 4 * t;
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<uint8_t>(Mul(pb[ch], w) + Mul(pa[ch], 255 - w));
            }
        }
    }
}

// The inverted mode's step level − 1 − m is (level − 256) + (255 − m): the
// kernel's step with the mask bytes flipped.
void FastMask24(const Kernels &k, BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA, const BmpInfo *b,
                const BlitPoint *atB, const BmpInfo *mask, int level, int mode, const Cover &c) {
    const int from = mode ? level - 256 : level, flip = mode ? 255 : 0;
    EachChunk(dst, a, atA, b, atB, mask, c, 0,
              [&](int, uint8_t *d, const uint8_t *pa, const uint8_t *pb, const uint8_t *pm, size_t n) {
                  k.mask24(d, pa, pb, pm, from, flip, n);
              });
}

void Mask24(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA, const BmpInfo *b, const BlitPoint *atB,
            const BmpInfo *mask, int level, int mode) {
    if (!Is24(dst) || !Is24(a) || !Is24(b) || mask->bitsPerPixel != 8) return;
    Cover c(dst);
    c.Fit(a, atA);
    c.Fit(b, atB);
    // The mask has no point of its own: it is always read at destination coordinates, even when A
    // and B are shifted.
    c.Fit(mask, nullptr);
    if (c.Empty()) return;
    // At -512 every mask byte gives a negative step, and at 512 every one gives at least 256, in
    // both modes. The limits therefore change no result, but they keep level - 1 - m from
    // overflowing for extreme levels.
    level = ClampInt(level, -512, 512);
    if (const Kernels *k = FastKernels())
        FastMask24(*k, dst, a, atA, b, atB, mask, level, mode, c);
    else
        ReferenceMask24(dst, a, atA, b, atB, mask, level, mode, c);
}

// The 16-bit and 32-bit members share the cover of whole same-depth surfaces.
bool WholeCover(const BmpInfo *dst, const BmpInfo *a, const BmpInfo *b, const BmpInfo *mask, int depth,
                Cover *c) {
    // The caller's cover must already be built from dst. A false result means either a depth
    // mismatch or nothing to draw, and the callers treat both as a quiet return.
    if (dst->bitsPerPixel != depth || a->bitsPerPixel != depth || b->bitsPerPixel != depth ||
        mask->bitsPerPixel != 8)
        return false;
    c->Fit(a, nullptr);
    c->Fit(b, nullptr);
    c->Fit(mask, nullptr);
    return !c->Empty();
}

using MaskRow = void (*)(uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *, int, size_t);

// The 16-bit and 32-bit fast paths.
void MaskRows(MaskRow row, BmpInfo *dst, const BmpInfo *a, const BmpInfo *b, const BmpInfo *mask, int level,
              const Cover &c) {
    EachChunk(dst, a, nullptr, b, nullptr, mask, c, 0,
              [&](int, uint8_t *d, const uint8_t *pa, const uint8_t *pb, const uint8_t *pm, size_t n) {
                  row(d, pa, pb, pm, level, n);
              });
}

// Builds the word low byte first, whatever the byte order of the processor.
inline uint16_t Word(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" {

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltOverlapEx(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA,
                                                       const BmpInfo *b, const BlitPoint *atB, int level) {
    if (!Is24(dst) || !Is24(a) || !Is24(b)) return;
    Cover c(dst);
    c.Fit(a, atA);
    c.Fit(b, atB);
    if (c.Empty()) return;
    level = ClampInt(level, 0, 255);
    const Kernels *k = FastKernels();
    if (!k) return ReferenceCrossFade(dst, a, atA, b, atB, level, c);
    EachChunk(dst, a, atA, b, atB, nullptr, c, 0,
              [&](int, uint8_t *d, const uint8_t *pa, const uint8_t *pb, const uint8_t *, size_t n) {
                  k->lerpConst(d, pa, pb, level, 3 * n);
              });
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltOverlapDither(BmpInfo *dst, const BmpInfo *a,
                                                           const BlitPoint *atA, const BmpInfo *b,
                                                           const BlitPoint *atB, int level) {
    if (!Is24(dst) || !Is24(a) || !Is24(b)) return;
    Cover c(dst);
    c.Fit(a, atA);
    c.Fit(b, atB);
    if (c.Empty()) return;
    // The level indexes the nine entries of kDensity, so it must be limited before either path
    // runs.
    level = ClampInt(level, 0, 8);
    if (const Kernels *k = FastKernels())
        FastDither(*k, dst, a, atA, b, atB, level, c);
    else
        ReferenceDither(dst, a, atA, b, atB, level, c);
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                       const BmpInfo *mask, int level, int mode) {
    Mask24(dst, a, nullptr, b, nullptr, mask, level, mode);
}

// Always uses mode 0; the reversed mask direction is reachable only through
// BmpInfo24_BltAlphaMask.
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltAlphaMaskEx(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA,
                                                         const BmpInfo *b, const BlitPoint *atB,
                                                         const BmpInfo *mask, int level) {
    Mask24(dst, a, atA, b, atB, mask, level, 0);
}

BLITCORE_API void BLITCORE_CALL BmpInfo16_565_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                           const BmpInfo *mask, int level) {
    Cover c(dst);
    if (!WholeCover(dst, a, b, mask, 16, &c)) return;
    level = ClampInt(level, -512, 512);
    if (const Kernels *k = FastKernels()) return MaskRows(k->mask565, dst, a, b, mask, level, c);
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            uint8_t *d = Pixel(dst, x, y);
            const uint8_t *pa = Pixel(a, x, y), *pb = Pixel(b, x, y);
            const int t = level + *Pixel(mask, x, y);
            if (t < 0) {
                std::memcpy(d, pa, 2);
            } else if (t >= 64) {
                std::memcpy(d, pb, 2);
            } else {
                // The weights add up to 255 while the division is by 256, so a blend inside the
                // band can land just below its inputs: two fields of 31 give 31 * 255 / 256 = 30.
                // At t = 32, w is 128, and 0 in A with 31 in B gives 15.
                const int w = 4 * t;
                const int wa = Word(pa), wb = Word(pb);
                auto field = [&](int shift, int bits) {
                    const int fa = (wa >> shift) & ((1 << bits) - 1), fb = (wb >> shift) & ((1 << bits) - 1);
                    return ((fb * w + fa * (255 - w)) / 256) << shift;
                };
                // Each field is divided before it is shifted back and cannot exceed its own bit
                // width, so the three can be joined without carrying into each other.
                const int r = field(11, 5) | field(5, 6) | field(0, 5);
                d[0] = static_cast<uint8_t>(r);
                d[1] = static_cast<uint8_t>(r >> 8);
            }
        }
    }
}

BLITCORE_API void BLITCORE_CALL BmpInfo32_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                       const BmpInfo *mask, int level) {
    Cover c(dst);
    if (!WholeCover(dst, a, b, mask, 32, &c)) return;
    level = ClampInt(level, -512, 512);
    if (const Kernels *k = FastKernels()) return MaskRows(k->mask32, dst, a, b, mask, level, c);
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            uint8_t *d = Pixel(dst, x, y);
            const uint8_t *pa = Pixel(a, x, y), *pb = Pixel(b, x, y);
            const int t = level + *Pixel(mask, x, y);
            if (t < 0) {
                std::memcpy(d, pa, 4);
            } else if (t >= 64) {
                std::memcpy(d, pb, 4);
            } else {
                const int w = 4 * t;
                // Blends three channels and leaves the destination's fourth byte as it was,
                // whereas the plain copies above take all four bytes from A or B. For example, 100
                // in A and 200 in B at t = 16 give (200 * 64 + 100 * 191) / 256 = 124.
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<uint8_t>((pb[ch] * w + pa[ch] * (255 - w)) / 256);
            }
        }
    }
}

BLITCORE_API void BLITCORE_CALL BmpInfoX_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                      const BmpInfo *mask, int level) {
    // Only the destination's depth is looked at here; the chosen function checks the other
    // surfaces. The 24-bit call passes mode 0 so that all depths step by level plus mask byte, and
    // any other depth draws nothing.
    switch (dst->bitsPerPixel) {
        case 16: return BmpInfo16_565_BltAlphaMask(dst, a, b, mask, level);
        case 24: return BmpInfo24_BltAlphaMask(dst, a, b, mask, level, 0);
        case 32: return BmpInfo32_BltAlphaMask(dst, a, b, mask, level);
        default: return;
    }
}

}  // extern "C"
