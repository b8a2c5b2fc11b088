// The preview's record and the parts of the preview window that work on
// plain data: composition, drag caches, and the zoom, scroll and
// coordinate arithmetic. The window procedure (preview_wnd.h) calls these.
//
// PreviewData is shared: the UI thread owns the tree, the lists, the canvas
// and the drag caches; the loader thread writes image slots and uses the
// image cache while a load runs (the main window is disabled then); the
// export thread polls loaderThread and draws the paint order only while it
// is 0. loadQueue is guarded by queueLock (LoadQueue_* in layer_image.h).
#ifndef FIG_COMPOSE_PREVIEW_H
#define FIG_COMPOSE_PREVIEW_H

#include "compose/layer.h"
#include "compose/layer_image.h"

#include <atomic>
#include <mutex>
#include <stdint.h>

// Messages the preview window handles.
#define FLM_COMPOSE 0x400  // WM_USER: compose, then finish a load
#define FLM_REPAINT 0x401  // WM_USER + 1: repaint now

// Notification codes, in the high word of WM_COMMAND to the owner.
#define FLN_MOVED     0x401
#define FLN_LOADSTART 0x402
#define FLN_LOADEND   0x403
#define FLN_LOADITEM  0x404  // lParam = request index
#define FLN_DBLCLK    0x405
#define FLN_ZOOM      0x406

#define PREVIEW_CANVAS_WIDTH      360
#define PREVIEW_CANVAS_HEIGHT     480
#define PREVIEW_BACKGROUND        0x00FF00u  // 0x00BBGGRR: green
#define PREVIEW_IMAGE_CACHE_LIMIT 10

struct PreviewData {
    LayerNode *root;                      // id 0; lives as long as the program
    DIB canvas;                           // 24 bits, 360 x 480: the composed picture
    DIB belowCache;                       // 32 bits or null: layers below the selected one
    DIB aboveCache;                       // 32 bits or null: layers above it
    DynArray *paintOrder;                 // LayerNode*, entry 0 topmost
    int32_t selectedId;                   // layer moved by mouse and keys; -1: none
    DynArray *loadQueue;                  // LoadRequest*; guarded by queueLock
    std::atomic<uintptr_t> loaderThread;  // thread handle, 0 while idle
    double zoom;                          // screen pixels per canvas pixel
    ImageCache *imageCache;               // used by the loader only while it runs
    int cachesStale;                      // set when the drag caches were dropped

    // Guards loadQueue, and the loader bookkeeping below.
    std::mutex queueLock;
    int32_t requestsDropped;  // requests that could not be made or queued
    int loadersAlive;  // loader threads started and not yet ended
    int windowGone;    // the window was destroyed
};

// A zeroed record with root, canvas, lists and image cache; composes once.
// Null when memory runs out.
PreviewData *PreviewData_New(void);
// Frees the canvas, the drag caches, the image cache and the queued
// requests; the tree, the paint order and the record stay. Idempotent.
void PreviewData_FreeImages(PreviewData *preview);
// Frees everything, the tree and the paint order list included. Accepts null.
void PreviewData_Free(PreviewData *preview);

// Fills the canvas with green, then draws the paint order (or, while drag
// caches exist, the below cache, the selected layer and the above cache).
void Preview_Compose(PreviewData *preview);
// Deletes both drag caches and marks them stale.
void PreviewData_DropDragCaches(PreviewData *preview);
// Builds the drag caches when they are stale. 1 when they were built.
int PreviewData_BuildDragCaches(PreviewData *preview);
// When the id differs from selectedId: stores it and drops the drag caches.
void PreviewData_SelectLayer(PreviewData *preview, int32_t id);
// The direct child of the root with id selectedId, or null.
LayerNode *PreviewData_SelectedLayer(const PreviewData *preview);

// --- View arithmetic --------------------------------------------------------
// What the window knows about its view: client size, scroll positions, zoom
// and canvas size.
struct PreviewView {
    int clientWidth, clientHeight;
    int hpos, vpos;
    double zoom;
    int canvasWidth, canvasHeight;
};

struct ScrollBarSetup {
    int minimum, maximum, page;
};

// The bars' ranges and pages for a zoom: maximum trunc(canvas * zoom - 1).
void PreviewView_ScrollBars(const PreviewView *view, ScrollBarSetup *horz, ScrollBarSetup *vert);
// The canvas rectangle to stretch (top-down rows) and where it goes in the
// client area; D is centred on an axis where it is narrower than the client.
void PreviewView_PaintRects(const PreviewView *view, RECT *src, RECT *dst);
// A client point to an image point (truncated toward zero).
void PreviewView_ClientToImage(const PreviewView *view, POINT *pt);
// The scroll positions that put image point pt in the middle of the pages
// (before the platform clamps them).
void PreviewView_CenterOn(const PreviewView *view, const POINT *pt, int hpage, int vpage, int *hpos,
                          int *vpos);
// The platform's clamp of a scroll position to a bar's range and page.
int ScrollBar_Clamp(const ScrollBarSetup *bar, int pos);
// The position a WM_HSCROLL / WM_VSCROLL request asks for (SB_* code; thumb
// is the signed high word of wParam), before clamping.
int ScrollBar_RequestPos(const ScrollBarSetup *bar, int pos, int code, int thumb);
// During a drag: the mouse point, or the press point when the mouse lies
// outside the client rectangle.
POINT PreviewView_DragPoint(const PreviewView *view, POINT mouse, POINT press);
// New left/top of a layer dragged from press to p at the zoom.
POINT PreviewView_DragLayer(double zoom, POINT press, POINT p, POINT start);

#endif
