// The pixel library's rectangle blit frame, for picbase's own blits.
//
// The pixel library is compiled with its own rectangle types and picbase
// with the RECT and POINT of wintypes.h (same layout, different C++ names),
// so rectangles cross this seam as int32 arrays: left, top, right, bottom
// and x, y. frame.cpp is the only file that sees the library's internals.
#ifndef PICBASE_FRAME_H
#define PICBASE_FRAME_H

#include "blitcore.h"

#include <stdint.h>

namespace picbase {

struct FrameArea {
    int dx, dy;  // first destination pixel
    int sx, sy;  // first source pixel
    int w, h;
};

// Clips and places as every rectangle blit does; 0 when nothing meets.
// A supplied clip and point are updated in place, srcRect never.
int RunFrame(const BmpInfo *dst, int32_t *clip, int32_t *at, const BmpInfo *src, const int32_t *srcRect,
             FrameArea *area);

// Address of pixel (x, y), y counted from the top of the image.
uint8_t *FramePixel(const BmpInfo *surface, int x, int y);

}  // namespace picbase

#endif
