// The DRESS page over the sample data, as a user meets it: the dress list
// and the dress dialogs (the automatic folder name, the checks of the
// dialogs and their messages, the output check box of a tile, which dress
// buttons are enabled), and the accessory layers of the depth list (adding,
// the slot limit, up and down, leaving a dress and coming back, copies,
// moving an accessory in the preview and finding it by double-click).
#include "win32/shell/gui_fixture.h"

#include "compose/layer_image.h"
#include "model/catalogue.h"
#include "model/dress.h"
#include "model/name_checks.h"
#include "win32/pages/dress_steps.h"
#include "win32/pages/pages.h"
#include "resource.h"

#include <ctype.h>
#include <string.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

using DressPageTest = MainWindowTest;

// WithDialog uses these captions to pick out the dialog a button has opened. The add button and
// the add-copy button both lead to a dialog titled kAddCaption.
const char kAddCaption[] = "服装の追加";
const char kPropCaption[] = "服装のﾌﾟﾛﾊﾟﾃｨ";

HWND Page() { return g_app.dressPage; }
HWND List() { return GetDlgItem(Page(), IDC_DRESS_LIST); }
int Count() { return static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }
// The list keeps the record's address as its item data, so writing through the result changes the
// dress itself. LB_GETITEMDATA answers LB_ERR for a bad index, which would be cast to a non-null
// pointer; check Count() before asking for a row.
DressRecord *DressAt(int i) {
    return reinterpret_cast<DressRecord *>(SendMessageA(List(), LB_GETITEMDATA, i, 0));
}
const CatalogueEntry *Kind(int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(Catalogue_Get()->dresses, i));
}

void SetText(HWND dlg, int id, const std::string &text) { SetDlgItemTextA(dlg, id, text.c_str()); }
std::string Text(HWND dlg, int id) { return gui::WindowText(GetDlgItem(dlg, id)); }
// BM_CLICK is sent, not posted, so the button's handler has run when this returns. A failed
// assertion leaves just this helper; the calling test goes on, and WithDialog then cancels a
// dialog that is still open.
void Press(HWND dlg, int id) {
    HWND b = GetDlgItem(dlg, id);
    ASSERT_TRUE(b && IsWindowEnabled(b)) << "button " << id << " is disabled";
    SendMessageA(b, BM_CLICK, 0, 0);
}

// Presses `button` on the page and runs `act` on the dialog it opens;
// act ends the dialog.
void WithDialog(DressPageTest *, const char *caption, std::function<void(HWND)> act,
                std::function<void()> open) {
    // Set from inside the driver's callback, so a button that opens nothing, or a dialog with
    // another caption, is reported by the check at the end.
    bool ran = false;
    // The driver has to exist before open() runs: a modal dialog keeps the click from returning
    // until something ends it, and that something is this callback.
    gui::ModalDriver driver([&]() {
        HWND dlg = gui::FindThreadWindow(caption);
        if (!dlg) return false;
        ran = true;
        act(dlg);
        // A dialog still visible after act, for example because a check rejected its input, is
        // cancelled here. Without this the modal loop would go on and open() would not return.
        if (IsWindowVisible(dlg)) SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    open();
    EXPECT_TRUE(ran) << caption << " did not open";
}

std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // which a plain char above 127 can become.
    for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Presses the mouse on a client point of the dress list as a user does:
// the cursor goes there first, the list reads it for its click request.
void ClickList(int x, int y) {
    POINT pt = {x, y};
    // SetCursorPos takes screen coordinates while the mouse messages below carry client ones, so
    // the point is converted for the cursor and x, y stay as they are for the messages.
    ClientToScreen(List(), &pt);
    SetCursorPos(pt.x, pt.y);
    SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(List(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// With a kind folder "abc", the list first gets "abc" and then "ABC1". The next proposal has to be
// "abc2"; a comparison that minded case would take "abc1" for free and propose that.
TEST_F(DressPageTest, AddProposesTheNextFreeFolderNameIgnoringCase) {
    ASSERT_EQ(Count(), 1);
    const std::string base = Kind(0)->folder;
    // The first dress takes the kind's folder name, a second one the same
    // name in capitals with a 1, typed by hand.
    WithDialog(
        this, kPropCaption,
        [&](HWND dlg) {
            SetText(dlg, IDC_DRESSDLG_FOLDER, base);
            Press(dlg, IDOK);
        },
        [&]() { Click(Page(), IDC_DRESS_PROPERTIES); });
    ASSERT_EQ(std::string(DressAt(0)->folder), base);
    WithDialog(
        this, kAddCaption,
        [&](HWND dlg) {
            // WM_SETTEXT also works on a disabled box, so SetText alone would not show whether a
            // user could type here. The enabled state is therefore checked before and after the
            // automatic name is switched over.
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_DRESSDLG_FOLDER)));
            Press(dlg, IDC_DRESSDLG_AUTO);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_DRESSDLG_FOLDER)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_DRESSDLG_NAME)));
            SetText(dlg, IDC_DRESSDLG_FOLDER, Upper(base) + "1");
            SetText(dlg, IDC_DRESSDLG_NAME, "second");
            Press(dlg, IDOK);
        },
        [&]() { Click(Page(), IDC_DRESS_ADD); });
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(std::string(DressAt(1)->name), "second");
    // The capitals plus "1" differ from the first folder even when case is ignored, so OK has to
    // pass without a message.
    EXPECT_TRUE(messageBoxes.empty());
    // The third proposal skips both, and cancelling adds nothing.
    std::string proposed, name;
    // The texts are copied out inside the callback because the dialog's controls are gone once
    // WithDialog returns.
    WithDialog(
        this, kAddCaption,
        [&](HWND dlg) {
            proposed = Text(dlg, IDC_DRESSDLG_FOLDER);
            name = Text(dlg, IDC_DRESSDLG_NAME);
            Press(dlg, IDCANCEL);
        },
        [&]() { Click(Page(), IDC_DRESS_ADD); });
    EXPECT_EQ(proposed, base + "2");
    EXPECT_EQ(name, Kind(0)->name);
    EXPECT_EQ(Count(), 2);
}

// Runs one table of inputs through the properties dialog. A rejected input must give exactly one
// message, leave the dialog open with the offending box focused and fully selected, and leave the
// record alone; the last row passes and changes the record.
TEST_F(DressPageTest, FailedChecksShowTheirMessageAndSelectTheField) {
    struct Case {
        std::string name, folder;
        const char *text;  // the message, null when the dialog ends
        const char *caption;
        int field;
    };
    // One character over the limit, the shortest name that must be refused as too long.
    const std::string longName(NAME_FOLDER_MAX + 1, 'a');
    // Some rows break two rules at once and so fix the order of the checks. Blank name with "a b"
    // must complain about the name first, and "a_b/c" must get the message about the underscore
    // before the one about the slash. "lpt1.png" shows that a device name is caught in small
    // letters and with an extension.
    const Case cases[] = {
        {"   ", "a b", "名前を入力して下さい。", "名前入力", IDC_DRESSDLG_NAME},
        {"n", "a_b/c", "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "\x90\xD4", "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _", "ﾌｫﾙﾀﾞ名入力",
         IDC_DRESSDLG_FOLDER},
        {"n", "a:b", "ﾌｫﾙﾀﾞ名には次の文字は使えません。\n\n\t\t \\ / : ; * ? \" < > |", "ﾌｫﾙﾀﾞ名入力",
         IDC_DRESSDLG_FOLDER},
        {"n", "", "ﾌｫﾙﾀﾞ名を入力して下さい。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "..", "ﾌｫﾙﾀﾞ名の末尾に「.」や空白は使えません。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "red.", "ﾌｫﾙﾀﾞ名の末尾に「.」や空白は使えません。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", longName, "ﾌｫﾙﾀﾞ名が長すぎます。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "CON", "ﾌｫﾙﾀﾞ名には Windows の装置名 (CON PRN AUX NUL COM1～COM9 LPT1～LPT9) は使えません。",
         "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "lpt1.png", "ﾌｫﾙﾀﾞ名には Windows の装置名 (CON PRN AUX NUL COM1～COM9 LPT1～LPT9) は使えません。",
         "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"名前", "\xB1\xB2\xB3", nullptr, nullptr, 0},  // half-width katakana pass
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        messageBoxes.clear();
        DressRecord before = *DressAt(0);
        // Kept as strings of their own, so the later comparison does not depend on what the
        // record's storage holds after the dialog.
        std::string oldName = before.name, oldFolder = before.folder;
        bool stayedOpen = false;
        // Start values that cannot pass for a full selection: if the selection is never read, the
        // check for selStart 0 fails instead of passing by accident.
        DWORD selStart = 1, selEnd = 0, length = 0;
        HWND focus = NULL, field = NULL;
        WithDialog(
            this, kPropCaption,
            [&](HWND dlg) {
                SetText(dlg, IDC_DRESSDLG_NAME, c.name);
                SetText(dlg, IDC_DRESSDLG_FOLDER, c.folder);
                Press(dlg, IDOK);
                stayedOpen = IsWindowVisible(dlg) != 0;
                if (stayedOpen && c.field) {
                    field = GetDlgItem(dlg, c.field);
                    // Focus and selection are read while the dialog is still up. WithDialog
                    // cancels it right after this callback, and then neither could be observed.
                    focus = GetFocus();
                    // The whole text, in the edit's own units.
                    length = static_cast<DWORD>(SendMessageA(field, EM_LINELENGTH, 0, 0));
                    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                                 reinterpret_cast<LPARAM>(&selEnd));
                }
            },
            [&]() { Click(Page(), IDC_DRESS_PROPERTIES); });
        if (c.text) {
            // Exactly one message, even for the rows with two faults: checking stops at the first
            // failure.
            ASSERT_EQ(messageBoxes.size(), 1u);
            EXPECT_EQ(messageBoxes[0].text, c.text);
            EXPECT_EQ(messageBoxes[0].caption, c.caption);
            EXPECT_EQ(messageBoxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(focus, field);
            EXPECT_EQ(selStart, 0u);
            EXPECT_EQ(selEnd, length);
            // Guards the selection check against an empty box, where 0 to 0 would match anything.
            // "red." must give length 4 and the selection 0 to 4; just the row with the empty
            // folder may give length 0.
            EXPECT_EQ(length > 0, !(c.field == IDC_DRESSDLG_NAME ? c.name : c.folder).empty());
            // The dialog was cancelled: the record is as it was.
            EXPECT_EQ(std::string(DressAt(0)->name), oldName);
            EXPECT_EQ(std::string(DressAt(0)->folder), oldFolder);
        } else {
            EXPECT_TRUE(messageBoxes.empty());
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(std::string(DressAt(0)->folder), c.folder);
            // The dialog rewrote name and folder, but the kind of dress was not touched and must
            // be the one from before.
            EXPECT_EQ(DressAt(0)->dress, before.dress);
        }
    }
}

// Clicks on and just beside the check box of the first tile, with the mark preset for each click
// so that the steps do not depend on one another.
TEST_F(DressPageTest, CheckBoxClicksToggleTheMarkAndOtherClicksOnlySelect) {
    DressRecord *first = DressAt(0);
    ASSERT_EQ(first->output, 1);
    RECT item;
    SendMessageA(List(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // The box is 11 pixels square, and like any RECT it leaves out its right and bottom edges: 16
    // is the last coordinate inside, 17 the first outside.
    RECT box = DressTile_CheckRect(&item);
    EXPECT_EQ(box.left, 6);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 17);
    EXPECT_EQ(box.bottom, 17);
    struct Step {
        int32_t before;
        int x, y;
        int32_t after;
    };
    // The points 6,6 and 16,16 are the two extreme corners inside the box, while 17,10 and 10,17
    // miss it by one pixel and must leave the mark alone. The step from 2 to 0 shows that a mark
    // other than 0 or 1 counts as set and is cleared.
    const Step steps[] = {
        {1, 6, 6, 0}, {0, 16, 16, 1}, {2, 10, 10, 0}, {1, 17, 10, 1}, {1, 10, 17, 1}, {0, 60, 10, 0},
    };
    for (const Step &s : steps) {
        first->output = s.before;
        ClickList(s.x, s.y);
        EXPECT_EQ(first->output, s.after) << s.x << "," << s.y;
    }
    EXPECT_EQ(SendMessageA(List(), LB_GETCURSEL, 0, 0), 0);
    // The last step leaves the single dress at 0, so no marked dress may be counted.
    EXPECT_EQ(DressList_CountMarked(Page()), 0);
}

TEST_F(DressPageTest, DeleteIsEnabledOnlyWithMoreThanOneDress) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_DRESS_DELETE)));
    // OK is pressed with the dialog's own proposals untouched, so the folder it offers for a copy
    // must already differ from the original's.
    WithDialog(
        this, kAddCaption, [&](HWND dlg) { Press(dlg, IDOK); }, [&]() { Click(Page(), IDC_DRESS_ADDCOPY); });
    ASSERT_EQ(Count(), 2);
    EXPECT_NE(std::string(DressAt(1)->folder), std::string(DressAt(0)->folder));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), IDC_DRESS_DELETE)));
    EXPECT_EQ(DressList_CountMarked(Page()), 2);
    Click(Page(), IDC_DRESS_DELETE);
    EXPECT_EQ(Count(), 1);
    // One dress is left in the list, yet the page reports -1, no dress shown, after a delete.
    EXPECT_EQ(DressPage_ShownDress(), -1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_DRESS_DELETE)));
}

// --- Accessory layers ---------------------------------------------------------

using dress_steps::ClickRow;
using dress_steps::Depth;
using dress_steps::DepthCount;
using dress_steps::DepthSel;
using dress_steps::FindRow;
using dress_steps::RowIds;
using dress_steps::RowLayer;

// Controls that follow the selected row being an accessory. IDC_DRESS_ACCESSORY is the combo box,
// not a button. The colour button is left out because it also needs an accessory with a picture,
// so the tests check it separately.
const int kAccessoryButtons[] = {IDC_DRESS_ACCESSORY, IDC_DRESS_ORIGIN, IDC_DRESS_UP, IDC_DRESS_DOWN,
                                 IDC_DRESS_ACCDELETE};

bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(Page(), id)) != 0; }

// The catalogue's accessories that have a tinted picture, in list order.
std::vector<int> AccessoriesWithPictures() {
    std::vector<int> out;
    const DynArray *list = Catalogue_Get()->accessories;
    for (int i = 0; i < PtrArray_Count(list); i++) {
        const CatalogueEntry *e = static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
        // For an entry with path "p" and folder "hat" this looks for p\hat_a.png. The index kept
        // is the position in the catalogue, which the tests also use as the position in the
        // accessory combo box.
        if (e->path[0] && gui::FileExists(std::string(e->path) + "\\" + e->folder + "_a.png"))
            out.push_back(i);
    }
    return out;
}

// The canvas pixels the layer's pictures cover: the union of its children's
// absolute rectangles.
RECT Covered(const LayerNode *layer) {
    // UnionRect ignores an empty rectangle, so starting from zeros does not drag the point 0,0
    // into the result. A null layer, or one whose children have no image, gives this empty
    // rectangle back.
    RECT all = {0, 0, 0, 0};
    for (int i = 0; layer && i < PtrArray_Count(layer->children); i++) {
        const LayerNode *c = static_cast<const LayerNode *>(PtrArray_Get(layer->children, i));
        if (!Slot_GetImage(c)) continue;
        RECT r;
        Layer_GetAbsRect(c, &r);
        UnionRect(&all, &all, &r);
    }
    return all;
}

// Fixture for the accessory tests: it brings the DRESS tab to the front and offers page actions
// that wait until the preview has settled. Reading rows, layers or the canvas before that wait
// could catch a state still being loaded. A failed assertion inside a helper ends the helper, not
// the test.
class AccessoryTest : public DressPageTest {
  protected:
    void SetUp() override {
        DressPageTest::SetUp();
        dress_steps::ShowTab(Main(), 1);
        pictures = AccessoriesWithPictures();
        // Two are needed because one test puts two different accessories on the same dress.
        ASSERT_GE(pictures.size(), 2u);
    }
    void Add() {
        Click(Page(), IDC_DRESS_ACCADD);
        ASSERT_TRUE(PumpUntilIdle());
    }
    void ChooseAccessory(int index) {
        Choose(Page(), IDC_DRESS_ACCESSORY, index);
        ASSERT_TRUE(PumpUntilIdle());
    }
    void PressOnPage(int id) {
        Click(Page(), id);
        ASSERT_TRUE(PumpUntilIdle());
    }
    // The depth list shows the paint order row for row.
    void ExpectMirrors() {
        // The counts are compared first, as a fatal check, so the loop cannot read past the end of
        // the shorter list. Rows are then compared by layer pointer, not by id: both lists must
        // refer to the same objects.
        ASSERT_EQ(DepthCount(), PtrArray_Count(Data()->paintOrder));
        for (int i = 0; i < DepthCount(); i++)
            EXPECT_EQ(RowLayer(i), PtrArray_Get(Data()->paintOrder, i)) << i;
    }
    std::vector<uint8_t> Canvas() {
        const uint8_t *p = DIB_Pixels(Data()->canvas);
        return std::vector<uint8_t>(p, p + DIB_Pitch(Data()->canvas) * DIB_Height(Data()->canvas));
    }
    // Catalogue indices, filled in SetUp and ready for ChooseAccessory.
    std::vector<int> pictures;
};

// Row 0 is the front of the picture. If the front hair is at row 4 and selected, the new accessory
// takes row 4, becomes the selection, and pushes the hair to row 5.
TEST_F(AccessoryTest, AddingPutsTheAccessoryAboveTheSelectedRowAndEnablesItsButtons) {
    int front = FindRow(LAYER_ID_FRONT_HAIR);
    ASSERT_GT(front, 0);
    ClickRow(Depth(), front);
    ASSERT_EQ(DepthSel(), front);
    for (int id : kAccessoryButtons) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(IDC_DRESS_ACCCOLOR));
    const int before = DepthCount();

    Add();
    ASSERT_EQ(DepthCount(), before + 1);
    LayerNode *added = RowLayer(front);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, LAYER_ID_ACCESSORY_FIRST);
    EXPECT_STREQ(added->name, "ｱｸｾｻﾘ - なし");
    EXPECT_EQ(FindRow(LAYER_ID_FRONT_HAIR), front + 1) << "not directly above the front hair";
    EXPECT_EQ(DepthSel(), front);
    for (int id : kAccessoryButtons) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(IDC_DRESS_ACCCOLOR)) << "なし has no picture to tint";
    EXPECT_EQ(SendDlgItemMessageA(Page(), IDC_DRESS_ACCESSORY, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Data()->selectedId, LAYER_ID_ACCESSORY_FIRST);
    ExpectMirrors();

    // Choosing an accessory with a picture names the row and enables its colour.
    ChooseAccessory(pictures[0]);
    const CatalogueEntry *e =
        static_cast<const CatalogueEntry *>(PtrArray_Get(Catalogue_Get()->accessories, pictures[0]));
    EXPECT_EQ(std::string(added->name), std::string("ｱｸｾｻﾘ - ") + e->name);
    EXPECT_TRUE(Enabled(IDC_DRESS_ACCCOLOR));
    // The first accessory sits in slot 0, as its layer id LAYER_ID_ACCESSORY_FIRST says. The three
    // bytes compared are hue, luminance and saturation.
    EXPECT_EQ(memcmp(&accessorySlots[0].color, &e->color, 3), 0) << "the slot takes the entry's colour";
    EXPECT_NE(Slot_GetImage(Layer_FindChild(added, LAYER_ID_ROLE_A)), nullptr);

    // A row that is no accessory disables them all again.
    ClickRow(Depth(), FindRow(LAYER_ID_BODY));
    for (int id : kAccessoryButtons) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(IDC_DRESS_ACCCOLOR));
    EXPECT_EQ(Data()->selectedId, -1);
}

TEST_F(AccessoryTest, TheThirtySecondAccessoryDisablesAddAndDeletingEnablesIt) {
    // The rows of the character itself, counted before any accessory, so that the later counts
    // hold whatever the sample character is made of.
    const int characterRows = DepthCount();
    for (int i = 0; i < ACCESSORY_SLOT_COUNT; i++) {
        ASSERT_TRUE(Enabled(IDC_DRESS_ACCADD)) << "add disabled after " << i;
        Add();
    }
    EXPECT_FALSE(Enabled(IDC_DRESS_ACCADD));
    EXPECT_EQ(accessorySlotsInUse, ACCESSORY_SLOT_COUNT);
    EXPECT_EQ(DepthCount(), characterRows + ACCESSORY_SLOT_COUNT);
    std::vector<int32_t> ids = RowIds();
    // A set drops duplicates, so equal sizes mean that no id occurs twice.
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size()) << "two rows share a layer id";
    ExpectMirrors();

    ClickRow(Depth(), 5);
    int32_t gone = RowLayer(5)->id;
    // Makes sure the row about to be deleted is an accessory; the delete button is disabled on
    // other rows.
    ASSERT_GE(gone, LAYER_ID_ACCESSORY_FIRST);
    PressOnPage(IDC_DRESS_ACCDELETE);
    EXPECT_TRUE(Enabled(IDC_DRESS_ACCADD));
    EXPECT_EQ(DepthCount(), characterRows + ACCESSORY_SLOT_COUNT - 1);
    EXPECT_EQ(FindRow(gone), -1);
    EXPECT_EQ(Layer_FindChild(Data()->root, gone), nullptr) << "the deleted layer is still in the tree";
    ExpectMirrors();
    // Its slot is the one the next accessory takes.
    Add();
    // All slots but one are in use at this point, so the new accessory can only get the id that
    // was just freed.
    EXPECT_EQ(RowLayer(DepthSel())->id, gone);
    EXPECT_FALSE(Enabled(IDC_DRESS_ACCADD));
}

TEST_F(AccessoryTest, UpAndDownSwapWithTheNextRowAndDoNothingAtTheEnds) {
    ClickRow(Depth(), 0);
    Add();
    LayerNode *acc = RowLayer(0);
    const int last = DepthCount() - 1;
    struct Step {
        int button;
        int rowAfter;
    };
    // With five rows the accessory should stand, press by press, at 0, 1, 2, 3, 4, 4, 3: up at the
    // top and down at the bottom leave it in place, and the buttons stay enabled there.
    std::vector<Step> steps = {{IDC_DRESS_UP, 0}};
    for (int row = 1; row <= last; row++) steps.push_back({IDC_DRESS_DOWN, row});
    steps.push_back({IDC_DRESS_DOWN, last});
    steps.push_back({IDC_DRESS_UP, last - 1});
    for (const Step &st : steps) {
        std::vector<int32_t> before = RowIds();
        int from = DepthSel();
        ASSERT_TRUE(Enabled(st.button));
        PressOnPage(st.button);
        SCOPED_TRACE(std::to_string(from) + (st.button == IDC_DRESS_UP ? " up" : " down"));
        EXPECT_EQ(RowLayer(st.rowAfter), acc);
        EXPECT_EQ(DepthSel(), st.rowAfter);
        std::vector<int32_t> after = RowIds();
        // The expected order is built from the one before the press. At either end from equals
        // rowAfter, and the order must be unchanged.
        if (st.rowAfter != from) std::swap(before[from], before[st.rowAfter]);
        EXPECT_EQ(after, before) << "more than the two rows changed";
        ExpectMirrors();
    }
}

// Dragging rows with the mouse: an accessory row goes where it is dropped,
// down or up, and the paint order follows; the character's rows stay put.
TEST_F(AccessoryTest, DraggingAnAccessoryRowMovesItsPaintOrderEntryToo) {
    ClickRow(Depth(), 0);
    Add();
    LayerNode *acc = RowLayer(0);
    auto drag = [](int from, int to) {
        // LB_GETITEMRECT depends on the scroll position, so the list is scrolled to its top before
        // both rows are measured.
        SendMessageA(Depth(), LB_SETTOPINDEX, 0, 0);
        RECT a, b;
        SendMessageA(Depth(), LB_GETITEMRECT, from, reinterpret_cast<LPARAM>(&a));
        SendMessageA(Depth(), LB_GETITEMRECT, to, reinterpret_cast<LPARAM>(&b));
        int x = (a.left + a.right) / 2, y0 = (a.top + a.bottom) / 2, y1 = (b.top + b.bottom) / 2;
        SendMessageA(Depth(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y0));
        for (int step = 1; step <= 4; step++)
            SendMessageA(Depth(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y0 + (y1 - y0) * step / 4));
        SendMessageA(Depth(), WM_LBUTTONUP, 0, MAKELPARAM(x, y1));
    };
    struct Case {
        int from, to;
        bool moves;
    } cases[] = {{0, 3, true}, {3, 1, true}, {1, 6, true}, {0, 4, false}};
    // The cases build on each other: the accessory goes from row 0 to 3, to 1, to 6. By then row 0
    // belongs to the character, and dragging it must change nothing. The assertion in the loop
    // confirms which row is being dragged.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        std::vector<int32_t> before = RowIds();
        LayerNode *dragged = RowLayer(c.from);
        ASSERT_EQ(dragged == acc, c.moves);
        drag(c.from, c.to);
        ASSERT_TRUE(PumpUntilIdle());
        std::vector<int32_t> want = before;
        if (c.moves) {
            want.erase(want.begin() + c.from);
            // Erasing first makes c.to the final index in both directions. Dragging 0 to 3 turns A
            // B C D E into B C D A E, and 3 to 1 then gives B A C D E.
            want.insert(want.begin() + c.to, dragged->id);
        }
        EXPECT_EQ(RowIds(), want);
        ExpectMirrors();
    }
}

// A row signature that does not depend on which slot an accessory got.
struct RowView {
    int32_t id;  // the layer id, or 1 for any accessory
    std::string name;
    LONG left, top;
    HlsColor color;
    bool operator==(const RowView &o) const {
        return id == o.id && name == o.name && left == o.left && top == o.top && !memcmp(&color, &o.color, 3);
    }
};
std::vector<RowView> Rows() {
    std::vector<RowView> rows;
    for (int i = 0; i < DepthCount(); i++) {
        const LayerNode *l = RowLayer(i);
        int slot = l->id - LAYER_ID_ACCESSORY_FIRST;
        // An id outside the slot range belongs to the character. It keeps its own id and gets a
        // zero colour, since accessorySlots may not be indexed with it.
        bool acc = slot >= 0 && slot < ACCESSORY_SLOT_COUNT;
        HlsColor c = acc ? accessorySlots[slot].color : HlsColor{0, 0, 0};
        rows.push_back({acc ? 1 : l->id, l->name ? l->name : "", l->rect.left, l->rect.top, c});
    }
    return rows;
}
int AccessoryRows() {
    int n = 0;
    for (int32_t id : RowIds()) n += id >= LAYER_ID_ACCESSORY_FIRST && id <= LAYER_ID_ACCESSORY_LAST;
    return n;
}

TEST_F(AccessoryTest, LeavingADressAndComingBackRestoresRowsPositionsColoursAndTheSelectedRow) {
    // The copy is made before any accessory exists, so the second dress has none and switching to
    // it must empty the page of them.
    WithDialog(
        this, kAddCaption, [&](HWND dlg) { Press(dlg, IDOK); }, [&]() { Click(Page(), IDC_DRESS_ADDCOPY); });
    ASSERT_EQ(Count(), 2);
    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntilIdle());
    // Two accessories of different kinds, one moved with the arrow keys.
    ClickRow(Depth(), FindRow(LAYER_ID_EYES));
    Add();
    ChooseAccessory(pictures[0]);
    SetFocus(Preview());
    for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN}) {
        SendMessageA(Preview(), WM_KEYDOWN, key, 1);
        ASSERT_TRUE(PumpUntilIdle());
    }
    ClickRow(Depth(), 0);
    Add();
    ChooseAccessory(pictures[1]);
    // Selects the accessory added first instead of the latest one, so that a page which simply
    // selected its newest or top row on return would be noticed.
    ClickRow(Depth(), FindRow(LAYER_ID_ACCESSORY_FIRST));
    const std::vector<RowView> shown = Rows();
    const int selected = DepthSel();
    ASSERT_EQ(AccessoryRows(), 2);

    ClickRow(List(), 1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(DressPage_ShownDress(), 1);
    EXPECT_EQ(AccessoryRows(), 0) << "the copy was made before the accessories were added";
    ExpectMirrors();

    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(DressPage_ShownDress(), 0);
    EXPECT_TRUE(Rows() == shown) << "rows, names, positions or colours differ";
    EXPECT_EQ(DepthSel(), selected);
    EXPECT_EQ(Data()->selectedId, RowLayer(selected)->id);
    EXPECT_TRUE(Enabled(IDC_DRESS_ACCCOLOR));
    ExpectMirrors();
}

TEST_F(AccessoryTest, ACopyCarriesThePagesAccessoriesAndTheCopyKeepsItsOwn) {
    ClickRow(Depth(), 0);
    Add();
    ChooseAccessory(pictures[0]);
    WithDialog(
        this, kAddCaption, [&](HWND dlg) { Press(dlg, IDOK); }, [&]() { Click(Page(), IDC_DRESS_ADDCOPY); });
    ASSERT_EQ(Count(), 2);
    DressRecord *original = DressAt(0), *copy = DressAt(1);
    ASSERT_EQ(PtrArray_Count(copy->accessorySet->records), 1);
    // The record stores the accessory as its catalogue index, the same number that was chosen in
    // the combo box.
    const AccessoryRecord *carried =
        static_cast<const AccessoryRecord *>(PtrArray_Get(copy->accessorySet->records, 0));
    EXPECT_EQ(carried->accessory, pictures[0]);
    EXPECT_EQ(DressPage_ShownDress(), 0) << "adding a copy does not show it";
    EXPECT_EQ(AccessoryRows(), 1);

    // The page still shows the original: a second accessory is its own. The
    // new copy is the highlighted tile, so the user goes to it by way of
    // the original (a click on the selected tile selects nothing new).
    Add();
    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(AccessoryRows(), 2);
    ClickRow(List(), 1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(DressPage_ShownDress(), 1);
    EXPECT_EQ(AccessoryRows(), 1);
    // Read after the page has moved on to the copy: the original's record must by then hold the
    // accessory added after copying, while the copy still shows one.
    EXPECT_EQ(PtrArray_Count(original->accessorySet->records), 2);
    // Deleting the copy's accessory leaves the original's.
    ClickRow(Depth(), FindRow(LAYER_ID_ACCESSORY_FIRST));
    PressOnPage(IDC_DRESS_ACCDELETE);
    ClickRow(List(), 0);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(PtrArray_Count(copy->accessorySet->records), 0);
    EXPECT_EQ(AccessoryRows(), 2);
    ExpectMirrors();
}

TEST_F(AccessoryTest, MovingAnAccessoryChangesTheCanvasOnlyInsideItsOldAndNewRectangles) {
    ClickRow(Depth(), 0);
    Add();
    ChooseAccessory(pictures[0]);
    LayerNode *acc = RowLayer(0);
    const struct {
        const char *way;
        std::function<void()> move;
    } ways[] = {
        {"arrow keys",
         [&] {
             SetFocus(Preview());
             // The keys do not cancel out: the net result is one step left and two steps down, so
             // the accessory must end somewhere else.
             for (WPARAM key : {VK_LEFT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN}) {
                 SendMessageA(Preview(), WM_KEYDOWN, key, 1);
                 ASSERT_TRUE(PumpUntilIdle());
             }
         }},
        {"mouse drag",
         [&] {
             RECT c;
             GetClientRect(Preview(), &c);
             POINT press = {c.right / 2, c.bottom / 2};
             SendMessageA(Preview(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
             for (int step = 1; step <= 3; step++) {
                 SendMessageA(Preview(), WM_MOUSEMOVE, MK_LBUTTON,
                              MAKELPARAM(press.x + 4 * step, press.y + 3 * step));
                 ASSERT_TRUE(PumpUntilIdle());
             }
             // Released at the point of the last move, 12 right and 9 down of the press, so the
             // button going up adds no further movement.
             SendMessageA(Preview(), WM_LBUTTONUP, 0, MAKELPARAM(press.x + 12, press.y + 9));
         }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        RECT old = Covered(acc);
        ASSERT_FALSE(IsRectEmpty(&old));
        // Copied as numbers because acc->rect changes while the accessory moves. The old rectangle
        // and canvas are likewise taken before the move.
        POINT oldAt = {acc->rect.left, acc->rect.top};
        std::vector<uint8_t> before = Canvas();
        // Drops what earlier steps sent, so the FLN_MOVED counted below comes from this way of
        // moving.
        ClearNotifications();
        w.move();
        ASSERT_TRUE(PumpUntilIdle());
        ASSERT_TRUE(acc->rect.left != oldAt.x || acc->rect.top != oldAt.y) << "the accessory did not move";
        EXPECT_GT(CountNotifications(IDC_PREVIEW, FLN_MOVED), 0);
        char pos[32];
        snprintf(pos, sizeof pos, "%d,%d", static_cast<int>(acc->rect.left), static_cast<int>(acc->rect.top));
        EXPECT_EQ(gui::WindowText(GetDlgItem(Main(), IDC_LAYERPOS)), pos);
        RECT now = Covered(acc);
        std::vector<uint8_t> after = Canvas();
        int pitch = DIB_Pitch(Data()->canvas), h = DIB_Height(Data()->canvas), wd = DIB_Width(Data()->canvas);
        int changed = 0, outside = 0;
        for (int row = 0; row < h; row++)
            for (int x = 0; x < wd; x++) {
                if (!memcmp(&before[row * pitch + x * 3], &after[row * pitch + x * 3], 3)) continue;
                changed++;
                POINT p = {x, h - 1 - row};  // stored bottom-up
                // A changed pixel may lie in the old rectangle, where the accessory was uncovered,
                // or in the new one, where it is now drawn. Anything else counts as outside.
                outside += !PtInRect(&old, p) && !PtInRect(&now, p);
            }
        // Without this, a canvas that was never redrawn would pass the check for stray pixels.
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0) << "pixels changed outside the accessory's old and new rectangles";
    }
    // The initial position button puts it back at the origin.
    PressOnPage(IDC_DRESS_ORIGIN);
    EXPECT_EQ(acc->rect.left, 0);
    EXPECT_EQ(acc->rect.top, 0);
    EXPECT_EQ(gui::WindowText(GetDlgItem(Main(), IDC_LAYERPOS)), "0,0");
}

TEST_F(AccessoryTest, DoubleClickOnAnAccessoryInThePreviewSelectsItsRow) {
    ClickRow(Depth(), 0);
    Add();
    ChooseAccessory(pictures[0]);
    // Moves the selection off the accessory; otherwise its row would already be selected and the
    // double-click would prove nothing.
    ClickRow(Depth(), FindRow(LAYER_ID_BODY));
    const int bodyRow = DepthSel();
    // A client point of the preview over the accessory's picture, and one
    // over the body only.
    RECT c;
    GetClientRect(Preview(), &c);
    POINT onAccessory = {-1, -1}, onBody = {-1, -1};
    // Searches every second pixel until both points are found. The row in progress is still
    // finished, but the tests for a negative x keep the first hit of each kind.
    for (int y = 0; y < c.bottom && (onAccessory.x < 0 || onBody.x < 0); y += 2)
        for (int x = 0; x < c.right; x += 2) {
            POINT pt = {x, y};
            // The hit test works in picture coordinates, so pt is converted, while the point that
            // is kept stays in client coordinates for the mouse messages.
            Preview_ClientToImage(Preview(), &pt);
            int32_t id = Preview_HitTest(Preview(), pt.x, pt.y);
            if (id == LAYER_ID_ACCESSORY_FIRST && onAccessory.x < 0) onAccessory = {x, y};
            if (id == LAYER_ID_BODY && onBody.x < 0) onBody = {x, y};
        }
    ASSERT_GE(onAccessory.x, 0);
    ASSERT_GE(onBody.x, 0);
    auto doubleClick = [&](POINT at) {
        POINT screen = at;
        ClientToScreen(Preview(), &screen);
        SetCursorPos(screen.x, screen.y);
        // The sequence Windows itself sends for a double-click: the second press arrives as
        // WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN.
        SendMessageA(Preview(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(Preview(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        SendMessageA(Preview(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(Preview(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        PumpUntilIdle();
    };
    doubleClick(onBody);
    EXPECT_EQ(DepthSel(), bodyRow) << "a double-click on no accessory selects nothing";
    doubleClick(onAccessory);
    EXPECT_EQ(DepthSel(), FindRow(LAYER_ID_ACCESSORY_FIRST));
    // The page follows the row: its buttons and the layer the keys move.
    EXPECT_EQ(Data()->selectedId, LAYER_ID_ACCESSORY_FIRST);
    for (int id : kAccessoryButtons) EXPECT_TRUE(Enabled(id)) << id;
}

}  // namespace
