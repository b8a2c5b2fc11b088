// What every window of the designer shares: the program's state (its
// windows and the design document), the seams through which it shows
// message boxes and file dialogs, and window placement. The shell sets the
// state up; the pages and the export only read it.
#ifndef FIG_WIN32_APP_H
#define FIG_WIN32_APP_H

#include <windows.h>
#include <commdlg.h>

#include "picbase.h"

#include <exception>

struct DesignDoc;

// Program-wide state, set during start-up.
struct AppState {
    HINSTANCE instance;
    HWND mainWnd;
    HWND charaPage;
    HWND dressPage;
    HWND savePage;
    DIB checkImage;      // "BTN_CHECK", drawn by the dress tiles
    int colorDlgPlaced;  // a colour dialog has been placed once
    int colorDlgLeft;    // where the last colour dialog closed (screen)
    int colorDlgTop;
    volatile LONG exportRunning;  // set by the export while it runs
    DesignDoc *doc;               // the design being edited (the shell's)
};
extern AppState g_app;

// ---- app_state.cpp
// Memory ran out while a window handled a message: that message was given
// up, and the user is told once, by the main window, when it gets to it
// (it is posted WM_APP_OUT_OF_MEMORY; App_OutOfMemoryTold lets the next one
// through).
#define WM_APP_OUT_OF_MEMORY (WM_APP + 0x21)
// The registry key under HKCU where the designer keeps its settings (the
// SAVE page's folders, the recent designs, the export options).
extern const char kDesignerRegistryKey[];

void App_TellOutOfMemory(void);
void App_OutOfMemoryTold(void);

// Brings page index (0 CHARA, 1 DRESS, 2 SAVE) to the front as a click on
// its tab does: TCN_SELCHANGING to the main window, the tab selected,
// TCN_SELCHANGE. With focus=1 the tab control takes the keyboard focus, as
// it does when clicked.
void App_ShowPage(int index, int focus);
// A dialog procedure that lets nothing out as an exception (none can cross
// the platform's frames): when a standard container of `Proc` throws, the
// message ends with FALSE and App_TellOutOfMemory. The pages and dialogs
// run through it.
template <DLGPROC Proc>
INT_PTR CALLBACK Guarded_DlgProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return Proc(wnd, msg, wp, lp);
    } catch (const std::exception &) {
        App_TellOutOfMemory();
        return FALSE;
    }
}

// ---- dialog_seams.cpp
// Every message box of the designer goes through App_MessageBox and every
// file dialog through FileDlg_Open / FileDlg_Save, which call the functions
// set here (the platform's by default). Tests replace them to answer and
// record what the user would have seen. Each setter returns the previous
// function; null restores the platform's.
typedef int (*MessageBoxFn)(HWND owner, const char *text, const char *caption, UINT type);
typedef BOOL (*FileDialogFn)(OPENFILENAMEA *ofn, int save);
MessageBoxFn Seam_SetMessageBox(MessageBoxFn fn);
FileDialogFn Seam_SetFileDialog(FileDialogFn fn);
int App_MessageBox(HWND owner, const char *text, const char *caption, UINT type);

int FileDlg_Open(HWND owner, char *buffer, int size, const char *initialFolder, const char *filter,
                 int *filterIndex, const char *title);
int FileDlg_Save(HWND owner, char *buffer, int size, const char *initialFolder, const char *filter,
                 int filterIndex, const char *title);
UINT_PTR CALLBACK FileDlg_Hook(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- wnd_place.cpp
void Wnd_CenterOnParent(HWND wnd);
BOOL Wnd_Resize(HWND wnd, int width, int height, BOOL repaint);
void Wnd_MoveTo(HWND wnd, int x, int y, BOOL repaint);
void Wnd_GetPos(HWND wnd, int *left, int *top);

#endif
