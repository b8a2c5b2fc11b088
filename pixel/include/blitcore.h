/*
 * blitcore: copies, converts, blends, scales and fades pixels between raster
 * surfaces described by BmpInfo records. The library never allocates: every
 * call works on the memory it is handed.
 *
 * Usable from C and C++, with or without <windows.h>. When <windows.h> has
 * been included first, BlitRect and BlitPoint are the Win32 RECT and POINT;
 * otherwise they are structures of the same layout (four and two int32).
 */
#ifndef BLITCORE_H
#define BLITCORE_H

#include <stdint.h>

#if defined(BLITCORE_STATIC)
#define BLITCORE_API
#elif defined(_WIN32)
#if defined(BLITCORE_BUILD)
#define BLITCORE_API __declspec(dllexport)
#else
#define BLITCORE_API __declspec(dllimport)
#endif
#else
#define BLITCORE_API __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
#define BLITCORE_CALL __cdecl
#else
#define BLITCORE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WINDEF_) || defined(BLITCORE_USE_WIN_RECT)
typedef RECT BlitRect;
typedef POINT BlitPoint;
#else
typedef struct BlitRect {
    int32_t left, top, right, bottom;
} BlitRect;
typedef struct BlitPoint {
    int32_t x, y;
} BlitPoint;
#endif

/* Rows are stored bottom-up: image row 0 is the last stored row. */
#define BMPINFO_BOTTOMUP 1u
/* 16-bit pixels are 5:6:5 words (read by the depth dispatchers only). */
#define BMPINFO_RGB565 8u

typedef struct BmpInfo {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel; /* 1, 8, 16, 24 or 32 */
    int32_t pitch;        /* bytes between stored rows, always positive */
    uint32_t flags;       /* BMPINFO_BOTTOMUP, BMPINFO_RGB565 */
    uint8_t *palette;     /* 256 entries of blue, green, red, unused */
    uint32_t reserved;
    uint8_t *pixels; /* the lowest-addressed stored row */
} BmpInfo;

/* ---- surface record, rectangles and tables ---- */
/* Zeroes all eight fields of info and returns it. */
BLITCORE_API BmpInfo *BLITCORE_CALL BmpInfo_Init(BmpInfo *info);
/* Stores the four edges, swapping left/right and top/bottom where they are
 * reversed, so the rectangle comes back normalised; returns rc. */
BLITCORE_API BlitRect *BLITCORE_CALL BURT_Set(BlitRect *rc, int left, int top, int right, int bottom);
/* The clip-and-place frame every rectangle blit runs, for a blit of its
 * caller's own: srcRect (null: all of src) placed at dstAt (null: 0, 0),
 * clipped to dstClip (null: all of dst) and both surfaces. On return area
 * holds the destination's first pixel (x, y), the source's (x, y) and the
 * width and height: area[0..5]. A supplied dstClip and dstAt are updated as
 * the blits update them; 0 when nothing is left. */
BLITCORE_API int BLITCORE_CALL BmpInfo_BlitArea(const BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                const BmpInfo *src, const BlitRect *srcRect, int32_t area[6]);
/* Builds the shared lookup tables once; later calls return at once. It must
 * have returned before any table-based operation runs, and before a second
 * thread uses the library: the ready flag is a plain word. */
BLITCORE_API void BLITCORE_CALL BmpInfo_InitGlobal(void);

/* ---- copy, fill and mask ---- */
/* Raw copy of srcRect to dstAt, bytes as they are: the depths must match
 * (1-bit rows are copied bit by bit, neighbouring bits kept). Clipped to
 * dstClip and both surfaces; 0 when nothing is left. */
BLITCORE_API int BLITCORE_CALL BmpInfo_Blt(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                           const BmpInfo *src, const BlitRect *srcRect);
/* Tiles dstClip (null: all of dst) with srcRect of src (at least 1 x 1),
 * tile corners at multiples of the tile size shifted by origin, each tile
 * drawn and clipped as by BmpInfo_Blt. */
BLITCORE_API void BLITCORE_CALL BmpInfo_Fill(BmpInfo *dst, BlitRect *dstClip, const BmpInfo *src,
                                             const BlitRect *srcRect, const BlitPoint *origin);
/* Fills rect, cut to clip and the surface (both receive the cut), with the
 * colour 0x00BBGGRR; returns the rows filled, 0 when nothing is left. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_FillRect(BmpInfo *dst, BlitRect *clip, BlitRect *rect,
                                                  uint32_t color);
/* Sets to the colour (0x00BBGGRR) every pixel of the whole surface whose bit
 * is set in pattern[row % 8] (bit 7 = leftmost of each 8 columns). No clip. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_Mask(BmpInfo *surface, const int *pattern, uint32_t color);
/* As BmpInfo24_Mask, but a set bit copies the source pixel at the same image
 * position; the source covers the destination. No clip. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_MaskBlt(BmpInfo *dst, const BmpInfo *src, const int *pattern);
/* One step of a wipe from top left to bottom right over the whole 24-bit
 * surface: a pixel gets the colour when its key K(s) = s / cell + s % cell,
 * s = row + column, exceeds threshold (cell >= 1, capped at the larger
 * side). Returns 1 while threshold is below the bottom-right pixel's key,
 * 0 once the wipe is complete. */
BLITCORE_API int BLITCORE_CALL BmpInfo_MaskLTtoRB(BmpInfo *surface, uint32_t color, int cell, int threshold);
/* Darken-only blit of grey+alpha pixels: r = s*a/255 + d*(255-a)/255 (two
 * truncations) replaces the grey d only where it is darker; alpha 255 copies
 * s, alpha 0 skips; the destination alpha is never written. Clipped as
 * BmpInfo_Blt; 0 when nothing is left. */
BLITCORE_API int BLITCORE_CALL BmpInfo_GA_BltGA(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                const BmpInfo *src, const BlitRect *srcRect);
/* Maps in place through table (256 entries of 4 bytes): 8-bit values to
 * byte 0 of their entry; 16-bit grey to byte 0 and alpha to byte 1 of their
 * entries. Other depths are left alone. Whole surface, no clip. */
BLITCORE_API void BLITCORE_CALL BmpInfo_ApplyGrayPalette(BmpInfo *surface, const uint8_t *table);

/* ---- palette-source blits and depth dispatchers ----
 * The rectangle blit arguments (dst, dstClip, dstAt, src, srcRect) come first;
 * each is clipped to dstClip and both surfaces as BmpInfo_Blt and returns 0
 * when clipping rejects, non-zero otherwise. Depths are assumed from the
 * name, never tested, except by the X dispatchers. */
#define BLITCORE_RECT_ARGS \
    BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src, const BlitRect *srcRect
/* Palette index to the entry's colour as a 5:6:5 word (low bits dropped). */
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8(BLITCORE_RECT_ARGS);
/* Palette index to the entry's blue, green and red. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8(BLITCORE_RECT_ARGS);
/* Palette index to the whole four-byte entry, its fourth byte included. */
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8(BLITCORE_RECT_ARGS);
/* As BmpInfo16_565_BltBmpInfo8, but source pixels of index key are skipped;
 * key -1 takes the index at the clipped source rectangle's top-left corner,
 * any other key counts by its low byte (the same rule for every ColorKey). */
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
/* As BmpInfo24_BltBmpInfo8, skipping the key index. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
/* As BmpInfo32_BltBmpInfo8 (fourth byte included), skipping the key index. */
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
/* Colour-keyed, each drawn channel being clamp(entry + adjustment), the
 * adjustments first limited to -255..255; written as a 5:6:5 word. */
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red,
                                                                   int green, int blue);
/* The same adjusted colour as three bytes (needs BmpInfo_InitGlobal). */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red,
                                                               int green, int blue);
/* The same adjusted colour in bytes 0-2; byte 3 of the destination keeps its
 * value. */
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red,
                                                               int green, int blue);
/* 24-bit pixels converted to 5:6:5 words (low bits dropped). */
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo24(BLITCORE_RECT_ARGS);
/* 24-bit pixels copied into bytes 0-2, byte 3 of every written pixel 255;
 * only the three source bytes of each pixel are read. */
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo24(BLITCORE_RECT_ARGS);
/* Colour filter: each destination channel becomes d * P / 255 (exact,
 * truncated), P the matching channel of the source index's palette entry. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltFC2(BLITCORE_RECT_ARGS);
/* By destination depth: 16 (only with BMPINFO_RGB565), 24 or 32-bit member
 * of BltBmpInfo8; other depths draw nothing and return 0. */
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8(BLITCORE_RECT_ARGS);
/* By destination depth: 16 (only with BMPINFO_RGB565) BmpInfo16_565_BltBmpInfo24,
 * 24 BmpInfo_Blt (raw copy), 32 BmpInfo32_BltBmpInfo24; else 0. */
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo24(BLITCORE_RECT_ARGS);
/* By destination depth: the 16 (5:6:5 flag not looked at), 24 or 32-bit
 * member of BltBmpInfo8_ColorKey; other depths draw nothing and return 0. */
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
/* By destination depth: the 16 (5:6:5 flag not looked at), 24 or 32-bit
 * member of BltBmpInfo8_ColorKey2; other depths draw nothing and return 0. */
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red, int green,
                                                              int blue);

/* ---- alpha and colour-key alpha blits, cross-fades, masked transitions ----
 * Every x*y/255 below is a truncating table product (BmpInfo_InitGlobal must
 * have run) except where a line says otherwise. The cross-fades and masked
 * transitions have no clip: they cover the whole destination and trust the
 * other surfaces to hold as many pixels; they do nothing when a surface has
 * a depth other than the name's. */
/* Alpha blit: with the source alpha a, d = s*a/255 + d*(255-a)/255 per
 * channel (a 0 skips, 255 copies). Clipped as BmpInfo_Blt; 0 when nothing
 * is left. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24(BLITCORE_RECT_ARGS);
/* As BmpInfo24_BltBmpInfoA24 with the alpha e = opacity*a/255; blend mode 0. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* Palette colour P over d at a fixed opacity, d = P*opacity/255 +
 * d*(255-opacity)/255, skipping the key index (ColorKey rule). Clipped as
 * BmpInfo_Blt; 0 when nothing is left. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey_Alpha(BLITCORE_RECT_ARGS, int key, int opacity);
/* Cross-fade over the whole of dst: each byte = A*(255-level)/255 +
 * B*level/255 (table products), A and B read from their points (null: 0,0). */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltOverlapEx(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA,
                                                       const BmpInfo *b, const BlitPoint *atB, int level);
/* Dithered cross-fade over the whole of dst: a 4 x 4 ordered pattern of the
 * level (0..8) picks each pixel whole from A or from B; no blending, no
 * tables. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltOverlapDither(BmpInfo *dst, const BmpInfo *a,
                                                           const BlitPoint *atA, const BmpInfo *b,
                                                           const BlitPoint *atB, int level);
/* Masked transition over the whole of dst: t = level + m (mode 0) or
 * level - 1 - m (other modes), m the mask byte; t < 0 gives A, t >= 64 B,
 * between B*4t/255 + A*(255-4t)/255 per channel. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                       const BmpInfo *mask, int level, int mode);
/* As BmpInfo24_BltAlphaMask, mode 0, with A and B read from their points. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltAlphaMaskEx(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA,
                                                         const BmpInfo *b, const BlitPoint *atB,
                                                         const BmpInfo *mask, int level);
/* The masked transition (t = level + m) on 5:6:5 words: each field
 * (B*4t + A*(255-4t)) / 256 in the band. Needs no tables. */
BLITCORE_API void BLITCORE_CALL BmpInfo16_565_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                           const BmpInfo *mask, int level);
/* The masked transition (t = level + m) on 32-bit pixels: bytes 0-2
 * (B*4t + A*(255-4t)) / 256 in the band, byte 3 kept there; outside it the
 * whole A or B pixel. Needs no tables. */
BLITCORE_API void BLITCORE_CALL BmpInfo32_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                       const BmpInfo *mask, int level);
/* By destination depth: 16, 24 (mode 0) or 32-bit BltAlphaMask; other depths
 * draw nothing. */
BLITCORE_API void BLITCORE_CALL BmpInfoX_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                      const BmpInfo *mask, int level);

/* ---- blend modes of a 32-bit alpha source over a 24-bit destination ----
 * Each mode computes F(d, s) per channel from the destination d and source s
 * and mixes it in by e = opacity*a/255 (a the source alpha): e 0 skips the
 * pixel, e 255 writes F, otherwise d = F*e/255 + d*(255-e)/255. Every x*y/255
 * is a truncating table product, so all need BmpInfo_InitGlobal. Clipped as
 * BmpInfo_Blt; each returns 0 when nothing is left. */
/* F = d*s/255. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_MulBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* F = 255 - (255-d)*(255-s)/255. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_ScreenBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* Tested on the destination: d < 128: 2d*s/255, else
 * 255 - 2(255-d)*(255-s)/255. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_OverlayBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* Computes the hard-light formula, value for value: the same pixels as
 * BmpInfo24_HardlightBmpInfoA24_Alpha. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_SoftlightBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* Tested on the source: s < 128: d*2s/255, else 255 - (255-d)*2(255-s)/255. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_HardlightBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* F = clamp(d + 2 * (d*s/255)). */
BLITCORE_API int BLITCORE_CALL BmpInfo24_ColordodgeBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* d < 128: F = clamp(d + 2d*s/255); d >= 128: F = clamp(d + 255 -
 * 2(255-d)*s/255). */
BLITCORE_API int BLITCORE_CALL BmpInfo24_ColorburnBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* F = the smaller of d and s. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_DarkenBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* F = the larger of d and s. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_LightenBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* F = |d - s|. */
BLITCORE_API int BLITCORE_CALL BmpInfo24_DifferenceBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* F = clamp(d + s). */
BLITCORE_API int BLITCORE_CALL BmpInfo24_AddBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* F = max(d - s, 0). */
BLITCORE_API int BLITCORE_CALL BmpInfo24_SubBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* Mode numbers: 0 normal, 2 mul, 3 screen, 4 overlay, 5 soft light, 6 hard light,
 * 7 colour dodge, 8 colour burn, 9 darken, 10 lighten, 11 difference, 17 add,
 * 18 subtract; any other number does nothing. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_EffectBmpInfoA24(BLITCORE_RECT_ARGS, int opacity, unsigned mode);

/* ---- scaling (24-bit); only the parts that fit both surfaces are drawn ----
 * They use no tables; dst and src must be different surfaces. */
/* Resizes the whole source into the whole destination by box averages
 * (boxes from integer division, at least one pixel; truncated means). */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize(BmpInfo *dst, const BmpInfo *src);
/* Doubles the whole source into the destination's top left, each pixel
 * copied to a 2 x 2 block. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2(BmpInfo *dst, const BmpInfo *src);
/* As BmpInfo24_BltSize2, from srcAt (the source's size) to dstAt. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2Ex(BmpInfo *dst, const BlitPoint *dstAt, const BmpInfo *src,
                                                     const BlitPoint *srcAt);
/* Halves: each destination pixel is the truncated mean of the 2 x 2 source
 * block at twice its position. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2(BmpInfo *dst, const BmpInfo *src);
/* As BmpInfo24_BltSize1_2, for the destination's size from dstAt, reading
 * from srcAt. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2Ex(BmpInfo *dst, const BlitPoint *dstAt,
                                                       const BmpInfo *src, const BlitPoint *srcAt);

/* ---- fades, shading and gradients (24-bit, depths not tested) ---- */
/* Copies src into the whole of dst with every channel clamp(s + level),
 * level limited to -255..255 (255 white, -255 black). */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltFadeIO(BmpInfo *dst, const BmpInfo *src, int level);
/* Each pixel of the clipped source rectangle becomes the truncated mean of
 * its four neighbours, one outside the rectangle counting as the pixel
 * itself. Clipped as BmpInfo_Blt; src and dst must differ. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltShade(BLITCORE_RECT_ARGS);
/* Washes rect (trusted to lie inside, not clipped) with a vertical gradient:
 * row colour v and opacity o run linearly from top to bottom in 1/1024
 * steps, p = p*(255-o)/255 + v*o/255. Needs BmpInfo_InitGlobal. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_Grade(BmpInfo *surface, const BlitRect *rect, uint32_t topColor,
                                                uint32_t bottomColor, int topOpacity, int bottomOpacity);

/* ---- overlap compositor ---- */
/* Cross-fade of two 24-bit images of dst's size (otherwise nothing):
 * (A*(256-level) + B*level) / 256, level limited to 0..255, by shifts, no
 * tables; level 255 can give one below B. */
BLITCORE_API void BLITCORE_CALL BmpInfo_BltOverLap(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                   int level);

#undef BLITCORE_RECT_ARGS

#ifdef __cplusplus
}
#endif

#endif
