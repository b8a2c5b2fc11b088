// The CHARA page: the character's name, face parts, hairstyles, expression
// and their colours. At start it builds the character's layer tree and
// paint order; afterwards every choice is an edit of the design document,
// which the preview then follows. The hidden list box 1020 mirrors the
// colour store of the page's model and the hidden drop-down 1017 is the
// cheek choice, the first cheek.
#include "win32/pages/pages.h"

#include "model/catalogue.h"
#include "model/design_document.h"
#include "win32/base/app.h"
#include "win32/base/win_helpers.h"
#include "win32/compose/preview_wnd.h"
#include "resource.h"

#include "dynarray.h"
#include "panekit.h"

#include <string.h>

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

int IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void QueueOnPreview(void *context, LoadRequest *request) {
    Layer_QueueLoad(static_cast<HWND>(context), request);
}

// The drop-down lists of the document's part choices.
struct ChoiceBox {
    int comboId;
    int choice;
    int32_t CharacterRecord::*index;
};
const ChoiceBox kChoiceBoxes[] = {
    {IDC_CHARA_BROW, DESIGN_CHOICE_BROW, &CharacterRecord::brow},
    {IDC_CHARA_EYE, DESIGN_CHOICE_EYE, &CharacterRecord::eye},
    {IDC_CHARA_MOUTH, DESIGN_CHOICE_MOUTH, &CharacterRecord::mouth},
    {IDC_CHARA_HAIR, DESIGN_CHOICE_FRONT_HAIR, &CharacterRecord::hair},
    {IDC_CHARA_BACKHAIR, DESIGN_CHOICE_BACK_HAIR, &CharacterRecord::backHair},
    {IDC_CHARA_EXPRESSION, DESIGN_CHOICE_EXPRESSION, &CharacterRecord::expression},
};

void OnChoice(HWND page, const ChoiceBox &box) {
    int32_t sel = static_cast<int32_t>(SendDlgItemMessageA(page, box.comboId, CB_GETCURSEL, 0, 0));
    DesignDoc_SetChoice(g_app.doc, box.choice, sel);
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
    Pages_ForgetDrawn();

    SendDlgItemMessageA(page, IDC_CHARA_COLORSTORE, LB_SETCURSEL, 0, 0);
    SetDlgItemTextA(page, IDC_CHARA_NAME, kStartName);

    const Catalogue *cat = Catalogue_Get();
    Combo_FillCatalogue(GetDlgItem(page, IDC_CHARA_BROW), cat->brows);
    Combo_FillCatalogue(GetDlgItem(page, IDC_CHARA_EYE), cat->eyes);
    Combo_FillCatalogue(GetDlgItem(page, IDC_CHARA_CHEEK), cat->cheeks);
    Combo_FillCatalogue(GetDlgItem(page, IDC_CHARA_MOUTH), cat->mouths);
    Combo_FillCatalogue(GetDlgItem(page, IDC_CHARA_HAIR), cat->hairs);
    Combo_FillCatalogue(GetDlgItem(page, IDC_CHARA_BACKHAIR), cat->hairs);
    Combo_FillCatalogue(GetDlgItem(page, IDC_CHARA_EXPRESSION), cat->expressions);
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
    if (Pages_IsDrawing() || !g_app.doc) return;
    if (code == CBN_SELCHANGE) {
        for (const ChoiceBox &box : kChoiceBoxes)
            if (box.comboId == id) OnChoice(page, box);
        return;
    }
    switch (id) {
        case IDC_CHARA_NAME:
            Pages_FieldEdited(GetDlgItem(page, id), code, DESIGN_STEP_NAME, DesignDoc_SetName);
            return;
        case IDC_CHARA_SEPARATEBACK: DesignDoc_SetSeparateBackHair(g_app.doc, IsChecked(page, id)); return;
        case IDC_CHARA_DEFAULTHAIRCOLOR:
            DesignDoc_SetDefaultHairColor(g_app.doc, IsChecked(page, id));
            return;
    }
    for (const ColorButton &b : kColorButtons) {
        if (b.buttonId == id) {
            Pages_RunColorDialog(page, b.colorId);
            return;
        }
    }
}

}  // namespace

void ColorStore_Get(HWND page, int32_t id, HlsColor *out) {
    CharaModel_GetColor(CharaPage_Model(page), id, out);
}

void ColorStore_Set(HWND page, int32_t id, const HlsColor *color) {
    // The store's colours are the CHARA page's: no dress, no accessory.
    bool chara = CharaModel_IsColorId(id) && id != LAYER_ID_DRESS && id < LAYER_ID_ACCESSORY_FIRST;
    if (chara && page && g_app.doc) DesignDoc_SetColor(g_app.doc, id, color);
}

CharaModel *CharaPage_Model(HWND page) {
    CharaModel *model = page ? ModelOf(page) : nullptr;
    if (model && g_app.doc && g_app.doc->record) DesignDoc_Model(g_app.doc, model, 0);
    return model;
}

void CharaPage_Show(HWND page, const DesignDoc *doc) {
    const CharacterRecord *r = doc->record;
    for (const ChoiceBox &box : kChoiceBoxes) {
        HWND combo = GetDlgItem(page, box.comboId);
        if (SendMessageA(combo, CB_GETCURSEL, 0, 0) != r->*box.index)
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(r->*box.index), 0);
    }
    CheckDlgButton(page, IDC_CHARA_SEPARATEBACK, r->separateBackHair ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(page, IDC_CHARA_BACKHAIR), r->separateBackHair != 0);
    CheckDlgButton(page, IDC_CHARA_DEFAULTHAIRCOLOR, r->defaultHairColor ? BST_CHECKED : BST_UNCHECKED);
    char *name = WindowText_Dup(GetDlgItem(page, IDC_CHARA_NAME));
    if (!name || strcmp(name, r->name) != 0) SetDlgItemTextA(page, IDC_CHARA_NAME, r->name);
    Mem_Free(name);
    CharaPage_Model(page);
}

INT_PTR CALLBACK CharaPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: return OnInitDialog(page);
        case WM_COMMAND: OnCommand(page, LOWORD(wp), HIWORD(wp)); return TRUE;
        case WM_DESTROY: OnDestroy(page); return FALSE;
    }
    return FALSE;
}
