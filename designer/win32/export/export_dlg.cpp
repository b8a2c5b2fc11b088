// The progress dialog and the export worker.
//
// The worker runs beside the UI thread, which runs the dialog's modal loop.
// Everything it does with windows goes through SendMessage, so the pages
// handle its selections on the UI thread exactly as a user's; only
// EXPORT_DONE is posted. It reads the preview's loaderThread, canvas size and
// paint order directly, and draws the paint order only after it has seen
// loaderThread at 0, when no loader writes image slots.
#include "win32/export/export_dlg.h"

#include <commctrl.h>
#include <process.h>

#include "compose/preview.h"
#include "dynarray.h"
#include "export/fit_path.h"
#include "model/catalogue.h"
#include "model/dress.h"
#include "resource.h"
#include "win32/base/win_helpers.h"
#include "win32/compose/preview_wnd.h"
#include "win32/pages/export_options_dlg.h"
#include "win32/pages/pages.h"
#include "win32/shell/shell.h"

#include <string>
#include <vector>

namespace {

const char kProgressTemplate[] = "PROGRESS";

// How often the worker looks whether the loader has finished. The pictures
// do not depend on it: a picture is drawn only once the loader is idle.
const DWORD kLoaderPollMs = 1;

// What the worker gathered before it started, and the windows it drives.
struct ExportRunState {
    HWND dialog;
    HWND dressList;
    HWND expressionBox;
    PreviewData *preview;
    int s0, e0;  // the dress and expression selected before the export
};

// The report of the last run, for Export_Run's caller.
ExportReport g_lastReport;

HWND DressList(void) { return g_app.dressPage ? GetDlgItem(g_app.dressPage, IDC_DRESS_LIST) : NULL; }

const DressRecord *DressAt(HWND list, int i) {
    return reinterpret_cast<const DressRecord *>(SendMessageA(list, LB_GETITEMDATA, i, 0));
}

int ListCount(HWND list, UINT msg) {
    LRESULT n = list ? SendMessageA(list, msg, 0, 0) : 0;
    return n > 0 ? static_cast<int>(n) : 0;
}

void WaitForLoader(const PreviewData *preview) {
    while (preview && preview->loaderThread.load() != 0) Sleep(kLoaderPollMs);
}

void ApplyDress(const ExportRunState *s, int i) {
    SendMessageA(s->dressList, LB_SETCURSEL, i, 0);
    SendMessageA(g_app.dressPage, WM_COMMAND, MAKEWPARAM(IDC_DRESS_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(s->dressList));
}

void ApplyExpression(const ExportRunState *s, int j) {
    SendMessageA(s->expressionBox, CB_SETCURSEL, j, 0);
    SendMessageA(g_app.charaPage, WM_COMMAND, MAKEWPARAM(IDC_CHARA_EXPRESSION, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(s->expressionBox));
}

void Hook_SelectDress(void *c, int32_t i) { ApplyDress(static_cast<ExportRunState *>(c), i); }

void Hook_SelectExpression(void *c, int32_t, int32_t j) {
    ApplyExpression(static_cast<ExportRunState *>(c), j);
}

void Hook_File(void *c, const char *path) {
    SendMessageA(static_cast<ExportRunState *>(c)->dialog, WM_COMMAND, MAKEWPARAM(EXPORT_CMD, EXPORT_FILE),
                 reinterpret_cast<LPARAM>(path));
}

int Hook_Compose(void *c, int32_t, int32_t, DIB picture) {
    const ExportRunState *s = static_cast<ExportRunState *>(c);
    WaitForLoader(s->preview);
    PaintOrder_Draw(s->preview->paintOrder, picture);
    return 1;
}

// Back to the choices from before the export.
void Hook_Finish(void *c) {
    const ExportRunState *s = static_cast<ExportRunState *>(c);
    if (SendMessageA(s->dressList, LB_GETCURSEL, 0, 0) != s->s0) ApplyDress(s, s->s0);
    if (SendMessageA(s->expressionBox, CB_GETCURSEL, 0, 0) != s->e0) ApplyExpression(s, s->e0);
    WaitForLoader(s->preview);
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
    g_app.exportRunning = 1;

    ExportRunState state = {};
    state.dialog = dialog;
    state.dressList = DressList();
    state.expressionBox = GetDlgItem(g_app.charaPage, IDC_CHARA_EXPRESSION);
    HWND mainWnd = GetParent(dialog) ? GetParent(dialog) : GetWindow(dialog, GW_OWNER);
    state.preview = Preview_GetData(GetDlgItem(mainWnd, IDC_PREVIEW));

    char *name = WindowText_Dup(GetDlgItem(g_app.charaPage, IDC_CHARA_NAME));
    char root[FIG_MAX_PATH];
    SavePage_GetOutputRoot(g_app.savePage, root);
    state.s0 = static_cast<int>(SendMessageA(state.dressList, LB_GETCURSEL, 0, 0));
    state.e0 = static_cast<int>(SendMessageA(state.expressionBox, CB_GETCURSEL, 0, 0));

    // The texts are copied: the records stay in the list, but nothing here
    // should depend on that while the pages run.
    std::vector<std::string> folders, names;
    std::vector<ExportDress> dresses;
    for (int i = 0, n = ListCount(state.dressList, LB_GETCOUNT); i < n; i++) {
        const DressRecord *dress = DressAt(state.dressList, i);
        folders.push_back(dress && dress->folder ? dress->folder : "");
        names.push_back(dress && dress->name ? dress->name : "");
        dresses.push_back({nullptr, dress ? dress->output : 0});
    }
    for (size_t i = 0; i < dresses.size(); i++) {
        dresses[i].folder = folders[i].c_str();
        dresses[i].name = names[i].c_str();
    }
    std::vector<std::string> boxTexts, boxNames;
    for (int j = 0, n = ListCount(state.expressionBox, CB_GETCOUNT); j < n; j++) {
        const CatalogueEntry *entry =
            reinterpret_cast<const CatalogueEntry *>(SendMessageA(state.expressionBox, CB_GETITEMDATA, j, 0));
        const bool known = entry && entry != reinterpret_cast<const CatalogueEntry *>(CB_ERR);
        boxTexts.push_back(known ? entry->folder : "");
        boxNames.push_back(known ? entry->name : "");
    }
    std::vector<const char *> expressions, expressionNames, macroExpressions;
    for (const std::string &x : boxTexts) expressions.push_back(x.c_str());
    for (const std::string &x : boxNames) expressionNames.push_back(x.c_str());
    ExportOptions options;
    ExportOptions_LoadSaved(&options);
    const DynArray *catalogueExpressions = Catalogue_Get()->expressions;
    for (int32_t i = 0; i < PtrArray_Count(catalogueExpressions); i++)
        macroExpressions.push_back(
            static_cast<const CatalogueEntry *>(PtrArray_Get(catalogueExpressions, i))->folder);

    ExportJob job = {};
    job.name = name ? name : "";
    job.root = root;
    job.dresses = dresses.data();
    job.dressCount = static_cast<int32_t>(dresses.size());
    job.expressions = expressions.data();
    job.expressionCount = static_cast<int32_t>(expressions.size());
    job.macroExpressions = macroExpressions.data();
    job.macroCount = static_cast<int32_t>(macroExpressions.size());
    job.width = state.preview ? DIB_Width(state.preview->canvas) : PREVIEW_CANVAS_WIDTH;
    job.height = state.preview ? DIB_Height(state.preview->canvas) : PREVIEW_CANVAS_HEIGHT;
    job.hooks.context = &state;
    job.hooks.selectDress = Hook_SelectDress;
    job.hooks.selectExpression = Hook_SelectExpression;
    job.hooks.file = Hook_File;
    job.hooks.compose = Hook_Compose;
    job.hooks.finish = Hook_Finish;
    job.options = &options;
    job.expressionNames = expressionNames.data();

    Export_Execute(&job, &g_lastReport);
    Mem_Free(name);

    g_app.exportRunning = 0;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(EXPORT_CMD, EXPORT_DONE), 0);
}

INT_PTR CALLBACK Progress_DlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: {
            Wnd_CenterOnParent(dialog);
            _beginthread(Export_Thread, 0, dialog);
            int total = ExportOptions_SavedPictureCount();
            HWND bar = GetDlgItem(dialog, IDC_PROGRESS);
            SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, total & 0xFFFF));
            SendMessageA(bar, PBM_SETPOS, 0, 0);
            SendMessageA(bar, PBM_SETSTEP, 1, 0);
            SetDlgItemTextA(dialog, IDC_PROGRESS_PATH, "");
            ShowWindow(dialog, SW_SHOW);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == EXPORT_CMD && HIWORD(wp) == EXPORT_FILE) {
                HWND label = GetDlgItem(dialog, IDC_PROGRESS_PATH);
                RECT client;
                GetClientRect(label, &client);
                HDC dc = GetDC(label);
                HGDIOBJ old =
                    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
                char fitted[FIG_MAX_PATH];
                Label_FitPath(dc, fitted, reinterpret_cast<const char *>(lp), client.right);
                SelectObject(dc, old);
                ReleaseDC(label, dc);
                SetWindowTextA(label, fitted);
                SendDlgItemMessageA(dialog, IDC_PROGRESS, PBM_STEPIT, 0, 0);
            } else if (LOWORD(wp) == EXPORT_CMD && HIWORD(wp) == EXPORT_DONE) {
                EndDialog(dialog, 0);
            }
            return TRUE;
    }
    return FALSE;
}

int Export_Run(HWND owner, ExportReport *report) {
    memset(&g_lastReport, 0, sizeof g_lastReport);
    INT_PTR result = DialogBoxParamA(g_app.instance, kProgressTemplate, owner, Progress_DlgProc, 0);
    if (report) *report = g_lastReport;
    return static_cast<int>(result);
}
