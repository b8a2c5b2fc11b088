// The CHARA page: the character's name, face parts, hairstyles, expression
// and their colours. At start it builds the character's layer tree and
// paint order; afterwards every choice becomes load requests for the
// preview. The hidden list box 1020 is the colour store and the hidden
// drop-down 1017 the cheek choice, which follows the expression.
#include "win32/pages/pages.h"

#include "win32/compose/preview_wnd.h"
#include "win32/base/win_helpers.h"
#include "model/catalogue.h"
#include "model/chara_files.h"
#include "resource.h"

#include "dynarray.h"
#include "panekit.h"

#include <new>

namespace {

const char kStartName[] = "TEST";

// The colour buttons and the colour each one edits.
struct ColorButton {
    int buttonId;
    int32_t colorId;
};
const ColorButton kColorButtons[] = {
    {IDC_CHARA_BROWCOLOR, LAYER_ID_BROWS},
    {IDC_CHARA_EYECOLOR, LAYER_ID_EYES},
    {IDC_CHARA_MOUTHCOLOR, LAYER_ID_MOUTH},
    {IDC_CHARA_HAIRCOLOR, LAYER_ID_HAIR},
    {IDC_CHARA_ACCCOLOR, LAYER_ID_HAIR_ACCESSORY_COLOR},
};

HWND MainOf(HWND page) {
    HWND main = GetParent(page);
    return main ? main : GetWindow(page, GW_OWNER);
}

HWND PreviewOf(HWND page) { return GetDlgItem(MainOf(page), IDC_PREVIEW); }

CharaModel *ModelOf(HWND page) { return reinterpret_cast<CharaModel *>(GetWindowLongPtrA(page, DWLP_USER)); }

// The catalogue entry selected in a drop-down list, or null.
const CatalogueEntry *Selected(HWND page, int comboId) {
    HWND combo = GetDlgItem(page, comboId);
    LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return nullptr;
    LRESULT data = SendMessageA(combo, CB_GETITEMDATA, sel, 0);
    return data == CB_ERR ? nullptr : reinterpret_cast<const CatalogueEntry *>(data);
}

int IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void SendSelChange(HWND page, int comboId) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), 0);
}

void QueueOnPreview(void *context, LoadRequest *request) {
    Layer_QueueLoad(static_cast<HWND>(context), request);
}

// Brings the model's choices up to date with the boxes.
void SyncChoices(HWND page, CharaModel *model) {
    model->brow = Selected(page, IDC_CHARA_BROW);
    model->eye = Selected(page, IDC_CHARA_EYE);
    model->mouth = Selected(page, IDC_CHARA_MOUTH);
    model->cheek = Selected(page, IDC_CHARA_CHEEK);
    model->frontHair = Selected(page, IDC_CHARA_HAIR);
    model->backHair = Selected(page, IDC_CHARA_BACKHAIR);
    model->expression = Selected(page, IDC_CHARA_EXPRESSION);
}

// Queues the pictures of one part for the page's current choices.
void QueuePart(HWND page, int part) {
    HWND preview = PreviewOf(page);
    PreviewData *data = Preview_GetData(preview);
    CharaModel *model = CharaPage_Model(page);
    if (!data || !model) return;
    CharaModel_QueuePart(model, data->root, part, nullptr, QueueOnPreview, preview);
}

// A face part (eyebrows, eyes, mouth, cheeks) follows its own choice and
// the expression.
void OnFacePart(HWND page, int comboId, int part) {
    const CatalogueEntry *entry = Selected(page, comboId);
    const CatalogueEntry *expression = Selected(page, IDC_CHARA_EXPRESSION);
    if (!entry || !expression) return;
    QueuePart(page, part);
    Layer_StartLoad(PreviewOf(page));
}

void OnExpression(HWND page) {
    SendSelChange(page, IDC_CHARA_CHEEK);
    SendSelChange(page, IDC_CHARA_BROW);
    SendSelChange(page, IDC_CHARA_EYE);
    SendSelChange(page, IDC_CHARA_MOUTH);
}

void OnFrontHair(HWND page) {
    const CatalogueEntry *entry = Selected(page, IDC_CHARA_HAIR);
    if (!entry) return;
    if (IsChecked(page, IDC_CHARA_DEFAULTHAIRCOLOR)) ColorStore_Set(page, LAYER_ID_HAIR, &entry->color);
    QueuePart(page, CHARA_PART_FRONT_HAIR);
    if (!IsChecked(page, IDC_CHARA_SEPARATEBACK)) {
        LRESULT sel = SendDlgItemMessageA(page, IDC_CHARA_HAIR, CB_GETCURSEL, 0, 0);
        SendDlgItemMessageA(page, IDC_CHARA_BACKHAIR, CB_SETCURSEL, sel, 0);
        SendSelChange(page, IDC_CHARA_BACKHAIR);
    } else if (IsChecked(page, IDC_CHARA_DEFAULTHAIRCOLOR)) {
        SendSelChange(page, IDC_CHARA_BACKHAIR);  // the back hair takes the new default colour
    }
    Layer_StartLoad(PreviewOf(page));
}

void OnBackHair(HWND page) {
    const CatalogueEntry *entry = Selected(page, IDC_CHARA_BACKHAIR);
    if (!entry) return;
    QueuePart(page, CHARA_PART_BACK_HAIR);
    Layer_StartLoad(PreviewOf(page));
}

void OnSeparateBackHair(HWND page) {
    int separate = IsChecked(page, IDC_CHARA_SEPARATEBACK);
    EnableWindow(GetDlgItem(page, IDC_CHARA_BACKHAIR), separate);
    if (separate) return;
    LRESULT front = SendDlgItemMessageA(page, IDC_CHARA_HAIR, CB_GETCURSEL, 0, 0);
    LRESULT back = SendDlgItemMessageA(page, IDC_CHARA_BACKHAIR, CB_GETCURSEL, 0, 0);
    if (front != back) {
        SendDlgItemMessageA(page, IDC_CHARA_BACKHAIR, CB_SETCURSEL, front, 0);
        SendSelChange(page, IDC_CHARA_BACKHAIR);
    }
}

void OnColorButton(HWND page, int32_t colorId) {
    HWND preview = PreviewOf(page);
    Preview_DropDragCaches(preview);
    HlsColor start = kHlsDefaultColor;
    ColorStore_Get(page, colorId, &start);
    HlsColor color = start;
    int confirmed = ColorDlg_Open(colorId, page, &color.hue) == 1;
    if (!confirmed) {
        // The dialog applied each change at once; a cancelled dialog puts
        // the colour from before it back into the store and the picture
        // here, whatever the dialog reported last.
        CharaPage_ApplyColor(page, colorId, &start);
        return;
    }
    if (colorId == LAYER_ID_HAIR) CheckDlgButton(page, IDC_CHARA_DEFAULTHAIRCOLOR, BST_UNCHECKED);
}

void FillList(HWND page, int comboId, const DynArray *list) {
    HWND combo = GetDlgItem(page, comboId);
    for (int32_t i = 0; list && i < PtrArray_Count(list); i++) {
        const CatalogueEntry *entry = static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
        LRESULT at =
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->name ? entry->name : ""));
        if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(entry));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ComboBox_FitDroppedWidth(combo);
}

// The character's layer tree under the preview's root, its paint order, and
// the colour store's list box, which mirrors the model's store: each item
// names a group and points at the model's entry for it.
void BuildCharacter(HWND page, PreviewData *data, CharaModel *model) {
    HWND store = GetDlgItem(page, IDC_CHARA_COLORSTORE);
    for (int i = 0; i < CHARA_COLOR_GROUPS; i++) {
        LRESULT at =
            SendMessageA(store, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kCharaColorGroups[i].name));
        if (at >= 0) SendMessageA(store, LB_SETITEMDATA, at, reinterpret_cast<LPARAM>(&model->colors[i]));
    }
    if (!data) return;
    CharaModel_BuildTree(data->root, data->paintOrder);
    CharaModel_QueueBody(data->root, nullptr, QueueOnPreview, PreviewOf(page));
}

BOOL OnInitDialog(HWND page) {
    HWND preview = PreviewOf(page);
    PreviewData *data = Preview_GetData(preview);
    SetWindowLongA(preview, GWL_STYLE, GetWindowLongA(preview, GWL_STYLE) | WS_VSCROLL);
    SetWindowLongA(preview, GWL_EXSTYLE, GetWindowLongA(preview, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(preview, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Window_SetScrollPos(preview, 1, 0, 1);
    CharaModel *model = new (std::nothrow) CharaModel;
    if (model) {
        CharaModel_Init(model);
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(model));
        BuildCharacter(page, data, model);
    }

    SendDlgItemMessageA(page, IDC_CHARA_COLORSTORE, LB_SETCURSEL, 0, 0);
    SetDlgItemTextA(page, IDC_CHARA_NAME, kStartName);

    const Catalogue *cat = Catalogue_Get();
    FillList(page, IDC_CHARA_BROW, cat->brows);
    FillList(page, IDC_CHARA_EYE, cat->eyes);
    FillList(page, IDC_CHARA_CHEEK, cat->cheeks);
    FillList(page, IDC_CHARA_MOUTH, cat->mouths);
    FillList(page, IDC_CHARA_HAIR, cat->hairs);
    FillList(page, IDC_CHARA_BACKHAIR, cat->hairs);
    FillList(page, IDC_CHARA_EXPRESSION, cat->expressions);
    return TRUE;
}

void OnDestroy(HWND page) {
    HWND store = GetDlgItem(page, IDC_CHARA_COLORSTORE);
    int n = static_cast<int>(SendMessageA(store, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; i++) SendMessageA(store, LB_SETITEMDATA, i, 0);
    delete ModelOf(page);
    SetWindowLongPtrA(page, DWLP_USER, 0);
}

void OnCommand(HWND page, int id, int code) {
    if (code == CBN_SELCHANGE) {
        switch (id) {
            case IDC_CHARA_BROW: OnFacePart(page, id, CHARA_PART_BROW); return;
            case IDC_CHARA_EYE: OnFacePart(page, id, CHARA_PART_EYE); return;
            case IDC_CHARA_MOUTH: OnFacePart(page, id, CHARA_PART_MOUTH); return;
            case IDC_CHARA_CHEEK: OnFacePart(page, id, CHARA_PART_CHEEK); return;
            case IDC_CHARA_EXPRESSION: OnExpression(page); return;
            case IDC_CHARA_HAIR: OnFrontHair(page); return;
            case IDC_CHARA_BACKHAIR: OnBackHair(page); return;
        }
    }
    switch (id) {
        case IDC_CHARA_NAME:
            // The name is part of the design: the main window keeps the
            // modified mark up to date with each change of it, and takes the
            // edit as one undo step when the field loses the focus.
            if (code == EN_CHANGE || code == EN_KILLFOCUS)
                SendMessageA(MainOf(page), WM_COMMAND, MAKEWPARAM(IDC_CHARA_NAME, code),
                             reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_CHARA_NAME)));
            return;
        case IDC_CHARA_SEPARATEBACK: OnSeparateBackHair(page); return;
        case IDC_CHARA_DEFAULTHAIRCOLOR:
            if (IsChecked(page, id)) SendSelChange(page, IDC_CHARA_HAIR);
            return;
    }
    for (const ColorButton &b : kColorButtons) {
        if (b.buttonId == id) {
            OnColorButton(page, b.colorId);
            return;
        }
    }
}

}  // namespace

void ColorStore_Get(HWND page, int32_t id, HlsColor *out) { CharaModel_GetColor(ModelOf(page), id, out); }

void ColorStore_Set(HWND page, int32_t id, const HlsColor *color) {
    CharaModel_SetColor(ModelOf(page), id, color);
}

CharaModel *CharaPage_Model(HWND page) {
    CharaModel *model = page ? ModelOf(page) : nullptr;
    if (model) SyncChoices(page, model);
    return model;
}

int CharaPage_ApplyColor(HWND page, int32_t id, const HlsColor *color) {
    bool chara = id == LAYER_ID_BROWS || id == LAYER_ID_EYES || id == LAYER_ID_MOUTH || id == LAYER_ID_HAIR ||
                 id == LAYER_ID_HAIR_ACCESSORY_COLOR;
    if (!chara || !color) return 0;
    ColorStore_Set(page, id, color);
    HWND preview = PreviewOf(page);
    PreviewData *data = Preview_GetData(preview);
    if (!data) return 1;
    CharaModel_ApplyColor(data->root, id, color);
    Layer_StartLoad(preview);
    return 1;
}

INT_PTR CALLBACK CharaPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: return OnInitDialog(page);
        case WM_COMMAND: OnCommand(page, LOWORD(wp), HIWORD(wp)); return TRUE;
        case WM_DESTROY: OnDestroy(page); return FALSE;
    }
    return FALSE;
}
