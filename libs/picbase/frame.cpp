/*
 * Forwards to the pixel library, casting the int32 arrays in place so that its clip and point
 * updates land in the caller's own storage.
 */
#include "frame.h"

#include "src/internal.h"

namespace picbase {

int RunFrame(const BmpInfo *dst, int32_t *clip, int32_t *at, const BmpInfo *src, const int32_t *srcRect,
             FrameArea *area) {
    // Received locally first, so a 0 return leaves *area unchanged.
    blit::BlitArea a;
    if (!blit::BlitFrame(dst, reinterpret_cast<BlitRect *>(clip), reinterpret_cast<BlitPoint *>(at), src,
                         reinterpret_cast<const BlitRect *>(srcRect), &a))
        return 0;
    *area = FrameArea{a.dx, a.dy, a.sx, a.sy, a.w, a.h};
    return 1;
}

uint8_t *FramePixel(const BmpInfo *surface, int x, int y) { return blit::Pixel(surface, x, y); }

}  // namespace picbase
