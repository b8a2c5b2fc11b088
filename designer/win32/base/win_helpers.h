// Win32 helpers of the designer (figwin only).
#ifndef FIG_WIN_HELPERS_H
#define FIG_WIN_HELPERS_H

#include <windows.h>

// New heap copy of a window's text; the caller frees it with Mem_Free.
char *WindowText_Dup(HWND window);
// Fills r (null: the client area of the DC's window) with a solid colour.
void DC_FillSolid(HDC dc, const RECT *r, COLORREF color);
void WndClass_Fill(WNDCLASSA *wc, HINSTANCE instance, const char *name, WNDPROC proc);
void Rect_ScreenToClient(RECT *r, HWND window);

#endif
