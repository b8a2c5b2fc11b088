// The DRESS page: the depth list over the preview's paint order and the
// character's wardrobe, the dress list whose item data are the dress
// records it owns. Selecting a dress shows its body and dress pictures and
// puts its accessories on the depth list; leaving it stores the page's
// accessories in it. The list's click request toggles a tile's output mark
// when the click lay in its check box.
//
// Every command that changes the depth list changes the paint order at the
// same index, so that row i always shows paint order entry i; where the
// rows go and which buttons a row enables are the portable rules of
// model/accessory_layers.h.
#include "win32/pages/pages.h"

#include "compose/layer.h"
#include "compose/layer_image.h"
#include "compose/preview.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/dress.h"
#include "win32/compose/preview_wnd.h"
#include "win32/base/win_helpers.h"
#include "win32/shell/shell.h"
#include "resource.h"

#include "dirkit.h"
#include "dynarray.h"
#include "panekit.h"
#include "picbase.h"

#include <string.h>

namespace {

const int kDepthItemHeight = 16;
const int kDressItemHeight = 24;
// The value contains the kStyleAccessorySelected bit: 0xD101 without 0x1000 is 0xC101.
// OnDepthSelected sets or clears that bit as the selection changes.
const int32_t kDepthListStyle = 0xD101;
const int32_t kDressListStyle = 0xC101;
const int32_t kStyleAccessorySelected = 0x1000;
const uint32_t kStateSelected = 0x1000;
const uint32_t kStateFocused = 0x2000;
const int kTextFlags = 0x802;
const int kTileNameWidth = 100;

// The shown dress: its index in the dress list, -1 when none is shown.
int32_t g_shownDress = -1;

// The list keeps a block of 32-bit words behind its window user data. This page reads and writes
// some of them by index; the pointer can be null, so callers test it first.
int32_t *ListWords(HWND list) { return reinterpret_cast<int32_t *>(GetWindowLongPtrA(list, GWLP_USERDATA)); }

// The preview is a control of the main window, not of the page. GetParent gives null for an owned
// window that is not a popup, so the owner is tried next.
HWND PreviewOf(HWND page) {
    HWND main = GetParent(page);
    if (!main) main = GetWindow(page, GW_OWNER);
    return GetDlgItem(main, IDC_PREVIEW);
}

HWND DressList(HWND page) { return GetDlgItem(page, IDC_DRESS_LIST); }
HWND DepthList(HWND page) { return GetDlgItem(page, IDC_DRESS_DEPTH); }

int ListCount(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }
int ListSel(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

// Item data is the record's address. LB_ERR is turned into null so that callers need a single
// test; the list keeps ownership of the record.
DressRecord *DressAt(HWND page, int index) {
    LRESULT data = SendMessageA(DressList(page), LB_GETITEMDATA, index, 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<DressRecord *>(data);
}

DressRecord *SelectedDress(HWND page) {
    int sel = ListSel(DressList(page));
    return sel < 0 ? nullptr : DressAt(page, sel);
}

// Prepares one of the page's two lists: the window styles first, then the list's own words for
// style, width and item height.
void SetupList(HWND list, int itemHeight, int32_t style) {
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | WS_VSCROLL);
    SetWindowLongA(list, GWL_EXSTYLE, GetWindowLongA(list, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // Windows applies changed frame styles only after SWP_FRAMECHANGED. It must come before
    // GetClientRect, or the width stored below would ignore the new border and scroll bar.
    SetWindowPos(list, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    int32_t *words = ListWords(list);
    if (!words) return;
    RECT rc;
    GetClientRect(list, &rc);
    words[5] = style;
    words[7] = rc.right - rc.left;
    words[8] = itemHeight;
    words[13] = 0xFFFFFF;
}

// Adds the entries in catalogue order. The page uses the combo index as the catalogue index in
// both directions, so the combo boxes must not sort their entries.
void FillCombo(HWND page, int comboId, const DynArray *list) {
    HWND combo = GetDlgItem(page, comboId);
    for (int i = 0; list && i < list->count; i++) {
        const CatalogueEntry *e = Catalogue_EntryAt(list, i);
        LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->name ? e->name : ""));
        // The entry's address travels with the item, which lets AccessoryEntry get from an index
        // back to the catalogue entry.
        if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(e));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ComboBox_FitDroppedWidth(combo);
}

// The selected-item background of both lists' tiles.
void FillTileBackground(DIB pic, RECT *rc, uint32_t state) {
    DIB24_FillRect(pic, NULL, rc, 0xFFFFFF);
    if (state & kStateSelected)
        DIB24_GradeH(pic, NULL, (state & kStateFocused) ? 0xFF0000 : 0x400000, 0xFF0000, 255, 0);
}

// Common text settings for both kinds of tile, so that their names are drawn alike. Only the
// colour differs between callers.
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
    // The tile is composed in a 24-bit picture of its own and copied to the screen in one step, so
    // that no half-drawn tile shows. Coordinates up to that copy are relative to the tile.
    DIB pic = DIB_Create(24, w, h);
    if (!pic) return;
    RECT all = {0, 0, w, h};
    FillTileBackground(pic, &all, state);
    int accessory = layer && layer->id >= LAYER_ID_ACCESSORY_FIRST &&
                    layer->id < LAYER_ID_ACCESSORY_FIRST + ACCESSORY_SLOT_COUNT;
    TextInfo text;
    InitText(&text, accessory ? 0x0000FF : (state & kStateSelected) ? 0xFFFFFF : 0);
    // An accessory's name starts at x = 16 to leave room for the swatch, which ends at x = 14.
    RECT textRc = {accessory ? 16 : 0, 0, w, h};
    if (layer && layer->name) DIB_DrawTextEx(pic, &textRc, layer->name, &text);
    if (accessory) {
        const AccessorySlot &slot = accessorySlots[layer->id - LAYER_ID_ACCESSORY_FIRST];
        RECT frame = {2, 2, 14, 14}, inner = {3, 3, 13, 13};
        uint8_t rgb[3];
        Hls_ToRgb(&slot.color, rgb);
        // A 12 by 12 black square with a 10 by 10 coloured one inside leaves a border one pixel
        // wide. The red byte goes lowest in the colour value, as in a COLORREF.
        DIB24_FillRect(pic, NULL, &frame, 0);
        DIB24_FillRect(pic, NULL, &inner, rgb[0] | (rgb[1] << 8) | (static_cast<uint32_t>(rgb[2]) << 16));
    }
    POINT at = {item->left, item->top};
    HDC_DrawDIB(dc, NULL, &at, pic, NULL, SRCCOPY);
    DIB_Delete_(pic);
}

// The item data here is not the record itself but a block of the list: word 1 holds the state bits
// and the pointer stored at byte 8 is the record or layer. The control id decides which of the two
// types it is.
void OnDrawItem(HWND page, const DRAWITEMSTRUCT *dis) {
    const int32_t *item = reinterpret_cast<const int32_t *>(dis->itemData);
    if (!item) return;
    uint32_t state = static_cast<uint32_t>(item[1]);
    void *data = *reinterpret_cast<void *const *>(item + 2);
    if (static_cast<int>(dis->CtlID) == IDC_DRESS_LIST)
        DressTile_Draw(state, static_cast<const DressRecord *>(data), dis->hDC, &dis->rcItem);
    else if (static_cast<int>(dis->CtlID) == IDC_DRESS_DEPTH)
        DepthTile_Draw(state, static_cast<const LayerNode *>(data), dis->hDC, &dis->rcItem);
    (void)page;
}

// Queues the pictures of a part, recoloured ones with the colour; 1 when
// one of the recoloured pictures was found (the colour button's picture).
int QueuePictures(HWND preview, const PartPicture *pics, int n, const HlsColor *color) {
    int found = 0;
    for (int i = 0; i < n; i++) {
        // Only recoloured pictures get a colour; the others are queued with null. Every picture is
        // queued even after one was not found, and plain ones do not affect the result.
        int ok = Layer_QueueLoad(
            preview, LoadRequest_New(pics[i].layer, pics[i].path, pics[i].colored ? color : nullptr));
        if (pics[i].colored) found |= ok;
    }
    return found;
}

void ShowArrow(bool wait) { SetCursor(LoadCursor(NULL, wait ? IDC_WAIT : IDC_ARROW)); }

// The record's dress index is used directly as the combo index, which relies on FillCombo keeping
// catalogue order.
void SelectDressKind(HWND page, const DressRecord *d) {
    SendDlgItemMessageA(page, IDC_DRESS_KIND, CB_SETCURSEL, static_cast<WPARAM>(d->dress), 0);
}

// The last dress cannot be deleted, so the button needs at least two. Call this after each change
// of the list's length.
void UpdateDeleteButton(HWND page) {
    EnableWindow(GetDlgItem(page, IDC_DRESS_DELETE), ListCount(DressList(page)) > 1);
}

// The dress list's selection: the page leaves the shown dress (which takes
// the accessories now on the page) and shows the selected one.
void OnDressSelected(HWND page) {
    int sel = ListSel(DressList(page));
    if (sel < 0) return;
    // This has to come before AccessorySet_ToPage, which clears the slots and removes the
    // accessory rows that AccessorySet_FromPage reads.
    DressRecord *shown = g_shownDress >= 0 ? DressAt(page, g_shownDress) : nullptr;
    if (shown) {
        AccessorySet *now = AccessorySet_FromPage(page);
        // If the set could not be built, the record keeps its earlier accessories instead of
        // losing them.
        if (now) {
            AccessorySet_Free(shown->accessorySet);
            shown->accessorySet = now;
        }
    }
    g_shownDress = sel;
    DressRecord *d = DressAt(page, sel);
    if (!d) return;
    // Selecting the shown dress again also works: its record was just given the page's state, and
    // the same state is now put back.
    AccessorySet_ToPage(page, d->accessorySet);
    SelectDressKind(page, d);
    DressPage_ShowDress(page, d);
}

// The click request of the dress list: a click inside a tile's check box
// toggles its output mark; elsewhere the list only selected the tile.
void OnDressClick(HWND page) {
    HWND list = DressList(page);
    SetFocus(list);
    int32_t *words = ListWords(list);
    // Word 17 holds the index of the clicked tile and is negative when there is none.
    if (!words || words[17] < 0) return;
    int index = words[17];
    RECT item;
    if (SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) == LB_ERR) return;
    RECT box = DressTile_CheckRect(&item);
    // DressTile_CheckRect answers relative to the tile. Adding the tile's corner brings the box
    // into the list's client coordinates, the same ones the cursor is converted to below.
    OffsetRect(&box, item.left, item.top);
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(list, &pt);
    // The right and bottom edges are exclusive. An 11 pixel box starting at x = 6 takes clicks
    // from 6 to 16.
    if (pt.x < box.left || pt.x >= box.right || pt.y < box.top || pt.y >= box.bottom) return;
    words[16] &= ~2;
    DressRecord *d = DressAt(page, index);
    if (!d) return;
    Dress_ToggleOutput(d);
    InvalidateRect(list, &item, FALSE);
}

// Gives the selected dress another kind. Its colour is replaced by the catalogue's colour for that
// kind, so an earlier colour choice is dropped.
void OnDressKind(HWND page) {
    DressRecord *d = SelectedDress(page);
    int sel = static_cast<int>(SendDlgItemMessageA(page, IDC_DRESS_KIND, CB_GETCURSEL, 0, 0));
    const CatalogueEntry *e = Catalogue_EntryAt(Catalogue_Get()->dresses, sel);
    if (!d || !e) return;
    ShowArrow(true);
    Dress_SetDress(d, sel);
    d->color = e->color;
    // The whole list is repainted because the record's tile is drawn from the data just changed.
    InvalidateRect(DressList(page), NULL, FALSE);
    DressPage_ShowDress(page, d);
    ShowArrow(false);
}

void OnDressColor(HWND page) {
    DressRecord *d = SelectedDress(page);
    if (!d) return;
    Preview_DropDragCaches(PreviewOf(page));
    // The dialog applies each change at once; a cancelled dialog puts the
    // colour from before it back into the record and the picture.
    HlsColor start = d->color, color = start;
    if (ColorDlg_Open(LAYER_ID_DRESS, page, &color.hue) != 1)
        DressPage_ApplyColor(page, LAYER_ID_DRESS, &start);
}

// The page's accessories go into the selected dress before it is copied.
void StoreAccessoriesInSelected(HWND page) {
    DressRecord *d = SelectedDress(page);
    if (!d) return;
    AccessorySet *now = AccessorySet_FromPage(page);
    if (!now) return;
    AccessorySet_Free(d->accessorySet);
    d->accessorySet = now;
}

// Owns the record from the call on: a cancelled dialog or a failed insertion frees it, and
// otherwise the list holds it. Callers must not touch it afterwards. A null record, such as a
// failed allocation, is ignored.
void AddDress(HWND page, int commandId, DressRecord *d) {
    if (!d) return;
    if (AddDress_Run(commandId, d, page) != IDOK) {
        Dress_Free(d);
        return;
    }
    HWND list = DressList(page);
    LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d));
    // A list box reports failure with a negative value, LB_ERR or LB_ERRSPACE.
    if (at < 0) {
        Dress_Free(d);
        return;
    }
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    InvalidateRect(list, NULL, FALSE);
    UpdateDeleteButton(page);
}

// Copies the selected dress for one button and the first dress of the list for the other. The
// page's accessories are stored beforehand, so that a copy of the selected dress includes them.
void OnAddCopy(HWND page, int commandId) {
    StoreAccessoriesInSelected(page);
    DressRecord *source = commandId == IDC_DRESS_ADDCOPY ? SelectedDress(page) : DressAt(page, 0);
    if (source) AddDress(page, commandId, Dress_Copy(source));
}

// Removes the selected dress and frees its record. The count is checked here as well, so that the
// last dress survives even if the button's state is out of step.
void OnDeleteDress(HWND page) {
    HWND list = DressList(page);
    int sel = ListSel(list);
    if (sel < 0 || ListCount(list) <= 1) return;
    // Deleting moves later rows up by one. With row 2 of four deleted, old row 3 becomes row 2,
    // and a shown index still at 2 would make OnDressSelected store the page's accessories in the
    // wrong dress.
    g_shownDress = -1;
    // The pointer must be fetched before the row goes, because it is the only way to the record.
    // Freeing comes after the row is gone, so the list does not hold a freed address.
    DressRecord *d = DressAt(page, sel);
    SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    Dress_Free(d);
    InvalidateRect(list, NULL, FALSE);
    Layer_StartLoad(PreviewOf(page));
    UpdateDeleteButton(page);
}

// The dialog edits the record in place, so after OK only a repaint is needed to show the new name
// and folder.
void OnProperties(HWND page) {
    DressRecord *d = SelectedDress(page);
    if (d && DressProps_Run(IDC_DRESS_PROPERTIES, d, page) == IDOK)
        InvalidateRect(DressList(page), NULL, FALSE);
}

// Returns the layer behind a depth row, or null for a negative or invalid row. It is the same
// object the paint order holds, not a copy.
LayerNode *RowLayer(HWND list, int row) {
    LRESULT data = SendMessageA(list, LB_GETITEMDATA, row, 0);
    return row < 0 || data == LB_ERR ? nullptr : reinterpret_cast<LayerNode *>(data);
}

// The row number is written even when nothing is selected, in which case it is negative and the
// result is null.
LayerNode *SelectedRow(HWND page, int *row = nullptr) {
    HWND list = DepthList(page);
    int sel = ListSel(list);
    if (row) *row = sel;
    return sel < 0 ? nullptr : RowLayer(list, sel);
}

void EnableItem(HWND page, int id, int on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

// The depth list's selection: which buttons an accessory row enables, and
// the preview's selected layer.
void OnDepthSelected(HWND page) {
    HWND list = DepthList(page);
    LayerNode *layer = SelectedRow(page);
    // The rules receive the selected layer, possibly null, and the number of slots in use. The
    // result drives the buttons, the list's style bit and the preview's selection alike.
    DepthButtons b = DepthButtons_For(layer, accessorySlotsInUse);
    int32_t *words = ListWords(list);
    if (words)
        words[5] =
            b.accessoryRow ? (words[5] | kStyleAccessorySelected) : (words[5] & ~kStyleAccessorySelected);
    EnableItem(page, IDC_DRESS_ACCDELETE, b.remove);
    EnableItem(page, IDC_DRESS_UP, b.up);
    EnableItem(page, IDC_DRESS_DOWN, b.down);
    EnableItem(page, IDC_DRESS_ACCESSORY, b.accessory);
    EnableItem(page, IDC_DRESS_ORIGIN, b.origin);
    EnableItem(page, IDC_DRESS_ACCCOLOR, b.color);
    // The layer is read only for an accessory row; -1 tells the preview that no accessory is
    // selected.
    Preview_SelectLayer(PreviewOf(page), b.accessoryRow ? layer->id : -1);
    if (b.accessoryRow)
        SendDlgItemMessageA(page, IDC_DRESS_ACCESSORY, CB_SETCURSEL,
                            static_cast<WPARAM>(accessorySlots[DepthRow_Slot(layer)].accessory), 0);
}

// Looks an accessory up through the item data that FillCombo stored. A negative index means no
// accessory chosen and gives null.
const CatalogueEntry *AccessoryEntry(HWND page, int32_t index) {
    LRESULT data =
        SendDlgItemMessageA(page, IDC_DRESS_ACCESSORY, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return index < 0 || data == CB_ERR ? nullptr : reinterpret_cast<const CatalogueEntry *>(data);
}

void StartLoad(HWND page) { Layer_StartLoad(PreviewOf(page)); }

// Moves paint order entry and depth row together, so that the list keeps
// mirroring the paint order row for row.
bool InsertRow(HWND page, int32_t at, LayerNode *layer) {
    PreviewData *data = Preview_GetData(PreviewOf(page));
    // The paint order is changed first because it can be undone: if the list refuses the row, the
    // entry is taken out again and both stay in step. On failure the caller still owns the layer.
    if (!data || PtrArray_Insert(data->paintOrder, at, layer) < 0) return false;
    if (SendMessageA(DepthList(page), LB_INSERTSTRING, static_cast<WPARAM>(at),
                     reinterpret_cast<LPARAM>(layer)) < 0) {
        PtrArray_Take(data->paintOrder, at);
        return false;
    }
    return true;
}

// Takes an accessory row off the list and the paint order and frees its
// layer with its pictures.
void RemoveRow(HWND page, int row) {
    PreviewData *data = Preview_GetData(PreviewOf(page));
    // The layer has to be read before its row is deleted. It is then looked up in the paint order
    // by address, and freed only once neither the list nor the paint order refers to it.
    LayerNode *layer = RowLayer(DepthList(page), row);
    SendMessageA(DepthList(page), LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    if (data && layer) {
        int32_t at = PtrArray_IndexOf(data->paintOrder, layer);
        if (at >= 0) PtrArray_Take(data->paintOrder, at);
    }
    Layer_Free(layer);
}

// Writes one debug line for a layer. The colour comes from the slot of its LAYER_ID_ROLE_A child
// if there is one, then from the accessory slot, and is zero when neither exists.
void DebugLine(int k, const LayerNode *layer) {
    int32_t slot = DepthRow_Slot(layer);
    const LayerNode *a = layer ? Layer_FindChild(layer, LAYER_ID_ROLE_A) : nullptr;
    HlsColor c = {0, 0, 0};
    if (a && a->slot)
        c = a->slot->color;
    else if (slot >= 0)
        c = accessorySlots[slot].color;
    Debug_Printf("%d : ID=%d : HLS:%x,%x,%x : %s>\n", k, layer ? static_cast<int>(layer->id) : -1, c.hue,
                 c.luminance, c.saturation, layer && layer->name ? layer->name : "");
}

// Adds an empty accessory with the default colour and no catalogue entry. It finds a slot, creates
// the layer for it, fills the slot and inserts the row; the steps after the creation free the
// layer if they fail.
void OnAddAccessory(HWND page) {
    int32_t s = Slots_FindFree();
    PreviewData *data = Preview_GetData(PreviewOf(page));
    if (s < 0 || !data) return;
    LayerNode *layer = AccessoryLayer_Create(data->root, s);
    if (!layer) return;
    AccessoryRecord fresh = {};
    fresh.color = kHlsDefaultColor;
    // The layer was created for slot s, so the record must land in that same slot. Otherwise the
    // layer's id would refer to another accessory's colour and choice.
    if (Slots_Fill(&fresh) != s) {
        Layer_Free(layer);
        return;
    }
    AccessoryLayer_Name(layer, nullptr);
    HWND list = DepthList(page);
    // The position depends on the selected row and the row count, so it is worked out before the
    // insertion changes either.
    int32_t at = Depth_AddIndex(ListSel(list), ListCount(list));
    if (!InsertRow(page, at, layer)) {
        // By now both the slot and the layer have been taken, so both have to be given back.
        Slots_Release(s);
        Layer_Free(layer);
        return;
    }
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // Called directly, since setting the selection by message is not relied on to raise
    // LBN_SELCHANGE. It brings the buttons and the preview's selection up to date.
    OnDepthSelected(page);
    InvalidateRect(list, NULL, FALSE);
    StartLoad(page);
    if (accessorySlotsInUse >= ACCESSORY_SLOT_COUNT) EnableItem(page, IDC_DRESS_ACCADD, 0);
}

void OnDeleteAccessory(HWND page) {
    int row;
    // The slot number has to be taken now, because RemoveRow frees the layer it is derived from. A
    // row that is not an accessory gives a negative slot and is left alone.
    int32_t s = DepthRow_Slot(SelectedRow(page, &row));
    if (s < 0) return;
    Slots_Release(s);
    RemoveRow(page, row);
    OnDepthSelected(page);
    InvalidateRect(DepthList(page), NULL, FALSE);
    StartLoad(page);
    // One slot has just become free, so the add button can be enabled without counting.
    EnableItem(page, IDC_DRESS_ACCADD, 1);
}

void OnMoveRow(HWND page, bool up) {
    HWND list = DepthList(page);
    int row;
    LayerNode *layer = SelectedRow(page, &row);
    PreviewData *data = Preview_GetData(PreviewOf(page));
    // Returns the row to swap with, or a negative value when there is none to move to.
    int32_t other = Depth_Neighbour(row, ListCount(list), up ? 1 : 0);
    if (!layer || !data || other < 0) return;
    LayerNode *neighbour = RowLayer(list, other);
    // The two entries are exchanged in the paint order and in the item data. Moving row 3 to 4
    // puts the old row 4 at 3 in both, and the selection then follows the moved layer to 4. No row
    // is inserted or deleted, so no rollback is needed.
    PtrArray_Set(data->paintOrder, row, neighbour);
    PtrArray_Set(data->paintOrder, other, layer);
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(neighbour));
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(other), reinterpret_cast<LPARAM>(layer));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(other), 0);
    InvalidateRect(list, NULL, FALSE);
    Preview_DropDragCaches(PreviewOf(page));
    StartLoad(page);
}

// A row dragged to another place: the list has moved its row already.
void OnRowDragged(HWND page, LPARAM lp) {
    PreviewData *data = Preview_GetData(PreviewOf(page));
    // The two halves of lParam are the row indices of the move. Only the paint order is adjusted
    // here; moving the list row too would apply the drag twice.
    if (!data || !Depth_MoveEntry(data->paintOrder, LOWORD(lp), HIWORD(lp))) return;
    Preview_DropDragCaches(PreviewOf(page));
    StartLoad(page);
}

// Puts the selected accessory back at position 0, 0. Rows that are not accessories are ignored.
void OnOrigin(HWND page) {
    LayerNode *layer = SelectedRow(page);
    if (DepthRow_Slot(layer) < 0) return;
    Layer_MoveTo(layer, 0, 0);
    HWND preview = PreviewOf(page);
    // Sent in the preview's name, so the main window handles it like a move reported by the
    // preview itself.
    SendMessageA(GetParent(preview), WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, FLN_MOVED),
                 reinterpret_cast<LPARAM>(preview));
    StartLoad(page);
}

// Assigns a catalogue accessory to the selected row: the layer takes its name and pictures, the
// slot its colour and index. The row keeps its place in the paint order.
void OnAccessoryChosen(HWND page) {
    LayerNode *layer = SelectedRow(page);
    int32_t s = DepthRow_Slot(layer);
    int32_t index = static_cast<int32_t>(SendDlgItemMessageA(page, IDC_DRESS_ACCESSORY, CB_GETCURSEL, 0, 0));
    const CatalogueEntry *e = AccessoryEntry(page, index);
    if (s < 0 || !e) return;
    AccessoryLayer_Name(layer, e);
    InvalidateRect(DepthList(page), NULL, FALSE);
    AccessorySlot &slot = accessorySlots[s];
    slot.color = e->color;
    slot.accessory = index;
    // The old text belongs to the previous choice. It is cleared after freeing, so that the slot
    // does not keep a dangling pointer.
    free(slot.accessoryText);
    slot.accessoryText = nullptr;
    PartPicture pics[ACCESSORY_PICTURES];
    int n = AccessoryPictures_For(layer, e, nullptr, pics);
    HWND preview = PreviewOf(page);
    // The colour button is enabled only if a recolourable picture was found. The slot's colour has
    // to be set before this call, because the requests are built from it.
    EnableItem(page, IDC_DRESS_ACCCOLOR, QueuePictures(preview, pics, n, &slot.color));
    StartLoad(page);
}

void OnAccessoryColor(HWND page) {
    LayerNode *layer = SelectedRow(page);
    int32_t s = DepthRow_Slot(layer);
    if (s < 0) return;
    Preview_DropDragCaches(PreviewOf(page));
    HlsColor start = accessorySlots[s].color, color = start;
    // The dialog previews its changes at once, so anything but an accepted result puts the
    // starting colour back into the slot and the picture.
    if (ColorDlg_Open(layer->id, page, &color.hue) != 1) DressPage_ApplyColor(page, layer->id, &start);
}

// Runs once at WM_INITDIALOG. The depth list is filled from the existing paint order, entry by
// entry, which establishes the row for row match that later commands maintain.
void OnInit(HWND page) {
    Slots_Clear();
    const Catalogue *cat = Catalogue_Get();
    FillCombo(page, IDC_DRESS_KIND, cat->dresses);
    FillCombo(page, IDC_DRESS_ACCESSORY, cat->accessories);
    HWND depth = DepthList(page);
    SetupList(depth, kDepthItemHeight, kDepthListStyle);
    PreviewData *data = Preview_GetData(PreviewOf(page));
    for (int i = 0; data && data->paintOrder && i < PtrArray_Count(data->paintOrder); i++) {
        LayerNode *layer = static_cast<LayerNode *>(PtrArray_Get(data->paintOrder, i));
        // The layer keeps its position and takes the full canvas size.
        layer->rect.right = layer->rect.left + PREVIEW_CANVAS_WIDTH;
        layer->rect.bottom = layer->rect.top + PREVIEW_CANVAS_HEIGHT;
        SendMessageA(depth, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(layer));
    }
    SendMessageA(depth, LB_SETCURSEL, 0, 0);
    SetupList(DressList(page), kDressItemHeight, kDressListStyle);
}

void OnCommand(HWND page, int id, int code, LPARAM lp) {
    switch (id) {
        case IDC_DRESS_LIST:
            if (code == LBN_SELCHANGE)
                OnDressSelected(page);
            else if (code == 13)
                OnDressClick(page);
            break;
        case IDC_DRESS_KIND:
            if (code == CBN_SELCHANGE) OnDressKind(page);
            break;
        case IDC_DRESS_COLOR: OnDressColor(page); break;
        case IDC_DRESS_ADD: {
            DressRecord *d = Dress_New();
            AddDress(page, IDC_DRESS_ADD, d);
            break;
        }
        case IDC_DRESS_ADDCOPY:
        case IDC_DRESS_ADDDEFAULT: OnAddCopy(page, id); break;
        case IDC_DRESS_DELETE: OnDeleteDress(page); break;
        case IDC_DRESS_PROPERTIES: OnProperties(page); break;
        case IDC_DRESS_DEPTH:
            if (code == LBN_SELCHANGE)
                OnDepthSelected(page);
            else if (code == 6)
                OnRowDragged(page, lp);
            break;
        case IDC_DRESS_ACCADD: OnAddAccessory(page); break;
        case IDC_DRESS_ACCDELETE: OnDeleteAccessory(page); break;
        case IDC_DRESS_UP: OnMoveRow(page, true); break;
        case IDC_DRESS_DOWN: OnMoveRow(page, false); break;
        case IDC_DRESS_ORIGIN: OnOrigin(page); break;
        case IDC_DRESS_ACCESSORY:
            if (code == CBN_SELCHANGE) OnAccessoryChosen(page);
            break;
        case IDC_DRESS_ACCCOLOR: OnAccessoryColor(page); break;
    }
}

}  // namespace

// The check image holds three states stacked vertically, so one state is a third of its height.
// With the fallback size of 11 by 33 and a 24 pixel tile, the side is 11, the offset (24 - 11) / 2
// = 6, and the box runs from 6 to 17. The result is relative to the tile.
RECT DressTile_CheckRect(const RECT *item) {
    DIB check = g_app.checkImage;
    int w = check ? DIB_Width(check) : 11, h = check ? DIB_Height(check) : 33;
    int s = h / 3;
    int o = ((item->bottom - item->top) - s) / 2;
    RECT r = {o, o, w + o, s + o};
    return r;
}

// Draws a dress tile from left to right: check box, name, folder. The output mark shown comes from
// the record, so after changing it the tile only needs invalidating.
void DressTile_Draw(uint32_t state, const DressRecord *d, HDC dc, const RECT *item) {
    int w = item->right - item->left, h = item->bottom - item->top;
    if (!d || w <= 0 || h <= 0) return;
    DIB pic = DIB_Create(24, w, h);
    if (!pic) return;
    TextInfo text;
    InitText(&text, (state & kStateSelected) ? 0xFFFFFF : 0);
    RECT all = {0, 0, w, h};
    if (state & kStateSelected) {
        DIB24_FillRect(pic, NULL, &all, 0);
        DIB24_GradeH(pic, NULL, (state & kStateFocused) ? 0xFF0000 : 0x400000, 0xFF0000, 255, 0);
    } else {
        DIB24_FillRect(pic, NULL, &all, 0xFFFFFF);
    }
    DIB check = g_app.checkImage;
    if (check) {
        int cw = DIB_Width(check), ch = DIB_Height(check) / 3;
        int s = Dress_CheckImage(d);
        // Dress_CheckImage selects the state: with a height of 33, state 2 is cut from rows 22 to
        // 33.
        RECT part = {0, s * ch, cw, (s + 1) * ch};
        POINT at = {(h - cw) / 2, (h - ch) / 2};
        DIB_Blt(pic, NULL, &at, check, &part);
    }
    // The tile height is used as the width of the check box column. At 24 pixels the name runs
    // from 24 to 124 and the folder starts at 2 * 24 + 100 = 148.
    RECT nameRc = {h, 0, h + kTileNameWidth, h};
    if (d->name) DIB_DrawTextEx(pic, &nameRc, d->name, &text);
    RECT folderRc = {2 * h + kTileNameWidth, 0, w, h};
    if (d->folder) DIB_DrawTextEx(pic, &folderRc, d->folder, &text);
    POINT at = {item->left, item->top};
    HDC_DrawDIB(dc, NULL, &at, pic, NULL, SRCCOPY);
    DIB_Delete_(pic);
}

// Builds a new set from the depth list and the slots, without changing either. The caller owns the
// result and frees it with AccessorySet_Free; null means it could not be completed.
AccessorySet *AccessorySet_FromPage(HWND page) {
    AccessorySet *set = AccessorySet_New();
    if (!set) return nullptr;
    HWND list = DepthList(page);
    set->selected = ListSel(list);
    int32_t others = 0;
    for (int i = 0; i < ListCount(list); i++) {
        const LayerNode *layer =
            reinterpret_cast<const LayerNode *>(SendMessageA(list, LB_GETITEMDATA, i, 0));
        int slot = layer ? layer->id - LAYER_ID_ACCESSORY_FIRST : -1;
        // Counts the rows that are not accessories. A record stores how many of them lie before
        // it: for body, accessory, hair, accessory the two positions are 1 and 2.
        if (slot < 0 || slot >= ACCESSORY_SLOT_COUNT || !accessorySlots[slot].inUse) {
            others++;
            continue;
        }
        AccessoryRecord *r = Accessory_FromSlot(slot, others, layer->rect.left, layer->rect.top);
        if (!r || PtrArray_Append(set->records, r) < 0) {
            // A partial set would lose accessories when stored in a dress, so the whole set is
            // given up. The record is freed separately because the set has not taken it.
            Accessory_Free(r);
            AccessorySet_Free(set);
            return nullptr;
        }
    }
    return set;
}

// Replaces the page's accessories with those of the set; a null set just removes them. The set is
// only read, and the page works on its own layers and slots afterwards.
void AccessorySet_ToPage(HWND page, const AccessorySet *set) {
    HWND list = DepthList(page);
    PreviewData *data = Preview_GetData(PreviewOf(page));
    Slots_Clear();
    // Painting is held back while rows come and go, and is turned on again after the new selection
    // is set.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int row = 0; row < ListCount(list);) {
        // After a removal the next row moves into the same index, so the counter advances only
        // past rows that stay.
        if (DepthRow_Slot(RowLayer(list, row)) >= 0)
            RemoveRow(page, row);
        else
            row++;
    }
    int32_t records = set && set->records ? PtrArray_Count(set->records) : 0;
    // A set from a design file may hold more records than there are slots:
    // the first 32 get layers, the rest stay only in the dress record.
    for (int32_t k = 0; data && k < records; k++) {
        const AccessoryRecord *r = static_cast<const AccessoryRecord *>(PtrArray_Get(set->records, k));
        LayerNode *layer = r ? AccessoryLayer_New(page, r) : nullptr;
        if (!layer) continue;
        Layer_MoveTo(layer, r->x, r->y);
        // The row count is read again for each record, because every inserted accessory lengthens
        // the list. Records are restored in their stored order.
        if (!InsertRow(page, Depth_RestoreIndex(k, r->position, ListCount(list)), layer)) {
            // AccessoryLayer_New has already filled a slot for this layer, so a failed insertion
            // must release the slot too. The slot number is read before the layer is freed.
            Slots_Release(DepthRow_Slot(layer));
            Layer_Free(layer);
            continue;
        }
        DebugLine(k, layer);
    }
    EnableItem(page, IDC_DRESS_ACCADD, accessorySlotsInUse < ACCESSORY_SLOT_COUNT);
    // The stored selection is fitted to the rows that exist now, since some records may not have
    // been given a layer.
    int32_t sel = Depth_RestoreSelection(set ? set->selected : 0, ListCount(list));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    OnDepthSelected(page);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, NULL, TRUE);
    for (int32_t i = 0; data && i < PtrArray_Count(data->paintOrder); i++)
        DebugLine(i, static_cast<const LayerNode *>(PtrArray_Get(data->paintOrder, i)));
    StartLoad(page);
}

// Creates the layer for a stored accessory, fills its slot and queues its pictures. It does not
// insert the layer into the list or the paint order; the caller does that, or frees the layer and
// releases the slot.
LayerNode *AccessoryLayer_New(HWND page, const AccessoryRecord *record) {
    PreviewData *data = Preview_GetData(PreviewOf(page));
    int32_t s = Slots_FindFree();
    if (!data || !record || s < 0) return nullptr;
    LayerNode *layer = AccessoryLayer_Create(data->root, s);
    if (!layer) return nullptr;
    if (Slots_Fill(record) != s) {
        Layer_Free(layer);
        return nullptr;
    }
    const CatalogueEntry *e = AccessoryEntry(page, record->accessory);
    AccessoryLayer_Name(layer, e);
    PartPicture pics[ACCESSORY_PICTURES];
    // The colour is taken from the slot just filled, not from the record, so the requests use the
    // same colour that later changes act on.
    QueuePictures(PreviewOf(page), pics, AccessoryPictures_For(layer, e, nullptr, pics),
                  &accessorySlots[s].color);
    return layer;
}

// Queues the pictures of the dress's kind in its colour and starts loading. If there is no preview
// data or no catalogue entry, the preview is left as it is and only the colour button is disabled.
void DressPage_ShowDress(HWND page, const DressRecord *d) {
    HWND preview = PreviewOf(page);
    PreviewData *data = Preview_GetData(preview);
    const CatalogueEntry *e = d ? Catalogue_EntryAt(Catalogue_Get()->dresses, d->dress) : nullptr;
    if (!data || !e) {
        EnableItem(page, IDC_DRESS_COLOR, 0);
        return;
    }
    PartPicture pics[DRESS_PICTURES];
    int n = DressPictures_For(data->root, e, nullptr, pics);
    EnableItem(page, IDC_DRESS_COLOR, QueuePictures(preview, pics, n, &d->color));
    Layer_StartLoad(preview);
}

// Counts only dresses whose mark is exactly DRESS_OUTPUT_ON; any other output state is left out.
int DressList_CountMarked(HWND page) {
    int n = 0;
    for (int i = 0; i < ListCount(DressList(page)); i++) {
        const DressRecord *d = DressAt(page, i);
        if (d && d->output == DRESS_OUTPUT_ON) n++;
    }
    return n;
}

int32_t DressPage_ShownDress(void) { return g_shownDress; }
// Sets the index only, without showing the dress. Code that rebuilds or reorders the list must
// keep it matching, because OnDressSelected stores the page's accessories at that index; -1
// prevents the storing.
void DressPage_SetShownDress(int32_t index) { g_shownDress = index; }

INT_PTR CALLBACK DressPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // FALSE tells Windows not to set the default keyboard focus.
        case WM_INITDIALOG: OnInit(page); return FALSE;
        case WM_COMMAND: OnCommand(page, LOWORD(wp), HIWORD(wp), lp); return TRUE;
        case WM_DRAWITEM: OnDrawItem(page, reinterpret_cast<const DRAWITEMSTRUCT *>(lp)); return TRUE;
    }
    return FALSE;
}

void DressPage_SetDressColor(HWND page, const HlsColor *color) {
    DressRecord *d = SelectedDress(page);
    if (d && color) d->color = *color;
}

// Ignores slots that are out of range or not in use. It changes the slot only; repainting the list
// and the picture is left to DressPage_ApplyColor.
void DressPage_SetAccessoryColor(HWND, int slot, const HlsColor *color) {
    if (slot < 0 || slot >= ACCESSORY_SLOT_COUNT || !color || !accessorySlots[slot].inUse) return;
    accessorySlots[slot].color = *color;
}

// Writes the colour to the slot or the selected dress first, then to the loaded picture. It
// returns 0 only when the arguments name nothing that can be coloured. Without preview data it
// still returns 1, as the first part is done.
int DressPage_ApplyColor(HWND page, int32_t id, const HlsColor *color) {
    bool accessory = id >= LAYER_ID_ACCESSORY_FIRST && id <= LAYER_ID_ACCESSORY_LAST;
    if (!color || !page || (!accessory && id != LAYER_ID_DRESS)) return 0;
    if (accessory) {
        DressPage_SetAccessoryColor(page, id - LAYER_ID_ACCESSORY_FIRST, color);
        InvalidateRect(DepthList(page), NULL, TRUE);
    } else {
        DressPage_SetDressColor(page, color);
    }
    HWND preview = PreviewOf(page);
    PreviewData *data = Preview_GetData(preview);
    if (!data) return 1;
    CharaModel_ApplyColor(data->root, id, color);
    Layer_StartLoad(preview);
    return 1;
}

void DressPage_WearShown(HWND page, CharaModel *model) {
    if (!model) return;
    const Catalogue *cat = Catalogue_Get();
    const DressRecord *d = page ? SelectedDress(page) : nullptr;
    if (!d) {
        CharaModel_WearDress(model, nullptr, cat->dresses, cat->accessories);
        return;
    }
    // The selected dress's kind and colour with the accessories on the page,
    // which its record only takes when the page leaves it.
    DressRecord worn = *d;
    AccessorySet *now = AccessorySet_FromPage(page);
    worn.accessorySet = now;
    CharaModel_WearDress(model, &worn, cat->dresses, cat->accessories);
    AccessorySet_Free(now);
}

void DressPage_LoadEnded(HWND page) {
    if (!page) return;
    // The colour button follows the picture it would tint, which a restored
    // set or a new choice has only once its load has ended.
    EnableItem(page, IDC_DRESS_ACCCOLOR, DepthButtons_For(SelectedRow(page), accessorySlotsInUse).color);
}
