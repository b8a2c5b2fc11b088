// The export options dialog. WM_INITDIALOG fills the controls from the
// record; OK checks the scale and that something is chosen, then reads the
// controls back into it. The manifest box shows "checked" and is disabled
// while trim or scale write the manifest anyway; the user's own choice is
// kept for when they are off again.
#include "win32/pages/export_options_dlg.h"

#include "export/export_job.h"
#include "model/catalogue.h"
#include "model/dress.h"
#include "picbase.h"
#include "win32/base/app.h"
#include "resource.h"
#include "model/design_document.h"
#include "win32/base/app.h"

#include <stdio.h>

namespace {

// Two callers meet here: ExportOptionsDlg_Open loads the saved options, lets Gather list the
// design's expressions and dresses, runs the dialog and saves on IDOK, while
// ExportOptions_LoadSaved also serves the export itself. The record passes to OptionsDlgProc
// through the dialog's creation parameter, and OnInit hangs it on the window in a DialogState.
// List rows and combo items are matched to the record by index, so the controls must keep the
// order in which they were filled. The record's options change only at the end of a successful
// OnOk.
const char kTemplate[] = "EXPORTOPT";
const char kOptionsValue[] = "ExportOptions";
const char kCaption[] = "出力設定";
const char kBadScale[] = "縮小は 25 から 100 までの数で指定して下さい。";
const char kNoExpression[] = "表情を一つ以上選んで下さい。";
const char kNoDress[] = "服装を一つ以上選んで下さい。";
// The position of a text is the stored option value, so reordering these items changes the meaning
// of options already saved. The counts passed to Fill in OnInit must follow the lengths of both
// arrays.
const char *const kTrimItems[] = {"しない", "キャラクタで揃える", "画像ごと"};
const char *const kLayoutItems[] = {"ホスト形式 (名前\\服装\\表情.png)", "フラット (名前 服装 表情.png)"};

// The dialog's own state beside its record.
struct DialogState {
    // Borrowed from the caller of ExportOptionsDlg_Run, whose record outlives the modal dialog.
    ExportOptionsDialog *record;
    int userManifest;  // the manifest box as the user set it
};

// Null until OnInit has stored the state; the state is freed on WM_DESTROY.
DialogState *State(HWND dlg) { return reinterpret_cast<DialogState *>(GetWindowLongPtrA(dlg, DWLP_USER)); }

void Fill(HWND combo, const char *const *items, int count, int selected) {
    for (int i = 0; i < count; i++) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    SendMessageA(combo, CB_SETCURSEL, selected, 0);
}

// The selected index doubles as the option value; CB_ERR (-1) comes back when nothing is selected.
int Selected(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

// Trim or a scale below 100 write the manifest whatever the box says.
void ShowManifest(HWND dlg) {
    char scale[8];
    GetDlgItemTextA(dlg, IDC_EXPOPT_SCALE, scale, sizeof scale);
    ExportOptions o;
    o.trim = Selected(GetDlgItem(dlg, IDC_EXPOPT_TRIM));
    int s = ExportOptions_ParseScale(scale);
    // A text that does not parse, such as an empty field during typing, counts as full size, so it
    // does not force the manifest by itself.
    o.scale = s < 0 ? EXPORT_SCALE_MAX : s;
    const int forced = ExportOptions_WritesManifest(&o);
    HWND box = GetDlgItem(dlg, IDC_EXPOPT_MANIFEST);
    EnableWindow(box, !forced);
    // CheckDlgButton sends no BN_CLICKED, so a forced tick never reaches userManifest. With trim
    // off, userManifest 0 and scale 50 the box is ticked and disabled; back at 100 it is enabled
    // and unticked again.
    CheckDlgButton(dlg, IDC_EXPOPT_MANIFEST,
                   forced || State(dlg)->userManifest ? BST_CHECKED : BST_UNCHECKED);
}

// The dress list follows the marked box: the marked dresses shown selected
// and the list disabled, or the user's own choice.
void ShowDresses(HWND dlg, int marked) {
    HWND list = GetDlgItem(dlg, IDC_EXPOPT_DRESSES);
    const ExportOptionsDialog *r = State(dlg)->record;
    // Ticking the box overwrites whatever was selected in the list. Unticking changes no
    // selection, so the user goes on from the marked dresses.
    if (marked)
        for (size_t i = 0; i < r->dressOutputs.size(); i++)
            SendMessageA(list, LB_SETSEL, r->dressOutputs[i] == 1, static_cast<LPARAM>(i));
    EnableWindow(list, !marked);
}

void OnInit(HWND dlg, ExportOptionsDialog *r) {
    // The state must be in place before the controls are filled: SetDlgItemInt below makes the
    // edit field send EN_CHANGE, and that runs ShowManifest, which reads userManifest.
    DialogState *state = new DialogState{r, r->options.manifest};
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    const ExportOptions &o = r->options;
    Fill(GetDlgItem(dlg, IDC_EXPOPT_TRIM), kTrimItems, 3, o.trim);
    Fill(GetDlgItem(dlg, IDC_EXPOPT_LAYOUT), kLayoutItems, 2, o.layout);
    // Three characters are enough for "100", and the 8-byte buffers that read the field hold them
    // with room to spare.
    SendDlgItemMessageA(dlg, IDC_EXPOPT_SCALE, EM_LIMITTEXT, 3, 0);
    SetDlgItemInt(dlg, IDC_EXPOPT_SCALE, static_cast<UINT>(o.scale), FALSE);

    // These pointers borrow the record's strings, so expressionFolders must not change while they
    // are in use.
    std::vector<const char *> folders;
    for (const std::string &f : r->expressionFolders) folders.push_back(f.c_str());
    std::vector<int> taken =
        ExportOptions_TakeExpressions(&o, folders.data(), static_cast<int32_t>(folders.size()));
    HWND expressions = GetDlgItem(dlg, IDC_EXPOPT_EXPRESSIONS);
    // Row j must stay expression j, because SelectedFolders later maps rows back to folders by
    // index; a sorted list box would break this.
    for (size_t j = 0; j < r->expressionNames.size(); j++) {
        SendMessageA(expressions, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->expressionNames[j].c_str()));
        SendMessageA(expressions, LB_SETSEL, taken[j], static_cast<LPARAM>(j));
    }

    std::vector<ExportDress> dresses;
    for (size_t i = 0; i < r->dressFolders.size(); i++)
        dresses.push_back({r->dressFolders[i].c_str(), r->dressOutputs[i]});
    taken = ExportOptions_TakeDresses(&o, dresses.data(), static_cast<int32_t>(dresses.size()));
    HWND list = GetDlgItem(dlg, IDC_EXPOPT_DRESSES);
    for (size_t i = 0; i < dresses.size(); i++) {
        const std::string item = r->dressNames[i] + " (" + r->dressFolders[i] + ")";
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SendMessageA(list, LB_SETSEL, taken[i], static_cast<LPARAM>(i));
    }
    // A list that names no dress of this design exports the marked ones.
    const int marked = !ExportOptions_ListsADress(&o, dresses.data(), static_cast<int32_t>(dresses.size()));
    CheckDlgButton(dlg, IDC_EXPOPT_MARKED, marked ? BST_CHECKED : BST_UNCHECKED);
    // When marked is 1 this replaces the selection the loop has just made with the dresses whose
    // output is 1.
    ShowDresses(dlg, marked);
    ShowManifest(dlg);
}

// The folders whose list items are selected; empty when all are.
std::vector<std::string> SelectedFolders(HWND list, const std::vector<std::string> &folders, int *none) {
    std::vector<std::string> chosen;
    // With three folders, two selected rows return those two, three return an empty list with none
    // 0, and no selected row returns an empty list with none 1. Only none tells the last two
    // apart. An empty folders list also sets none.
    for (size_t i = 0; i < folders.size(); i++)
        if (SendMessageA(list, LB_GETSEL, i, 0) > 0) chosen.push_back(folders[i]);
    *none = chosen.empty();
    if (chosen.size() == folders.size()) chosen.clear();
    return chosen;
}

void Refuse(HWND dlg, const char *text, int id) {
    App_MessageBox(dlg, text, kCaption, MB_OK | MB_ICONERROR);
    HWND item = GetDlgItem(dlg, id);
    // The whole number is selected so that typing replaces it; the list boxes only get the focus.
    if (id == IDC_EXPOPT_SCALE) SendMessageA(item, EM_SETSEL, 0, -1);
    SetFocus(item);
}

// OK: 1 when the choices were read into the record.
int OnOk(HWND dlg) {
    DialogState *state = State(dlg);
    ExportOptionsDialog *r = state->record;
    char text[8];
    GetDlgItemTextA(dlg, IDC_EXPOPT_SCALE, text, sizeof text);
    // The choices are collected in a local copy, so a refusal part way leaves the record's options
    // as they were.
    ExportOptions o;
    o.scale = ExportOptions_ParseScale(text);
    if (o.scale < 0) {
        Refuse(dlg, kBadScale, IDC_EXPOPT_SCALE);
        return 0;
    }
    int none;
    // The new list is built from this design's folders alone; saved names that this design lacks
    // are dropped on OK.
    o.expressions = SelectedFolders(GetDlgItem(dlg, IDC_EXPOPT_EXPRESSIONS), r->expressionFolders, &none);
    if (none) {
        Refuse(dlg, kNoExpression, IDC_EXPOPT_EXPRESSIONS);
        return 0;
    }
    // With the box ticked the list selection is ignored and o.dresses keeps its initial value.
    if (IsDlgButtonChecked(dlg, IDC_EXPOPT_MARKED) != BST_CHECKED) {
        o.dresses = SelectedFolders(GetDlgItem(dlg, IDC_EXPOPT_DRESSES), r->dressFolders, &none);
        if (none) {
            Refuse(dlg, kNoDress, IDC_EXPOPT_DRESSES);
            return 0;
        }
        // Every dress chosen is a list of them all, not "the marked ones".
        if (o.dresses.empty()) o.dresses = r->dressFolders;
    }
    o.trim = Selected(GetDlgItem(dlg, IDC_EXPOPT_TRIM));
    o.layout = Selected(GetDlgItem(dlg, IDC_EXPOPT_LAYOUT));
    // Taken from the state and not from the box, which may be showing a forced tick.
    o.manifest = state->userManifest;
    r->options = o;
    return 1;
}

INT_PTR CALLBACK OptionsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: OnInit(dlg, reinterpret_cast<ExportOptionsDialog *>(lp)); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case IDOK:
                    // After a refusal the dialog stays open with the user's input intact.
                    if (OnOk(dlg)) EndDialog(dlg, IDOK);
                    return TRUE;
                case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
                case IDC_EXPOPT_MARKED:
                    ShowDresses(dlg, IsDlgButtonChecked(dlg, IDC_EXPOPT_MARKED) == BST_CHECKED);
                    return TRUE;
                case IDC_EXPOPT_MANIFEST:
                    if (IsWindowEnabled(GetDlgItem(dlg, IDC_EXPOPT_MANIFEST)))
                        State(dlg)->userManifest =
                            IsDlgButtonChecked(dlg, IDC_EXPOPT_MANIFEST) == BST_CHECKED;
                    return TRUE;
                case IDC_EXPOPT_TRIM:
                case IDC_EXPOPT_SCALE:
                    // Both controls share this case, and their notification codes do not overlap:
                    // CBN_SELCHANGE comes from the combo box, EN_CHANGE from the edit field.
                    if (HIWORD(wp) == CBN_SELCHANGE || HIWORD(wp) == EN_CHANGE) ShowManifest(dlg);
                    return TRUE;
            }
            return FALSE;
        case WM_DESTROY: delete State(dlg); return FALSE;
    }
    return FALSE;
}

// The design's expressions (the catalogue's, as the export takes them) and
// dresses (the design document's) into the record.
void Gather(ExportOptionsDialog *r) {
    const Catalogue *cat = Catalogue_Get();
    const DynArray *expressions = cat ? cat->expressions : nullptr;
    for (int32_t j = 0; j < PtrArray_Count(expressions); j++) {
        const CatalogueEntry *e = Catalogue_EntryAt(expressions, j);
        // An entry without a folder or name still adds an empty string, which keeps the parallel
        // vectors at the same length and index.
        r->expressionFolders.push_back(e && e->folder ? e->folder : "");
        r->expressionNames.push_back(e && e->name ? e->name : "");
    }
    // Without an open document the dress vectors stay empty.
    for (int32_t i = 0; g_app.doc && i < DesignDoc_DressCount(g_app.doc); i++) {
        const DressRecord *d = DesignDoc_Dress(g_app.doc, i);
        r->dressFolders.push_back(d->folder ? d->folder : "");
        r->dressNames.push_back(d->name ? d->name : "");
        r->dressOutputs.push_back(d->output);
    }
}

}  // namespace

INT_PTR ExportOptionsDlg_Run(HWND owner, ExportOptionsDialog *record) {
    return DialogBoxParamA(g_app.instance, kTemplate, owner, OptionsDlgProc,
                           reinterpret_cast<LPARAM>(record));
}

void ExportOptionsDlg_Open(HWND owner) {
    ExportOptionsDialog record;
    ExportOptions_LoadSaved(&record.options);
    Gather(&record);
    // Cancel and a dialog that could not be created (DialogBoxParamA returns -1) both differ from
    // IDOK, so the saved options stay untouched.
    if (ExportOptionsDlg_Run(owner, &record) == IDOK) ExportOptions_Save(&record.options);
}

void ExportOptions_LoadSaved(ExportOptions *options) {
    char text[4096];
    if (Reg_GetString(kDesignerRegistryKey, kOptionsValue, text, sizeof text))
        ExportOptions_Parse(text, options);
    else
        *options = ExportOptions();
}

int ExportOptions_Save(const ExportOptions *options) {
    // The temporary string from ExportOptions_Format lives until the full expression ends, so its
    // c_str() is valid throughout the call.
    return Reg_SetString(kDesignerRegistryKey, kOptionsValue, ExportOptions_Format(options).c_str());
}
