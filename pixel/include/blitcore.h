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
BLITCORE_API BmpInfo *BLITCORE_CALL BmpInfo_Init(BmpInfo *info);
BLITCORE_API BlitRect *BLITCORE_CALL BURT_Set(BlitRect *rc, int left, int top, int right, int bottom);
/* Builds the shared lookup tables once; later calls return at once. It must
 * have returned before any table-based operation runs, and before a second
 * thread uses the library: the ready flag is a plain word. */
BLITCORE_API void BLITCORE_CALL BmpInfo_InitGlobal(void);

/* ---- copy, fill and mask ---- */
BLITCORE_API int BLITCORE_CALL BmpInfo_Blt(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                           const BmpInfo *src, const BlitRect *srcRect);
BLITCORE_API void BLITCORE_CALL BmpInfo_Fill(BmpInfo *dst, BlitRect *dstClip, const BmpInfo *src,
                                             const BlitRect *srcRect, const BlitPoint *origin);
BLITCORE_API int BLITCORE_CALL BmpInfo24_FillRect(BmpInfo *dst, BlitRect *clip, BlitRect *rect,
                                                  uint32_t color);
BLITCORE_API void BLITCORE_CALL BmpInfo24_Mask(BmpInfo *surface, const int *pattern, uint32_t color);
BLITCORE_API void BLITCORE_CALL BmpInfo24_MaskBlt(BmpInfo *dst, const BmpInfo *src, const int *pattern);
BLITCORE_API int BLITCORE_CALL BmpInfo_MaskLTtoRB(BmpInfo *surface, uint32_t color, int cell, int threshold);
BLITCORE_API int BLITCORE_CALL BmpInfo_GA_BltGA(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                const BmpInfo *src, const BlitRect *srcRect);
BLITCORE_API void BLITCORE_CALL BmpInfo_ApplyGrayPalette(BmpInfo *surface, const uint8_t *table);

/* ---- palette-source blits and depth dispatchers ----
 * The rectangle blit arguments (dst, dstClip, dstAt, src, srcRect) come first;
 * each returns 0 when clipping rejects and non-zero otherwise. */
#define BLITCORE_RECT_ARGS \
    BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src, const BlitRect *srcRect
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red,
                                                                   int green, int blue);
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red,
                                                               int green, int blue);
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red,
                                                               int green, int blue);
BLITCORE_API int BLITCORE_CALL BmpInfo16_565_BltBmpInfo24(BLITCORE_RECT_ARGS);
/* Byte 3 of every written pixel is 255. */
BLITCORE_API int BLITCORE_CALL BmpInfo32_BltBmpInfo24(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltFC2(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo24(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8_ColorKey(BLITCORE_RECT_ARGS, int key);
BLITCORE_API int BLITCORE_CALL BmpInfoX_BltBmpInfo8_ColorKey2(BLITCORE_RECT_ARGS, int key, int red, int green,
                                                              int blue);

/* ---- alpha and colour-key alpha blits, cross-fades, masked transitions ---- */
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24(BLITCORE_RECT_ARGS);
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_BltBmpInfo8_ColorKey_Alpha(BLITCORE_RECT_ARGS, int key, int opacity);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltOverlapEx(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA,
                                                       const BmpInfo *b, const BlitPoint *atB, int level);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltOverlapDither(BmpInfo *dst, const BmpInfo *a,
                                                           const BlitPoint *atA, const BmpInfo *b,
                                                           const BlitPoint *atB, int level);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                       const BmpInfo *mask, int level, int mode);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltAlphaMaskEx(BmpInfo *dst, const BmpInfo *a, const BlitPoint *atA,
                                                         const BmpInfo *b, const BlitPoint *atB,
                                                         const BmpInfo *mask, int level);
BLITCORE_API void BLITCORE_CALL BmpInfo16_565_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                           const BmpInfo *mask, int level);
BLITCORE_API void BLITCORE_CALL BmpInfo32_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                       const BmpInfo *mask, int level);
BLITCORE_API void BLITCORE_CALL BmpInfoX_BltAlphaMask(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                      const BmpInfo *mask, int level);

/* ---- blend modes of a 32-bit alpha source over a 24-bit destination ---- */
BLITCORE_API int BLITCORE_CALL BmpInfo24_MulBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_ScreenBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_OverlayBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_SoftlightBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_HardlightBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_ColordodgeBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_ColorburnBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_DarkenBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_LightenBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_DifferenceBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_AddBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
BLITCORE_API int BLITCORE_CALL BmpInfo24_SubBmpInfoA24_Alpha(BLITCORE_RECT_ARGS, int opacity);
/* Mode numbers: 0 normal, 2 mul, 3 screen, 4 overlay, 5 soft light, 6 hard light,
 * 7 colour dodge, 8 colour burn, 9 darken, 10 lighten, 11 difference, 17 add,
 * 18 subtract; any other number does nothing. */
BLITCORE_API void BLITCORE_CALL BmpInfo24_EffectBmpInfoA24(BLITCORE_RECT_ARGS, int opacity, unsigned mode);

/* ---- scaling (24-bit); only the parts that fit both surfaces are drawn ---- */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize(BmpInfo *dst, const BmpInfo *src);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2(BmpInfo *dst, const BmpInfo *src);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2Ex(BmpInfo *dst, const BlitPoint *dstAt, const BmpInfo *src,
                                                     const BlitPoint *srcAt);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2(BmpInfo *dst, const BmpInfo *src);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2Ex(BmpInfo *dst, const BlitPoint *dstAt,
                                                       const BmpInfo *src, const BlitPoint *srcAt);

/* ---- fades, shading and gradients (24-bit) ---- */
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltFadeIO(BmpInfo *dst, const BmpInfo *src, int level);
BLITCORE_API void BLITCORE_CALL BmpInfo24_BltShade(BLITCORE_RECT_ARGS);
BLITCORE_API void BLITCORE_CALL BmpInfo24_Grade(BmpInfo *surface, const BlitRect *rect, uint32_t topColor,
                                                uint32_t bottomColor, int topOpacity, int bottomOpacity);

/* ---- overlap compositor ---- */
BLITCORE_API void BLITCORE_CALL BmpInfo_BltOverLap(BmpInfo *dst, const BmpInfo *a, const BmpInfo *b,
                                                   int level);

#undef BLITCORE_RECT_ARGS

#ifdef __cplusplus
}
#endif

#endif
