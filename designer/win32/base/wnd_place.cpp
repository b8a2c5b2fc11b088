// Window placement helpers.
#include "win32/base/app.h"

#include "dynarray.h"

// Places windows through MoveWindow, which takes screen coordinates for a top-level window and the
// parent's client coordinates for a child. Centring and resizing convert for a child; Wnd_MoveTo
// passes its point on unchanged. Wnd_GetPos reports screen coordinates even for a child.
void Wnd_CenterOnParent(HWND wnd) {
    HWND ref = GetParent(wnd);
    if (!ref) ref = GetWindow(wnd, GW_OWNER);
    if (!ref) ref = GetDesktopWindow();
    RECT refRect, r;
    GetWindowRect(ref, &refRect);
    GetWindowRect(wnd, &r);
    Rect_Center(&refRect, &r);
    // MoveWindow takes client coordinates of the parent for a child.
    if (GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(HWND_DESKTOP, GetParent(wnd), reinterpret_cast<POINT *>(&r), 2);
    MoveWindow(wnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

BOOL Wnd_Resize(HWND wnd, int width, int height, BOOL repaint) {
    RECT r;
    GetWindowRect(wnd, &r);
    POINT topLeft = {r.left, r.top};
    // Keeps a child in place: at screen (130, 70) in a parent whose client origin is (100, 50), it
    // passes (30, 20).
    if (GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(wnd), &topLeft);
    return MoveWindow(wnd, topLeft.x, topLeft.y, width, height, repaint);
}

void Wnd_MoveTo(HWND wnd, int x, int y, BOOL repaint) {
    RECT r;
    GetWindowRect(wnd, &r);
    MoveWindow(wnd, x, y, r.right - r.left, r.bottom - r.top, repaint);
}

void Wnd_GetPos(HWND wnd, int *left, int *top) {
    RECT r;
    GetWindowRect(wnd, &r);
    if (left) *left = r.left;
    if (top) *top = r.top;
}
