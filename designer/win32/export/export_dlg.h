// The designer's export: the modal progress dialog "PROGRESS" and its worker
// thread, which exports the design gathered from the pages through the
// portable export (export/export_design.h), the composer, naming, checks and
// writing that `figtool export` runs too, so both write the same files. The
// preview shows what the export draws: both compose the same choices by the
// same rules.
#ifndef FIG_WIN32_EXPORT_DLG_H
#define FIG_WIN32_EXPORT_DLG_H

#include <windows.h>

#include "export/export_job.h"

// The worker's commands to the dialog: WM_COMMAND with EXPORT_CMD in the low
// word and the code in the high word.
#define EXPORT_CMD  100
#define EXPORT_FILE 101  // lParam: the picture's path; sent
#define EXPORT_DONE 103  // posted

// Runs the export with its progress dialog, owned by `owner` (the main
// window). Returns the dialog's result, 0. When report is given it receives
// what was written and what failed.
int Export_Run(HWND owner, ExportReport *report = nullptr);
INT_PTR CALLBACK Progress_DlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// The worker; its argument is the dialog window, whose user data is the
// run the dialog was started with.
void __cdecl Export_Thread(void *dialog);

// Shortens the path to `width` pixels as measured on dc (FitPath_Shorten);
// out holds FIG_MAX_PATH bytes.
void Label_FitPath(HDC dc, char *out, const char *path, int width);

#endif
