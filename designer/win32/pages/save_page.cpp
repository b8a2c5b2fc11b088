// The SAVE page. For now the page is created from its template with the
// chosen-folder target selected and the working folder as that folder; the
// registry, the folder picker and the export are still to come.
#include "win32/pages/pages.h"

#include "resource.h"

#include "wintypes.h"

INT_PTR CALLBACK SavePage_Proc(HWND page, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        char folder[FIG_MAX_PATH];
        if (!GetCurrentDirectoryA(sizeof folder, folder)) folder[0] = '\0';
        SetDlgItemTextA(page, IDC_SAVE_FOLDER, folder);
        SendDlgItemMessageA(page, IDC_SAVE_FOLDER, EM_LIMITTEXT, FIG_MAX_PATH - 1, 0);
        EnableWindow(GetDlgItem(page, IDC_SAVE_HOST1), FALSE);
        EnableWindow(GetDlgItem(page, IDC_SAVE_HOST2), FALSE);
        CheckRadioButton(page, IDC_SAVE_HOST1, IDC_SAVE_CHOSEN, IDC_SAVE_CHOSEN);
        return FALSE;
    }
    return FALSE;
}
