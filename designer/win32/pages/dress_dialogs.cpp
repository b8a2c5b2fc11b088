// The dress dialogs: "ADD" when the DRESS page adds a dress or a copy, and
// "PROP" for the name and output folder of the selected dress. Each runs
// modally over one record; on OK the record takes the texts read from the
// edit fields, on cancel it is left as it was.
#include "win32/pages/pages.h"

#include "model/catalogue.h"
#include "model/dress.h"
#include "model/dress_naming.h"
#include "model/name_checks.h"
#include "win32/base/win_helpers.h"
#include "win32/shell/shell.h"
#include "resource.h"

#include "dynarray.h"

#include <string.h>

namespace {

// These texts are used in ReadChecked: a blank name is reported under kNameCaption, and the folder
// failures share kFolderCaption with one message per check result.
const char kNameCaption[] = "名前入力";
const char kNameBlank[] = "名前を入力して下さい。";
const char kFolderCaption[] = "ﾌｫﾙﾀﾞ名入力";
const char kFolderNotPlain[] = "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _";
const char kFolderPathChars[] = "ﾌｫﾙﾀﾞ名には次の文字は使えません。\n\n\t\t \\ / : ; * ? \" < > |";
const char kFolderBlank[] = "ﾌｫﾙﾀﾞ名を入力して下さい。";
const char kFolderInUse[] = "ﾌｫﾙﾀﾞ名が重複しています。";
const char kFolderBadEnd[] = "ﾌｫﾙﾀﾞ名の末尾に「.」や空白は使えません。";
const char kFolderTooLong[] = "ﾌｫﾙﾀﾞ名が長すぎます。";
const char kFolderDevice[] = "ﾌｫﾙﾀﾞ名には Windows の装置名 (CON PRN AUX NUL COM1～COM9 LPT1～LPT9) は使えません。";

// The one record being edited: the dialogs are modal and run one at a time.
struct DressDialogState {
    // The callers fill this with the id of the command that opened the dialog.
    int commandId;  // the DRESS page's button; kept, not used
    DressRecord *record;
};
// RunDialog sets the record before the dialog starts and clears it afterwards. The dialog
// procedures read it without a null check, so they must run only inside RunDialog.
DressDialogState g_edit;

const DynArray *Dresses() { return Catalogue_Get()->dresses; }

// The index is a catalogue position, which the kind combo box shares because it is filled in
// catalogue order. An index out of range, such as the -1 of an empty selection, gives null.
const CatalogueEntry *DressEntry(int index) {
    const DynArray *list = Dresses();
    if (!list || index < 0 || index >= list->count) return NULL;
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, index));
}

// Adapts Dress_FolderInUse to the callback form that DressFolder_Check and DressFolder_Propose
// take. The untyped pointer must be a DressRecord or null.
int FolderTakenSkipping(const char *folder, void *skip) {
    return Dress_FolderInUse(folder, static_cast<const DressRecord *>(skip));
}

void SelectField(HWND dlg, int id) {
    HWND edit = GetDlgItem(dlg, id);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

// Runs the checks on both fields. On success the two texts are handed to
// the caller; on a failure the message is shown, the field is selected and
// focused, and nothing is handed over.
int ReadChecked(HWND dlg, char **name, char **folder) {
    *name = WindowText_Dup(GetDlgItem(dlg, IDC_DRESSDLG_NAME));
    *folder = NULL;
    // If the text could not be copied, the function fails without a message and the dialog stays
    // open.
    if (!*name) return 0;
    if (Text_IsBlank(*name)) {
        App_MessageBox(dlg, kNameBlank, kNameCaption, MB_OK | MB_ICONERROR);
        SelectField(dlg, IDC_DRESSDLG_NAME);
        // The failure paths free the copies but leave the caller's pointers set, so after a return
        // of 0 the caller must neither use nor free them.
        Mem_Free(*name);
        return 0;
    }
    *folder = WindowText_Dup(GetDlgItem(dlg, IDC_DRESSDLG_FOLDER));
    if (!*folder) {
        Mem_Free(*name);
        return 0;
    }
    const char *message = NULL;
    // The edited record is passed as the one to skip, so that "PROP" can be confirmed with an
    // unchanged folder name. For "ADD" the record is not in the dress list yet, so every listed
    // dress counts.
    switch (DressFolder_Check(*folder, FolderTakenSkipping, g_edit.record)) {
        // From here the caller owns both texts and has to store or free them.
        case DRESS_FOLDER_OK: return 1;
        case DRESS_FOLDER_NOT_PLAIN: message = kFolderNotPlain; break;
        case DRESS_FOLDER_PATH_CHARS: message = kFolderPathChars; break;
        case DRESS_FOLDER_BLANK: message = kFolderBlank; break;
        case DRESS_FOLDER_IN_USE: message = kFolderInUse; break;
        case DRESS_FOLDER_BAD_END: message = kFolderBadEnd; break;
        case DRESS_FOLDER_TOO_LONG: message = kFolderTooLong; break;
        case DRESS_FOLDER_DEVICE: message = kFolderDevice; break;
    }
    App_MessageBox(dlg, message, kFolderCaption, MB_OK | MB_ICONERROR);
    SelectField(dlg, IDC_DRESSDLG_FOLDER);
    Mem_Free(*name);
    Mem_Free(*folder);
    return 0;
}

// Takes ownership of both texts, which come from ReadChecked. The old strings are freed first, so
// the arguments must not be the record's own current strings.
void TakeTexts(DressRecord *record, char *name, char *folder) {
    Mem_Free(record->name);
    Mem_Free(record->folder);
    record->name = name;
    record->folder = folder;
}

// The automatic naming of "ADD": the kind's folder name, numbered until no
// other dress has it, and the kind's display name.
void AddDlg_AutoName(HWND dlg) {
    int checked = IsDlgButtonChecked(dlg, IDC_DRESSDLG_AUTO) == BST_CHECKED;
    int sel = static_cast<int>(SendDlgItemMessageA(dlg, IDC_DRESSDLG_KIND, CB_GETCURSEL, 0, 0));
    // With no kind selected there is nothing to derive a name from, so the texts and the enabled
    // state of the fields stay as they are.
    if (checked && sel < 0) return;
    if (checked) {
        const CatalogueEntry *e = DressEntry(sel);
        if (e) {
            // Nothing is skipped here, because the new record only enters the dress list after the
            // dialog has ended with OK.
            std::string folder = DressFolder_Propose(e->folder, FolderTakenSkipping, NULL);
            SetDlgItemTextA(dlg, IDC_DRESSDLG_FOLDER, folder.c_str());
            SetDlgItemTextA(dlg, IDC_DRESSDLG_NAME, e->name);
        }
    }
    // Automatic naming locks both fields. Unticking the box unlocks them and keeps the proposed
    // texts as a starting point for editing.
    EnableWindow(GetDlgItem(dlg, IDC_DRESSDLG_NAME), !checked);
    EnableWindow(GetDlgItem(dlg, IDC_DRESSDLG_FOLDER), !checked);
}

// Fills the kind list in catalogue order, selects the record's kind and starts with automatic
// naming on.
void AddDlg_Init(HWND dlg) {
    Wnd_CenterOnParent(dlg);
    HWND kind = GetDlgItem(dlg, IDC_DRESSDLG_KIND);
    const DynArray *list = Dresses();
    for (int i = 0; list && i < list->count; i++)
        SendMessageA(kind, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DressEntry(i)->name));
    ComboBox_FitDroppedWidth(kind);
    SendMessageA(kind, CB_SETCURSEL, static_cast<WPARAM>(g_edit.record->dress), 0);
    CheckDlgButton(dlg, IDC_DRESSDLG_AUTO, BST_CHECKED);
    // CheckDlgButton and CB_SETCURSEL send no notification to the dialog, so the first proposal
    // has to be requested here, after both are set.
    AddDlg_AutoName(dlg);
    ShowWindow(dlg, SW_SHOW);
}

void AddDlg_Ok(HWND dlg) {
    char *name, *folder;
    // A failed check leaves the dialog open with the record untouched, since nothing is written to
    // it before this point.
    if (!ReadChecked(dlg, &name, &folder)) return;
    DressRecord *record = g_edit.record;
    int sel = static_cast<int>(SendDlgItemMessageA(dlg, IDC_DRESSDLG_KIND, CB_GETCURSEL, 0, 0));
    const CatalogueEntry *e = DressEntry(sel);
    // The colour is reset to the catalogue's colour for the chosen kind. With no valid selection
    // the record keeps its kind and colour and takes only the texts.
    if (e) {
        Dress_SetDress(record, sel);
        record->color = e->color;
    }
    TakeTexts(record, name, folder);
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK AddDlg_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        AddDlg_Init(dlg);
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
        case IDC_DRESSDLG_AUTO: AddDlg_AutoName(dlg); return TRUE;
        case IDC_DRESSDLG_KIND:
            // A new kind renames the dress only while automatic naming is on; otherwise the typed
            // texts would be overwritten.
            if (HIWORD(wp) == CBN_SELCHANGE && IsDlgButtonChecked(dlg, IDC_DRESSDLG_AUTO) == BST_CHECKED &&
                SendDlgItemMessageA(dlg, IDC_DRESSDLG_KIND, CB_GETCURSEL, 0, 0) >= 0)
                AddDlg_AutoName(dlg);
            return TRUE;
        case IDOK: AddDlg_Ok(dlg); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK PropDlg_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        Wnd_CenterOnParent(dlg);
        SetDlgItemTextA(dlg, IDC_DRESSDLG_NAME, g_edit.record->name);
        SetDlgItemTextA(dlg, IDC_DRESSDLG_FOLDER, g_edit.record->folder);
        ShowWindow(dlg, SW_SHOW);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
        case IDOK: {
            char *name, *folder;
            // On failure ReadChecked has already shown its message and freed its copies, so the
            // dialog just stays open.
            if (ReadChecked(dlg, &name, &folder)) {
                TakeTexts(g_edit.record, name, folder);
                EndDialog(dlg, IDOK);
            }
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    }
    return FALSE;
}

// Shared by both dialogs. The record must be in g_edit before DialogBoxParamA, because
// WM_INITDIALOG is handled inside that call and already reads it.
int RunDialog(const char *templateName, DLGPROC proc, int commandId, DressRecord *record, HWND owner) {
    if (!record) return IDCANCEL;
    g_edit.commandId = commandId;
    g_edit.record = record;
    INT_PTR result = DialogBoxParamA(g_app.instance, templateName, owner, proc, 0);
    g_edit.record = NULL;
    // DialogBoxParamA returns -1 when the dialog cannot be created. That counts as a cancel, so
    // callers need to test only for IDOK.
    return result == IDOK ? IDOK : IDCANCEL;
}

}  // namespace

// Searches the records held by the DRESS page's list, ignoring case, so "Red" collides with "red".
// The skip record is compared by address. Without a page or a folder name nothing counts as taken.
int Dress_FolderInUse(const char *folder, const DressRecord *skip) {
    HWND list = g_app.dressPage ? GetDlgItem(g_app.dressPage, IDC_DRESS_LIST) : NULL;
    if (!list || !folder) return 0;
    for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); i++) {
        const DressRecord *d =
            reinterpret_cast<const DressRecord *>(SendMessageA(list, LB_GETITEMDATA, i, 0));
        // LB_GETITEMDATA reports a failure as LB_ERR, which is -1 and not null, so the pointer has
        // to be tested for both before it is read.
        if (!d || d == skip || reinterpret_cast<LRESULT>(d) == LB_ERR || !d->folder) continue;
        if (Text_CompareNoCase(d->folder, folder) == 0) return 1;
    }
    return 0;
}

// Returns IDOK or IDCANCEL. The record stays the caller's in both cases, and the caller must free
// it when the dialog is cancelled.
int AddDress_Run(int commandId, DressRecord *record, HWND owner) {
    return RunDialog("ADD", Guarded_DlgProc<AddDlg_Proc>, commandId, record, owner);
}

int DressProps_Run(int commandId, DressRecord *record, HWND owner) {
    return RunDialog("PROP", Guarded_DlgProc<PropDlg_Proc>, commandId, record, owner);
}
