// The preview window "FrameLayerWnd" and its image loader thread (Win32).
//
// The window procedure dispatches each message to one small handler; the
// composition, drag caches and view arithmetic are in preview.cpp and the
// loader's work in layer_image.cpp. The loader thread reaches the window
// only through SendMessage, so its notifications and its final FLM_COMPOSE
// run on the UI thread while it waits.
//
// Lifetime: PreviewData lives as long as the program (the pages keep
// pointers into its tree). When the window is destroyed its pictures and the
// image cache are freed, by the window when no loader runs, otherwise by the
// last loader thread when it ends (loadersAlive / windowGone, under the
// queue lock).
#include "win32/compose/preview_wnd.h"

#include "panekit.h"
#include "win32/base/win_helpers.h"

#include <process.h>
#include <stdlib.h>
#include <string.h>
#include <windowsx.h>

// The drag state. There is one preview, so it is process-wide; the UI thread
// alone uses it.
static bool g_scrollDragging;
static bool g_layerDragging;
static POINT g_press;      // client point of the button press
static POINT g_dragStart;  // scroll positions, or the layer's left/top

static bool g_classRegistered;

// The class name is checked because the user-data word of another kind of window may hold
// something that is no PreviewData. The result is also null for a preview whose OnCreate has not
// stored its record yet.
PreviewData *Preview_GetData(HWND preview) {
    char name[32];
    if (!preview || !GetClassNameA(preview, name, sizeof name) || strcmp(name, PREVIEW_CLASS_NAME) != 0)
        return nullptr;
    return reinterpret_cast<PreviewData *>(GetWindowLongPtrA(preview, GWLP_USERDATA));
}

// WM_COMMAND to the parent (the owner when there is none).
static void Notify(HWND window, int code, LPARAM lParam) {
    // GetParent gives the owner only for popup windows, so an owned overlapped window needs the
    // second query.
    HWND target = GetParent(window);
    if (!target) target = GetWindow(window, GW_OWNER);
    if (target) SendMessageA(target, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), lParam);
}

// A snapshot: scroll positions and zoom are copied, so a view has to be taken again after either
// changes. Without a canvas the default canvas size stands in, which lets the scroll bars be set
// up early.
static PreviewView ViewOf(HWND window, const PreviewData *data) {
    RECT client;
    GetClientRect(window, &client);
    PreviewView view;
    view.clientWidth = client.right;
    view.clientHeight = client.bottom;
    view.hpos = GetScrollPos(window, SB_HORZ);
    view.vpos = GetScrollPos(window, SB_VERT);
    view.zoom = data->zoom;
    view.canvasWidth = data->canvas ? DIB_Width(data->canvas) : PREVIEW_CANVAS_WIDTH;
    view.canvasHeight = data->canvas ? DIB_Height(data->canvas) : PREVIEW_CANVAS_HEIGHT;
    return view;
}

// The structure starts zeroed, so a bar without scroll information yields range, page and position
// 0 rather than stray values.
static ScrollBarSetup BarOf(HWND window, int bar, int *pos) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &si);
    if (pos) *pos = si.nPos;
    ScrollBarSetup setup = {si.nMin, si.nMax, static_cast<int>(si.nPage)};
    return setup;
}

// --- Loader thread -----------------------------------------------------------

struct LoaderContext {
    HWND window;
    PreviewData *data;
};

// Unlike the other notifications, lParam carries the request index here. SendMessage makes the
// loader wait until the parent has handled it.
static void HookLoadItem(void *context, int32_t index) {
    Notify(static_cast<LoaderContext *>(context)->window, FLN_LOADITEM, index);
}

static void HookCompose(void *context) {
    SendMessageA(static_cast<LoaderContext *>(context)->window, FLM_COMPOSE, 0, 0);
}

// Called by Loader_Run with the queue lock held.
static int HookCancelled(void *context) { return static_cast<LoaderContext *>(context)->data->windowGone; }

// Shared by the loader thread and the in-place fallback. The hooks and their context lie on the
// stack, so they are valid only while Loader_Run is running.
static void RunLoader(LoaderContext *context) {
    LoaderHooks hooks = {context, HookLoadItem, HookCompose, HookCancelled};
    Loader_Run(context->data, &hooks);
}

static void __cdecl LoaderThread(void *arg) {
    // The thread owns the heap context once it has started, so it copies the record and frees the
    // block first. StartLoader frees it only when no thread was started.
    LoaderContext context = *static_cast<LoaderContext *>(arg);
    free(arg);
    RunLoader(&context);
    PreviewData *data = context.data;
    bool freeNow;
    {
        std::lock_guard<std::mutex> hold(data->queueLock);
        data->loadersAlive--;
        // Decided under the same lock as in OnDestroy, so just one side frees. If the window goes
        // first, OnDestroy sees loadersAlive at 1 and leaves it; the thread then lowers it to 0,
        // finds windowGone set and frees. If the thread ends first, windowGone is still 0 here and
        // OnDestroy frees.
        freeNow = data->windowGone && data->loadersAlive == 0;
    }
    if (freeNow) PreviewData_FreeImages(data);
}

// Starts a loader over the queue. The drag caches are dropped here, on the
// thread that owns them, before the loader may change any picture. When no
// thread can be started the work is done at once on this thread.
static void StartLoader(HWND window, PreviewData *data) {
    PreviewData_DropDragCaches(data);
    LoaderContext *context = static_cast<LoaderContext *>(malloc(sizeof(LoaderContext)));
    if (context) {
        context->window = window;
        context->data = data;
        {
            std::lock_guard<std::mutex> hold(data->queueLock);
            // Counted before the thread exists. If the thread counted itself, OnDestroy could see
            // 0 in between and free pictures that the new loader is about to use.
            data->loadersAlive++;
        }
        uintptr_t thread = _beginthread(LoaderThread, 0, context);
        if (thread != static_cast<uintptr_t>(-1) && thread != 0) {
            // The thread's first message can only be handled once this
            // thread pumps again, by then the handle is stored.
            data->loaderThread = thread;
            return;
        }
        // No thread took over, so the count is taken back and the context is still ours to free.
        std::lock_guard<std::mutex> hold(data->queueLock);
        data->loadersAlive--;
        free(context);
    }
    Debug_Printf("preview : loader thread not started, loading in place\n");
    LoaderContext inPlace = {window, data};
    // The value only has to be nonzero: OnCompose would otherwise take the final FLM_COMPOSE for a
    // plain recompose and send no FLN_LOADEND, and a nested Layer_StartLoad would begin a second
    // load.
    data->loaderThread = 1;  // a load is running until FLM_COMPOSE ends it
    RunLoader(&inPlace);
}

// The caller gives up the request in either case: without a preview it is freed here, otherwise it
// is handed to the queue.
int Layer_QueueLoad(HWND preview, LoadRequest *request) {
    PreviewData *data = Preview_GetData(preview);
    if (!data) {
        LoadRequest_Free(request);
        return 0;
    }
    return LoadQueue_Append(data, request);
}

void Layer_StartLoad(HWND preview) {
    PreviewData *data = Preview_GetData(preview);
    if (!data || !data->root || !(data->root->flags & LAYER_DRAWN)) return;
    // Requests queued during a load are not lost by returning here; OnCompose looks at the queue
    // again when the running loader ends.
    if (data->loaderThread != 0) return;
    if (LoadQueue_Count(data) == 0) {
        // With loaderThread at 0, OnCompose composes and repaints but sends no FLN_LOADEND,
        // matching the FLN_LOADSTART that was not sent.
        SendMessageA(preview, FLM_COMPOSE, 0, 0);
        return;
    }
    // Sent before the loader starts, so it precedes the first FLN_LOADITEM. One FLN_LOADEND
    // answers it, even when OnCompose chains further loaders in between.
    Notify(preview, FLN_LOADSTART, reinterpret_cast<LPARAM>(preview));
    StartLoader(preview, data);
}

// --- Public window functions -------------------------------------------------

void Preview_ClientToImage(HWND preview, POINT *pt) {
    PreviewData *data = Preview_GetData(preview);
    if (!data || !pt) return;
    PreviewView view = ViewOf(preview, data);
    PreviewView_ClientToImage(&view, pt);
}

void Preview_CursorToImage(HWND preview, POINT *pt) {
    if (!pt) return;
    GetCursorPos(pt);
    ScreenToClient(preview, pt);
    Preview_ClientToImage(preview, pt);
}

void Preview_CenterOn(HWND preview, const POINT *pt, BOOL updateNow) {
    PreviewData *data = Preview_GetData(preview);
    if (!data || !pt) return;
    PreviewView view = ViewOf(preview, data);
    // The page sizes are read back from the bars, so Preview_SetZoom must already have set them
    // for the current zoom.
    ScrollBarSetup horz = BarOf(preview, SB_HORZ, nullptr);
    ScrollBarSetup vert = BarOf(preview, SB_VERT, nullptr);
    int hpos, vpos;
    PreviewView_CenterOn(&view, pt, horz.page, vert.page, &hpos, &vpos);
    Window_SetScrollPos(preview, 0, hpos, TRUE);
    Window_SetScrollPos(preview, 1, vpos, TRUE);
    InvalidateRect(preview, nullptr, TRUE);
    if (updateNow) UpdateWindow(preview);
}

void Preview_SetZoom(HWND preview, double zoom, BOOL updateNow) {
    PreviewData *data = Preview_GetData(preview);
    if (!data) return;
    // Stored before ViewOf is called, because the view copies the zoom and the bar ranges are
    // computed from it.
    data->zoom = zoom;
    PreviewView view = ViewOf(preview, data);
    ScrollBarSetup bars[2];
    PreviewView_ScrollBars(&view, &bars[0], &bars[1]);
    const int which[2] = {SB_HORZ, SB_VERT};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        // SIF_POS is left out to keep the positions, but Windows still clamps them to the new
        // limits. With a range of 0 to 999 and a page of 200, a position of 900 becomes 800.
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = bars[i].minimum;
        si.nMax = bars[i].maximum;
        si.nPage = static_cast<UINT>(bars[i].page);
        SetScrollInfo(preview, which[i], &si, TRUE);
    }
    InvalidateRect(preview, nullptr, TRUE);
    if (updateNow) UpdateWindow(preview);
    Notify(preview, FLN_ZOOM, reinterpret_cast<LPARAM>(preview));
}

void Preview_DropDragCaches(HWND preview) {
    PreviewData *data = Preview_GetData(preview);
    if (data) PreviewData_DropDragCaches(data);
}

void Preview_SelectLayer(HWND preview, int id) {
    PreviewData *data = Preview_GetData(preview);
    if (data) PreviewData_SelectLayer(data, id);
}

// Expects image coordinates; a client point has to go through Preview_ClientToImage first.
int Preview_HitTest(HWND preview, int x, int y) {
    PreviewData *data = Preview_GetData(preview);
    return data ? PaintOrder_HitTest(data->paintOrder, x, y) : -1;
}

// --- Message handlers --------------------------------------------------------

static LRESULT OnCreate(HWND window) {
    PreviewData *data = PreviewData_New();
    // Returning -1 from WM_CREATE makes the window's creation fail. The user-data word is then
    // still null, so the messages that follow go to DefWindowProcA.
    if (!data) return -1;
    // Must come before Preview_SetZoom, which finds the record through the window. That call also
    // sends FLN_ZOOM, so the parent can receive it while this control is still being created.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
    Preview_SetZoom(window, 1.0, FALSE);
    PostMessageA(window, FLM_REPAINT, 0, 0);
    return 0;
}

static void OnDestroy(PreviewData *data) {
    bool freeNow;
    {
        std::lock_guard<std::mutex> hold(data->queueLock);
        // HookCancelled reports this flag to Loader_Run. The record itself is not freed, and a
        // loader still running may go on using it.
        data->windowGone = 1;
        freeNow = data->loadersAlive == 0;
    }
    if (freeNow) PreviewData_FreeImages(data);
    g_scrollDragging = g_layerDragging = false;
}

// Reached from a loader at its end or from Layer_StartLoad with an empty queue; loaderThread tells
// the two apart.
static void OnCompose(HWND window, PreviewData *data) {
    Preview_Compose(data);
    // Posted rather than sent, so a waiting loader thread is not held up by the painting.
    PostMessageA(window, FLM_REPAINT, 0, 0);
    if (data->loaderThread == 0) return;
    // Requests queued after the loader had passed the end of the queue
    // would wait for a start that the pages have already asked for: load
    // them now, keeping the load running.
    if (LoadQueue_Count(data) > 0) {
        // The loader that sent FLM_COMPOSE is still waiting in SendMessage, so two loader threads
        // can be alive for a moment. This is why loadersAlive is a count and not a flag.
        StartLoader(window, data);
        return;
    }
    // The parent handles this while loaderThread is still nonzero, so a Layer_StartLoad made from
    // its handler returns at once. The export worker polls for 0 and therefore goes on only after
    // the handler is done.
    Notify(window, FLN_LOADEND, reinterpret_cast<LPARAM>(window));
    data->loaderThread = 0;
}

static void OnRepaint(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

// All painting happens here. WM_PAINT has no case of its own, and the default handling sends
// WM_ERASEBKGND for areas invalidated with the erase flag, so the invalidating calls in this
// window must pass TRUE.
static void OnEraseBackground(HWND window, PreviewData *data, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    if (data && data->canvas) {
        PreviewView view = ViewOf(window, data);
        RECT src, dst;
        PreviewView_PaintRects(&view, &src, &dst);
        // StretchDIBits counts the source rows of a bottom-up DIB from the bottom, while the view
        // works from the top down.
        DIB_TDtoBU(data->canvas, &src);
        // Shrinking (zoom 0.5, say) uses HALFTONE, which averages pixels; at 1.0 and above
        // COLORONCOLOR keeps them sharp. Windows requires the brush origin to be set again after
        // HALFTONE is chosen.
        int oldMode = SetStretchBltMode(dc, data->zoom < 1.0 ? HALFTONE : COLORONCOLOR);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, dst.left, dst.top, Rect_Width(&dst), Rect_Height(&dst), src.left, src.top,
                      Rect_Width(&src), Rect_Height(&src), DIB_Pixels(data->canvas),
                      reinterpret_cast<const BITMAPINFO *>(data->canvas), DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(dc, oldMode);
        // The frame lies one pixel outside the picture: 10..110 becomes 9..111. Picture and frame
        // are then clipped out, so the grey fill below does not paint over them and cause flicker.
        InflateRect(&dst, 1, 1);
        FrameRect(dc, &dst, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ExcludeClipRect(dc, dst.left, dst.top, dst.right, dst.bottom);
    }
    DC_FillSolid(dc, &client, 0xC0C0C0);
}

static void OnScroll(HWND window, int bar, WPARAM wParam) {
    int pos;
    ScrollBarSetup setup = BarOf(window, bar, &pos);
    // The position travels in 16 bits and is read as signed: a drag that asks for -5 arrives as
    // 0xFFFB and must not turn into 65531.
    int wanted = ScrollBar_RequestPos(&setup, pos, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    SetScrollPos(window, bar, wanted, TRUE);
    // Windows clamps what SetScrollPos is given, so the real position is read back. At the end of
    // the range it equals the old one and nothing is moved.
    int now = GetScrollPos(window, bar);
    if (now == pos) return;
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
    // The content moves against the position: going from 100 to 130 gives dx -30, a shift to the
    // left. One scroll unit is one client pixel.
    int dx = bar == SB_HORZ ? pos - now : 0;
    int dy = bar == SB_VERT ? pos - now : 0;
    // ScrollDC moves the pixels already shown and puts the exposed strip into the region, so only
    // that strip is painted again.
    ScrollDC(dc, dx, dy, &client, &client, uncovered, nullptr);
    ReleaseDC(window, dc);
    InvalidateRgn(window, uncovered, TRUE);
    DeleteObject(uncovered);
}

// Builds the drag caches when they are stale, with the wait cursor shown.
static void EnsureDragCaches(PreviewData *data) {
    if (!data->cachesStale) return;
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    PreviewData_BuildDragCaches(data);
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

static void OnLButtonDown(HWND window, PreviewData *data, POINT pt) {
    SetFocus(window);
    if (!g_scrollDragging) {
        bool control = GetAsyncKeyState(VK_CONTROL) != 0;
        bool shift = GetAsyncKeyState(VK_SHIFT) != 0;
        // Control with Shift centres first and then falls into the scroll drag below, which
        // therefore records the positions after the centring.
        if (control && shift) {
            POINT image;
            Preview_CursorToImage(window, &image);
            Preview_CenterOn(window, &image, TRUE);
        }
        if (control) {
            SetCapture(window);
            g_scrollDragging = true;
            g_press = pt;
            g_dragStart.x = GetScrollPos(window, SB_HORZ);
            g_dragStart.y = GetScrollPos(window, SB_VERT);
            return;
        }
    }
    // The selected layer is dragged wherever the press lands; the press itself does not select
    // anything.
    LayerNode *layer = PreviewData_SelectedLayer(data);
    if (!g_layerDragging && layer) {
        SetCapture(window);
        g_layerDragging = true;
        g_press = pt;
        g_dragStart.x = layer->rect.left;
        g_dragStart.y = layer->rect.top;
    }
}

static void OnMouseMove(HWND window, PreviewData *data, POINT mouse) {
    if (g_scrollDragging) {
        PreviewView view = ViewOf(window, data);
        POINT p = PreviewView_DragPoint(&view, mouse, g_press);
        // Counted from the start of the drag so that the picture follows the mouse: start 100,
        // press at 50, mouse at 30 gives 120.
        int h = g_dragStart.x + g_press.x - p.x;
        int v = g_dragStart.y + g_press.y - p.y;
        if (h != GetScrollPos(window, SB_HORZ))
            SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, h), 0);
        if (v != GetScrollPos(window, SB_VERT))
            SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, v), 0);
        UpdateWindow(window);
    } else if (g_layerDragging) {
        // Built before the layer moves. Starting a loader drops the caches, so a later move in the
        // same drag may have to build them again.
        EnsureDragCaches(data);
        PreviewView view = ViewOf(window, data);
        POINT p = PreviewView_DragPoint(&view, mouse, g_press);
        // Computed from the position at the press, not from the last move, so rounding at other
        // zooms does not add up during the drag.
        POINT moved = PreviewView_DragLayer(data->zoom, g_press, p, g_dragStart);
        LayerNode *layer = PreviewData_SelectedLayer(data);
        if (layer && (moved.x != layer->rect.left || moved.y != layer->rect.top)) {
            Layer_MoveTo(layer, moved.x, moved.y);
            Layer_StartLoad(window);
            Notify(window, FLN_MOVED, reinterpret_cast<LPARAM>(window));
        }
    }
}

static void OnLButtonUp() {
    if (g_layerDragging) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window before it
        // returns.
        g_layerDragging = false;
        ReleaseCapture();
    } else if (g_scrollDragging) {
        g_scrollDragging = false;
        ReleaseCapture();
    }
}

// Canvas pixels an arrow key moves the selected layer, with Shift held.
static const int kShiftArrowStep = 10;

static bool OnKeyDown(HWND window, PreviewData *data, WPARAM key) {
    const int step = (GetKeyState(VK_SHIFT) & 0x8000) ? kShiftArrowStep : 1;
    int dx = 0, dy = 0;
    switch (key) {
        case VK_LEFT: dx = -step; break;
        case VK_UP: dy = -step; break;
        case VK_RIGHT: dx = step; break;
        case VK_DOWN: dy = step; break;
        default: return false;
    }
    EnsureDragCaches(data);
    LayerNode *layer = PreviewData_SelectedLayer(data);
    if (layer) {
        Rect_Offset(&layer->rect, dx, dy);
        Notify(window, FLN_MOVED, reinterpret_cast<LPARAM>(window));
        Layer_StartLoad(window);
    }
    return true;
}

static POINT MousePoint(LPARAM lParam) {
    // The signed macros matter while the mouse is captured: left of the window x may be -10, which
    // LOWORD would read as 65526.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return pt;
}

static LRESULT CALLBACK Preview_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return OnCreate(window);
    PreviewData *data = reinterpret_cast<PreviewData *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Handled before the null check, so the background is filled even when the window has no
    // record.
    if (message == WM_ERASEBKGND) {
        OnEraseBackground(window, data, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    // Windows sends messages before WM_CREATE, when the user-data word is still null.
    if (!data) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY: OnDestroy(data); return 0;
        case FLM_COMPOSE: OnCompose(window, data); return 0;
        case FLM_REPAINT: OnRepaint(window); return 0;
        case WM_HSCROLL: OnScroll(window, SB_HORZ, wParam); return 0;
        case WM_VSCROLL: OnScroll(window, SB_VERT, wParam); return 0;
        case WM_LBUTTONDOWN: OnLButtonDown(window, data, MousePoint(lParam)); return 0;
        case WM_MOUSEMOVE: OnMouseMove(window, data, MousePoint(lParam)); return 0;
        case WM_LBUTTONUP: OnLButtonUp(); return 0;
        case WM_CAPTURECHANGED:
            // Capture taken away mid-drag: the drag ends, it cannot resume.
            if (reinterpret_cast<HWND>(lParam) != window) g_scrollDragging = g_layerDragging = false;
            return 0;
        case WM_LBUTTONDBLCLK: Notify(window, FLN_DBLCLK, reinterpret_cast<LPARAM>(window)); return 0;
        case WM_KEYDOWN:
            if (OnKeyDown(window, data, wParam)) return 0;
            break;
        // Without this, IsDialogMessageA in the main loop would use the arrow keys to move between
        // controls and OnKeyDown would not see them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int Preview_RegisterClass(HINSTANCE instance) {
    // Registering the same class name twice fails in Windows, so a repeated call reports success
    // from the flag.
    if (g_classRegistered) return 1;
    WNDCLASSA wc;
    // WndClass_Fill sets CS_DBLCLKS, without which WM_LBUTTONDBLCLK, and so FLN_DBLCLK, would not
    // arrive.
    WndClass_Fill(&wc, instance, PREVIEW_CLASS_NAME, Preview_WndProc);
    if (!RegisterClassA(&wc)) return 0;
    g_classRegistered = true;
    return 1;
}
