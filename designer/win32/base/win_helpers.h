// Win32 helpers of the designer (figwin only).
#ifndef FIG_WIN_HELPERS_H
#define FIG_WIN_HELPERS_H

#include <windows.h>

struct DynArray;

// New heap copy of a window's text; the caller frees it with Mem_Free.
char *WindowText_Dup(HWND window);
// Fills r (null: the client area of the DC's window) with a solid colour.
void DC_FillSolid(HDC dc, const RECT *r, COLORREF color);
void WndClass_Fill(WNDCLASSA *wc, HINSTANCE instance, const char *name, WNDPROC proc);
void Rect_ScreenToClient(RECT *r, HWND window);
// The widest of count texts drawn in font (null: the system font), in pixels.
int Text_WidestExtent(HFONT font, const char *const *texts, int count);
// Widens the open list of a drop-down box (CB_SETDROPPEDWIDTH) so that its
// longest entry shows whole beside the list's scroll bar; never narrower
// than the box, whose closed size stays as its template made it. Called
// once the box is filled.
void ComboBox_FitDroppedWidth(HWND combo);
// A font in which each of count texts fits the client width of the static
// control ctrl, for a control whose size is fixed by its template: null when
// they fit its own font already; otherwise its own face made narrower, and
// smaller when narrowing alone is not enough. The caller sets the font and
// deletes it after the control is destroyed.
HFONT Static_FitFont(HWND ctrl, const char *const *texts, int count);

// Fills a drop-down list with the names of a catalogue list's entries
// (model/catalogue.h), each item's data its entry, and selects item 0.
void Combo_FillCatalogue(HWND combo, const DynArray *list);

#endif
