// Message boxes and the open and save-as file dialogs, each through one
// replaceable function so that no modal window can hold up a test.
#include "win32/base/app.h"

#include "text_scan.h"

#include "dynarray.h"

#include <string.h>

namespace {

int Platform_MessageBox(HWND owner, const char *text, const char *caption, UINT type) {
    return MessageBoxA(owner, text, caption, type);
}

BOOL Platform_FileDialog(OPENFILENAMEA *ofn, int save) {
    return save ? GetSaveFileNameA(ofn) : GetOpenFileNameA(ofn);
}

// The file-name box of the Explorer-style dialog (cmb13), and of older
// dialogs (edt1).
const int kNameCombo = 1148;
const int kNameEdit = 1152;

MessageBoxFn g_messageBox = Platform_MessageBox;
FileDialogFn g_fileDialog = Platform_FileDialog;

void FillDialog(OPENFILENAMEA *ofn, HWND owner, char *buffer, int size, const char *initialFolder,
                const char *filter, int filterIndex, const char *title) {
    ZeroMemory(ofn, sizeof *ofn);
    ofn->lStructSize = sizeof *ofn;
    ofn->hwndOwner = owner;
    ofn->lpstrFilter = filter;
    ofn->nFilterIndex = filterIndex;
    ofn->lpstrFile = buffer;
    ofn->nMaxFile = size;
    ofn->lpstrInitialDir = initialFolder;
    ofn->lpstrTitle = title;
}

}  // namespace

MessageBoxFn Seam_SetMessageBox(MessageBoxFn fn) {
    MessageBoxFn old = g_messageBox;
    g_messageBox = fn ? fn : Platform_MessageBox;
    return old;
}

FileDialogFn Seam_SetFileDialog(FileDialogFn fn) {
    FileDialogFn old = g_fileDialog;
    g_fileDialog = fn ? fn : Platform_FileDialog;
    return old;
}

int App_MessageBox(HWND owner, const char *text, const char *caption, UINT type) {
    return g_messageBox(owner, text, caption, type);
}

int FileDlg_Open(HWND owner, char *buffer, int size, const char *initialFolder, const char *filter,
                 int *filterIndex, const char *title) {
    OPENFILENAMEA ofn;
    FillDialog(&ofn, owner, buffer, size, initialFolder, filter, filterIndex ? *filterIndex : 1, title);
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    BOOL chosen = g_fileDialog(&ofn, 0);
    if (filterIndex) *filterIndex = ofn.nFilterIndex;
    Debug_Printf("filterindex = %d\n", static_cast<int>(ofn.nFilterIndex));
    return chosen ? 1 : 0;
}

int FileDlg_Save(HWND owner, char *buffer, int size, const char *initialFolder, const char *filter,
                 int filterIndex, const char *title) {
    OPENFILENAMEA ofn;
    FillDialog(&ofn, owner, buffer, size, initialFolder, filter, filterIndex, title);
    ofn.lpstrDefExt = FileDlg_FilterExt(filter, filterIndex);
    ofn.lpfnHook = FileDlg_Hook;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    BOOL chosen = g_fileDialog(&ofn, 1);
    Debug_Printf("filterindex = %d\n", static_cast<int>(ofn.nFilterIndex));
    return chosen ? 1 : 0;
}

// The save dialog's hook: centres the dialog and keeps the name's extension
// in step with the chosen file type. The hook window is a child of the
// Explorer-style dialog. The name is read with CDM_GETSPEC and written with
// CDM_SETCONTROLTEXT: its box is the combo box 1148 on current systems and
// under Wine, the edit 1152 only in older dialogs.
UINT_PTR CALLBACK FileDlg_Hook(HWND wnd, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_NOTIFY) return 0;
    const OFNOTIFYA *note = reinterpret_cast<const OFNOTIFYA *>(lp);
    HWND dlg = GetParent(wnd);
    const OPENFILENAMEA *ofn = note->lpOFN;
    switch (note->hdr.code) {
        case CDN_INITDONE:
            Wnd_CenterOnParent(dlg);
            ShowWindow(dlg, SW_SHOW);
            SendMessageA(dlg, CDM_SETDEFEXT, 0,
                         reinterpret_cast<LPARAM>(FileDlg_FilterExt(ofn->lpstrFilter, ofn->nFilterIndex)));
            return 1;
        case CDN_TYPECHANGE:
        case CDN_FILEOK: {
            const char *pattern = FileDlg_FilterPattern(ofn->lpstrFilter, ofn->nFilterIndex);
            const char *ext = pattern ? strchr(pattern, '.') : nullptr;
            if (!ext) return 1;
            Debug_Printf("<%s>\n", ext);
            char name[FIG_MAX_PATH];
            LRESULT got = SendMessageA(dlg, CDM_GETSPEC, sizeof name, reinterpret_cast<LPARAM>(name));
            if (got < 0 || got > static_cast<LRESULT>(sizeof name)) return 1;  // no name, or it does not fit
            name[sizeof name - 1] = '\0';
            int box = GetDlgItem(dlg, kNameCombo) ? kNameCombo : kNameEdit;
            if (FileDlg_SetNameExt(name, sizeof name, ext))
                SendMessageA(dlg, CDM_SETCONTROLTEXT, box, reinterpret_cast<LPARAM>(name));
            return 1;
        }
    }
    return 0;
}
