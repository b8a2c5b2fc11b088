// What a user does on the DRESS page, shared by its GUI tests: showing the
// page with its tab, clicking and dragging a row of a list, pressing a
// dialog's button, running a dialog that a button opens, and reading the
// depth rows back as the layers they show.
#ifndef FIG_TESTS_DRESS_STEPS_H
#define FIG_TESTS_DRESS_STEPS_H

#include <windows.h>

#include <commctrl.h>

#include "compose/layer.h"
#include "win32/shell/gui_fixture.h"
#include "win32/shell/shell.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dress_steps {

inline HWND Page() { return g_app.dressPage; }
inline HWND Depth() { return GetDlgItem(Page(), IDC_DRESS_DEPTH); }
inline int DepthCount() { return static_cast<int>(SendMessageA(Depth(), LB_GETCOUNT, 0, 0)); }
inline int DepthSel() { return static_cast<int>(SendMessageA(Depth(), LB_GETCURSEL, 0, 0)); }
inline LayerNode *RowLayer(int row) {
    return reinterpret_cast<LayerNode *>(SendMessageA(Depth(), LB_GETITEMDATA, row, 0));
}
inline std::vector<int32_t> RowIds() {
    std::vector<int32_t> ids;
    for (int i = 0; i < DepthCount(); i++) ids.push_back(RowLayer(i) ? RowLayer(i)->id : -1);
    return ids;
}
inline int FindRow(int32_t id) {
    for (int i = 0; i < DepthCount(); i++)
        if (RowLayer(i) && RowLayer(i)->id == id) return i;
    return -1;
}

// What the tab control does on a click: asks, switches, tells.
inline void ShowTab(HWND main, int to) {
    HWND tab = GetDlgItem(main, IDC_TAB);
    NMHDR hdr = {tab, IDC_TAB, static_cast<UINT>(TCN_SELCHANGING)};
    SendMessageA(main, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
    SendMessageA(tab, TCM_SETCURSEL, to, 0);
    hdr.code = TCN_SELCHANGE;
    SendMessageA(main, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
}

// A click on a row of a list: the row is scrolled into view as the user
// would with the scroll bar, the cursor goes to its middle, the button goes
// down and up there.
inline void ClickRow(HWND list, int row) {
    SendMessageA(list, LB_SETTOPINDEX, row, 0);
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    POINT screen = pt;
    ClientToScreen(list, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

// A row dragged with the mouse from one row to another of a list.
inline void DragRow(HWND list, int from, int to) {
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    RECT a, b;
    SendMessageA(list, LB_GETITEMRECT, from, reinterpret_cast<LPARAM>(&a));
    SendMessageA(list, LB_GETITEMRECT, to, reinterpret_cast<LPARAM>(&b));
    int x = (a.left + a.right) / 2, y0 = (a.top + a.bottom) / 2, y1 = (b.top + b.bottom) / 2;
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y0));
    for (int step = 1; step <= 4; step++)
        SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y0 + (y1 - y0) * step / 4));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y1));
}

// The selected layer dragged in the preview from the middle of its view by
// (dx, dy) in three moves of the mouse, `between` run after each move.
inline void DragInPreview(HWND preview, int dx, int dy, const std::function<void()> &between) {
    RECT c;
    GetClientRect(preview, &c);
    POINT press = {c.right / 2, c.bottom / 2};
    SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    for (int step = 1; step <= 3; step++) {
        SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(press.x + dx * step / 3, press.y + dy * step / 3));
        between();
    }
    SendMessageA(preview, WM_LBUTTONUP, 0, MAKELPARAM(press.x + dx, press.y + dy));
}

// A click on an enabled button of a dialog.
inline void Press(HWND dlg, int id) {
    HWND b = GetDlgItem(dlg, id);
    ASSERT_TRUE(b && IsWindowEnabled(b)) << "button " << id << " is disabled";
    SendMessageA(b, BM_CLICK, 0, 0);
}

// Runs `open` (which opens a modal dialog with that caption) and `act` on
// the dialog once it shows; act ends the dialog, or it is cancelled.
inline void WithDialog(const char *caption, std::function<void(HWND)> act, std::function<void()> open) {
    bool ran = false;
    gui::ModalDriver driver([&]() {
        HWND dlg = gui::FindThreadWindow(caption);
        if (!dlg) return false;
        ran = true;
        act(dlg);
        if (IsWindowVisible(dlg)) SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    open();
    EXPECT_TRUE(ran) << caption << " did not open";
}

// Types a value into one of the colour dialog's number boxes (0 hue,
// 1 luminance, 2 saturation): a click into it, its text selected, the
// digits typed.
inline void TypeColour(HWND dlg, int channel, int value) {
    HWND edit = GetDlgItem(dlg, 1111 + channel);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char ch : std::to_string(value)) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(ch), 1);
}

}  // namespace dress_steps

#endif
