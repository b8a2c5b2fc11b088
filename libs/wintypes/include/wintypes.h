// RECT and POINT for code that builds in both builds. On Windows they are the
// platform's own types; elsewhere structures of the same layout. Include this
// before blitcore.h so the pixel library takes the same types.
#ifndef FIG_WINTYPES_H
#define FIG_WINTYPES_H

#include <stdint.h>

#if defined(_WIN32)
#include <windef.h>
#else
typedef struct tagRECT {
    int32_t left, top, right, bottom;
} RECT;
typedef struct tagPOINT {
    int32_t x, y;
} POINT;
#endif
#define BLITCORE_USE_WIN_RECT 1

// Fixed-size path buffers hold this many bytes, terminator included.
#define FIG_MAX_PATH 260

#endif
