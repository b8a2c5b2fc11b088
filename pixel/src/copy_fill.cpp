// Raw copies, tiling, rectangle fills, pattern masks, the stepped wipe, the
// darken-only grey-and-alpha blit and grey palette remapping. None of these
// needs the global tables.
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
    for (int y = r->top; y < r->bottom; ++y) {
        uint8_t *p = Row(dst, y) + static_cast<ptrdiff_t>(r->left) * bpp;
        for (int x = r->left; x < r->right; ++x, p += 3) SetBgr(p, color);
    }
    return r->bottom - r->top;
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_Mask(BmpInfo *surface, const int *pattern, uint32_t color) {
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

BLITCORE_API int BLITCORE_CALL BmpInfo_MaskLTtoRB(BmpInfo *surface, uint32_t color, int cell,
                                                  int threshold) {
    const int w = surface->width;
    const int h = surface->height;
    const int m = w > h ? w : h;
    if (cell >= m) cell = m;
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
