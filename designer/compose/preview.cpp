// The preview's record, its composition and drag caches, and the view
// arithmetic the window procedure uses for painting, scrolling, zooming and
// mouse points. All of it works on plain data.
#include "compose/preview.h"

#include <math.h>
#include <new>

// Tries every allocation first and checks them together, so one failure path hands the partly
// built record to PreviewData_Free. The zeroed cachesStale means PreviewData_BuildDragCaches does
// nothing until a call such as PreviewData_SelectLayer has dropped the caches.
PreviewData *PreviewData_New(void) {
    // Value-initialised: every plain field starts zero.
    PreviewData *preview = new (std::nothrow) PreviewData();
    if (!preview) return nullptr;
    preview->root = Layer_New(LAYER_ID_ROOT, nullptr);
    preview->canvas = DIB_Create(24, PREVIEW_CANVAS_WIDTH, PREVIEW_CANVAS_HEIGHT);
    preview->paintOrder = PaintOrder_Create();
    preview->loadQueue = DynArray_Create(32, 32, sizeof(LoadRequest *));
    preview->imageCache = ImageCache_New(PREVIEW_IMAGE_CACHE_LIMIT);
    preview->zoom = 1.0;
    if (!preview->root || !preview->canvas || !preview->paintOrder || !preview->loadQueue ||
        !preview->imageCache) {
        PreviewData_Free(preview);
        return nullptr;
    }
    Preview_Compose(preview);
    return preview;
}

static void FreeRequestProc(void *request) { LoadRequest_Free(static_cast<LoadRequest *>(request)); }

// Must not run while the loader works: Loader_Run uses the image cache outside the lock and leaves
// the request it is working on in the queue, so both would be freed under it. Each pointer is
// nulled after its delete, which makes a second call harmless.
void PreviewData_FreeImages(PreviewData *preview) {
    if (!preview) return;
    {
        std::lock_guard<std::mutex> hold(preview->queueLock);
        PtrArray_Empty(preview->loadQueue, FreeRequestProc);
    }
    ImageCache_Free(preview->imageCache);
    preview->imageCache = nullptr;
    DIB_Delete_(preview->canvas);
    preview->canvas = nullptr;
    DIB_Delete_(preview->belowCache);
    preview->belowCache = nullptr;
    DIB_Delete_(preview->aboveCache);
    preview->aboveCache = nullptr;
}

// The images go first because emptying the queue needs the list that is freed next. The paint
// order holds pointers to nodes of the tree, so the nodes themselves are freed through the root.
void PreviewData_Free(PreviewData *preview) {
    if (!preview) return;
    PreviewData_FreeImages(preview);
    DynArray_Free(preview->loadQueue);
    DynArray_Free(preview->paintOrder);
    Layer_Free(preview->root);
    delete preview;
}

// Does nothing once PreviewData_FreeImages has taken the canvas. The short path needs both caches;
// with either one null the whole paint order is drawn.
void Preview_Compose(PreviewData *preview) {
    DIB canvas = preview->canvas;
    if (!canvas) return;
    DIB24_FillRect(canvas, nullptr, nullptr, PREVIEW_BACKGROUND);
    if (preview->belowCache && preview->aboveCache) {
        DIB24_BltDIBA24(canvas, nullptr, nullptr, preview->belowCache, nullptr);
        // The selected layer is drawn afresh between the two caches, so moving it costs one layer
        // and two blits however many layers there are. An id that is not in the paint order leaves
        // just the caches to draw.
        int32_t i = PaintOrder_FindLast(preview->paintOrder, preview->selectedId);
        if (i >= 0) Layer_Draw(static_cast<LayerNode *>(PtrArray_Get(preview->paintOrder, i)), canvas);
        DIB24_BltDIBA24(canvas, nullptr, nullptr, preview->aboveCache, nullptr);
        return;
    }
    PaintOrder_Draw(preview->paintOrder, canvas);
}

void PreviewData_DropDragCaches(PreviewData *preview) {
    DIB_Delete_(preview->belowCache);
    preview->belowCache = nullptr;
    DIB_Delete_(preview->aboveCache);
    preview->aboveCache = nullptr;
    // Lets the next PreviewData_BuildDragCaches rebuild them; until then Preview_Compose draws
    // from the paint order.
    preview->cachesStale = 1;
}

int PreviewData_BuildDragCaches(PreviewData *preview) {
    if (!preview->cachesStale || !preview->canvas) return 0;
    preview->cachesStale = 0;
    DIB_Delete_(preview->belowCache);
    DIB_Delete_(preview->aboveCache);
    int w = DIB_Width(preview->canvas), h = DIB_Height(preview->canvas);
    preview->belowCache = DIB_Create(32, w, h);
    preview->aboveCache = DIB_Create(32, w, h);
    if (!preview->belowCache || !preview->aboveCache) {
        // Without both caches composition simply draws every layer.
        PreviewData_DropDragCaches(preview);
        // Dropping the caches has just set the flag again. Clearing it stops a failed allocation
        // from being retried on each call; the next drop allows a new attempt.
        preview->cachesStale = 0;
        return 0;
    }
    const DynArray *list = preview->paintOrder;
    // Entry 0 is topmost, so counting down paints from bottom to top. With 5 entries and the
    // selected one at 2, entries 4 and 3 go into the below cache, the loop stops at 2, and 1 and 0
    // go into the above cache. When nothing is found (-1), the first loop takes every layer and
    // the second none.
    int32_t selected = PaintOrder_FindLast(list, preview->selectedId);
    int32_t i = PtrArray_Count(list) - 1;
    for (; i >= 0 && i != selected; --i)
        Layer_Draw(static_cast<LayerNode *>(PtrArray_Get(list, i)), preview->belowCache);
    // The above cache takes the colours below it but stays transparent, so
    // the edges drawn into it next blend against the right colours.
    DIBA24_BltDIBA24_2(preview->aboveCache, nullptr, nullptr, preview->belowCache, nullptr);
    for (--i; i >= 0; --i) Layer_Draw(static_cast<LayerNode *>(PtrArray_Get(list, i)), preview->aboveCache);
    return 1;
}

// The caches are split at the selected layer, so a new id makes them useless. The same id returns
// early and keeps them.
void PreviewData_SelectLayer(PreviewData *preview, int32_t id) {
    if (id == preview->selectedId) return;
    preview->selectedId = id;
    PreviewData_DropDragCaches(preview);
}

LayerNode *PreviewData_SelectedLayer(const PreviewData *preview) {
    return Layer_FindChild(preview->root, preview->selectedId);
}

// --- View arithmetic ---------------------------------------------------------

void PreviewView_ScrollBars(const PreviewView *view, ScrollBarSetup *horz, ScrollBarSetup *vert) {
    horz->minimum = 0;
    // The maximum is the last zoomed pixel, not the size: 360 at zoom 2 gives 719. With a page of
    // 300, ScrollBar_Clamp then stops at 420, where the last pixel meets the client's edge.
    horz->maximum = static_cast<int>(view->canvasWidth * view->zoom - 1.0);
    horz->page = view->clientWidth;
    vert->minimum = 0;
    vert->maximum = static_cast<int>(view->canvasHeight * view->zoom - 1.0);
    vert->page = view->clientHeight;
}

// The source edge for a visible extent: one more canvas pixel when the
// extent ends inside one.
static int SourceEdge(int extent, double zoom) {
    // At zoom 8, an extent of 96 gives 12 and an extent of 100 gives 13, since canvas pixel 12 is
    // half visible.
    int extra = fmod(extent, zoom) != 0.0 ? 1 : 0;
    return static_cast<int>(extent / zoom + extra);
}

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Works out the canvas rectangle first and derives the client rectangle from its clamped edges, so
// both describe the same whole canvas pixels and the stretch keeps its scale.
void PreviewView_PaintRects(const PreviewView *view, RECT *src, RECT *dst) {
    const double zoom = view->zoom;
    const int cw = view->clientWidth, ch = view->clientHeight;
    const double W = view->canvasWidth * zoom, H = view->canvasHeight * zoom;
    // Right and bottom are in zoomed pixels from the canvas origin: the scroll position plus what
    // the client can show, or the whole zoomed canvas if that is smaller.
    int right = static_cast<int>(view->hpos + (cw < W ? cw : W));
    int bottom = static_cast<int>(view->vpos + (ch < H ? ch : H));

    src->left = static_cast<int>(view->hpos / zoom);
    src->top = static_cast<int>(view->vpos / zoom);
    src->right = SourceEdge(right, zoom);
    src->bottom = SourceEdge(bottom, zoom);
    // The rounding step can reach one pixel past the canvas (at zooms that
    // are not exact binary fractions); the canvas has no pixels there.
    src->left = Clamp(src->left, 0, view->canvasWidth);
    src->top = Clamp(src->top, 0, view->canvasHeight);
    // The lower bound is the left edge just clamped, so the width can become 0 but not negative.
    src->right = Clamp(src->right, src->left, view->canvasWidth);
    src->bottom = Clamp(src->bottom, src->top, view->canvasHeight);

    // The part of the first canvas pixel scrolled out of view: hpos modulo
    // zoom, taken against the S.left just computed so that a quotient that
    // rounded up cannot pair with a remainder of almost a whole pixel.
    dst->left = -static_cast<int>(view->hpos - src->left * zoom);
    dst->top = -static_cast<int>(view->vpos - src->top * zoom);
    // At zoom 8 with hpos 20 and a client 100 wide, the source runs from 2 to 15 and the target
    // from -4 to 13 * 8 - 4 = 100.
    dst->right = static_cast<int>(Rect_Width(src) * zoom + dst->left);
    dst->bottom = static_cast<int>(Rect_Height(src) * zoom + dst->top);
    int dw = Rect_Width(dst), dh = Rect_Height(dst);
    // Centring replaces the scroll offset: a picture 180 wide in a client of 400 goes from 110 to
    // 290.
    if (dw < cw) {
        dst->left = (cw - dw) / 2;
        dst->right = dst->left + dw;
    }
    if (dh < ch) {
        dst->top = (ch - dh) / 2;
        dst->bottom = dst->top + dh;
    }
}

// Undoes the centring and scrolling of PreviewView_PaintRects, so the margins here must match the
// ones there. The result is not clamped: at zoom 0.5 in a client 400 wide the margin is 110, so x
// 200 gives 180 and x 100 gives -20.
void PreviewView_ClientToImage(const PreviewView *view, POINT *pt) {
    const double zoom = view->zoom;
    int iw = static_cast<int>(view->canvasWidth * zoom);
    int ih = static_cast<int>(view->canvasHeight * zoom);
    int left = iw < view->clientWidth ? (view->clientWidth - iw) / 2 : 0;
    int top = ih < view->clientHeight ? (view->clientHeight - ih) / 2 : 0;
    pt->x = static_cast<int>((pt->x + view->hpos - left) / zoom);
    pt->y = static_cast<int>((pt->y + view->vpos - top) / zoom);
}

// Half a page is converted to canvas pixels, subtracted, and the result scaled back: point 100 at
// zoom 2 with a page of 300 gives (100 - 75) * 2 = 50. Points near an edge can give negative
// positions.
void PreviewView_CenterOn(const PreviewView *view, const POINT *pt, int hpage, int vpage, int *hpos,
                          int *vpos) {
    const double zoom = view->zoom;
    *hpos = static_cast<int>((pt->x - hpage / zoom * 0.5) * zoom);
    *vpos = static_cast<int>((pt->y - vpage / zoom * 0.5) * zoom);
}

// The minimum is applied last so that it wins when the page exceeds the range: maximum 179 with
// page 400 makes last -220, and the result is 0.
int ScrollBar_Clamp(const ScrollBarSetup *bar, int pos) {
    int last = bar->maximum - (bar->page > 1 ? bar->page - 1 : 0);
    if (pos > last) pos = last;
    if (pos < bar->minimum) pos = bar->minimum;
    return pos;
}

int ScrollBar_RequestPos(const ScrollBarSetup *bar, int pos, int code, int thumb) {
    // The platform's SB_* request codes.
    enum { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };
    // Positions come back unclamped, so a line or page step can leave the range. Codes without a
    // case, such as the end of scrolling, keep the current position.
    switch (code) {
        case LineUp: return pos - 1;
        case LineDown: return pos + 1;
        case PageUp: return pos - bar->page;
        case PageDown: return pos + bar->page;
        case ThumbPosition:
        case ThumbTrack: return thumb;
        case Top: return bar->minimum;
        case Bottom: return bar->maximum - bar->page + 1;
        default: return pos;
    }
}

// Falling back to the press point makes the movement in PreviewView_DragLayer zero, so a layer
// dragged out of the client returns to its start.
POINT PreviewView_DragPoint(const PreviewView *view, POINT mouse, POINT press) {
    bool inside = mouse.x >= 0 && mouse.y >= 0 && mouse.x < view->clientWidth && mouse.y < view->clientHeight;
    return inside ? mouse : press;
}

// Measures from the press point and the starting position, not from the last move, so truncation
// does not add up over a drag. At zoom 2, 5 screen pixels from start 10 give 12.
POINT PreviewView_DragLayer(double zoom, POINT press, POINT p, POINT start) {
    POINT moved;
    moved.x = static_cast<int>((p.x - press.x) / zoom + start.x);
    moved.y = static_cast<int>((p.y - press.y) / zoom + start.y);
    return moved;
}
