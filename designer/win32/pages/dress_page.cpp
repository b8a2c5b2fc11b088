// The DRESS page: the depth list over the preview's paint order and the
// character's wardrobe, the dress list of the document's dresses. The
// page draws the document (DressPage_Show) and turns each action into one
// of its edits: selecting a dress shows it, its accessories on the depth
// list and its pictures in the preview; the buttons, the row drags and the
// check boxes of the tiles edit the shown dress and its accessories.
//
// The depth list shows the preview's paint order row for row; which rows
// the accessories take and which buttons a row enables are the portable
// rules of model/accessory_layers.h, applied by the document and the
// preview's model.
#include "win32/pages/pages.h"

#include "compose/hls.h"
#include "compose/layer.h"
#include "compose/layer_image.h"
#include "compose/preview.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/design_document.h"
#include "model/dress.h"
#include "win32/base/app.h"
#include "win32/base/win_helpers.h"
#include "win32/compose/preview_wnd.h"
#include "resource.h"

#include "dynarray.h"
#include "panekit.h"
#include "picbase.h"

#include <vector>

namespace {

const int kDepthItemHeight = 16;
const int kDressItemHeight = 24;
const int32_t kDepthListStyle = 0xD101;
const int32_t kDressListStyle = 0xC101;
const int kTextFlags = 0x802;
const int kTileNameWidth = 100;

DesignDoc *Doc() { return g_app.doc; }

HWND PreviewOf(HWND page) {
    HWND main = GetParent(page);
    if (!main) main = GetWindow(page, GW_OWNER);
    return GetDlgItem(main, IDC_PREVIEW);
}

HWND DressList(HWND page) { return GetDlgItem(page, IDC_DRESS_LIST); }
HWND DepthList(HWND page) { return GetDlgItem(page, IDC_DRESS_DEPTH); }

int ListCount(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }
int ListSel(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

void EnableItem(HWND page, int id, int on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

void SetupList(HWND list, int itemHeight, int32_t style) {
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | WS_VSCROLL);
    SetWindowLongA(list, GWL_EXSTYLE, GetWindowLongA(list, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(list, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    int32_t *words = TileView_Words(list);
    if (!words) return;
    RECT rc;
    GetClientRect(list, &rc);
    words[TILEVIEW_WORD_STYLE] = style;
    words[TILEVIEW_WORD_ITEM_WIDTH] = rc.right - rc.left;
    words[TILEVIEW_WORD_ITEM_HEIGHT] = itemHeight;
    words[TILEVIEW_WORD_BACKGROUND] = 0xFFFFFF;
}

// The selected-item background of both lists' tiles.
void FillTileBackground(DIB pic, RECT *rc, uint32_t state, uint32_t plain) {
    DIB24_FillRect(pic, NULL, rc, plain);
    if (state & TILEVIEW_STATE_SELECTED)
        DIB24_GradeH(pic, NULL, (state & TILEVIEW_STATE_FOCUSED) ? 0xFF0000 : 0x400000, 0xFF0000, 255, 0);
}

void InitText(TextInfo *text, uint32_t color) {
    TextInfo_Init(text);
    text->flags |= kTextFlags;
    text->charWidth = 6;
    text->charHeight = 12;
    text->color = color;
}

// The depth list's tile: the layer's name, red with a colour swatch for an
// accessory layer.
void DepthTile_Draw(uint32_t state, const LayerNode *layer, HDC dc, const RECT *item) {
    int w = item->right - item->left, h = item->bottom - item->top;
    DIB pic = DIB_Create(24, w, h);
    if (!pic) return;
    RECT all = {0, 0, w, h};
    FillTileBackground(pic, &all, state, 0xFFFFFF);
    int32_t slot = DepthRow_Slot(layer);
    TextInfo text;
    InitText(&text, slot >= 0 ? 0x0000FF : (state & TILEVIEW_STATE_SELECTED) ? 0xFFFFFF : 0);
    RECT textRc = {slot >= 0 ? 16 : 0, 0, w, h};
    if (layer && layer->name) DIB_DrawTextEx(pic, &textRc, layer->name, &text);
    const AccessoryRecord *a = slot >= 0 && Doc() ? DesignDoc_SlotAccessory(Doc(), slot) : nullptr;
    if (a) {
        RECT frame = {2, 2, 14, 14}, inner = {3, 3, 13, 13};
        DIB24_FillRect(pic, NULL, &frame, 0);
        DIB24_FillRect(pic, NULL, &inner, Hls_ToColorRef(&a->color));
    }
    POINT at = {item->left, item->top};
    HDC_DrawDIB(dc, NULL, &at, pic, NULL, SRCCOPY);
    DIB_Delete_(pic);
}

void OnDrawItem(const DRAWITEMSTRUCT *dis) {
    const TileViewItem *item = reinterpret_cast<const TileViewItem *>(dis->itemData);
    if (!item) return;
    uint32_t state = static_cast<uint32_t>(item->state);
    if (static_cast<int>(dis->CtlID) == IDC_DRESS_LIST)
        DressTile_Draw(state, static_cast<const DressRecord *>(item->data), dis->hDC, &dis->rcItem);
    else if (static_cast<int>(dis->CtlID) == IDC_DRESS_DEPTH)
        DepthTile_Draw(state, static_cast<const LayerNode *>(item->data), dis->hDC, &dis->rcItem);
}

LayerNode *RowLayer(HWND list, int row) {
    LRESULT data = SendMessageA(list, LB_GETITEMDATA, row, 0);
    return row < 0 || data == LB_ERR ? nullptr : reinterpret_cast<LayerNode *>(data);
}

// The click request of the dress list: a click inside a tile's check box
// toggles its output mark; elsewhere the list only selected the tile.
void OnDressClick(HWND page) {
    HWND list = DressList(page);
    SetFocus(list);
    int32_t *words = TileView_Words(list);
    if (!words || words[TILEVIEW_WORD_CLICK_ITEM] < 0) return;
    int index = words[TILEVIEW_WORD_CLICK_ITEM];
    RECT item;
    if (SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) == LB_ERR) return;
    RECT box = DressTile_CheckRect(&item);
    OffsetRect(&box, item.left, item.top);
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(list, &pt);
    if (pt.x < box.left || pt.x >= box.right || pt.y < box.top || pt.y >= box.bottom) return;
    words[TILEVIEW_WORD_CLICK_FLAGS] &= ~TILEVIEW_CLICK_MAY_DRAG;
    DesignDoc_ToggleOutput(Doc(), index);
}

void ShowArrow(bool wait) { SetCursor(LoadCursor(NULL, wait ? IDC_WAIT : IDC_ARROW)); }

void OnDressKind(HWND page) {
    int sel = static_cast<int>(SendDlgItemMessageA(page, IDC_DRESS_KIND, CB_GETCURSEL, 0, 0));
    ShowArrow(true);
    DesignDoc_SetDressKind(Doc(), sel);
    ShowArrow(false);
}

// A new dress from the draft the button names, added when the dialog ends
// with OK; it is then the dress shown.
void OnAddDress(HWND page, int commandId) {
    int draft = commandId == IDC_DRESS_ADDCOPY      ? DESIGN_DRAFT_COPY
                : commandId == IDC_DRESS_ADDDEFAULT ? DESIGN_DRAFT_COPY_DEFAULT
                                                    : DESIGN_DRAFT_NEW;
    DressRecord *d = DesignDoc_DressDraft(Doc(), draft);
    if (!d) return;
    if (AddDress_Run(commandId, d, page) != IDOK) {
        Dress_Free(d);
        return;
    }
    DesignDoc_AddDress(Doc(), d);
}

void OnProperties(HWND page) {
    DressRecord *copy = Dress_Copy(DesignDoc_ShownDress(Doc()));
    if (copy && DressProps_Run(IDC_DRESS_PROPERTIES, copy, Doc()->view.shownDress, page) == IDOK)
        DesignDoc_SetDressProperties(Doc(), copy->name, copy->folder);
    Dress_Free(copy);
}

void OnMoveRow(HWND page, bool up) {
    int row = ListSel(DepthList(page));
    int32_t other = Depth_Neighbour(row, ListCount(DepthList(page)), up ? 1 : 0);
    if (other >= 0) DesignDoc_MoveDepthRow(Doc(), row, other);
}

void OnAccessoryColor(HWND page) {
    const AccessoryRecord *a = DesignDoc_RowAccessory(Doc(), Doc()->view.depthRow);
    if (a) Pages_RunColorDialog(page, LAYER_ID_ACCESSORY_FIRST + a->slot);
}

void OnInit(HWND page) {
    const Catalogue *cat = Catalogue_Get();
    Combo_FillCatalogue(GetDlgItem(page, IDC_DRESS_KIND), cat->dresses);
    Combo_FillCatalogue(GetDlgItem(page, IDC_DRESS_ACCESSORY), cat->accessories);
    HWND depth = DepthList(page);
    SetupList(depth, kDepthItemHeight, kDepthListStyle);
    PreviewData *data = Preview_GetData(PreviewOf(page));
    for (int i = 0; data && data->paintOrder && i < PtrArray_Count(data->paintOrder); i++) {
        LayerNode *layer = static_cast<LayerNode *>(PtrArray_Get(data->paintOrder, i));
        layer->rect.right = layer->rect.left + PREVIEW_CANVAS_WIDTH;
        layer->rect.bottom = layer->rect.top + PREVIEW_CANVAS_HEIGHT;
        SendMessageA(depth, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(layer));
    }
    SendMessageA(depth, LB_SETCURSEL, 0, 0);
    SetupList(DressList(page), kDressItemHeight, kDressListStyle);
}

void OnCommand(HWND page, int id, int code, LPARAM lp) {
    DesignDoc *doc = Doc();
    if (Pages_IsDrawing() || !doc || !doc->record) return;
    switch (id) {
        case IDC_DRESS_LIST:
            if (code == TILEVIEW_SELCHANGE)
                DesignDoc_ShowDress(doc, ListSel(DressList(page)));
            else if (code == TILEVIEW_CLICK)
                OnDressClick(page);
            else if (code == TILEVIEW_SPACE)
                DesignDoc_ToggleOutput(doc, ListSel(DressList(page)));
            break;
        case IDC_DRESS_KIND:
            if (code == CBN_SELCHANGE) OnDressKind(page);
            break;
        case IDC_DRESS_COLOR: Pages_RunColorDialog(page, LAYER_ID_DRESS); break;
        case IDC_DRESS_ADD:
        case IDC_DRESS_ADDCOPY:
        case IDC_DRESS_ADDDEFAULT: OnAddDress(page, id); break;
        case IDC_DRESS_DELETE: DesignDoc_DeleteDress(doc); break;
        case IDC_DRESS_PROPERTIES: OnProperties(page); break;
        case IDC_DRESS_DEPTH:
            if (code == TILEVIEW_SELCHANGE)
                DesignDoc_SelectDepthRow(doc, ListSel(DepthList(page)));
            else if (code == TILEVIEW_ROWMOVED)
                DesignDoc_MoveDepthRow(doc, LOWORD(lp), HIWORD(lp));
            break;
        case IDC_DRESS_ACCADD: DesignDoc_AddAccessory(doc); break;
        case IDC_DRESS_ACCDELETE: DesignDoc_DeleteAccessory(doc); break;
        case IDC_DRESS_UP: OnMoveRow(page, true); break;
        case IDC_DRESS_DOWN: OnMoveRow(page, false); break;
        case IDC_DRESS_ORIGIN: DesignDoc_AccessoryOrigin(doc); break;
        case IDC_DRESS_ACCESSORY:
            if (code == CBN_SELCHANGE)
                DesignDoc_SetAccessoryKind(doc, static_cast<int32_t>(SendDlgItemMessageA(
                                                    page, IDC_DRESS_ACCESSORY, CB_GETCURSEL, 0, 0)));
            break;
        case IDC_DRESS_ACCCOLOR: OnAccessoryColor(page); break;
    }
}

// A list brought to `count` rows whose item data are given, its scroll
// position kept.
void SyncRows(HWND list, void *const *items, int count) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    while (ListCount(list) > count) SendMessageA(list, LB_DELETESTRING, ListCount(list) - 1, 0);
    while (ListCount(list) < count) SendMessageA(list, LB_ADDSTRING, 0, 0);
    for (int i = 0; i < count; i++) SendMessageA(list, LB_SETITEMDATA, i, reinterpret_cast<LPARAM>(items[i]));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, NULL, TRUE);
}

// The buttons of the selected depth row.
void ShowDepthButtons(HWND page, const DesignDoc *doc, LayerNode *layer) {
    DepthButtons b = DepthButtons_For(layer, AccessorySet_Count(DesignDoc_ShownDress(doc)->accessorySet));
    int32_t *words = TileView_Words(DepthList(page));
    if (words)
        words[TILEVIEW_WORD_STYLE] = b.accessoryRow
                                         ? (words[TILEVIEW_WORD_STYLE] | TILEVIEW_STYLE_DRAG_ROWS)
                                         : (words[TILEVIEW_WORD_STYLE] & ~TILEVIEW_STYLE_DRAG_ROWS);
    EnableItem(page, IDC_DRESS_ACCDELETE, b.remove);
    EnableItem(page, IDC_DRESS_UP, b.up);
    EnableItem(page, IDC_DRESS_DOWN, b.down);
    EnableItem(page, IDC_DRESS_ACCESSORY, b.accessory);
    EnableItem(page, IDC_DRESS_ORIGIN, b.origin);
    EnableItem(page, IDC_DRESS_ACCCOLOR, b.color);
    EnableItem(page, IDC_DRESS_ACCADD, b.add);
    const AccessoryRecord *a = DesignDoc_RowAccessory(doc, doc->view.depthRow);
    if (a) SendDlgItemMessageA(page, IDC_DRESS_ACCESSORY, CB_SETCURSEL, static_cast<WPARAM>(a->accessory), 0);
}

// The dress colour button follows the picture its colour tints.
void ShowDressColorButton(HWND page) {
    PreviewData *data = Preview_GetData(PreviewOf(page));
    const DressRecord *d = Doc() ? DesignDoc_ShownDress(Doc()) : nullptr;
    LayerNode *group = data ? Layer_FindChild(data->root, LAYER_ID_DRESS) : nullptr;
    LayerNode *tinted = group ? Layer_FindChild(group, LAYER_ID_ROLE_A) : nullptr;
    EnableItem(page, IDC_DRESS_COLOR,
               d && Catalogue_EntryAt(Catalogue_Get()->dresses, d->dress) && tinted && Slot_GetImage(tinted));
}

}  // namespace

RECT DressTile_CheckRect(const RECT *item) {
    DIB check = g_app.checkImage;
    int w = check ? DIB_Width(check) : 11, h = check ? DIB_Height(check) : 33;
    int s = h / 3;
    int o = ((item->bottom - item->top) - s) / 2;
    RECT r = {o, o, w + o, s + o};
    return r;
}

void DressTile_Draw(uint32_t state, const DressRecord *d, HDC dc, const RECT *item) {
    int w = item->right - item->left, h = item->bottom - item->top;
    if (!d || w <= 0 || h <= 0) return;
    DIB pic = DIB_Create(24, w, h);
    if (!pic) return;
    TextInfo text;
    InitText(&text, (state & TILEVIEW_STATE_SELECTED) ? 0xFFFFFF : 0);
    RECT all = {0, 0, w, h};
    FillTileBackground(pic, &all, state, (state & TILEVIEW_STATE_SELECTED) ? 0 : 0xFFFFFF);
    DIB check = g_app.checkImage;
    if (check) {
        int cw = DIB_Width(check), ch = DIB_Height(check) / 3;
        int s = Dress_CheckImage(d);
        RECT part = {0, s * ch, cw, (s + 1) * ch};
        POINT at = {(h - cw) / 2, (h - ch) / 2};
        DIB_Blt(pic, NULL, &at, check, &part);
    }
    RECT nameRc = {h, 0, h + kTileNameWidth, h};
    if (d->name) DIB_DrawTextEx(pic, &nameRc, d->name, &text);
    RECT folderRc = {2 * h + kTileNameWidth, 0, w, h};
    if (d->folder) DIB_DrawTextEx(pic, &folderRc, d->folder, &text);
    POINT at = {item->left, item->top};
    HDC_DrawDIB(dc, NULL, &at, pic, NULL, SRCCOPY);
    DIB_Delete_(pic);
}

void DressPage_Show(HWND page, const DesignDoc *doc) {
    // The wardrobe: one tile per dress, the shown one selected.
    int32_t n = DesignDoc_DressCount(doc);
    std::vector<void *> dresses;
    for (int32_t i = 0; i < n; i++) dresses.push_back(DesignDoc_Dress(doc, i));
    HWND list = DressList(page);
    SyncRows(list, dresses.data(), n);
    if (ListSel(list) != doc->view.shownDress)
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(doc->view.shownDress), 0);
    EnableItem(page, IDC_DRESS_DELETE, n > 1);
    const DressRecord *shown = DesignDoc_ShownDress(doc);
    if (!shown) return;
    SendDlgItemMessageA(page, IDC_DRESS_KIND, CB_SETCURSEL, static_cast<WPARAM>(shown->dress), 0);
    ShowDressColorButton(page);

    // The depth list mirrors the preview's paint order, which follows the
    // document's rows.
    PreviewData *data = Preview_GetData(PreviewOf(page));
    if (!data) return;
    HWND depth = DepthList(page);
    int32_t rows = PtrArray_Count(data->paintOrder);
    void *layers[DEPTH_ROWS_MAX];
    if (rows > DEPTH_ROWS_MAX) rows = DEPTH_ROWS_MAX;
    for (int32_t i = 0; i < rows; i++) layers[i] = PtrArray_Get(data->paintOrder, i);
    SyncRows(depth, layers, rows);
    if (ListSel(depth) != doc->view.depthRow)
        SendMessageA(depth, LB_SETCURSEL, static_cast<WPARAM>(doc->view.depthRow), 0);
    ShowDepthButtons(page, doc, RowLayer(depth, doc->view.depthRow));
}

INT_PTR CALLBACK DressPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: OnInit(page); return FALSE;
        case WM_COMMAND: OnCommand(page, LOWORD(wp), HIWORD(wp), lp); return TRUE;
        case WM_DRAWITEM: OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT *>(lp)); return TRUE;
    }
    return FALSE;
}

void DressPage_WearShown(HWND, CharaModel *model) {
    if (!model || !Doc()) return;
    const Catalogue *cat = Catalogue_Get();
    CharaModel_WearDress(model, DesignDoc_ShownDress(Doc()), cat->dresses, cat->accessories);
}

void DressPage_LoadEnded(HWND page) {
    if (!page || !Doc() || !DesignDoc_ShownDress(Doc())) return;
    // The colour buttons follow the pictures they would tint, which a new
    // choice has only once its load has ended.
    ShowDressColorButton(page);
    HWND depth = DepthList(page);
    EnableItem(page, IDC_DRESS_ACCCOLOR,
               DepthButtons_For(RowLayer(depth, ListSel(depth)),
                                AccessorySet_Count(DesignDoc_ShownDress(Doc())->accessorySet))
                   .color);
}
