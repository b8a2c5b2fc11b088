// The preview window under Wine, without the main window: a plain parent
// window records the notifications; the tests queue loads of PNG files they
// write, pump messages until the load ends and look at the canvas, the
// painted pixels, the scroll bars and the layer moved by keys and mouse.
#include <windows.h>

#include "win32/compose/preview_wnd.h"
#include "resource.h"

#include "compose/compose_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

using cmptest::Px;
using cmptest::ScratchPath;
using cmptest::SetPx;
using cmptest::Solid32;
using cmptest::WriteSolidPng;

namespace {

const int kPreviewId = IDC_PREVIEW;

// One notification as the parent received it. The meaning of lParam depends on the code:
// FLN_LOADITEM carries the item's index, FLN_ZOOM the preview's window handle.
struct Note {
    int code;
    LPARAM lParam;
};

// Global because the window procedures have no link to the fixture object; SetUp empties it for
// each test.
std::vector<Note> g_notes;
// Runs inside the parent's window procedure, on the thread that created the windows, so a test can
// queue, start or destroy things in the middle of a load.
std::function<void(const Note &)> g_onNote;
// Called before the preview handles FLM_COMPOSE, when set.
std::function<void()> g_beforeCompose;
WNDPROC g_previewProc;

// WM_COMMAND carries the control's id in the low word of wParam and the notification code in the
// high word. The note is stored before the callback runs, so a callback that counts notes already
// finds the current one.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kPreviewId) {
        Note note = {HIWORD(wParam), lParam};
        g_notes.push_back(note);
        if (g_onNote) g_onNote(note);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Stands in front of the preview's own procedure in the test that installs it. The hook runs first
// and the message is then passed on unchanged, so the preview finds whatever the hook has just
// queued.
LRESULT CALLBACK SpyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == FLM_COMPOSE && g_beforeCompose) g_beforeCompose();
    return CallWindowProcA(g_previewProc, window, message, wParam, lParam);
}

int Count(int code) {
    int n = 0;
    for (const Note &note : g_notes) n += note.code == code;
    return n;
}

// The codes in order of arrival, for tests in which the sequence matters and not just the number.
std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Note &note : g_notes) codes.push_back(note.code);
    return codes;
}

class PreviewWnd : public ::testing::Test {
  protected:
    void SetUp() override {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        // Static because gtest builds a new fixture object for each test, while a window class
        // stays registered in the process and a second RegisterClassA of the same name would fail.
        static bool parentRegistered = false;
        if (!parentRegistered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = ParentProc;
            wc.hInstance = instance;
            wc.lpszClassName = "ComposeTestParent";
            ASSERT_TRUE(RegisterClassA(&wc));
            parentRegistered = true;
        }
        ASSERT_EQ(Preview_RegisterClass(instance), 1);
        // Emptied before the windows are created, so that notifications sent during creation are
        // kept for the tests.
        g_notes.clear();
        g_onNote = nullptr;
        g_beforeCompose = nullptr;
        parent = CreateWindowExA(0, "ComposeTestParent", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 640, 520,
                                 nullptr, nullptr, instance, nullptr);
        ASSERT_NE(parent, nullptr);
        ShowWindow(parent, SW_SHOW);
        // At zoom 1 the 360 by 480 canvas fits the 400 pixels of width but not the 300 of height,
        // so the tests start with vertical scrolling only. For a child window the menu argument is
        // the control id, which ParentProc filters by.
        preview = CreateWindowExA(0, PREVIEW_CLASS_NAME, "preview", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                                  parent, reinterpret_cast<HMENU>(kPreviewId), instance, nullptr);
        ASSERT_NE(preview, nullptr);
        data = Preview_GetData(preview);
        ASSERT_NE(data, nullptr);
        Pump(50);
    }
    void TearDown() override {
        // The hooks capture locals of the test body by reference, and those are gone by now. They
        // must be dropped before DestroyWindow, which could still cause a notification.
        g_onNote = nullptr;
        g_beforeCompose = nullptr;
        // Destroying the parent destroys the preview with it, if a test has not done so already.
        if (IsWindow(parent)) DestroyWindow(parent);
        Pump(20);
    }

    // Handles messages until the predicate holds or the time runs out.
    bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs = 10000) {
        // The elapsed time is an unsigned difference, so it stays right when the tick count wraps:
        // from 0xFFFFFFF0 to 0x10 gives 32 ms.
        DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            // The queue is emptied before the predicate is asked, so it sees the effects of every
            // message waiting so far. PeekMessageA also delivers messages sent from other threads,
            // such as a loader's.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (done()) return true;
            if (GetTickCount() - start > timeoutMs) return false;
            // Sleeps until input arrives, but for 10 ms at most, because a predicate may wait for
            // the loader thread's state, which need not bring a message.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    void Pump(DWORD ms) {
        DWORD start = GetTickCount();
        // The extra 100 ms let the predicate end the wait before the timeout does.
        PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 100);
    }
    // Asks for the notification and for a cleared loaderThread, since a test that went on after
    // the notification alone could find the load still registered.
    bool WaitLoadEnd(int ends = 1) {
        return PumpUntil([&] { return Count(FLN_LOADEND) >= ends && data->loaderThread == 0; });
    }

    // An image layer under the root, in the paint order at its end.
    LayerNode *AddEntry(int id) {
        // The order of the calls decides what covers what: an entry added earlier is painted over
        // those added later.
        LayerNode *node = Layer_NewImage(id, data->root);
        PtrArray_Append(data->paintOrder, node);
        return node;
    }
    // Returns what Layer_QueueLoad answers: 1 for a file that exists and 0 for one that does not.
    // A request for a missing file is queued all the same. A null colour asks for no recolouring.
    int Queue(LayerNode *layer, const std::string &path, const HlsColor *color = nullptr) {
        return Layer_QueueLoad(preview, LoadRequest_New(layer, path.c_str(), color));
    }
    // The canvas pixel as blue, green, red.
    std::vector<int> Canvas(int x, int y) { return Px(data->canvas, x, y); }

    HWND parent = nullptr;
    HWND preview = nullptr;
    PreviewData *data = nullptr;
};

// Paints the window's background into a memory bitmap of the client size
// and returns its pixels as 0x00RRGGBB, top row first.
struct Painted {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x] & 0xFFFFFF; }
};

// Sends WM_ERASEBKGND with a memory DC, as the preview draws its picture in that message. The
// result does not depend on whether the window is covered or on the screen's colour depth.
Painted Paint(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    Painted p;
    p.width = client.right;
    p.height = client.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width;
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Pixels the preview leaves alone would read 0x111111, which none of the tests expects.
    memset(bits, 0x11, size_t(p.width) * p.height * 4);
    LRESULT result = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(result, 0);
    GdiFlush();
    const uint32_t *px = static_cast<const uint32_t *>(bits);
    // Copied out before the clean-up, because the bits go away with the bitmap.
    p.pixels.assign(px, px + size_t(p.width) * p.height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return p;
}

// The structure starts zeroed and the result of GetScrollInfo is not checked, so a bar without
// data would normally read as zeros.
SCROLLINFO Bar(HWND window, int bar) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &si);
    return si;
}

TEST_F(PreviewWnd, ClassAndCreation) {
    EXPECT_EQ(Preview_RegisterClass(GetModuleHandleA(nullptr)), 1);  // again: nothing new
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), PREVIEW_CLASS_NAME, &wc));
    EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(wc.hbrBackground, GetStockObject(GRAY_BRUSH));
    // A window of another class and a null handle both give null, not a misread user data pointer.
    EXPECT_EQ(Preview_GetData(parent), nullptr);
    EXPECT_EQ(Preview_GetData(nullptr), nullptr);
    EXPECT_EQ(reinterpret_cast<PreviewData *>(GetWindowLongPtrA(preview, GWLP_USERDATA)), data);

    // Creation reports the zoom once and composes an empty green canvas.
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].code, FLN_ZOOM);
    EXPECT_EQ(g_notes[0].lParam, reinterpret_cast<LPARAM>(preview));
    EXPECT_EQ(data->zoom, 1.0);
    EXPECT_EQ(Canvas(0, 0), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(Canvas(359, 479), (std::vector<int>{0, 255, 0}));
    SCROLLINFO h = Bar(preview, SB_HORZ), v = Bar(preview, SB_VERT);
    // nMax is the last position, counted from 0, so 360 canvas columns give 359.
    EXPECT_EQ(h.nMax, 359);
    EXPECT_EQ(h.nPage, 360u);  // page 400, cut by the platform to the range
    EXPECT_EQ(v.nMax, 479);
    EXPECT_EQ(v.nPage, 300u);
    // Without this answer a dialog would take the arrow keys for moving the focus, and they would
    // not reach the layer.
    EXPECT_EQ(SendMessageA(preview, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
}

TEST_F(PreviewWnd, LoadComposesTheQueuedPictures) {
    LayerNode *top = AddEntry(LAYER_ID_ACCESSORY_FIRST);
    LayerNode *below = AddEntry(LAYER_ID_ACCESSORY_FIRST + 1);
    LayerNode *grey = AddEntry(LAYER_ID_ACCESSORY_FIRST + 2);
    LayerNode *missing = AddEntry(LAYER_ID_ACCESSORY_FIRST + 3);
    std::string red = WriteSolidPng("red.png", 20, 20, {0, 0, 255, 255});
    std::string blue = WriteSolidPng("blue.png", 40, 40, {255, 0, 0, 255});
    DIB g = Solid32(10, 10, {100, 100, 100, 255});
    std::string greyPath = ScratchPath("grey.png");
    ASSERT_TRUE(cmptest::WritePng(greyPath, g));
    DIB_Delete_(g);
    Layer_MoveTo(below, 10, 10);
    Layer_MoveTo(grey, 100, 100);
    // Only the grey picture is queued with a colour; the red and the blue one keep their own.
    HlsColor colour = {85, 128, 255};
    EXPECT_EQ(Queue(top, red), 1);
    EXPECT_EQ(Queue(below, blue), 1);
    EXPECT_EQ(Queue(grey, greyPath, &colour), 1);
    EXPECT_EQ(Queue(missing, ScratchPath("nothing.png")), 0);

    // Starts at -1 to tell a start notification that never came from one that found an empty
    // queue.
    int queuedAtStart = -1;
    g_onNote = [&](const Note &note) {
        if (note.code == FLN_LOADSTART) queuedAtStart = LoadQueue_Count(data);
    };
    g_notes.clear();
    Layer_StartLoad(preview);
    EXPECT_NE(data->loaderThread, 0u);
    ASSERT_TRUE(WaitLoadEnd());
    // Every request has its item notification, the one for the missing file too: four items for
    // three pictures. Their lParam counts from 0 in queue order.
    EXPECT_EQ(Codes(), (std::vector<int>{FLN_LOADSTART, FLN_LOADITEM, FLN_LOADITEM, FLN_LOADITEM,
                                         FLN_LOADITEM, FLN_LOADEND}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_notes[1 + i].lParam, i);
    EXPECT_EQ(queuedAtStart, 4);
    EXPECT_EQ(LoadQueue_Count(data), 0);

    EXPECT_EQ(Canvas(5, 5), (std::vector<int>{0, 0, 255}));  // red over blue
    EXPECT_EQ(Canvas(15, 15), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(Canvas(30, 30), (std::vector<int>{255, 0, 0}));  // blue only
    EXPECT_EQ(Canvas(0, 0), (std::vector<int>{0, 255, 0}));    // the red file's transparent pixel
    EXPECT_EQ(Canvas(60, 60), (std::vector<int>{0, 255, 0}));
    uint8_t palette[HLS_PALETTE_BYTES];
    Hls_BuildPalette(&colour, palette);
    // The picture's grey value 100 selects palette entry 100. Entries take 4 bytes, so it starts
    // at offset 400, with blue, green and red in the order Canvas() gives them.
    const uint8_t *e = palette + 4 * 100;
    EXPECT_EQ(Canvas(105, 105), (std::vector<int>{e[0], e[1], e[2]}));
    EXPECT_EQ(Slot_GetImage(missing), nullptr);
    // The missing file leaves nothing in the cache.
    EXPECT_EQ(PtrArray_Count(data->imageCache->entries), 3);
}

TEST_F(PreviewWnd, StartLoadWithAnEmptyQueueOnlyRecomposes) {
    LayerNode *layer = AddEntry(LAYER_ID_ACCESSORY_FIRST);
    // The picture is set directly, without a request, so there is nothing to load and the start
    // composes at once with no thread and no notification.
    Slot_SetImage(layer, Solid32(4, 4, {255, 255, 255, 255}));
    g_notes.clear();
    Layer_StartLoad(preview);
    EXPECT_EQ(data->loaderThread, 0u);
    EXPECT_EQ(Canvas(2, 2), (std::vector<int>{255, 255, 255}));
    EXPECT_TRUE(g_notes.empty());
    // A root that is not drawn stops every start.
    Layer_MoveTo(layer, 50, 50);
    // The layer has just moved to (50, 50), so a new composition would leave (2, 2) green. White
    // there shows that the old canvas was kept.
    data->root->flags &= ~LAYER_DRAWN;
    Layer_StartLoad(preview);
    EXPECT_EQ(Canvas(2, 2), (std::vector<int>{255, 255, 255}));
    data->root->flags |= LAYER_DRAWN;
}

TEST_F(PreviewWnd, RequestsQueuedDuringALoadAreLoadedInTheSameLoad) {
    LayerNode *first = AddEntry(LAYER_ID_ACCESSORY_FIRST);
    LayerNode *during = AddEntry(LAYER_ID_ACCESSORY_FIRST + 1);
    LayerNode *atEnd = AddEntry(LAYER_ID_ACCESSORY_FIRST + 2);
    std::string a = WriteSolidPng("a.png", 5, 5, {1, 1, 1, 255});
    std::string b = WriteSolidPng("b.png", 6, 6, {2, 2, 2, 255});
    std::string c = WriteSolidPng("c.png", 7, 7, {3, 3, 3, 255});
    Queue(first, a);
    // While the loader waits on its first item the pages queue more and
    // start a load, which must not start a second loader.
    bool queuedDuring = false;
    g_onNote = [&](const Note &note) {
        // The flag keeps this to the first item; without it each further item would queue the same
        // picture again and the load would not end.
        if (note.code == FLN_LOADITEM && !queuedDuring) {
            queuedDuring = true;
            uintptr_t running = data->loaderThread;
            Queue(during, b);
            Layer_StartLoad(preview);
            EXPECT_EQ(data->loaderThread, running);
        }
    };
    // And one more arrives after the loader has passed the end of the queue,
    // just before the preview handles its final FLM_COMPOSE.
    bool queuedAtEnd = false;
    g_beforeCompose = [&] {
        // Waits for an FLM_COMPOSE that arrives while a loader is still registered, so the third
        // request meets a load that is ending and not an idle preview.
        if (!queuedAtEnd && data->loaderThread != 0) {
            queuedAtEnd = true;
            Queue(atEnd, c);
            Layer_StartLoad(preview);
        }
    };
    // Installed after SetUp, so the preview was created under its own procedure. The old one must
    // be kept, because SpyProc hands every message on to it.
    g_previewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(preview, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyProc)));
    g_notes.clear();
    Layer_StartLoad(preview);
    ASSERT_TRUE(WaitLoadEnd());
    // Gives a second loader, had one been started by mistake, time to add its notifications before
    // they are counted.
    Pump(50);
    EXPECT_TRUE(queuedAtEnd);
    EXPECT_EQ(Count(FLN_LOADSTART), 1);
    EXPECT_EQ(Count(FLN_LOADEND), 1);
    EXPECT_EQ(Count(FLN_LOADITEM), 3);
    EXPECT_EQ(g_notes.back().code, FLN_LOADEND);
    EXPECT_EQ(LoadQueue_Count(data), 0);
    for (LayerNode *layer : {first, during, atEnd}) EXPECT_NE(Slot_GetImage(layer), nullptr) << layer->id;
    // The picture that arrived last is 7 pixels wide and its layer lies at 0, so the right edge
    // shows that its size reached the layer.
    EXPECT_EQ(atEnd->rect.right, 7);
    // All three pictures cover (3, 3); the first entry is on top.
    EXPECT_EQ(Canvas(3, 3), (std::vector<int>{1, 1, 1}));
}

TEST_F(PreviewWnd, DestroyingTheWindowDuringALoadFreesThePicturesOnce) {
    std::string a = WriteSolidPng("a.png", 5, 5, {1, 1, 1, 255});
    for (int i = 0; i < 6; ++i) Queue(AddEntry(LAYER_ID_ACCESSORY_FIRST + i), a);
    g_onNote = [&](const Note &note) {
        // Index 1 is the second of six items. The hook runs on the thread that created the
        // preview, the only one allowed to destroy it.
        if (note.code == FLN_LOADITEM && note.lParam == 1) DestroyWindow(preview);
    };
    Layer_StartLoad(preview);
    ASSERT_TRUE(PumpUntil([&] {
        // The loader thread works on the same state, so both members are read under the queue's
        // lock. WaitLoadEnd would not do here: a destroyed preview sends no FLN_LOADEND.
        std::lock_guard<std::mutex> hold(data->queueLock);
        return data->windowGone && data->loadersAlive == 0;
    }));
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_EQ(Count(FLN_LOADITEM), 2);
    EXPECT_EQ(Count(FLN_LOADEND), 0);
    // The data is still readable after the window has gone, but the canvas and the cache are
    // released and the remaining requests dropped.
    EXPECT_EQ(data->canvas, nullptr);
    EXPECT_EQ(data->imageCache, nullptr);
    EXPECT_EQ(LoadQueue_Count(data), 0);
    // The tree outlives the window.
    EXPECT_NE(Slot_GetImage(static_cast<LayerNode *>(PtrArray_Get(data->paintOrder, 0))), nullptr);
    // The sixth request was never reached, so its layer stays without a picture.
    EXPECT_EQ(Slot_GetImage(static_cast<LayerNode *>(PtrArray_Get(data->paintOrder, 5))), nullptr);
}

TEST_F(PreviewWnd, ArrowKeysMoveTheSelectedLayer) {
    LayerNode *layer = AddEntry(LAYER_ID_ACCESSORY_FIRST);
    Slot_SetImage(layer, Solid32(4, 4, {9, 9, 9, 255}));
    Layer_MoveTo(layer, 10, 10);
    Preview_SelectLayer(preview, LAYER_ID_ACCESSORY_FIRST);
    // Selecting a layer only marks the drag caches as out of date; the first move rebuilds them.
    EXPECT_EQ(data->cachesStale, 1);
    struct Case {
        WPARAM key;
        int dx, dy;
    };
    // The four steps cancel out, so the layer is back at (10, 10) after the loop, and the check
    // after it relies on that.
    const Case cases[] = {{VK_LEFT, -1, 0}, {VK_UP, 0, -1}, {VK_RIGHT, 1, 0}, {VK_DOWN, 0, 1}};
    for (const Case &c : cases) {
        g_notes.clear();
        int x = layer->rect.left, y = layer->rect.top;
        SendMessageA(preview, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(layer->rect.left, x + c.dx);
        EXPECT_EQ(layer->rect.top, y + c.dy);
        // Both edges move together: a step that changed only the left one would alter the width.
        EXPECT_EQ(Rect_Width(&layer->rect), 4);
        EXPECT_EQ(Codes(), (std::vector<int>{FLN_MOVED}));
        EXPECT_EQ(Canvas(layer->rect.left, layer->rect.top), (std::vector<int>{9, 9, 9}));
    }
    // The drag caches were built by the first key.
    EXPECT_NE(data->belowCache, nullptr);
    EXPECT_EQ(data->cachesStale, 0);
    g_notes.clear();
    // Two keys that must do nothing: one without a meaning for the preview, and an arrow when -1
    // has cleared the selection.
    SendMessageA(preview, WM_KEYDOWN, VK_SPACE, 0);
    Preview_SelectLayer(preview, -1);
    SendMessageA(preview, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(layer->rect.left, 10);
    EXPECT_TRUE(g_notes.empty());
}

TEST_F(PreviewWnd, MouseDragMovesTheLayerByCanvasPixels) {
    LayerNode *layer = AddEntry(LAYER_ID_ACCESSORY_FIRST);
    Slot_SetImage(layer, Solid32(4, 4, {9, 9, 9, 255}));
    Layer_MoveTo(layer, 10, 20);
    Preview_SelectLayer(preview, LAYER_ID_ACCESSORY_FIRST);
    Preview_SetZoom(preview, 2.0, FALSE);
    // With Control down the same drag would scroll the view instead of moving the layer.
    ASSERT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    EXPECT_EQ(GetFocus(), preview);
    g_notes.clear();
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(104, 101));
    // Screen distances are divided by the zoom: 4 / 2 moves the layer by 2, from 10 to 12, while 1
    // / 2 is cut to 0 and leaves the top at 20.
    EXPECT_EQ(layer->rect.left, 12);
    EXPECT_EQ(layer->rect.top, 20);
    EXPECT_EQ(Codes(), (std::vector<int>{FLN_MOVED}));
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 96));
    // Measured from where the button went down and not from the last move: 10 / 2 gives 10 + 5 =
    // 15, and -4 / 2 gives 20 - 2 = 18. Rounding therefore does not add up over a long drag.
    EXPECT_EQ(layer->rect.left, 15);
    EXPECT_EQ(layer->rect.top, 18);
    EXPECT_EQ(Canvas(15, 18), (std::vector<int>{9, 9, 9}));
    // Outside the client area the layer goes back to where the drag began.
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, 100));
    EXPECT_EQ(layer->rect.left, 10);
    EXPECT_EQ(layer->rect.top, 20);
    SendMessageA(preview, WM_LBUTTONUP, 0, MAKELPARAM(104, 101));
    g_notes.clear();
    SendMessageA(preview, WM_MOUSEMOVE, 0, MAKELPARAM(150, 150));
    // After the button is released a move has no effect, however far it goes.
    EXPECT_EQ(layer->rect.left, 10);
    EXPECT_TRUE(g_notes.empty());
    SendMessageA(preview, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Codes(), (std::vector<int>{FLN_DBLCLK}));
}

TEST_F(PreviewWnd, ScrollRequestsAndScrollDrag) {
    Preview_SetZoom(preview, 2.0, FALSE);
    SCROLLINFO v = Bar(preview, SB_VERT);
    EXPECT_EQ(v.nMax, 959);
    SendMessageA(preview, WM_VSCROLL, SB_BOTTOM, 0);
    // The last position that still shows a full page: with 960 rows and a page of 300 it is 959 -
    // 300 + 1 = 660.
    EXPECT_EQ(GetScrollPos(preview, SB_VERT), v.nMax - int(v.nPage) + 1);
    SendMessageA(preview, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(GetScrollPos(preview, SB_VERT), v.nMax - int(v.nPage));
    SendMessageA(preview, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(GetScrollPos(preview, SB_VERT), 0);
    SendMessageA(preview, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 123), 0);
    EXPECT_EQ(GetScrollPos(preview, SB_HORZ), 123);
    SendMessageA(preview, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0xFFFF), 0);  // -1: clamped
    EXPECT_EQ(GetScrollPos(preview, SB_HORZ), 0);
    SendMessageA(preview, WM_HSCROLL, SB_PAGEDOWN, 0);
    SCROLLINFO h = Bar(preview, SB_HORZ);
    // One page on from 0, unless the end comes first: with nMax 719 and a page of 400 the bar
    // stops at 320.
    EXPECT_EQ(GetScrollPos(preview, SB_HORZ), std::min<int>(h.nPage, h.nMax - h.nPage + 1));
    // Both bars leave their ends, so the drag below has room to scroll in either direction without
    // being clamped.
    SendMessageA(preview, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    SendMessageA(preview, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);

    // Dragging with Control held scrolls the view against the mouse.
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_CONTROL;
    // The preview looks at the asynchronous key state, which MK_CONTROL in a sent message does not
    // change, so the key itself has to be pressed.
    SendInput(1, &key, sizeof key);
    Pump(30);
    bool controlSeen = GetAsyncKeyState(VK_CONTROL) != 0;
    int h0 = GetScrollPos(preview, SB_HORZ), v0 = GetScrollPos(preview, SB_VERT);
    SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(100, 100));
    // Released before the test can be skipped, or Control would stay down for the tests that
    // follow.
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &key, sizeof key);
    Pump(30);
    if (!controlSeen) GTEST_SKIP() << "no asynchronous Control state in this session";
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 80));
    // The view follows in screen pixels, not divided by the zoom: 10 to the left adds 10, and 20
    // up adds 20.
    EXPECT_EQ(GetScrollPos(preview, SB_HORZ), h0 + 10);
    EXPECT_EQ(GetScrollPos(preview, SB_VERT), v0 + 20);
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 5000));  // outside
    // Leaving the client area takes the view back to where the drag began, as it does for a
    // dragged layer.
    EXPECT_EQ(GetScrollPos(preview, SB_HORZ), h0);
    EXPECT_EQ(GetScrollPos(preview, SB_VERT), v0);
    SendMessageA(preview, WM_LBUTTONUP, 0, MAKELPARAM(90, 80));
    SendMessageA(preview, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetScrollPos(preview, SB_HORZ), h0);
}

TEST_F(PreviewWnd, CenterOnAndClientToImageAgree) {
    RECT client;
    for (double zoom : {2.0, 3.5}) {
        // The second call takes the pages from the client area that the
        // scroll bars shown by the first one left.
        Preview_SetZoom(preview, zoom, FALSE);
        Preview_SetZoom(preview, zoom, FALSE);
        POINT target = {200, 300};
        Preview_CenterOn(preview, &target, TRUE);
        GetClientRect(preview, &client);
        POINT middle = {client.right / 2, client.bottom / 2};
        Preview_ClientToImage(preview, &middle);
        // Centring and converting back go through whole pixels, and half the client size is
        // rounded too, so the result may be one canvas pixel off.
        EXPECT_NEAR(middle.x, target.x, 1) << zoom;
        EXPECT_NEAR(middle.y, target.y, 1) << zoom;
    }
    // Asked for a point near the corner, the view stops at the bar's end.
    POINT corner = {0, 0};
    // Centring on (0, 0) would need negative scroll positions; both bars stop at 0.
    Preview_CenterOn(preview, &corner, FALSE);
    EXPECT_EQ(GetScrollPos(preview, SB_HORZ), 0);
    EXPECT_EQ(GetScrollPos(preview, SB_VERT), 0);
}

TEST_F(PreviewWnd, PaintingStretchesTheCanvasInsideAFrame) {
    LayerNode *layer = AddEntry(LAYER_ID_ACCESSORY_FIRST);
    DIB picture = Solid32(20, 10, {0, 0, 255, 255});
    // A single blue pixel in the picture's last column and row shows any shift, flip or wrong
    // scale in the checks below.
    SetPx(picture, 19, 9, {255, 0, 0, 255});
    Slot_SetImage(layer, picture);
    Layer_StartLoad(preview);  // composes
    Painted p = Paint(preview);
    // The client is narrower than 360 only when the vertical bar shows.
    int left = p.width > 360 ? (p.width - 360) / 2 : 0;
    // The canvas is centred when the client is wider: 383 pixels would leave (383 - 360) / 2 = 11
    // on the left.
    EXPECT_EQ(p.At(left + 3, 3), 0xFF0000u);    // red, as 0x00RRGGBB
    EXPECT_EQ(p.At(left + 19, 9), 0x0000FFu);   // the blue corner
    EXPECT_EQ(p.At(left + 30, 30), 0x00FF00u);  // green canvas
    if (left > 1) {
        EXPECT_EQ(p.At(left - 1, 50), 0x000000u);  // the frame
        EXPECT_EQ(p.At(left - 2, 50), 0xC0C0C0u);  // grey around it
        EXPECT_EQ(p.At(0, 0), 0xC0C0C0u);
    }

    // At zoom 2, scrolled by 3 screen pixels: canvas column 1 starts at
    // client x = 2 - 3 = -1, so client x 0 shows canvas column 1... until
    // the blue corner pixel at column 19 covers client x 35..36.
    Preview_SetZoom(preview, 2.0, FALSE);
    SendMessageA(preview, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    SendMessageA(preview, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    p = Paint(preview);
    // Client x 0 lies 3 pixels into the stretched canvas, in column 3 / 2 = 1, which is part of
    // the red picture.
    EXPECT_EQ(p.At(0, 0), 0xFF0000u);
    EXPECT_EQ(p.At(35, 18), 0x0000FFu);
    EXPECT_EQ(p.At(36, 19), 0x0000FFu);
    // The neighbours of the blue square fix its edges: x 34 is column 37 / 2 = 18, still red, and
    // x 37 is column 40 / 2 = 20, past the picture. Likewise y 20 is row 10, just below it.
    EXPECT_EQ(p.At(34, 18), 0xFF0000u);
    EXPECT_EQ(p.At(37, 18), 0x00FF00u);
    EXPECT_EQ(p.At(36, 20), 0x00FF00u);
}

TEST_F(PreviewWnd, HitTestFindsTheEntryUnderAPoint) {
    LayerNode *layer = AddEntry(LAYER_ID_ACCESSORY_FIRST);
    Slot_SetImage(layer, Solid32(10, 10, {0, 0, 255, 255}));
    Layer_MoveTo(layer, 50, 60);
    // The point is in canvas pixels, not client ones: at this size the canvas is centred with a
    // margin, which would shift the hit.
    EXPECT_EQ(Preview_HitTest(preview, 55, 65), LAYER_ID_ACCESSORY_FIRST);
    // The right edge is exclusive: the layer covers columns 50 to 59, so 60 finds nothing and
    // gives -1. A window that is not a preview gives -1 too.
    EXPECT_EQ(Preview_HitTest(preview, 60, 65), -1);
    EXPECT_EQ(Preview_HitTest(parent, 55, 65), -1);
}

}  // namespace
