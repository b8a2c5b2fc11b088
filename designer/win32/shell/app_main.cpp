// The program's entry point and message loop.
#include "win32/shell/shell.h"

#include "win32/compose/preview_wnd.h"

#include "compose/hls.h"

#include "panekit.h"

#include <commctrl.h>

// The colour dialog's swatch shows colours as the recolouring does.
static void SwatchToRgb(const uint8_t *hls, uint8_t *rgb) {
    HlsColor colour;
    colour.hue = hls[0];
    colour.luminance = hls[1];
    colour.saturation = hls[2];
    Hls_ToRgb(&colour, rgb);
}

void App_Init(HINSTANCE instance) {
    g_app.instance = instance;
    INITCOMMONCONTROLSEX icc;
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS;
    InitCommonControlsEx(&icc);
    DIB_InitGlobal();
    Control_Init(instance);
    ColorDlg_SetConverter(SwatchToRgb);
    Preview_RegisterClass(instance);
}

HWND App_CreateMainWindow(void) { return CreateDialogParamA(g_app.instance, "TEST", NULL, MainDlg_Proc, 0); }

int App_Main(HINSTANCE instance) {
    App_Init(instance);
    HWND main = App_CreateMainWindow();
    HACCEL accel = LoadAcceleratorsA(instance, "MAIN");
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (main && TranslateAcceleratorA(main, accel, &msg)) continue;
        if (main && IsDialogMessageA(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
