// The program's state (app.h) and the one message box for memory that ran
// out.
#include "win32/base/app.h"

AppState g_app;

namespace {
LONG g_outOfMemoryPosted = 0;
}  // namespace

void App_TellOutOfMemory(void) {
    if (g_app.mainWnd && InterlockedExchange(&g_outOfMemoryPosted, 1) == 0)
        PostMessageA(g_app.mainWnd, WM_APP_OUT_OF_MEMORY, 0, 0);
}

void App_OutOfMemoryTold(void) { InterlockedExchange(&g_outOfMemoryPosted, 0); }
