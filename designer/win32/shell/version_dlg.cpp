// The version dialog, template "VER".
#include "win32/shell/shell.h"

namespace {

INT_PTR CALLBACK VersionDlg_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            Wnd_CenterOnParent(dlg);
            ShowWindow(dlg, SW_SHOW);
            return TRUE;
        case WM_COMMAND:
            // The close box and Escape arrive as IDCANCEL and end it the same way.
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
                EndDialog(dlg, IDOK);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

}  // namespace

void VersionDlg_Show(HWND owner) { DialogBoxParamA(g_app.instance, "VER", owner, VersionDlg_Proc, 0); }
