// The program's entry point and message loop.
#include "shell/shell.h"

#include "compose/preview_wnd.h"

#include "panekit.h"

#include <commctrl.h>

// Runs before App_CreateMainWindow: a dialog template can only create controls whose window
// classes are registered, and the instance stored here is the one that call uses.
void App_Init(HINSTANCE instance)
{
    g_app.instance = instance;
    INITCOMMONCONTROLSEX icc;
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS;
    InitCommonControlsEx(&icc);
    DIB_InitGlobal();
    Control_Init(instance);
    Preview_RegisterClass(instance);
}

HWND App_CreateMainWindow(void)
{
    return CreateDialogParamA(g_app.instance, "TEST", NULL, MainDlg_Proc, 0);
}

int App_Main(HINSTANCE instance)
{
    App_Init(instance);
    HWND main = App_CreateMainWindow();
    HACCEL accel = LoadAcceleratorsA(instance, "MAIN");
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 on an error; testing for more than 0 ends the loop on
    // both.
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (main && TranslateAcceleratorA(main, accel, &msg))
            continue;
        if (main && IsDialogMessageA(main, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
