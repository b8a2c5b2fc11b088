// The preview window, class "FrameLayerWnd" (Win32, figwin).
//
// Control 1011 of the main window. Its PreviewData (preview.h) sits in the
// window's user-data word: Preview_GetData(GetDlgItem(main, 1011)). The
// window sends its notifications (FLN_*) as WM_COMMAND to its parent (the
// owner when it has none): low word its control id, high word the code,
// lParam the window (FLN_LOADITEM: the request index).
#ifndef FIG_COMPOSE_PREVIEW_WND_H
#define FIG_COMPOSE_PREVIEW_WND_H

#include <windows.h>

#include "compose/loader.h"
#include "compose/preview.h"

#define PREVIEW_CLASS_NAME "FrameLayerWnd"

// Registers the window class; a second call does nothing. 1 when registered.
int Preview_RegisterClass(HINSTANCE instance);
// The window's record, or null for a window that is no preview.
PreviewData *Preview_GetData(HWND preview);

// A client point to an image point, in place.
void Preview_ClientToImage(HWND preview, POINT *pt);
// The cursor's position as an image point.
void Preview_CursorToImage(HWND preview, POINT *pt);
// Scrolls so that the image point is in the middle of the view.
void Preview_CenterOn(HWND preview, const POINT *pt, BOOL updateNow);
// Stores the zoom and sets the scroll ranges and pages (not the positions),
// then notifies FLN_ZOOM. Callers follow it with Preview_CenterOn.
void Preview_SetZoom(HWND preview, double zoom, BOOL updateNow);
void Preview_DropDragCaches(HWND preview);
void Preview_SelectLayer(HWND preview, int id);
// The id of the paint order entry hit at the image point, or -1.
int Preview_HitTest(HWND preview, int x, int y);

// Queues a request (see LoadQueue_Append); 1 when its file can be opened.
int Layer_QueueLoad(HWND preview, LoadRequest *request);
// Starts the loader for the queued requests, or only recomposes when the
// queue is empty; does nothing while a loader runs or the root is not drawn.
void Layer_StartLoad(HWND preview);

#endif
