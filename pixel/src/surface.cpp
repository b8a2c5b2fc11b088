// The surface record, rectangle helpers, the clip-and-place frame and the
// global lookup tables.
#include "internal.h"

#include <cstring>

namespace blit {

// Indexed by value + 256, so it clamps -256 to 1279 to a byte: value -3 reads entry 253 and gives
// 0, value 300 reads entry 556 and gives 255.
uint8_t ClampTable[1536];
uint8_t MulTable[256][256];
uint8_t AbsTable[512];

// Written once by the first BmpInfo_InitGlobal; callers must let that call
// finish before other threads use the tables.
static volatile int g_tablesReady = 0;

// Goes through BURT_Set, so a source with swapped edges arrives sorted.
void BURT_Copy(BlitRect *dst, const BlitRect *src) {
    BURT_Set(dst, src->left, src->top, src->right, src->bottom);
}

// Trims src to the part that lands inside clip when its top-left corner is put at `at`, and moves
// `at` to match. A 0 return leaves both untouched. The rejecting tests are strict, so a rectangle
// that only touches an edge returns 1 with zero width or height.
int BURT_ClipPlace(const BlitRect *clip, BlitPoint *at, BlitRect *src) {
    const int w = src->right - src->left;
    const int h = src->bottom - src->top;
    if (at->x + w < clip->left || at->x > clip->right || at->y + h < clip->top || at->y > clip->bottom)
        return 0;
    // With clip->left 0, at->x -10 and src 0 to 50, src->left becomes 10 and at->x 0: the ten
    // hidden columns are skipped.
    if (at->x < clip->left) {
        src->left += clip->left - at->x;
        at->x = clip->left;
    }
    if (at->y < clip->top) {
        src->top += clip->top - at->y;
        at->y = clip->top;
    }
    // The width is taken again because the left trim may have changed it. With clip->right 100,
    // at->x 80 and src 0 to 50, src->right becomes 20.
    if (at->x + (src->right - src->left) > clip->right) src->right = clip->right - at->x + src->left;
    if (at->y + (src->bottom - src->top) > clip->bottom) src->bottom = clip->bottom - at->y + src->top;
    return 1;
}

// Leaves rc as it was when the overlap is empty.
int BURT_Intersect(BlitRect *rc, const BlitRect *with) {
    const int l = rc->left > with->left ? rc->left : with->left;
    const int t = rc->top > with->top ? rc->top : with->top;
    const int r = rc->right < with->right ? rc->right : with->right;
    const int b = rc->bottom < with->bottom ? rc->bottom : with->bottom;
    if (l >= r || t >= b) return 0;
    BURT_Set(rc, l, t, r, b);
    return 1;
}

// Clips in three steps, and the last relies on the first two. The caller's dstClip and dstAt are
// changed in place, and dstClip may already be trimmed when 0 is returned.
int BlitFrame(const BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src,
              const BlitRect *srcRect, BlitArea *area) {
    BlitRect wholeDst = {0, 0, dst->width, dst->height};
    BlitPoint origin = {0, 0};
    BlitRect *clip = dstClip ? dstClip : &wholeDst;
    BlitPoint *at = dstAt ? dstAt : &origin;

    BlitRect work;
    if (srcRect)
        BURT_Copy(&work, srcRect);
    else
        work = BlitRect{0, 0, src->width, src->height};

    const BlitRect dstBounds = {0, 0, dst->width, dst->height};
    BlitPoint clipAt = {clip->left, clip->top};
    if (!BURT_ClipPlace(&dstBounds, &clipAt, clip)) return 0;

    const BlitRect srcBounds = {0, 0, src->width, src->height};
    // The moved srcAt is dropped, so trimming a source rectangle that starts at -5 doesn't shift
    // the destination point.
    BlitPoint srcAt = {work.left, work.top};
    if (!BURT_ClipPlace(&srcBounds, &srcAt, &work)) return 0;

    if (!BURT_ClipPlace(clip, at, &work)) return 0;

    area->dx = at->x;
    area->dy = at->y;
    area->sx = work.left;
    area->sy = work.top;
    area->w = work.right - work.left;
    area->h = work.bottom - work.top;
    return 1;
}

}  // namespace blit

using namespace blit;

extern "C" {

BLITCORE_API int BLITCORE_CALL BmpInfo_BlitArea(const BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                const BmpInfo *src, const BlitRect *srcRect,
                                                int32_t area[6]) {
    BlitArea a;
    if (!dst || !src || !area || !BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    // The caller's array is written only on success.
    const int32_t out[6] = {a.dx, a.dy, a.sx, a.sy, a.w, a.h};
    for (int i = 0; i < 6; ++i) area[i] = out[i];
    return 1;
}

BLITCORE_API BmpInfo *BLITCORE_CALL BmpInfo_Init(BmpInfo *info) {
    std::memset(info, 0, sizeof *info);
    return info;
}

BLITCORE_API BlitRect *BLITCORE_CALL BURT_Set(BlitRect *rc, int left, int top, int right, int bottom) {
    rc->left = left;
    rc->top = top;
    rc->right = right;
    rc->bottom = bottom;
    // Swaps from the parameters, since the fields are already overwritten.
    if (rc->left > rc->right) {
        rc->left = right;
        rc->right = left;
    }
    if (rc->top > rc->bottom) {
        rc->top = bottom;
        rc->bottom = top;
    }
    return rc;
}

BLITCORE_API void BLITCORE_CALL BmpInfo_InitGlobal(void) {
    if (g_tablesReady) return;
    for (int i = -256; i < 1280; ++i)
        ClampTable[i + 256] = static_cast<uint8_t>(i < 0 ? 0 : i > 255 ? 255 : i);
    // The quotient is truncated: 128 * 128 / 255 gives 64, and a factor of 255 returns the other
    // factor exactly.
    for (int j = 0; j < 256; ++j)
        for (int k = 0; k < 256; ++k) MulTable[j][k] = static_cast<uint8_t>(j * k / 255);
    for (int i = -256; i < 256; ++i) AbsTable[i + 256] = static_cast<uint8_t>(i < 0 ? -i : i);
    g_tablesReady = 1;
}

}  // extern "C"
