// The program's state (app.h) and the one message box for memory that ran
// out.
#include "win32/base/app.h"

#include "resource.h"

#include <commctrl.h>

// Keeps the shared state and folds repeated out-of-memory reports into one posted message until
// App_OutOfMemoryTold clears the flag.
AppState g_app;

const char kDesignerRegistryKey[] = "Software\\Vantor\\Tav\\";

namespace {
LONG g_outOfMemoryPosted = 0;
}  // namespace

void App_TellOutOfMemory(void) {
    // The window is tested first, so a report made before it exists leaves the flag at 0 and a
    // later one can still post.
    if (g_app.mainWnd && InterlockedExchange(&g_outOfMemoryPosted, 1) == 0)
        PostMessageA(g_app.mainWnd, WM_APP_OUT_OF_MEMORY, 0, 0);
}

void App_OutOfMemoryTold(void) { InterlockedExchange(&g_outOfMemoryPosted, 0); }

void App_ShowPage(int index, int focus) {
    HWND tab = GetDlgItem(g_app.mainWnd, IDC_TAB);
    NMHDR hdr;
    hdr.hwndFrom = tab;
    hdr.idFrom = IDC_TAB;
    hdr.code = TCN_SELCHANGING;
    SendMessageA(g_app.mainWnd, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
    // TCM_SETCURSEL sends no notifications itself, hence the two sent by hand.
    SendMessageA(tab, TCM_SETCURSEL, index, 0);
    hdr.code = TCN_SELCHANGE;
    SendMessageA(g_app.mainWnd, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
    if (focus) SetFocus(tab);
}
