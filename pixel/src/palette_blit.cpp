// Format-converting blits: 8-bit palettised sources onto 5:6:5, 24-bit and
// 32-bit destinations (plain, colour-keyed, keyed with a colour adjustment),
// 24-bit sources to 5:6:5 and 32-bit, the palette colour filter, and the
// depth dispatchers that pick a member by the destination depth. The plain
// palette blits and the 24-bit conversions have row kernels beside the
// per-pixel reference.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

// The arguments come in the byte order of a pixel in memory, blue first, while red lands in the
// top five bits. The low bits are cut off, not rounded: b=255, g=128, r=64 gives 31, 32 and 8,
// packed as 0x441F. The shifts rely on each channel being 0..255; a larger value would spill into
// its neighbour's bits.
inline uint16_t To565(int b, int g, int r) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Storing byte by byte, low byte first, fixes the layout whatever the host's byte order and needs
// no two-byte alignment of d.
inline void Put565(uint8_t *d, uint16_t w) {
    d[0] = static_cast<uint8_t>(w);
    d[1] = static_cast<uint8_t>(w >> 8);
}

// Clamp tables of the 16-bit and 32-bit colour-key-2 members, index -255..510,
// each built on its member's first call.
struct AdjustTable {
    // A byte plus an adjustment of -255..255 spans -255..510, which is 766 values.
    uint8_t entry[766];
    // Starts at zero only because both tables have static storage; an AdjustTable on the stack
    // would need it cleared before Build.
    int ready;
    // The offset maps -255 to entry 0 and 510 to entry 765. There is no bounds check, so the index
    // must come from a byte plus a value limited by Adjust.
    uint8_t operator()(int i) const { return entry[i + 255]; }
    // Must run before the first look-up, since an unbuilt table returns 0 for every index. Later
    // calls return at once.
    void Build() {
        if (ready) return;
        for (int i = -255; i <= 510; ++i) entry[i + 255] = static_cast<uint8_t>(ClampInt(i, 0, 255));
        ready = 1;
    }
};
// With tables of their own, the 16-bit and 32-bit members do their clamping without the global
// ClampTable, which the 24-bit member uses.
AdjustTable g_adjust16;
AdjustTable g_adjust32;

// Keyed palette blit: out(d, paletteEntry) for every source index but the key.
template <class Out>
int KeyedBlit(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src, const BlitRect *srcRect,
              int key, Out out) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    // The key is resolved after clipping because -1 means the top-left pixel of the clipped area,
    // not of srcRect. It is read once before any pixel is written, so it stays fixed even if the
    // blit overwrites that pixel. For an empty area it is -1, and the loop below does not run.
    const int k = ResolveKey(key, src, a);
    ForEachPixel(dst, src, a, [&](uint8_t *d, const uint8_t *s) {
        // The comparison is on the palette index, so another index with the same colour is still
        // drawn. Palette entries are four bytes apart: index 10 starts at byte 40.
        if (*s != k) out(d, src->palette + 4 * *s);
    });
    // Also reached when every pixel matched the key or the area is empty; 0 means only that
    // BlitFrame rejected the blit.
    return 1;
}

// Unlike KeyedBlit, this hands out the raw source address and leaves any palette look-up to the
// callback, so it serves 8-bit and 24-bit sources alike.
template <class Out>
int PlainBlit(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src, const BlitRect *srcRect,
              Out out) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    ForEachPixel(dst, src, a, out);
    return 1;
}

// Limiting to ±255 loses nothing, since a shift of 255 already saturates any byte, and it keeps
// byte plus shift inside the range of the clamp tables. A red of 1000 becomes 255, and the largest
// index is then 255 + 255 = 510.
struct Adjust {
    int r, g, b;
    Adjust(int red, int green, int blue)
        : r(ClampInt(red, -255, 255)), g(ClampInt(green, -255, 255)), b(ClampInt(blue, -255, 255)) {}
};

// The rows of the clipped area through a row kernel row(d, s, pixels).
template <class RowFn>
int RowBlit(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src, const BlitRect *srcRect,
            RowFn row) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    // Checked before the cast to size_t, where a negative width would turn into a huge count. The
    // result is 1, as PlainBlit gives for an empty area.
    if (a.w <= 0) return 1;
    for (int i = 0; i < a.h; ++i)
        row(Pixel(dst, a.dx, a.dy + i), Pixel(src, a.sx, a.sy + i), static_cast<size_t>(a.w));
    return 1;
}

// The fast kernels, when they are active and the surfaces share no memory.
const Kernels *FastFor(const BmpInfo *dst, const BmpInfo *src) {
    // A null result sends the caller to its per-pixel loop. Disjoint compares the whole pixel
    // storage and not the clipped area, so a blit within one surface takes that loop even when the
    // two rectangles do not touch.
    const Kernels *k = FastKernels();
    return k && Disjoint(dst, src) ? k : nullptr;
}

// The palette as 32-bit entries: the look-up kernels read whole words.
struct PaletteTable {
    // The copy takes all 1024 bytes, so the palette must hold 256 readable entries even if the
    // image uses fewer. Copying also means the palette itself need not be aligned for 32-bit
    // reads.
    uint32_t entry[256];
    explicit PaletteTable(const uint8_t *palette) { std::memcpy(entry, palette, sizeof entry); }
};

// The three writers take blue, green, red at p, which may be a palette entry or, for the first
// two, a 24-bit source pixel.
void Write565(uint8_t *d, const uint8_t *p) { Put565(d, To565(p[0], p[1], p[2])); }
// Exactly three bytes, because a fourth would overwrite the blue of the next destination pixel.
void Write24(uint8_t *d, const uint8_t *p) { std::memcpy(d, p, 3); }
// The palette entry's fourth byte is carried into byte 3 of the destination.
void Write32(uint8_t *d, const uint8_t *p) { std::memcpy(d, p, 4); }

}  // namespace

extern "C" {

BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                         const BmpInfo *src, const BlitRect *srcRect) {
    if (const Kernels *k = FastFor(dst, src)) {
        // Each palette colour is packed once per call, leaving one look-up per pixel. The table
        // has 32-bit entries although the result is 16 bits, because the look-up kernels read
        // whole words; the upper half is zero.
        uint32_t words[256];
        for (int v = 0; v < 256; ++v) {
            const uint8_t *p = src->palette + 4 * v;
            words[v] = To565(p[0], p[1], p[2]);
        }
        return RowBlit(dst, dstClip, dstAt, src, srcRect,
                       [&](uint8_t *d, const uint8_t *s, size_t n) { k->lookup16(d, s, words, n); });
    }
    return PlainBlit(dst, dstClip, dstAt, src, srcRect,
                     [&](uint8_t *d, const uint8_t *s) { Write565(d, src->palette + 4 * *s); });
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                     const BmpInfo *src, const BlitRect *srcRect) {
    if (const Kernels *k = FastFor(dst, src)) {
        const PaletteTable t(src->palette);
        return RowBlit(dst, dstClip, dstAt, src, srcRect,
                       [&](uint8_t *d, const uint8_t *s, size_t n) { k->lookup24(d, s, t.entry, n); });
    }
    return PlainBlit(dst, dstClip, dstAt, src, srcRect,
                     [&](uint8_t *d, const uint8_t *s) { Write24(d, src->palette + 4 * *s); });
}

BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                     const BmpInfo *src, const BlitRect *srcRect) {
    if (const Kernels *k = FastFor(dst, src)) {
        const PaletteTable t(src->palette);
        return RowBlit(dst, dstClip, dstAt, src, srcRect,
                       [&](uint8_t *d, const uint8_t *s, size_t n) { k->lookup32(d, s, t.entry, n); });
    }
    return PlainBlit(dst, dstClip, dstAt, src, srcRect,
                     [&](uint8_t *d, const uint8_t *s) { Write32(d, src->palette + 4 * *s); });
}

// The key is a palette index, not a colour: -1 picks it from the image, and otherwise only the low
// byte counts, so 261 means index 5.
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8_ColorKey(BmpInfo *dst, BlitRect *dstClip,
                                                                  BlitPoint *dstAt, const BmpInfo *src,
                                                                  const BlitRect *srcRect, int key) {
    return KeyedBlit(dst, dstClip, dstAt, src, srcRect, key, Write565);
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey(BmpInfo *dst, BlitRect *dstClip,
                                                              BlitPoint *dstAt, const BmpInfo *src,
                                                              const BlitRect *srcRect, int key) {
    return KeyedBlit(dst, dstClip, dstAt, src, srcRect, key, Write24);
}

BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8_ColorKey(BmpInfo *dst, BlitRect *dstClip,
                                                              BlitPoint *dstAt, const BmpInfo *src,
                                                              const BlitRect *srcRect, int key) {
    return KeyedBlit(dst, dstClip, dstAt, src, srcRect, key, Write32);
}

BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8_ColorKey2(BmpInfo *dst, BlitRect *dstClip,
                                                                   BlitPoint *dstAt, const BmpInfo *src,
                                                                   const BlitRect *srcRect, int key, int red,
                                                                   int green, int blue) {
    // Has to come before the blit, whose callback reads the table for each drawn pixel.
    g_adjust16.Build();
    const Adjust adj(red, green, blue);
    return KeyedBlit(dst, dstClip, dstAt, src, srcRect, key, [&](uint8_t *d, const uint8_t *p) {
        // The shift is applied and clamped at eight bits before packing: a red of 200 with a shift
        // of 100 gives 300, is held at 255 and packs as 31. The parameters run red, green, blue
        // but the bytes run blue, green, red, hence the crossed pairing.
        Put565(d, To565(g_adjust16(p[0] + adj.b), g_adjust16(p[1] + adj.g), g_adjust16(p[2] + adj.r)));
    });
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey2(BmpInfo *dst, BlitRect *dstClip,
                                                               BlitPoint *dstAt, const BmpInfo *src,
                                                               const BlitRect *srcRect, int key, int red,
                                                               int green, int blue) {
    const Adjust adj(red, green, blue);
    return KeyedBlit(dst, dstClip, dstAt, src, srcRect, key, [&](uint8_t *d, const uint8_t *p) {
        // This clamp reads the global table, so BmpInfo_InitGlobal must have run first.
        d[0] = Clamp(p[0] + adj.b);
        d[1] = Clamp(p[1] + adj.g);
        d[2] = Clamp(p[2] + adj.r);
    });
}

BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8_ColorKey2(BmpInfo *dst, BlitRect *dstClip,
                                                               BlitPoint *dstAt, const BmpInfo *src,
                                                               const BlitRect *srcRect, int key, int red,
                                                               int green, int blue) {
    g_adjust32.Build();
    const Adjust adj(red, green, blue);
    // byte 3 of the destination keeps its value
    return KeyedBlit(dst, dstClip, dstAt, src, srcRect, key, [&](uint8_t *d, const uint8_t *p) {
        d[0] = g_adjust32(p[0] + adj.b);
        d[1] = g_adjust32(p[1] + adj.g);
        d[2] = g_adjust32(p[2] + adj.r);
    });
}

BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo24(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                          const BmpInfo *src, const BlitRect *srcRect) {
    if (const Kernels *k = FastFor(dst, src))
        return RowBlit(dst, dstClip, dstAt, src, srcRect,
                       [&](uint8_t *d, const uint8_t *s, size_t n) { k->rgb24to565(d, s, n); });
    // A 24-bit pixel has the same blue, green, red order as a palette entry, so Write565 can take
    // the source address directly.
    return PlainBlit(dst, dstClip, dstAt, src, srcRect, Write565);
}

// Reads exactly the three bytes of each source pixel; byte 3 becomes 255, so
// the result is an opaque 32-bit image.
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo24(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                      const BmpInfo *src, const BlitRect *srcRect) {
    if (const Kernels *k = FastFor(dst, src))
        return RowBlit(dst, dstClip, dstAt, src, srcRect,
                       [&](uint8_t *d, const uint8_t *s, size_t n) { k->rgb24to32(d, s, n); });
    return PlainBlit(dst, dstClip, dstAt, src, srcRect, [](uint8_t *d, const uint8_t *s) {
        Write24(d, s);
        d[3] = 255;
    });
}

BLITCORE_API int BLITCORE_CALL BmpInfo24_BltFC2(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                const BmpInfo *src, const BlitRect *srcRect) {
    return PlainBlit(dst, dstClip, dstAt, src, srcRect, [&](uint8_t *d, const uint8_t *s) {
        const uint8_t *p = src->palette + 4 * *s;
        // Multiplies the existing destination by the palette colour, so a second call darkens
        // further. A channel of 255 leaves the destination as it was and 0 makes it black; 200
        // under 128 gives 25600 / 255, cut to 100.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] * p[c] / 255);
    });
}

BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                    const BmpInfo *src, const BlitRect *srcRect) {
    switch (dst->bitsPerPixel) {
        case 16:
            // Another 16-bit layout is refused before any clipping, so dstClip and dstAt stay as
            // they were. The caller sees the same 0 as for a blit that was clipped away.
            if (!(dst->flags & BMPINFO_RGB565)) return 0;
            return BmpInfo16_565_BltBmpInfo8(dst, dstClip, dstAt, src, srcRect);
        case 24: return BmpInfo24_BltBmpInfo8(dst, dstClip, dstAt, src, srcRect);
        case 32: return BmpInfo32_BltBmpInfo8(dst, dstClip, dstAt, src, srcRect);
        default: return 0;
    }
}

BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo24(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                     const BmpInfo *src, const BlitRect *srcRect) {
    switch (dst->bitsPerPixel) {
        case 16:
            if (!(dst->flags & BMPINFO_RGB565)) return 0;
            return BmpInfo16_565_BltBmpInfo24(dst, dstClip, dstAt, src, srcRect);
        // Source and destination have the same depth here, so no conversion member is needed.
        case 24: return BmpInfo_Blt(dst, dstClip, dstAt, src, srcRect);
        case 32: return BmpInfo32_BltBmpInfo24(dst, dstClip, dstAt, src, srcRect);
        default: return 0;
    }
}

BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8_ColorKey(BmpInfo *dst, BlitRect *dstClip,
                                                             BlitPoint *dstAt, const BmpInfo *src,
                                                             const BlitRect *srcRect, int key) {
    // The key is passed on unresolved, because -1 needs the clipped area that the chosen member
    // works out.
    switch (dst->bitsPerPixel) {
        case 16: return BmpInfo16_565_BltBmpInfo8_ColorKey(dst, dstClip, dstAt, src, srcRect, key);
        case 24: return BmpInfo24_BltBmpInfo8_ColorKey(dst, dstClip, dstAt, src, srcRect, key);
        case 32: return BmpInfo32_BltBmpInfo8_ColorKey(dst, dstClip, dstAt, src, srcRect, key);
        default: return 0;
    }
}

BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8_ColorKey2(BmpInfo *dst, BlitRect *dstClip,
                                                              BlitPoint *dstAt, const BmpInfo *src,
                                                              const BlitRect *srcRect, int key, int red,
                                                              int green, int blue) {
    // The colour shifts go through as given; each member limits them through Adjust.
    switch (dst->bitsPerPixel) {
        case 16:
            return BmpInfo16_565_BltBmpInfo8_ColorKey2(dst, dstClip, dstAt, src, srcRect, key, red, green,
                                                       blue);
        case 24:
            return BmpInfo24_BltBmpInfo8_ColorKey2(dst, dstClip, dstAt, src, srcRect, key, red, green, blue);
        case 32:
            return BmpInfo32_BltBmpInfo8_ColorKey2(dst, dstClip, dstAt, src, srcRect, key, red, green, blue);
        default: return 0;
    }
}

}  // extern "C"
