// panekit: the designer's custom controls and the HLS colour dialog (Win32).
#ifndef FIG_PANEKIT_H
#define FIG_PANEKIT_H

#include <windows.h>
#include <stdint.h>

// Registers the library's window classes; once, before any dialog.
void Control_Init(HINSTANCE instance);

// Codes sent in the high word of WM_COMMAND to the owner's top-level window
// while the colour dialog runs; lParam is the dialog window.
#define COLORDLG_CHANGED 1024
#define COLORDLG_OPENED  1025
#define COLORDLG_CLOSED  1026

// Runs the colour dialog modally from the 3-byte HLS colour at hls; returns
// 1 when the user confirmed. The colour is reported through the
// notifications above, not written back.
int ColorDlg_Open(int commandId, HWND owner, uint8_t *hls);
// The colour the dialog shows now.
void ColorDlg_GetColorHLS(HWND dialog, uint8_t *hls);
// How the dialog's swatch turns the HLS colour (hue, luminance, saturation)
// into red, green, blue; the program sets its own conversion once at start.
typedef void (*ColorDlg_Converter)(const uint8_t *hls, uint8_t *rgb);
void ColorDlg_SetConverter(ColorDlg_Converter toRgb);

// ---- "TileView": the owner-drawn list of the DRESS page (tile_view.cpp)
//
// It answers the list-box messages (LB_ADDSTRING ... LB_SETTOPINDEX) and
// WM_SETREDRAW, and asks its parent to draw each visible item: WM_DRAWITEM
// whose itemData points to a TileViewItem. Its record, reached through
// TileView_Words, is an array of 32-bit words the owner sets up and reads.
#define TILEVIEW_WORD_STYLE       5   // TILEVIEW_STYLE_* bits
#define TILEVIEW_WORD_ITEM_WIDTH  7   // item width in pixels (0: the client width)
#define TILEVIEW_WORD_ITEM_HEIGHT 8   // item height in pixels (0: 16)
#define TILEVIEW_WORD_BACKGROUND  13  // 0x00BBGGRR below the last item
#define TILEVIEW_WORD_CLICK_FLAGS 16  // TILEVIEW_CLICK_* bits of the press being handled
#define TILEVIEW_WORD_CLICK_ITEM  17  // the row pressed (-1: below the last)
// Style: a press on a row may start a drag of the row.
#define TILEVIEW_STYLE_DRAG_ROWS 0x1000
// Click flag: set before TILEVIEW_CLICK is sent; an owner that takes the
// press for itself (a check box) clears it, and the press ends there.
#define TILEVIEW_CLICK_MAY_DRAG 0x2
// TileViewItem::state bits.
#define TILEVIEW_STATE_SELECTED 0x1000
#define TILEVIEW_STATE_FOCUSED  0x2000
// Notification codes, in the high word of WM_COMMAND to the parent.
#define TILEVIEW_SELCHANGE 1   // the user selected another row (LBN_SELCHANGE)
#define TILEVIEW_ROWMOVED  6   // a row was dragged; lParam: old index low, new index high
#define TILEVIEW_CLICK     13  // a left-button press; the row is TILEVIEW_WORD_CLICK_ITEM
#define TILEVIEW_SPACE     14  // Space pressed while the list has the focus

struct TileViewItem {
    int32_t index;
    int32_t state;  // TILEVIEW_STATE_*
    void *data;     // the item data the owner gave the row
};
// The words of a TileView, null for another window.
int32_t *TileView_Words(HWND list);

// bar 0 horizontal, 1 vertical; the position is clamped to the bar's range.
void Window_SetScrollPos(HWND window, int bar, int pos, int redraw);

#endif
