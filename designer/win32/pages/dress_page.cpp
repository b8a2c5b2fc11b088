// The DRESS page. For now the page is created from its template with the
// same styles its lists will need; depth list, accessories and dress list
// are still to come, so it holds no dresses and no accessory slots yet.
#include "win32/pages/pages.h"

#include "resource.h"

namespace {

void SetListStyles(HWND list) {
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | WS_VSCROLL);
    SetWindowLongA(list, GWL_EXSTYLE, GetWindowLongA(list, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(list, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

}  // namespace

INT_PTR CALLBACK DressPage_Proc(HWND page, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SetListStyles(GetDlgItem(page, IDC_DRESS_DEPTH));
        SetListStyles(GetDlgItem(page, IDC_DRESS_LIST));
        return FALSE;
    }
    return FALSE;
}

// Without a dress list there is no selected dress to take the colour.
void DressPage_SetDressColor(HWND, const HlsColor *) {}

// Without accessory slots there is no slot to take the colour.
void DressPage_SetAccessoryColor(HWND, int, const HlsColor *) {}
