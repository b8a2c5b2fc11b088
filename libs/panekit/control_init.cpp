// Library start-up: the common controls the dialogs use and our own window
// classes.
#include "panekit.h"
#include "internal.h"

#include <commctrl.h>

HINSTANCE g_panekitInstance;

void Control_Init(HINSTANCE instance) {
    g_panekitInstance = instance;
    INITCOMMONCONTROLSEX icc;
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&icc);
    TileView_Register(instance);
}
