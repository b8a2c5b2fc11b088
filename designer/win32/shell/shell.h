// The application shell: start-up, the main window, command dispatch, exit,
// the version dialog, window placement, the document commands and the seams
// through which the designer shows message boxes and file dialogs.
// Everything here runs on the user-interface thread.
#ifndef FIG_SHELL_H
#define FIG_SHELL_H

#include <windows.h>
#include <commdlg.h>

#include "picbase.h"

#include <exception>
#include <string>
#include "text_scan.h"

// Program-wide state of the shell, set during start-up.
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
};
extern AppState g_app;

// ---- app_main.cpp
// Steps of App_Main before the message loop, for callers that run their own
// loop (the GUI tests): library start-up, then the main window from "TEST".
void App_Init(HINSTANCE instance);
HWND App_CreateMainWindow(void);
// Runs the program; the command line (as WinMain receives it) may name a
// design to open at start.
int App_Main(HINSTANCE instance, const char *commandLine = nullptr);
// The design the command line names is opened once no load runs; a name
// longer than a path may be (259 bytes) is refused with a message.
void App_OpenCommandLine(HWND main, const char *commandLine);
// What the message loop does with a message before it is dispatched: the
// main window's accelerators (except the keys a focused text field keeps,
// TextField_KeepsKey) and its dialog navigation. 1 when the message was
// handled there.
int App_PreTranslate(HWND main, HACCEL accel, MSG *msg);

// ---- main_dlg.cpp
INT_PTR CALLBACK MainDlg_Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
// Memory ran out while a window handled a message: that message was given
// up, and the user is told once, by the main window, when it gets to it.
void Main_TellOutOfMemory(void);
// A dialog procedure that lets nothing out as an exception (none can cross
// the platform's frames): when a standard container of `Proc` throws, the
// message ends with FALSE and Main_TellOutOfMemory. The pages and dialogs
// run through it.
template <DLGPROC Proc>
INT_PTR CALLBACK Guarded_DlgProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return Proc(wnd, msg, wp, lp);
    } catch (const std::exception &) {
        Main_TellOutOfMemory();
        return FALSE;
    }
}
// The preview window (item 1011 of the main window).
HWND Main_Preview(void);
// Brings page index (0 CHARA, 1 DRESS, 2 SAVE) to the front as a click on
// its tab does: TCN_SELCHANGING to the main window, the tab selected,
// TCN_SELCHANGE. With focus=1 the tab control takes the keyboard focus, as
// it does when clicked.
void Main_ShowPage(int index, int focus);
// Opens the design at the path as soon as no load runs (the start-up
// load, or a choice the user just made), through Document_OpenFile.
void Main_OpenWhenIdle(HWND wnd, const char *path);

// ---- version_dlg.cpp
void VersionDlg_Show(HWND owner);

// ---- wnd_place.cpp
void Wnd_CenterOnParent(HWND wnd);
BOOL Wnd_Resize(HWND wnd, int width, int height, BOOL repaint);
void Wnd_MoveTo(HWND wnd, int x, int y, BOOL repaint);
void Wnd_GetPos(HWND wnd, int *left, int *top);

// ---- document.cpp
// Sets the default folder (the working folder at start-up).
void Document_SetDefaultFolder(const char *folder);
const char *Document_DefaultFolder(void);
const char *Document_Path(void);
int Document_IsUntitled(void);
void Document_ResetPath(void);
void Title_Set(int modified);
// The modified flag: the pages hold edits that the document's file does not.
// Setting it rewrites the title when the flag changes.
void Document_SetModified(int modified);
int Document_IsModified(void);
// A main window starts: no design on the pages yet, nothing modified.
void Document_Start(void);
// Compares the design on the pages with the one last put on them or saved
// and sets the modified flag from it; called after each edit the main
// window sees (a finished load, a closed colour dialog) and before every
// question about unsaved changes.
void Document_Refresh(void);
// Undo and redo of the edits of the design: each step puts an earlier (or
// later) design file on the pages. The history holds at most 100 steps and
// 8 MB (design_history.h); new and open start it afresh. Edits are recorded
// by Document_Refresh when the user is not in the middle of one (typing the
// name, a drag), and by the undo itself for the edit in progress.
void Document_Undo(HWND mainWnd);
void Document_Redo(HWND mainWnd);
int Document_CanUndo(void);
int Document_CanRedo(void);
// Before the design on the pages is replaced or the program ends: with a
// modified design, asks whether to save it (Yes / No / Cancel). 1 when the
// caller may go on (saved, or the answer No), 0 when everything must stay as
// it is (Cancel, or a save that failed); 1 at once for an unmodified design.
int Document_ConfirmDiscard(HWND mainWnd);
void Document_New(HWND mainWnd);
void Document_Open(HWND mainWnd);
// Opens a design named outside the open dialog (the command line, a file
// dropped on the main window): the question about unsaved changes first,
// then the file, or the open failure with nothing changed. 1 when opened.
int Document_OpenFile(HWND mainWnd, const char *path);
// Save and save as: 1 when the design was written, 0 when it was not (the
// dialog cancelled or the file could not be written; the user is told).
int Document_Save(HWND mainWnd);
int Document_SaveAs(HWND mainWnd);

// ---- design_pages.cpp
// The design on the pages. Design_New puts the defaults of a new design on
// the CHARA and DRESS pages (the SAVE page keeps its folder); Design_Load
// reads a design file onto the pages through the target page (the SAVE
// page), 0 with the pages untouched when the file cannot be read or is no
// design; Design_Save gathers the design from the pages and writes it, 0
// when the file was not written (a file already there stays as it was).
int Design_New(HWND target);
int Design_Load(HWND target, const char *path);
int Design_Save(HWND savePage, const char *path);
// 1 while a design is being put on the pages: the pages' notifications of
// that moment are no edits of the user.
int Design_IsApplying(void);
// The design-file bytes (after the header) of the design on the pages: what
// a save would write now. 0 when the design cannot be gathered.
int Design_PagesBytes(HWND savePage, std::string *bytes);
// The design on the pages as a record, gathered as a save gathers it: its
// dress records are the dress list's own, borrowed (Character_Free leaves
// them). Null when memory runs out.
struct CharacterRecord *Character_FromPages(HWND savePage);

// ---- recent_menu.cpp
// The ﾌｧｲﾙ menu's last eight designs opened or saved, kept in the registry.
// Recent_Load reads the list (at start); Recent_Note puts a design in front
// and stores the list; Recent_FillMenu rewrites the numbered items of the
// menu (as it opens); Recent_Choose opens entry index, or, when the file is
// gone, says so and drops it from the list.
void Recent_Load(void);
void Recent_Note(const char *path);
void Recent_FillMenu(HMENU fileMenu);
void Recent_Choose(HWND mainWnd, int index);
// Where the open and save-as dialogs start: the folder of the current
// design; for a new design the folder of the newest recent design (kept
// across a restart) while it exists; else the fallback (the default folder
// for open, the new design's own folder for save as).
void Recent_DialogFolder(const char *fallback, char out[FIG_MAX_PATH]);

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

#endif
