// Scroll position helper.
#include "panekit.h"

void Window_SetScrollPos(HWND window, int bar, int pos, int redraw) {
    // SetScrollPos clamps the position to the bar's range (minimum to
    // maximum minus page plus one), which is the behaviour callers rely on.
    SetScrollPos(window, bar == 0 ? SB_HORZ : SB_VERT, pos, redraw ? TRUE : FALSE);
}
