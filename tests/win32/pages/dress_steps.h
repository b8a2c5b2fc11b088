// What a user does on the DRESS page, shared by its GUI tests: showing the
// page with its tab, clicking a row of the depth list, and reading the rows
// back as the layers they show.
#ifndef FIG_TESTS_DRESS_STEPS_H
#define FIG_TESTS_DRESS_STEPS_H

#include <windows.h>

#include <commctrl.h>

#include "compose/layer.h"
#include "win32/shell/shell.h"
#include "resource.h"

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

}  // namespace dress_steps

#endif
