// The SAVE page: where the export goes (one of the two host products' picture
// folders when installed, or a folder of the user's choice), the folder
// remembered in the registry between runs, and the output button that checks
// the character name and runs the export. The folder and the radio choice
// belong to the design: choosing them is an edit of the document.
#include "win32/pages/pages.h"

#include "dirkit.h"
#include "dynarray.h"
#include "export/export_done.h"
#include "model/design_document.h"
#include "export/export_folders.h"
#include "model/dress.h"
#include "model/name_checks.h"
#include "picbase.h"
#include "resource.h"
#include "win32/base/app.h"
#include "win32/base/win_helpers.h"
#include "win32/export/export_dlg.h"
#include "win32/pages/export_options_dlg.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <vector>

#include "wintypes.h"

namespace {

const char kHost1Key[] = "Software\\Vantor\\SilverOrchard\\";
const char kHost2Key[] = "Software\\Vantor\\TidalLantern\\";
const char kSaveDirValue[] = "SaveDir";
const char kInstallDirValue[] = "InstallDir";
const char kHostPictureFolder[] = "Data\\Picture\\CHARA\\";

const char kNameCaption[] = "名前入力";
const char kExportCaption[] = "イメージ出力";
const char kBrowseTitle[] = "出力ﾌｫﾙﾀﾞの指定";
const char kBrowsePrompt[] = "出力ﾌｫﾙﾀﾞを選択して下さい";

// A host product's picture folder, settled once at page start.
struct HostFolder {
    char path[FIG_MAX_PATH];
    int available;
};
HostFolder g_hosts[2];

// The host's "InstallDir" with the picture folder appended; a value that is
// missing, does not fit or would not fit with the sub-folder leaves the host
// unavailable.
void ReadHost(const char *key, HostFolder *host) {
    host->path[0] = '\0';
    host->available = 0;
    if (!Reg_GetString(key, kInstallDirValue, host->path, sizeof host->path)) return;
    if (FilePath_SetName(host->path, kHostPictureFolder))
        host->available = 1;
    else
        host->path[0] = '\0';
}

void OnInit(HWND page) {
    char folder[FIG_MAX_PATH];
    if (!Reg_GetString(kDesignerRegistryKey, kSaveDirValue, folder, sizeof folder)) {
        DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
        if (n == 0 || n >= sizeof folder) folder[0] = '\0';
    }
    ReadHost(kHost1Key, &g_hosts[0]);
    ReadHost(kHost2Key, &g_hosts[1]);
    SendDlgItemMessageA(page, IDC_SAVE_FOLDER, EM_LIMITTEXT, FIG_MAX_PATH - 1, 0);
    SetDlgItemTextA(page, IDC_SAVE_FOLDER, folder);
    EnableWindow(GetDlgItem(page, IDC_SAVE_HOST1), g_hosts[0].available);
    EnableWindow(GetDlgItem(page, IDC_SAVE_HOST2), g_hosts[1].available);
    CheckRadioButton(page, IDC_SAVE_HOST1, IDC_SAVE_CHOSEN, IDC_SAVE_CHOSEN);
}

// The CHARA page in front, as a tab click would bring it, with its name
// field's text selected.
void BackToName(void) {
    App_ShowPage(0, 0);
    HWND name = GetDlgItem(g_app.charaPage, IDC_CHARA_NAME);
    SendMessageA(name, EM_SETSEL, 0, -1);
    SetFocus(name);
}

// The message naming two marked dresses whose pictures would go into one
// folder; false when every marked dress has its own.
bool FolderClash(char *out, size_t size) {
    const DesignDoc *doc = g_app.doc;
    int32_t n = DesignDoc_DressCount(doc);
    try {
        std::vector<ExportDress> dresses;
        for (int32_t i = 0; i < n; i++) {
            const DressRecord *d = DesignDoc_Dress(doc, i);
            dresses.push_back({d->folder, d->output, d});
        }
        int32_t first, second;
        if (!ExportFolders_FindClash(dresses.data(), n > 0 ? n : 0, &first, &second)) return false;
        ExportFolders_ClashMessage(dresses.data(), first, second, out, size);
        return true;
    } catch (const std::bad_alloc &) {
        return false;  // the export itself refuses such a design as well
    }
}

void OnOutput(HWND page) {
    DesignDoc *doc = g_app.doc;
    if (DesignDoc_MarkedCount(doc) <= 0) return;
    const char *name = doc->record->name ? doc->record->name : "";
    const char *problem = Name_ExportProblem(name);
    if (problem) {
        App_MessageBox(page, problem, kNameCaption, MB_OK | MB_ICONERROR);
        BackToName();
        return;
    }
    char clash[1024];
    if (FolderClash(clash, sizeof clash)) {
        App_MessageBox(page, clash, kExportCaption, MB_OK | MB_ICONERROR);
        return;
    }
    ExportReport report;
    char root[FIG_MAX_PATH];
    SavePage_GetOutputRoot(page, root);
    ExportOptions options;
    ExportOptions_LoadSaved(&options);
    Export_Run(g_app.mainWnd, root, &options, &report);
    char text[FIG_MAX_PATH + 128];
    if (report.failed == 0) {
        Export_DoneText(report.written, root, name, &options, text, sizeof text);
        App_MessageBox(page, text, kExportCaption, MB_OK);
        return;
    }
    snprintf(text, sizeof text, kExportFailedFormat, static_cast<int>(report.failed), report.firstFailed);
    App_MessageBox(page, text, kExportCaption, MB_OK | MB_ICONERROR);
}

void OnBrowse(HWND page) {
    char folder[FIG_MAX_PATH];
    GetDlgItemTextA(page, IDC_SAVE_FOLDER, folder, sizeof folder);
    if (FileSys_GetFolderName(g_app.mainWnd, folder, sizeof folder, kBrowseTitle, kBrowsePrompt))
        DesignDoc_SetOutputFolder(g_app.doc, folder);
}

// The radio buttons and the target each one names.
struct Target {
    int buttonId;
    int32_t target;
};
const Target kTargets[] = {
    {IDC_SAVE_HOST1, OUTPUT_TARGET_HOST1},
    {IDC_SAVE_HOST2, OUTPUT_TARGET_HOST2},
    {IDC_SAVE_CHOSEN, OUTPUT_TARGET_FOLDER},
};

void OnCommand(HWND page, int id, int code) {
    if (Pages_IsDrawing() || !g_app.doc || !g_app.doc->record) return;
    switch (id) {
        case IDC_SAVE_OUTPUT: OnOutput(page); return;
        case IDC_SAVE_BROWSE: OnBrowse(page); return;
        case IDC_SAVE_OPTIONS: ExportOptionsDlg_Open(g_app.mainWnd); return;
        case IDC_SAVE_FOLDER:
            Pages_FieldEdited(GetDlgItem(page, id), code, DESIGN_STEP_FOLDER, DesignDoc_SetOutputFolder);
            return;
    }
    for (const Target &t : kTargets)
        if (t.buttonId == id && code == BN_CLICKED && IsDlgButtonChecked(page, id) == BST_CHECKED)
            DesignDoc_SetOutputTarget(g_app.doc, t.target);
}

void OnDestroy(HWND page) {
    char folder[FIG_MAX_PATH];
    GetDlgItemTextA(page, IDC_SAVE_FOLDER, folder, sizeof folder);
    Reg_SetString(kDesignerRegistryKey, kSaveDirValue, folder);

    char program[FIG_MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, program, sizeof program);
    // A path cut at the buffer's end names no real folder.
    if (n == 0 || n >= sizeof program) return;
    char *fileName = FilePath_GetName(program);
    if (fileName && fileName > program) fileName[-1] = '\0';
    Reg_SetString(kDesignerRegistryKey, kInstallDirValue, program);
}

}  // namespace

void SavePage_GetOutputRoot(HWND, char root[FIG_MAX_PATH]) {
    const DesignDoc *doc = g_app.doc;
    root[0] = '\0';
    if (!doc || !doc->record) return;
    if (doc->outputTarget == OUTPUT_TARGET_HOST1)
        lstrcpynA(root, g_hosts[0].path, FIG_MAX_PATH);
    else if (doc->outputTarget == OUTPUT_TARGET_HOST2)
        lstrcpynA(root, g_hosts[1].path, FIG_MAX_PATH);
    else
        lstrcpynA(root, doc->record->outputFolder, FIG_MAX_PATH);
}

void SavePage_Show(HWND page, const DesignDoc *doc) {
    const CharacterRecord *r = doc->record;
    char *folder = WindowText_Dup(GetDlgItem(page, IDC_SAVE_FOLDER));
    if (!folder || strcmp(folder, r->outputFolder) != 0)
        SetDlgItemTextA(page, IDC_SAVE_FOLDER, r->outputFolder);
    Mem_Free(folder);
    for (const Target &t : kTargets)
        CheckDlgButton(page, t.buttonId, t.target == doc->outputTarget ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(page, IDC_SAVE_OUTPUT), DesignDoc_MarkedCount(doc) > 0);
}

INT_PTR CALLBACK SavePage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: OnInit(page); return FALSE;
        case WM_SHOWWINDOW:
            EnableWindow(GetDlgItem(page, IDC_SAVE_OUTPUT),
                         g_app.doc && DesignDoc_MarkedCount(g_app.doc) > 0);
            return TRUE;
        case WM_COMMAND: OnCommand(page, LOWORD(wp), HIWORD(wp)); return TRUE;
        case WM_DESTROY: OnDestroy(page); return FALSE;
    }
    return FALSE;
}
