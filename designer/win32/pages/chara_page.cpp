// The CHARA page: the character's name, face parts, hairstyles, expression
// and their colours. At start it builds the character's layer tree and
// paint order; afterwards every choice becomes load requests for the
// preview. The hidden list box 1020 is the colour store and the hidden
// drop-down 1017 the cheek choice, which follows the expression.
#include "win32/pages/pages.h"

#include "win32/compose/preview_wnd.h"
#include "model/catalogue.h"
#include "model/chara_files.h"
#include "resource.h"

#include "dynarray.h"
#include "panekit.h"

#include <stdlib.h>

namespace {

const char kBodyPicture[] = ".\\data\\body\\sotai.png";
const char kStartName[] = "TEST";
const char kNewDesignName[] = "NEW";

// The colour groups, in the order of the store and of their creation under
// the root.
struct ColorGroup {
    int32_t id;
    const char *name;
};
const ColorGroup kColorGroups[] = {
    {LAYER_ID_HAIR, "髪型"}, {LAYER_ID_DRESS, "服装"},
    {LAYER_ID_EYES, "目"},   {LAYER_ID_BROWS, "眉"},
    {LAYER_ID_MOUTH, "口"},  {LAYER_ID_BODY, "ベース"},
    {LAYER_ID_CHEEKS, "頬"}, {LAYER_ID_HAIR_ACCESSORY_COLOR, "髪アセクサリ"},
};

// Children of the groups, in creation order.
struct SubLayers {
    int32_t group;
    int32_t subs[3];
    int count;
};
const SubLayers kGroupChildren[] = {
    {LAYER_ID_DRESS, {LAYER_ID_ROLE_C, LAYER_ID_ROLE_B, LAYER_ID_ROLE_A}, 3},
    {LAYER_ID_EYES, {LAYER_ID_ROLE_A, LAYER_ID_ROLE_B, LAYER_ID_ROLE_H}, 3},
    {LAYER_ID_BROWS, {LAYER_ID_ROLE_C, LAYER_ID_ROLE_A}, 2},
    {LAYER_ID_MOUTH, {LAYER_ID_ROLE_B, LAYER_ID_ROLE_A, LAYER_ID_ROLE_H}, 3},
};
const int32_t kHairHalfChildren[] = {LAYER_ID_ROLE_B, LAYER_ID_ROLE_A, LAYER_ID_HAIR_ACCESSORY,
                                     LAYER_ID_ROLE_H};

// The paint order, entry 0 topmost, with the names the depth list shows.
struct PaintEntry {
    int32_t group;
    int32_t sub;  // 0: the group itself
    const char *name;
};
const PaintEntry kPaintOrder[] = {
    {LAYER_ID_MOUTH, 0, "口"},
    {LAYER_ID_EYES, 0, "目"},
    {LAYER_ID_CHEEKS, 0, "頬"},
    {LAYER_ID_BROWS, LAYER_ID_ROLE_A, "眉"},
    {LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, "前髪"},
    {LAYER_ID_DRESS, 0, "服装"},
    {LAYER_ID_BROWS, LAYER_ID_ROLE_C, "眉影"},
    {LAYER_ID_BODY, 0, "素体"},
    {LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, "後髪"},
};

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

HWND PreviewOf(HWND page) {
    HWND main = GetParent(page);
    if (!main) main = GetWindow(page, GW_OWNER);
    return GetDlgItem(main, IDC_PREVIEW);
}

LayerColor *StoreEntry(HWND page, int32_t id) {
    HWND store = GetDlgItem(page, IDC_CHARA_COLORSTORE);
    int n = static_cast<int>(SendMessageA(store, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; i++) {
        LRESULT data = SendMessageA(store, LB_GETITEMDATA, i, 0);
        LayerColor *entry = data == LB_ERR ? nullptr : reinterpret_cast<LayerColor *>(data);
        if (entry && entry->id == id) return entry;
    }
    return nullptr;
}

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

LayerNode *FindChain(LayerNode *root, const int32_t *ids, int depth) {
    LayerNode *node = root;
    for (int i = 0; i < depth && node; i++) node = Layer_FindChild(node, ids[i]);
    return node;
}

// Queues the pictures of one part for the chosen entry and the expression
// (null for the hair, whose files do not depend on it).
void QueuePart(HWND page, int part, const CatalogueEntry *entry, const CatalogueEntry *expression) {
    HWND preview = PreviewOf(page);
    PreviewData *data = Preview_GetData(preview);
    if (!data || !entry) return;
    CharaFile files[CHARA_FILES_MAX];
    int n =
        CharaFiles_For(part, entry->path, entry->folder, expression ? expression->folder : nullptr, files);
    for (int i = 0; i < n; i++) {
        LayerNode *layer = FindChain(data->root, files[i].layer, files[i].depth);
        if (!layer) continue;
        HlsColor color = kHlsDefaultColor;
        if (files[i].colorId) ColorStore_Get(page, files[i].colorId, &color);
        Layer_QueueLoad(preview, LoadRequest_New(layer, files[i].path, files[i].colorId ? &color : nullptr));
    }
}

// A face part (eyebrows, eyes, mouth, cheeks) follows its own choice and
// the expression.
void OnFacePart(HWND page, int comboId, int part) {
    const CatalogueEntry *entry = Selected(page, comboId);
    const CatalogueEntry *expression = Selected(page, IDC_CHARA_EXPRESSION);
    if (!entry || !expression) return;
    QueuePart(page, part, entry, expression);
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
    QueuePart(page, CHARA_PART_FRONT_HAIR, entry, nullptr);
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
    QueuePart(page, CHARA_PART_BACK_HAIR, entry, nullptr);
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
    HlsColor color = kHlsDefaultColor;
    ColorStore_Get(page, colorId, &color);
    if (ColorDlg_Open(colorId, page, &color.hue) == 1 && colorId == LAYER_ID_HAIR)
        CheckDlgButton(page, IDC_CHARA_DEFAULTHAIRCOLOR, BST_UNCHECKED);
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
}

// The character's layer tree under the preview's root and its paint order.
void BuildCharacter(HWND page, PreviewData *data) {
    HWND store = GetDlgItem(page, IDC_CHARA_COLORSTORE);
    for (const ColorGroup &g : kColorGroups) {
        Layer_NewImage(g.id, data->root);
        LRESULT at = SendMessageA(store, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g.name));
        if (at >= 0) SendMessageA(store, LB_SETITEMDATA, at, reinterpret_cast<LPARAM>(LayerColor_New(g.id)));
    }

    LayerNode *body = Layer_FindChild(data->root, LAYER_ID_BODY);
    if (body) Layer_QueueLoad(PreviewOf(page), LoadRequest_New(body, kBodyPicture, nullptr));

    LayerNode *hair = Layer_FindChild(data->root, LAYER_ID_HAIR);
    for (int32_t half : {LAYER_ID_BACK_HAIR, LAYER_ID_FRONT_HAIR}) {
        LayerNode *h = hair ? Layer_NewImage(half, hair) : nullptr;
        for (int32_t sub : kHairHalfChildren)
            if (h) Layer_NewImage(sub, h);
    }
    for (const SubLayers &s : kGroupChildren) {
        LayerNode *group = Layer_FindChild(data->root, s.group);
        for (int i = 0; group && i < s.count; i++) Layer_NewImage(s.subs[i], group);
    }

    for (const PaintEntry &e : kPaintOrder) {
        LayerNode *node = Layer_FindChild(data->root, e.group);
        if (node && e.sub) node = Layer_FindChild(node, e.sub);
        if (!node) continue;
        PtrArray_Append(data->paintOrder, node);
        Layer_SetName(node, e.name);
    }
}

BOOL OnInitDialog(HWND page) {
    HWND preview = PreviewOf(page);
    PreviewData *data = Preview_GetData(preview);
    SetWindowLongA(preview, GWL_STYLE, GetWindowLongA(preview, GWL_STYLE) | WS_VSCROLL);
    SetWindowLongA(preview, GWL_EXSTYLE, GetWindowLongA(preview, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(preview, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Window_SetScrollPos(preview, 1, 0, 1);
    if (data) BuildCharacter(page, data);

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
    for (int i = 0; i < n; i++) {
        LRESULT data = SendMessageA(store, LB_GETITEMDATA, i, 0);
        if (data != LB_ERR) free(reinterpret_cast<LayerColor *>(data));
        SendMessageA(store, LB_SETITEMDATA, i, 0);
    }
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

LayerColor *LayerColor_New(int32_t id) {
    LayerColor *entry = static_cast<LayerColor *>(malloc(sizeof(LayerColor)));
    if (entry) {
        entry->id = id;
        entry->color = kHlsDefaultColor;
    }
    return entry;
}

void ColorStore_Get(HWND page, int32_t id, HlsColor *out) {
    if (!out) return;
    if (id == LAYER_ID_DRESS) {
        *out = kHlsDefaultColor;
        return;
    }
    const LayerColor *entry = StoreEntry(page, id);
    if (entry) *out = entry->color;
}

void ColorStore_Set(HWND page, int32_t id, const HlsColor *color) {
    if (!color || id == LAYER_ID_DRESS) return;
    LayerColor *entry = StoreEntry(page, id);
    if (entry) entry->color = *color;
}

void CharaPage_ApplyNewDesign(HWND page) {
    if (!page) return;
    SetDlgItemTextA(page, IDC_CHARA_NAME, kNewDesignName);
    const struct {
        int32_t colorId;
        int comboId;
    } faceParts[] = {
        {LAYER_ID_BROWS, IDC_CHARA_BROW},
        {LAYER_ID_EYES, IDC_CHARA_EYE},
        {LAYER_ID_MOUTH, IDC_CHARA_MOUTH},
    };
    for (const auto &f : faceParts) {
        ColorStore_Set(page, f.colorId, &kHlsDefaultColor);
        SendDlgItemMessageA(page, f.comboId, CB_SETCURSEL, 0, 0);
        SendSelChange(page, f.comboId);
    }
    CheckDlgButton(page, IDC_CHARA_DEFAULTHAIRCOLOR, BST_CHECKED);
    ColorStore_Set(page, LAYER_ID_HAIR, &kHlsDefaultColor);
    SendDlgItemMessageA(page, IDC_CHARA_HAIR, CB_SETCURSEL, 0, 0);
    SendSelChange(page, IDC_CHARA_HAIR);
    CheckDlgButton(page, IDC_CHARA_SEPARATEBACK, BST_UNCHECKED);
    EnableWindow(GetDlgItem(page, IDC_CHARA_BACKHAIR), FALSE);
    SendDlgItemMessageA(page, IDC_CHARA_BACKHAIR, CB_SETCURSEL, 0, 0);
    SendSelChange(page, IDC_CHARA_BACKHAIR);
    SendDlgItemMessageA(page, IDC_CHARA_EXPRESSION, CB_SETCURSEL, 0, 0);
    SendSelChange(page, IDC_CHARA_EXPRESSION);
}

INT_PTR CALLBACK CharaPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: return OnInitDialog(page);
        case WM_COMMAND: OnCommand(page, LOWORD(wp), HIWORD(wp)); return TRUE;
        case WM_DESTROY: OnDestroy(page); return FALSE;
    }
    return FALSE;
}
