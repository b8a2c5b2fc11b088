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
#  define BLITCORE_API
#elif defined(_WIN32)
#  if defined(BLITCORE_BUILD)
#    define BLITCORE_API __declspec(dllexport)
#  else
#    define BLITCORE_API __declspec(dllimport)
#  endif
#else
#  define BLITCORE_API __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
#  define BLITCORE_CALL __cdecl
#else
#  define BLITCORE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WINDEF_) || defined(BLITCORE_USE_WIN_RECT)
typedef RECT BlitRect;
typedef POINT BlitPoint;
#else
typedef struct BlitRect { int32_t left, top, right, bottom; } BlitRect;
typedef struct BlitPoint { int32_t x, y; } BlitPoint;
#endif

/* Rows are stored bottom-up: image row 0 is the last stored row. */
#define BMPINFO_BOTTOMUP 1u
/* 16-bit pixels are 5:6:5 words (read by the depth dispatchers only). */
#define BMPINFO_RGB565 8u

typedef struct BmpInfo {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;   /* 1, 8, 16, 24 or 32 */
    int32_t pitch;          /* bytes between stored rows, always positive */
    uint32_t flags;         /* BMPINFO_BOTTOMUP, BMPINFO_RGB565 */
    uint8_t *palette;       /* 256 entries of blue, green, red, unused */
    uint32_t reserved;
    uint8_t *pixels;        /* the lowest-addressed stored row */
} BmpInfo;

/* ---- surface record, rectangles and tables ---- */
BLITCORE_API BmpInfo *BLITCORE_CALL BmpInfo_Init(BmpInfo *info);
BLITCORE_API BlitRect *BLITCORE_CALL BURT_Set(BlitRect *rc, int left, int top, int right, int bottom);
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
BLITCORE_API int BLITCORE_CALL BmpInfo_MaskLTtoRB(BmpInfo *surface, uint32_t color, int cell,
                                                  int threshold);
BLITCORE_API int BLITCORE_CALL BmpInfo_GA_BltGA(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                const BmpInfo *src, const BlitRect *srcRect);
BLITCORE_API void BLITCORE_CALL BmpInfo_ApplyGrayPalette(BmpInfo *surface, const uint8_t *table);

#ifdef __cplusplus
}
#endif

#endif
