// The Win32 helpers against real windows and device contexts.
#include "dynarray.h"
#include "win32/base/win_helpers.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

// An unowned window with its outer size fixed at 120 by 90, placed at (100, 80). A plain WS_POPUP
// has no frame, so its client area is the same size. NULL on failure; the caller destroys the
// window.
HWND MakeWindow(const char *className, const char *text, DWORD style) {
    return CreateWindowExA(0, className, text, style, 100, 80, 120, 90, NULL, NULL, GetModuleHandleA(NULL),
                           NULL);
}

TEST(WindowText, DupCopiesTheWholeTextAsBytes) {
    // The escaped texts hold bytes above 0x7F and the byte 0x5C, the ASCII backslash. A copy that
    // converts the text or treats that byte as an escape would no longer compare equal.
    const char *texts[] = {"", "Dress 1", "\x95\x5C\x8E\xA6\x83\x65\x83\x58\x83\x67",
                           "\x83\x5C\x83\x5C\x83\x5C"};
    for (const char *text : texts) {
        HWND edit = MakeWindow("EDIT", text, WS_POPUP);
        ASSERT_NE(edit, nullptr);
        char *copy = WindowText_Dup(edit);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy, text);
        // The copy belongs to the caller and goes back through Mem_Free; it does not depend on the
        // window.
        Mem_Free(copy);
        DestroyWindow(edit);
    }
}

TEST(WindowText, DupOfALongTextIsComplete) {
    // 1999 characters and the terminator: a copy made through a fixed buffer of, say, 1024 bytes
    // would come back short.
    char text[2000];
    memset(text, 'a', sizeof text - 1);
    text[sizeof text - 1] = '\0';
    HWND edit = MakeWindow("EDIT", "", WS_POPUP | ES_AUTOHSCROLL);
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, text);
    char *copy = WindowText_Dup(edit);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, text);
    Mem_Free(copy);
    DestroyWindow(edit);
}

// A 32-bit top-down DIB section selected into a memory DC.
struct MemoryCanvas {
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    // The bitmap the DC started with. The destructor selects it back first, because a bitmap still
    // selected into a DC cannot be deleted properly.
    HGDIOBJ old = NULL;
    // Points into the section's own memory, so it is valid only until the bitmap is deleted.
    uint32_t *pixels = nullptr;
    int width, height;

    MemoryCanvas(int w, int h) : width(w), height(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // The negative height puts the top row first, so At() needs no flip. At 32 bits a pixel
        // the rows have no padding either, which is why the width serves as the stride.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(NULL);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, (void **)&pixels, NULL, 0);
        old = SelectObject(dc, bitmap);
        memset(pixels, 0, (size_t)w * h * 4);
    }
    ~MemoryCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // 0x00RRGGBB as the DIB stores it.
    uint32_t At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }
};

TEST(DCFillSolid, FillsExactlyTheRectangle) {
    MemoryCanvas canvas(20, 10);
    RECT r = {3, 2, 8, 6};
    // A COLORREF keeps red in its low byte, so this value is 0x563412 while the DIB reads back
    // 0x123456. Swapped channels would show in the comparison below.
    DC_FillSolid(canvas.dc, &r, RGB(0x12, 0x34, 0x56));
    // GDI may batch drawing calls; without the flush the direct reads of the section's memory
    // could still see old pixels.
    GdiFlush();
    for (int y = 0; y < canvas.height; y++) {
        for (int x = 0; x < canvas.width; x++) {
            // Right and bottom are exclusive: columns 3 to 7 and rows 2 to 5, 20 pixels in all.
            bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            ASSERT_EQ(canvas.At(x, y), inside ? 0x123456u : 0u) << x << "," << y;
        }
    }
}

TEST(DCFillSolid, NullRectangleIsTheWholeSurface) {
    MemoryCanvas canvas(16, 12);
    // A memory DC has no window, so the extent cannot come from a client rectangle here.
    DC_FillSolid(canvas.dc, NULL, RGB(0xFF, 0x00, 0x80));
    GdiFlush();
    for (int y = 0; y < canvas.height; y++)
        for (int x = 0; x < canvas.width; x++) ASSERT_EQ(canvas.At(x, y), 0xFF0080u) << x << "," << y;
}

TEST(DCFillSolid, NullRectangleOnAWindowDCIsItsClientArea) {
    // The window has to be visible: drawing through a hidden window's DC is clipped away and
    // GetPixel would report CLR_INVALID.
    HWND window = MakeWindow("STATIC", "", WS_POPUP | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    // Has the control paint itself now, so that its own pending paint does not cover the fill
    // later.
    UpdateWindow(window);
    HDC dc = GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    DC_FillSolid(dc, NULL, RGB(0x20, 0x40, 0x60));
    GdiFlush();
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x20, 0x40, 0x60));
    EXPECT_EQ(GetPixel(dc, client.right - 1, client.bottom - 1), RGB(0x20, 0x40, 0x60));
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WndClass, FillDescribesTheDesignersWindowClass) {
    WNDCLASSA wc;
    // The pattern exposes a member left unset: an unwritten cbClsExtra would read 0xCDCDCDCD
    // instead of 0.
    memset(&wc, 0xCD, sizeof wc);
    HINSTANCE instance = GetModuleHandleA(NULL);
    WndClass_Fill(&wc, instance, "FigTestClass", PlainProc);
    EXPECT_EQ(wc.style, (UINT)(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(wc.lpfnWndProc, PlainProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, instance);
    EXPECT_EQ(wc.hIcon, nullptr);  // this program has no icon of that name
    EXPECT_EQ(wc.hCursor, LoadCursorA(NULL, (LPCSTR)IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, (HBRUSH)GetStockObject(GRAY_BRUSH));
    EXPECT_STREQ(wc.lpszMenuName, "FigTestClass");
    EXPECT_STREQ(wc.lpszClassName, "FigTestClass");

    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = MakeWindow("FigTestClass", "", WS_POPUP);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(GetClassLongPtrA(window, GCL_STYLE), (ULONG_PTR)(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    DestroyWindow(window);
    // Possible only after the class's last window is gone. A name left registered would make
    // another registration of it in this process fail.
    UnregisterClassA("FigTestClass", instance);
}

TEST(RectScreenToClient, ConvertsBothCornersAndNormalises) {
    HWND window = MakeWindow("STATIC", "", WS_POPUP | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    POINT origin = {0, 0};
    // The expected values are offsets from this point, so the cases hold wherever the window was
    // placed.
    ClientToScreen(window, &origin);
    const struct {
        RECT screen, client;
    } cases[] = {
        {{origin.x + 10, origin.y + 5, origin.x + 30, origin.y + 45}, {10, 5, 30, 45}},
        {{origin.x + 30, origin.y + 45, origin.x + 10, origin.y + 5}, {10, 5, 30, 45}},
        {{origin.x - 7, origin.y - 3, origin.x, origin.y}, {-7, -3, 0, 0}},
    };
    // The second case gives the corners in reverse, offsets (30, 45) and (10, 5), and must come
    // back sorted as 10, 5, 30, 45. The third keeps its negative coordinates.
    for (const auto &c : cases) {
        RECT r = c.screen;
        Rect_ScreenToClient(&r, window);
        EXPECT_EQ(r.left, c.client.left);
        EXPECT_EQ(r.top, c.client.top);
        EXPECT_EQ(r.right, c.client.right);
        EXPECT_EQ(r.bottom, c.client.bottom);
    }
    DestroyWindow(window);
}

// OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the length and the
// text; a vectored handler sees it before the system swallows it.
std::string g_debugText;
int g_debugMessages;

LONG CALLBACK CatchDebugString(EXCEPTION_POINTERS *info) {
    const EXCEPTION_RECORD *record = info->ExceptionRecord;
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2) {
        g_debugMessages++;
        g_debugText.assign((const char *)record->ExceptionInformation[1]);
    }
    // Lets the search go on to the handler inside OutputDebugStringA, which ends the exception.
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(DebugPrintf, GoesToOutputDebugStringCutAt511Bytes) {
    Debug_SetSink(NULL);
    void *handler = AddVectoredExceptionHandler(1, CatchDebugString);
    ASSERT_NE(handler, nullptr);
    g_debugMessages = 0;
    Debug_Printf("layer %d: %s\n", 2001, "\x95\x5C");
    // Saved at once because the next message overwrites both globals. The checks wait until the
    // handler is removed, so debug output they cause cannot change the count.
    int firstCount = g_debugMessages;
    std::string first = g_debugText;

    std::string big(3000, 'z');
    Debug_Printf("%s%s", big.c_str(), big.c_str());
    int secondCount = g_debugMessages;
    std::string second = g_debugText;
    RemoveVectoredExceptionHandler(handler);

    EXPECT_EQ(firstCount, 1);
    EXPECT_EQ(first, "layer 2001: \x95\x5C\n");
    // The count runs on from the first call, so 2 means that the 6000 formatted bytes arrived as
    // one cut message and not in pieces.
    EXPECT_EQ(secondCount, 2);
    EXPECT_EQ(second, big.substr(0, 511));
}

}  // namespace

namespace {

TEST(StaticFitFont, TextsTooWideGetAFontInWhichTheyFit) {
    const char *texts[] = {"25.00%", "100.00%", "800.00%"};
    HFONT own = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_TRUE(own != NULL);
    int widest = Text_WidestExtent(own, texts, 3);
    // Keeps the narrowest width tried, half of this, at 4 pixels or more.
    ASSERT_GT(widest, 8);
    // Two widths that hold the widest text, the second exactly, and two that do not. For a widest
    // text of 60 pixels they are 120, 60, 45 and 30.
    for (int width : {widest * 2, widest, widest * 3 / 4, widest / 2}) {
        SCOPED_TRACE(width);
        HWND text = CreateWindowExA(0, "STATIC", "", WS_POPUP | SS_RIGHT, 0, 0, width, 20, NULL, NULL,
                                    GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(text != NULL);
        SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
        RECT client;
        GetClientRect(text, &client);
        HFONT fitted = Static_FitFont(text, texts, 3);
        if (widest <= client.right) {
            EXPECT_TRUE(fitted == NULL);  // its own font serves
        } else {
            ASSERT_TRUE(fitted != NULL);
            EXPECT_LE(Text_WidestExtent(fitted, texts, 3), client.right);
            // A failed measurement of 0 would pass the upper bound alone.
            EXPECT_GT(Text_WidestExtent(fitted, texts, 3), 0);
            // A fitted font belongs to the caller, while WM_SETFONT leaves the original with the
            // test, which deletes it after the last window.
            DeleteObject(fitted);
        }
        DestroyWindow(text);
    }
    DeleteObject(own);
}

}  // namespace
