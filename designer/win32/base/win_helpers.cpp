// The designer's Win32 helpers: window text, solid fills, the window-class
// description and screen-to-client rectangles.
#include "win32/base/win_helpers.h"

#include "dynarray.h"

#include <stdlib.h>

char *WindowText_Dup(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length < 0) length = 0;
    char *text = (char *)malloc((size_t)length + 1);
    if (!text) return NULL;
    text[0] = '\0';
    GetWindowTextA(window, text, length + 1);
    text[length] = '\0';
    return text;
}

// A null rectangle is the client area of the DC's window; a DC without a
// window (a memory DC) is filled over its clip box instead.
void DC_FillSolid(HDC dc, const RECT *r, COLORREF color) {
    RECT area;
    if (!r) {
        HWND window = WindowFromDC(dc);
        if (window)
            GetClientRect(window, &area);
        else if (GetClipBox(dc, &area) == ERROR)
            return;
        r = &area;
    }
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    FillRect(dc, r, brush);
    DeleteObject(brush);
}

void WndClass_Fill(WNDCLASSA *wc, HINSTANCE instance, const char *name, WNDPROC proc) {
    ZeroMemory(wc, sizeof(*wc));
    wc->style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc->lpfnWndProc = proc;
    wc->cbClsExtra = 0;
    wc->cbWndExtra = 0;
    wc->hInstance = instance;
    wc->hIcon = LoadIconA(instance, name);
    wc->hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc->hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    wc->lpszMenuName = name;
    wc->lpszClassName = name;
}

void Rect_ScreenToClient(RECT *r, HWND window) {
    POINT topLeft = {r->left, r->top};
    POINT bottomRight = {r->right, r->bottom};
    ScreenToClient(window, &topLeft);
    ScreenToClient(window, &bottomRight);
    Rect_Set(r, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}
