// The progress dialog and the export worker.
//
// The design is gathered from the pages on the UI thread before the dialog
// starts (a copy the run owns, so nothing the pages do can reach it), and
// the worker exports that record through the portable export
// (Export_Design), the same composer `figtool export` runs: the pages and
// the preview are not touched while it runs. The worker reaches the dialog
// only through SendMessage (EXPORT_FILE, before each picture is composed);
// EXPORT_DONE is posted.
#include "win32/export/export_dlg.h"

#include <commctrl.h>
#include <process.h>

#include "compose/preview.h"
#include "dynarray.h"
#include "export/export_design.h"
#include "export/fit_path.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/dress.h"
#include "resource.h"
#include "win32/base/win_helpers.h"
#include "win32/pages/export_options_dlg.h"
#include "win32/pages/pages.h"
#include "win32/shell/shell.h"

#include <stdio.h>
#include <string.h>

namespace {

const char kProgressTemplate[] = "PROGRESS";

// One export: what was gathered before it started, and what it did. It
// travels to the dialog through lParam and to the worker through the
// dialog's user data.
struct ExportRun {
    HWND dialog;
    CharacterRecord *record;  // owns copies of the dress records
    CharaModel chara;         // the CHARA page's choices
    char root[FIG_MAX_PATH];
    ExportOptions options;  // the options dialog's, as remembered
    ExportReport report;
};

void TellFile(void *dialog, const char *path) {
    SendMessageA(static_cast<HWND>(dialog), WM_COMMAND, MAKEWPARAM(EXPORT_CMD, EXPORT_FILE),
                 reinterpret_cast<LPARAM>(path));
}

ExportDesign DesignOf(ExportRun *run) {
    ExportDesign design;
    design.record = run->record;
    design.catalogue = Catalogue_Get();
    design.chara = &run->chara;
    design.file = TellFile;
    design.fileContext = run->dialog;
    design.options = &run->options;
    return design;
}

// The design on the pages, its dress records copied. Null when memory runs
// out.
CharacterRecord *GatherDesign(void) {
    CharacterRecord *record = Character_FromPages(g_app.savePage);
    if (!record) return nullptr;
    for (int32_t i = 0; i < PtrArray_Count(record->dresses); i++) {
        DressRecord *copy = Dress_Copy(static_cast<const DressRecord *>(PtrArray_Get(record->dresses, i)));
        if (!copy) {
            // The copies made so far are the run's; the rest are the list's.
            for (int32_t k = 0; k < i; k++)
                Dress_Free(static_cast<DressRecord *>(PtrArray_Get(record->dresses, k)));
            PtrArray_Empty(record->dresses, nullptr);
            Character_Free(record);
            return nullptr;
        }
        PtrArray_Set(record->dresses, i, copy);
    }
    return record;
}

void OnFile(HWND dialog, const char *path) {
    HWND label = GetDlgItem(dialog, IDC_PROGRESS_PATH);
    RECT client;
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    char fitted[FIG_MAX_PATH];
    Label_FitPath(dc, fitted, path, client.right);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowTextA(label, fitted);
    SendDlgItemMessageA(dialog, IDC_PROGRESS, PBM_STEPIT, 0, 0);
}

}  // namespace

void Label_FitPath(HDC dc, char *out, const char *path, int width) {
    FitPath_Shorten(
        path, out, FIG_MAX_PATH, width,
        [](void *context, const char *text) {
            SIZE size = {0, 0};
            GetTextExtentPoint32A(static_cast<HDC>(context), text, lstrlenA(text), &size);
            return static_cast<int>(size.cx);
        },
        dc);
}

void __cdecl Export_Thread(void *dialogArg) {
    HWND dialog = static_cast<HWND>(dialogArg);
    ExportRun *run = reinterpret_cast<ExportRun *>(GetWindowLongPtrA(dialog, DWLP_USER));
    g_app.exportRunning = 1;
    ExportDesign design = DesignOf(run);
    Export_Design(&design, nullptr, run->root, &run->report);
    g_app.exportRunning = 0;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(EXPORT_CMD, EXPORT_DONE), 0);
}

INT_PTR CALLBACK Progress_DlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: {
            ExportRun *run = reinterpret_cast<ExportRun *>(lp);
            run->dialog = dialog;
            SetWindowLongPtrA(dialog, DWLP_USER, lp);
            Wnd_CenterOnParent(dialog);
            ExportDesign design = DesignOf(run);
            int total = ExportDesign_PictureCount(&design);
            HWND bar = GetDlgItem(dialog, IDC_PROGRESS);
            SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, total & 0xFFFF));
            SendMessageA(bar, PBM_SETPOS, 0, 0);
            SendMessageA(bar, PBM_SETSTEP, 1, 0);
            SetDlgItemTextA(dialog, IDC_PROGRESS_PATH, "");
            ShowWindow(dialog, SW_SHOW);
            if (_beginthread(Export_Thread, 0, dialog) == static_cast<uintptr_t>(-1)) {
                // No worker: nothing is written, and the user is told so.
                run->report.failed = total + 1;
                EndDialog(dialog, 0);
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == EXPORT_CMD && HIWORD(wp) == EXPORT_FILE)
                OnFile(dialog, reinterpret_cast<const char *>(lp));
            else if (LOWORD(wp) == EXPORT_CMD && HIWORD(wp) == EXPORT_DONE)
                EndDialog(dialog, 0);
            return TRUE;
    }
    return FALSE;
}

int Export_Run(HWND owner, ExportReport *report) {
    ExportRun run = {};
    run.record = GatherDesign();
    const CharaModel *chara = CharaPage_Model(g_app.charaPage);
    if (chara)
        run.chara = *chara;
    else
        CharaModel_FromRecord(&run.chara, run.record, Catalogue_Get());
    SavePage_GetOutputRoot(g_app.savePage, run.root);
    ExportOptions_LoadSaved(&run.options);
    INT_PTR result = 0;
    if (run.record) {
        result = DialogBoxParamA(g_app.instance, kProgressTemplate, owner, Progress_DlgProc,
                                 reinterpret_cast<LPARAM>(&run));
    } else {
        // Out of memory before anything started: reported as a failure of
        // the character's folder.
        run.report.failed = 1;
        snprintf(run.report.firstFailed, sizeof run.report.firstFailed, "%s", run.root);
    }
    if (report) *report = run.report;
    Character_FreeDresses(run.record);
    Character_Free(run.record);
    return static_cast<int>(result);
}
