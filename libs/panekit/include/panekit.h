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

// bar 0 horizontal, 1 vertical; the position is clamped to the bar's range.
void Window_SetScrollPos(HWND window, int bar, int pos, int redraw);

#endif
