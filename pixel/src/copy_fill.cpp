// Raw copies, tiling, rectangle fills, pattern masks, the stepped wipe, the
// darken-only grey-and-alpha blit and grey palette remapping. None of these
// needs the global tables. The tiling, the fills, the pattern mask and the
// wipe have fast paths beside the reference loops, which draw the same bytes.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

void SetBgr(uint8_t *p, uint32_t color) {
    p[0] = static_cast<uint8_t>(color >> 16);
    p[1] = static_cast<uint8_t>(color >> 8);
    p[2] = static_cast<uint8_t>(color);
}

// Copies w one-bit pixels starting at bit positions dx and sx.
void CopyBits(uint8_t *dRow, int dx, const uint8_t *sRow, int sx, int w) {
    uint8_t *d = dRow + dx / 8;
    const uint8_t *s = sRow + sx / 8;
    unsigned dm = 0x80u >> (dx % 8);
    unsigned sm = 0x80u >> (sx % 8);
    for (int j = 0; j < w; ++j) {
        if (*s & sm)
            *d = static_cast<uint8_t>(*d | dm);
        else
            *d = static_cast<uint8_t>(*d & ~dm);
        dm >>= 1;
        if (!dm) {
            dm = 0x80;
            ++d;
        }
        sm >>= 1;
        if (!sm) {
            sm = 0x80;
            ++s;
        }
    }
}

// Key of a pixel for the stepped wipe; the step value is row + column, so
// the wipe runs diagonally from the top-left to the bottom-right corner.
inline int WipeKey(int step, int cell) { return step / cell + step % cell; }

inline int Mod(int a, int b) { return ((a % b) + b) % b; }

// The tiling of BmpInfo_Fill row by row. The tiles sit side by side from
// (x0, y0) over cols x rows places, so the blits of the reference draw the
// part of [x0, x0 + cols·tw) x [y0, y0 + rows·th) inside the clip, as the
// clip is once cut to the destination. A row takes one period of the tile row
// from its phase and doubles it in place. Returns false for what only the
// reference draws: other depths, a tile not inside its source, a clip given
// upside down, and surfaces that share memory.
bool FastFill(BmpInfo *dst, BlitRect *clip, const BmpInfo *src, const BlitRect &tile, int x0, int y0,
              int cols, int rows) {
    const int bpp = dst->bitsPerPixel;
    if (bpp != src->bitsPerPixel || (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) return false;
    if (tile.left < 0 || tile.top < 0 || tile.right > src->width || tile.bottom > src->height) return false;
    if (clip->left > clip->right || clip->top > clip->bottom || !Disjoint(dst, src)) return false;
    const BlitRect bounds = {0, 0, dst->width, dst->height};
    BlitPoint clipAt = {clip->left, clip->top};
    if (!BURT_ClipPlace(&bounds, &clipAt, clip)) return true;
    const int tw = BURT_Width(&tile), th = BURT_Height(&tile), b = bpp / 8;
    const int xa = x0 > clip->left ? x0 : clip->left,
              xb = x0 + cols * tw < clip->right ? x0 + cols * tw : clip->right;
    const int ya = y0 > clip->top ? y0 : clip->top,
              yb = y0 + rows * th < clip->bottom ? y0 + rows * th : clip->bottom;
    if (xa >= xb || ya >= yb) return true;
    const size_t n = static_cast<size_t>(xb - xa), period = static_cast<size_t>(tw);
    const size_t phase = static_cast<size_t>(Mod(xa - x0, tw));
    for (int y = ya; y < yb; ++y) {
        uint8_t *d = Pixel(dst, xa, y);
        const uint8_t *s = Pixel(src, tile.left, tile.top + Mod(y - y0, th));
        const size_t first = n < period - phase ? n : period - phase;
        std::memcpy(d, s + phase * b, first * b);
        size_t have = first;
        if (have < n) {
            const size_t wrap = n - have < phase ? n - have : phase;
            std::memcpy(d + have * b, s, wrap * b);
            have += wrap;
        }
        for (; have < n; have *= 2) std::memcpy(d + have * b, d, (n - have < have ? n - have : have) * b);
    }
    return true;
}

// Paints the steps [a, b) of image row i in runs of the same colour.
struct WipeRow {
    const Kernels &k;
    uint8_t *row;
    int64_t i;
    uint32_t color;
    int64_t from = -1, to = -1;
    void Add(int64_t a, int64_t b) {
        if (a >= b) return;
        if (a != to) Flush();
        if (from < 0) from = a;
        to = b;
    }
    void Flush() {
        if (from >= 0) k.fill24(row + 3 * (from - i), color, static_cast<size_t>(to - from));
        from = to = -1;
    }
};

// The wipe paints the pixel at step s when K(s) = ⌊s/cell⌋ + s mod cell
// exceeds the threshold. Within the steps [q·cell, (q + 1)·cell) K rises by
// one a step from q, so that block paints its steps from q·cell + t − q + 1
// on: nothing while q <= t − cell + 1, a suffix up to q = t, all of it beyond.
void FastWipe(const Kernels &k, BmpInfo *surface, uint32_t color, int cell, int threshold) {
    const int64_t c = cell, t = threshold;
    for (int i = 0; i < surface->height; ++i) {
        WipeRow run{k, Row(surface, i), i, color};
        const int64_t s0 = i, s1 = s0 + surface->width;
        const int64_t qa = s0 / c > t - c + 2 ? s0 / c : t - c + 2, qb = (s1 - 1) / c < t ? (s1 - 1) / c : t;
        for (int64_t q = qa; q <= qb; ++q) {
            const int64_t a = q * c + t - q + 1, b = (q + 1) * c;
            run.Add(a > s0 ? a : s0, b < s1 ? b : s1);
        }
        const int64_t all = (t + 1) * c;
        run.Add(all > s0 ? all : s0, s1);
        run.Flush();
    }
}

// BmpInfo24_Mask by rows in the walk's order (so a bottom-up surface is
// read and written at rising addresses too). The pixels of a row repeat
// their pattern word every eight pixels, so the colour and the byte mask of
// each word are laid out once over kChunk pixels (a multiple of eight), and
// the kernel keeps the row's bytes where the mask is clear; a word of eight
// set bits fills the row.
void FastMask(const Kernels &k, BmpInfo *surface, const int *pattern, uint32_t color) {
    static_assert(kChunk % 8 == 0, "a chunk holds whole pattern periods");
    alignas(32) uint8_t colour[3 * kChunk], mask[8][3 * kChunk];
    k.fill24(colour, color, kChunk);
    for (int r = 0; r < 8; ++r)
        for (int j = 0; j < kChunk; ++j)
            std::memset(mask[r] + 3 * j, (pattern[r] & (0x80 >> (j % 8))) ? 0xFF : 0, 3);
    const RowWalk walk = WalkRows(0, surface->height, {{surface, 3}});
    const int w = surface->width;
    for (int n = 0; n < walk.Count(); ++n) {
        const int i = walk.At(n);
        const unsigned p = static_cast<unsigned>(pattern[i % 8]) & 0xFF;
        if (!p) continue;
        uint8_t *row = Row(surface, i);
        if (p == 0xFF) {
            k.fill24(row, color, static_cast<size_t>(w));
            continue;
        }
        for (int j0 = 0; j0 < w; j0 += kChunk) {
            const size_t m = 3 * static_cast<size_t>(w - j0 < kChunk ? w - j0 : kChunk);
            k.select(row + 3 * j0, row + 3 * j0, colour, mask[i % 8], m);
        }
    }
}

}  // namespace

extern "C" {

BLITCORE_API int BLITCORE_CALL BmpInfo_Blt(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                           const BmpInfo *src, const BlitRect *srcRect) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    if (a.w <= 0 || a.h <= 0) return 1;

    if (dst->bitsPerPixel == 1 && src->bitsPerPixel == 1) {
        for (int i = 0; i < a.h; ++i) CopyBits(Row(dst, a.dy + i), a.dx, Row(src, a.sy + i), a.sx, a.w);
        return 1;
    }
    const int bd = dst->bitsPerPixel / 8;
    const int bs = src->bitsPerPixel / 8;
    const size_t bytes = static_cast<size_t>(a.w) * bd;
    if (bytes == 0) return 1;
    for (int i = 0; i < a.h; ++i)
        std::memcpy(Row(dst, a.dy + i) + static_cast<ptrdiff_t>(a.dx) * bd,
                    Row(src, a.sy + i) + static_cast<ptrdiff_t>(a.sx) * bs, bytes);
    return 1;
}

BLITCORE_API void BLITCORE_CALL BmpInfo_Fill(BmpInfo *dst, BlitRect *dstClip, const BmpInfo *src,
                                             const BlitRect *srcRect, const BlitPoint *origin) {
    BlitRect wholeDst = {0, 0, dst->width, dst->height};
    BlitRect *clip = dstClip ? dstClip : &wholeDst;
    BlitRect tile;
    if (srcRect)
        BURT_Copy(&tile, srcRect);
    else
        tile = BlitRect{0, 0, src->width, src->height};
    const BlitPoint at0 = origin ? *origin : BlitPoint{0, 0};

    const int tw = BURT_Width(&tile);
    const int th = BURT_Height(&tile);
    if (tw < 1 || th < 1) return;
    const int ox = at0.x % tw;
    const int oy = at0.y % th;
    const int cols = (clip->right + ox) / tw - (clip->left + ox) / tw + 3;
    const int rows = (clip->bottom + oy) / th - (clip->top + oy) / th + 3;
    // The tile grid is fixed from the clip as given; the blits below cut a
    // supplied clip to the destination in place.
    const int baseX = clip->left / tw;
    const int baseY = clip->top / th;
    if (FastKernels() && FastFill(dst, clip, src, tile, baseX * tw + ox, baseY * th + oy, cols, rows)) return;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            BlitPoint at = {(baseX + c) * tw + ox, (baseY + r) * th + oy};
            BmpInfo_Blt(dst, clip, &at, src, &tile);
        }
    }
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_FillRect(BmpInfo *dst, BlitRect *clip, BlitRect *rect,
                                                  uint32_t color) {
    const BlitRect bounds = {0, 0, dst->width, dst->height};
    BlitRect wholeClip = bounds;
    BlitRect wholeRect = bounds;
    BlitRect *c = clip ? clip : &wholeClip;
    BlitRect *r = rect ? rect : &wholeRect;
    if (!BURT_Intersect(c, &bounds)) return 0;
    if (!BURT_Intersect(r, c)) return 0;
    const int bpp = dst->bitsPerPixel / 8;
    const Kernels *k = FastKernels();
    for (int y = r->top; y < r->bottom; ++y) {
        uint8_t *p = Row(dst, y) + static_cast<ptrdiff_t>(r->left) * bpp;
        if (k) {
            k->fill24(p, color, static_cast<size_t>(r->right - r->left));
            continue;
        }
        for (int x = r->left; x < r->right; ++x, p += 3) SetBgr(p, color);
    }
    return r->bottom - r->top;
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_Mask(BmpInfo *surface, const int *pattern, uint32_t color) {
    if (surface->width <= 0) return;
    if (const Kernels *k = FastKernels()) return FastMask(*k, surface, pattern, color);
    for (int i = 0; i < surface->height; ++i) {
        const unsigned p = static_cast<unsigned>(pattern[i % 8]);
        if (!(p & 0xFF)) continue;
        uint8_t *row = Row(surface, i);
        for (int j = 0; j < surface->width; ++j)
            if (p & (0x80u >> (j % 8))) SetBgr(row + 3 * j, color);
    }
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_MaskBlt(BmpInfo *dst, const BmpInfo *src, const int *pattern) {
    for (int i = 0; i < dst->height; ++i) {
        const unsigned p = static_cast<unsigned>(pattern[i % 8]);
        if (!(p & 0xFF)) continue;
        uint8_t *d = Row(dst, i);
        const uint8_t *s = Row(src, i);
        for (int j = 0; j < dst->width; ++j)
            if (p & (0x80u >> (j % 8))) std::memcpy(d + 3 * j, s + 3 * j, 3);
    }
}

BLITCORE_API int BLITCORE_CALL BmpInfo_MaskLTtoRB(BmpInfo *surface, uint32_t color, int cell, int threshold) {
    const int w = surface->width;
    const int h = surface->height;
    const int m = w > h ? w : h;
    if (cell >= m) cell = m;
    const Kernels *k = FastKernels();
    if (k && cell > 0) {
        FastWipe(*k, surface, color, cell, threshold);
        return threshold < WipeKey(w + h - 2, cell) ? 1 : 0;
    }
    for (int i = 0; i < h; ++i) {
        uint8_t *row = Row(surface, i);
        for (int j = 0; j < w; ++j)
            if (WipeKey(i + j, cell) > threshold) SetBgr(row + 3 * j, color);
    }
    return threshold < WipeKey(w + h - 2, cell) ? 1 : 0;
}

BLITCORE_API int BLITCORE_CALL BmpInfo_GA_BltGA(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                const BmpInfo *src, const BlitRect *srcRect) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    for (int i = 0; i < a.h; ++i) {
        uint8_t *d = Row(dst, a.dy + i) + 2 * a.dx;
        const uint8_t *s = Row(src, a.sy + i) + 2 * a.sx;
        for (int j = 0; j < a.w; ++j, d += 2, s += 2) {
            const int grey = s[0], alpha = s[1];
            if (alpha == 0) continue;
            if (alpha == 255) {
                d[0] = static_cast<uint8_t>(grey);
                continue;
            }
            const int r = grey * alpha / 255 + (255 - alpha) * d[0] / 255;
            if (r < d[0]) d[0] = static_cast<uint8_t>(r);
        }
    }
    return 1;
}

BLITCORE_API void BLITCORE_CALL BmpInfo_ApplyGrayPalette(BmpInfo *surface, const uint8_t *table) {
    if (surface->bitsPerPixel != 8 && surface->bitsPerPixel != 16) return;
    for (int i = 0; i < surface->height; ++i) {
        uint8_t *p = Row(surface, i);
        if (surface->bitsPerPixel == 8) {
            for (int j = 0; j < surface->width; ++j) p[j] = table[4 * p[j]];
        } else {
            for (int j = 0; j < surface->width; ++j, p += 2) {
                p[0] = table[4 * p[0]];
                p[1] = table[4 * p[1] + 1];
            }
        }
    }
}

}  // extern "C"
