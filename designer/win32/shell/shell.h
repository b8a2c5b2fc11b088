// The application shell: start-up, the main window, command dispatch, exit,
// the version dialog and the document commands (new, open, save, undo)
// over the design document. Everything here runs on the user-interface
// thread. The program's state and the dialog seams are win32/base/app.h.
#ifndef FIG_SHELL_H
#define FIG_SHELL_H

#include <windows.h>
#include <commdlg.h>

#include "picbase.h"
#include "win32/base/app.h"

#include <exception>
#include <string>
#include "text_scan.h"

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
// The preview window (item 1011 of the main window).
HWND Main_Preview(void);
// Opens the design at the path as soon as no load runs (the start-up
// load, or a choice the user just made), through Document_OpenFile.
void Main_OpenWhenIdle(HWND wnd, const char *path);

// ---- version_dlg.cpp
void VersionDlg_Show(HWND owner);

// ---- document.cpp
// Sets the default folder (the working folder at start-up).
void Document_SetDefaultFolder(const char *folder);
const char *Document_DefaultFolder(void);
const char *Document_Path(void);
int Document_IsUntitled(void);
void Document_ResetPath(void);
void Title_Set(int modified);
// The design is modified when a save would write other bytes than the file
// it was opened from or last saved to (or, untitled, than the new design),
// and after a save that failed. Setting 0 forgets a failed save; the title
// follows.
void Document_SetModified(int modified);
int Document_IsModified(void);
// A main window starts: its design document (g_app.doc) is empty, nothing
// modified, no history. The pages draw the document whenever it changes.
void Document_Start(void);
// After input and after each load: a step being made by typing into a
// field or by a drag ends once the field has lost the focus or the mouse is
// released; the title's modified mark follows the design.
void Document_Refresh(void);
// Undo and redo of the edits of the design, in memory (design_document.h):
// at most 100 steps and 8 MB; new and open start the history afresh, a
// save keeps it.
void Document_Undo(HWND mainWnd);
void Document_Redo(HWND mainWnd);
int Document_CanUndo(void);
int Document_CanRedo(void);
// Before the design is replaced or the program ends: with a modified
// design, asks whether to save it (Yes / No / Cancel). 1 when the caller may
// go on (saved, or the answer No), 0 when everything must stay as it is
// (Cancel, or a save that failed); 1 at once for an unmodified design.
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

#endif
