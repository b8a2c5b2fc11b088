// The design on the pages: the character record gathered from the three
// pages and applied to them, a design file read onto the pages and the
// pages' design written to a file.
#include "win32/shell/shell.h"

#include "win32/base/win_helpers.h"
#include "win32/pages/pages.h"
#include "compose/layer.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/character_model.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "resource.h"

#include "dynarray.h"

#include <stdlib.h>

#include <string>

namespace {

// One part choice of the record: its combo box on the CHARA page, the
// model's entry for it, the catalogue list it indexes, its colour (0: none)
// and where the record keeps index and text.
struct Choice {
    int comboId;
    const CatalogueEntry *CharaModel::*entry;
    DynArray *Catalogue::*list;
    int32_t colorId;
    int32_t CharacterRecord::*index;
    HlsColor CharacterRecord::*color;
    char *CharacterRecord::*text;
};

// In the order the record is applied: the front hair before the back hair,
// which may follow it, and the expression last, which reloads the face.
const Choice kChoices[] = {
    {IDC_CHARA_BROW, &CharaModel::brow, &Catalogue::brows, LAYER_ID_BROWS, &CharacterRecord::brow,
     &CharacterRecord::browColor, &CharacterRecord::browText},
    {IDC_CHARA_EYE, &CharaModel::eye, &Catalogue::eyes, LAYER_ID_EYES, &CharacterRecord::eye,
     &CharacterRecord::eyeColor, &CharacterRecord::eyeText},
    {IDC_CHARA_MOUTH, &CharaModel::mouth, &Catalogue::mouths, LAYER_ID_MOUTH, &CharacterRecord::mouth,
     &CharacterRecord::mouthColor, &CharacterRecord::mouthText},
    {IDC_CHARA_HAIR, &CharaModel::frontHair, &Catalogue::hairs, LAYER_ID_HAIR, &CharacterRecord::hair,
     &CharacterRecord::hairColor, &CharacterRecord::hairText},
    {IDC_CHARA_BACKHAIR, &CharaModel::backHair, &Catalogue::hairs, 0, &CharacterRecord::backHair, nullptr,
     &CharacterRecord::backHairText},
    {IDC_CHARA_EXPRESSION, &CharaModel::expression, &Catalogue::expressions, 0, &CharacterRecord::expression,
     nullptr, &CharacterRecord::expressionText},
};
const int kChoiceCount = static_cast<int>(sizeof kChoices / sizeof kChoices[0]);

// The texts of the parts a design was read with while their folders are not
// in the catalogue, by row of kChoices; kept until the next design is put on
// the pages, and written back while the choice is still none.
char *g_keptText[kChoiceCount];

void ForgetKeptTexts(void) {
    for (char *&kept : g_keptText) {
        free(kept);
        kept = nullptr;
    }
}

// The index of a model's entry in its catalogue list, -1 for none.
int32_t IndexInList(const DynArray *list, const CatalogueEntry *entry) {
    for (int32_t i = 0; entry && list && i < PtrArray_Count(list); i++)
        if (PtrArray_Get(list, i) == entry) return i;
    return -1;
}

void SelectAndNotify(HWND page, int comboId, int32_t index) {
    SendDlgItemMessageA(page, comboId, CB_SETCURSEL, index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), 0);
}

HWND DressList(void) { return g_app.dressPage ? GetDlgItem(g_app.dressPage, IDC_DRESS_LIST) : NULL; }

DressRecord *DressAt(HWND list, int row) {
    LRESULT data = SendMessageA(list, LB_GETITEMDATA, row, 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<DressRecord *>(data);
}

// The dress whose accessories the DRESS page could not put on itself when
// the design was applied (it shows fewer than the record holds): its record
// keeps its own set, as the page has nothing of it to give back.
const DressRecord *g_unheldAccessories;

// The accessories on the DRESS page belong to the dress it shows; they go
// into that record before the design is gathered, so a save holds what the
// user is editing.
void StoreShownAccessories(HWND list) {
    int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (sel < 0 || sel != DressPage_ShownDress()) return;
    DressRecord *dress = DressAt(list, sel);
    if (!dress) return;
    // Checked against the set as well as the address: the record may have
    // been deleted and its address reused by one the page shows whole.
    if (dress == g_unheldAccessories && dress->accessorySet &&
        PtrArray_Count(dress->accessorySet->records) != accessorySlotsInUse)
        return;
    AccessorySet *now = AccessorySet_FromPage(g_app.dressPage);
    if (!now) return;  // out of memory: the record keeps the set it has
    AccessorySet_Free(dress->accessorySet);
    dress->accessorySet = now;
}

// The dress list takes the record's dress records over, frees the ones it
// held, and shows row 0.
void DressesToPage(CharacterRecord *r) {
    HWND list = DressList();
    if (!list) {
        Character_FreeDresses(r);
        return;
    }
    DressPage_SetShownDress(-1);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int i = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) - 1; i >= 0; i--)
        Dress_Free(DressAt(list, i));
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < PtrArray_Count(r->dresses); i++) {
        DressRecord *dress = static_cast<DressRecord *>(PtrArray_Get(r->dresses, i));
        if (SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(dress)) < 0) Dress_Free(dress);
    }
    PtrArray_Empty(r->dresses, nullptr);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    int rows = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    EnableWindow(GetDlgItem(g_app.dressPage, IDC_DRESS_DELETE), rows > 1);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    g_unheldAccessories = nullptr;
    SendMessageA(g_app.dressPage, WM_COMMAND, MAKEWPARAM(IDC_DRESS_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    const DressRecord *shown = DressAt(list, 0);
    if (shown && shown->accessorySet && PtrArray_Count(shown->accessorySet->records) != accessorySlotsInUse)
        g_unheldAccessories = shown;
    InvalidateRect(list, NULL, TRUE);
    InvalidateRect(GetDlgItem(g_app.dressPage, IDC_DRESS_DEPTH), NULL, TRUE);
}

int g_applying;

// Marks the time a record is put on the pages.
struct Applying {
    Applying() { g_applying++; }
    ~Applying() { g_applying--; }
};

}  // namespace

int Design_IsApplying(void) { return g_applying > 0; }

CharacterRecord *Character_FromPages(HWND savePage) {
    CharacterRecord *r = static_cast<CharacterRecord *>(calloc(1, sizeof(CharacterRecord)));
    if (!r) return nullptr;
    HWND chara = g_app.charaPage;
    r->name = WindowText_Dup(GetDlgItem(chara, IDC_CHARA_NAME));
    r->outputFolder = WindowText_Dup(GetDlgItem(savePage, IDC_SAVE_FOLDER));
    r->dresses = DynArray_Create(32, 16, sizeof(void *));
    if (!r->name || !r->outputFolder || !r->dresses) {
        Character_Free(r);
        return nullptr;
    }
    r->useChosenFolder = IsDlgButtonChecked(savePage, IDC_SAVE_CHOSEN) == BST_CHECKED;
    const CharaModel *model = CharaPage_Model(chara);
    const Catalogue *cat = Catalogue_Get();
    for (int i = 0; i < kChoiceCount; i++) {
        const Choice &c = kChoices[i];
        r->*c.index = model ? IndexInList(cat->*c.list, model->*c.entry) : -1;
        if (c.color) {
            r->*c.color = kHlsDefaultColor;
            if (model) CharaModel_GetColor(model, c.colorId, &(r->*c.color));
        }
        if (r->*c.index < 0 && g_keptText[i]) r->*c.text = Str_Dup(g_keptText[i]);
    }
    r->separateBackHair = IsDlgButtonChecked(chara, IDC_CHARA_SEPARATEBACK) == BST_CHECKED;
    r->defaultHairColor = IsDlgButtonChecked(chara, IDC_CHARA_DEFAULTHAIRCOLOR) == BST_CHECKED;
    // The dress records are the list's own; the record only borrows them.
    HWND list = DressList();
    if (!list) return r;
    StoreShownAccessories(list);
    int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
        DressRecord *dress = DressAt(list, i);
        if (dress && PtrArray_Append(r->dresses, dress) < 0) {
            Character_Free(r);
            return nullptr;
        }
    }
    return r;
}

void Character_ToPages(CharacterRecord *r, HWND target) {
    Applying applying;
    HWND chara = g_app.charaPage;
    SetDlgItemTextA(chara, IDC_CHARA_NAME, r->name);
    SetDlgItemTextA(target, IDC_SAVE_FOLDER, r->outputFolder);
    for (int i = 0; i < kChoiceCount; i++) {
        const Choice &c = kChoices[i];
        free(g_keptText[i]);
        g_keptText[i] = r->*c.index < 0 && r->*c.text ? Str_Dup(r->*c.text) : nullptr;
        if (c.comboId == IDC_CHARA_HAIR)
            CheckDlgButton(chara, IDC_CHARA_DEFAULTHAIRCOLOR,
                           r->defaultHairColor ? BST_CHECKED : BST_UNCHECKED);
        if (c.comboId == IDC_CHARA_BACKHAIR) {
            CheckDlgButton(chara, IDC_CHARA_SEPARATEBACK, r->separateBackHair ? BST_CHECKED : BST_UNCHECKED);
            EnableWindow(GetDlgItem(chara, IDC_CHARA_BACKHAIR), r->separateBackHair != 0);
        }
        if (c.color) ColorStore_Set(chara, c.colorId, &(r->*c.color));
        SelectAndNotify(chara, c.comboId, r->*c.index);
    }
    DressesToPage(r);
    // The SAVE page's output button (a main window as target has none).
    HWND output = GetDlgItem(target, IDC_SAVE_OUTPUT);
    if (output && g_app.dressPage) EnableWindow(output, DressList_CountMarked(g_app.dressPage) > 0);
}

int Design_New(HWND target) {
    ForgetKeptTexts();
    CharacterRecord *record = Character_New(Document_DefaultFolder());
    if (!record) return 0;
    Character_ToPages(record, target);
    Character_Free(record);
    return 1;
}

int Design_Load(HWND target, const char *path) {
    DesignError error = {0, nullptr};
    CharacterRecord *record = Design_ReadFile(path, &error);
    if (!record) {
        Debug_Printf("open %s: %s at byte %ld\n", path, error.what ? error.what : "?",
                     static_cast<long>(error.offset));
        return 0;
    }
    Character_ToPages(record, target);
    Character_Free(record);
    return 1;
}

int Design_Save(HWND savePage, const char *path) {
    CharacterRecord *record = Character_FromPages(savePage);
    int written = record && Design_WriteFile(record, path);
    Character_Free(record);
    return written;
}

namespace {

std::string *g_capture;

size_t CaptureWrite(const void *bytes, size_t size, int) {
    g_capture->append(static_cast<const char *>(bytes), size);
    return size;
}

}  // namespace

int Design_PagesBytes(HWND savePage, std::string *bytes) {
    bytes->clear();
    CharacterRecord *record = Character_FromPages(savePage);
    if (!record) return 0;
    // The record's own writer, turned to memory for the moment.
    g_capture = bytes;
    File_WriteProc previous = File_SetWriteProc(CaptureWrite);
    int ok = Character_Write(record, 0);
    File_SetWriteProc(previous);
    g_capture = nullptr;
    Character_Free(record);
    return ok;
}
