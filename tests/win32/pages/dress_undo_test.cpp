// Undo and redo of the DRESS page's edits as a user meets them, over the demo
// design: the third dress shown, an accessory moved with the arrow keys,
// Ctrl+Z and Ctrl+Y keep the third dress on the page; a dress added and
// recoloured is the dress on the screen and in the saved file; and every
// edit of the page, made with real clicks, keys and dialogs, is one step
// that Ctrl+Z takes back and Ctrl+Y brings again, with the page, the
// preview and a save each time showing the same design.
#include "win32/shell/gui_fixture.h"

#include "model/character_picture.h"
#include "compose/layer_image.h"
#include "model/catalogue.h"
#include "model/design_document.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "win32/pages/canvas_diff.h"
#include "win32/pages/dress_steps.h"
#include "win32/pages/pages.h"
#include "panekit.h"
#include "resource.h"

#include <string.h>

#include <functional>
#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

using dress_steps::ClickRow;
using dress_steps::Depth;
using dress_steps::DepthSel;
using dress_steps::FindRow;
using dress_steps::Press;
using dress_steps::RowIds;
using dress_steps::WithDialog;

const char kAddCaption[] = "服装の追加";
const char kPropCaption[] = "服装のﾌﾟﾛﾊﾟﾃｨ";
const char kColourCaption[] = "色の設定";

HWND Page() { return g_app.dressPage; }
HWND List() { return GetDlgItem(Page(), IDC_DRESS_LIST); }
int ListSel() { return static_cast<int>(SendMessageA(List(), LB_GETCURSEL, 0, 0)); }
int KindSel() { return static_cast<int>(SendDlgItemMessageA(Page(), IDC_DRESS_KIND, CB_GETCURSEL, 0, 0)); }
DesignDoc *Doc() { return g_app.doc; }

// The catalogue index of the first accessory with a tinted picture.
int AccessoryWithPicture() {
    const DynArray *list = Catalogue_Get()->accessories;
    for (int i = 0; i < PtrArray_Count(list); i++) {
        const CatalogueEntry *e = Catalogue_EntryAt(list, i);
        if (e->path[0] && gui::FileExists(std::string(e->path) + "\\" + e->folder + "_a.png")) return i;
    }
    return -1;
}

// What the user sees of the design and what a save would write.
struct Seen {
    std::string bytes;               // the document's record
    int shown, listSel, kindSel;     // the shown dress, the dress list's selection, the kind box
    int depthSel;                    // the depth list's selection
    std::vector<int32_t> rows;       // the depth list's layers
    std::vector<std::string> names;  // the dress tiles' names
    bool operator==(const Seen &o) const {
        return bytes == o.bytes && shown == o.shown && listSel == o.listSel && kindSel == o.kindSel &&
               depthSel == o.depthSel && rows == o.rows && names == o.names;
    }
};

void PrintTo(const Seen &s, std::ostream *os) {
    *os << "{" << s.bytes.size() << " bytes, shown " << s.shown << ", list " << s.listSel << ", kind "
        << s.kindSel << ", depth " << s.depthSel << ", " << s.rows.size() << " rows, " << s.names.size()
        << " dresses}";
}

class DressUndoTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The demo design, opened through the menu.
        gui::AnswerFileDialogs((gui::SampleFolder() + "\\demo.tav").c_str());
        Command(IDM_OPEN);
        gui::StopAnsweringFileDialogs();
        ASSERT_TRUE(PumpUntilIdle());
        ASSERT_EQ(DesignDoc_DressCount(Doc()), 3);
        dress_steps::ShowTab(Main(), 1);
    }
    void TearDown() override {
        gui::StopAnsweringFileDialogs();
        MainWindowTest::TearDown();
    }

    // Ctrl + key, then everything it started runs to its end.
    void CtrlKey(unsigned vk, HWND target) {
        MainWindowTest::CtrlKey(target, vk);
        ASSERT_TRUE(PumpUntilIdle());
    }
    // A key pressed and released on a window that has the focus.
    void Key(HWND target, WPARAM vk) {
        SetFocus(target);
        MSG msg = {};
        msg.hwnd = target;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = 1;
        LoopStep(&msg);
        msg.message = WM_KEYUP;
        msg.lParam = static_cast<LPARAM>(0xC0000001);
        LoopStep(&msg);
        ASSERT_TRUE(PumpUntilIdle());
    }

    Seen Now() {
        Seen s;
        EXPECT_TRUE(DesignDoc_Bytes(Doc(), &s.bytes));
        s.shown = Doc()->view.shownDress;
        s.listSel = ListSel();
        s.kindSel = KindSel();
        s.depthSel = DepthSel();
        s.rows = RowIds();
        for (int i = 0; i < static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); i++) {
            const DressRecord *d =
                reinterpret_cast<const DressRecord *>(SendMessageA(List(), LB_GETITEMDATA, i, 0));
            s.names.push_back(d && d->name ? d->name : "?");
        }
        return s;
    }
    // The page shows the document: the shown dress selected in the list,
    // its kind in the box, the depth list the preview's paint order with
    // the document's row selected; and the preview is the document's
    // character composed without a window, byte for byte.
    void ExpectShowsTheDocument(bool canvas = true) {
        EXPECT_EQ(ListSel(), Doc()->view.shownDress);
        const DressRecord *shown = DesignDoc_ShownDress(Doc());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(KindSel(), shown->dress);
        EXPECT_EQ(DepthSel(), Doc()->view.depthRow);
        ASSERT_EQ(dress_steps::DepthCount(), PtrArray_Count(Data()->paintOrder));
        for (int i = 0; i < dress_steps::DepthCount(); i++)
            EXPECT_EQ(dress_steps::RowLayer(i), PtrArray_Get(Data()->paintOrder, i)) << i;
        if (!canvas) return;
        CharaModel model;
        DesignDoc_Model(Doc(), &model, 1);
        CharacterPicture pic;
        ASSERT_EQ(CharacterPicture_Compose(&model, nullptr, nullptr, &pic), 1);
        EXPECT_TRUE(
            canvas_diff::Canvas(Data()) ==
            std::vector<uint8_t>(DIB_Pixels(pic.canvas),
                                 DIB_Pixels(pic.canvas) + DIB_Pitch(pic.canvas) * DIB_Height(pic.canvas)))
            << "the preview differs from the document's picture";
        CharacterPicture_Free(&pic);
    }
    // A save writes the document's bytes after the header.
    void ExpectSaveWrites(const std::string &bytes) {
        const std::string path = workFolder + "\\undo.tav";
        gui::AnswerFileDialogs(path.c_str());
        Command(IDM_SAVEAS);
        gui::StopAnsweringFileDialogs();
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(gui::ReadBytes(path).substr(DESIGN_HEADER_SIZE), bytes);
        EXPECT_FALSE(Document_IsModified());
    }
    // Chooses a colour in the dialog the button opens: the hue typed, OK.
    void ChooseColour(HWND page, int button, int hue) {
        WithDialog(
            kColourCaption,
            [&](HWND dlg) {
                dress_steps::TypeColour(dlg, 0, hue);
                Press(dlg, IDOK);
            },
            [&] { Click(page, button); });
        ASSERT_TRUE(PumpUntilIdle());
    }
};

// The first report: the third dress shown, its accessory moved with the
// arrow keys, Ctrl+Z: the move is undone and the third dress stays on the
// page; Ctrl+Y moves it again, still on the third dress. A hair colour
// changed on the CHARA page while the third dress is shown is undone the
// same way.
TEST_F(DressUndoTest, UndoAndRedoOfAMoveKeepTheThirdDressShown) {
    ClickRow(List(), 2);
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_EQ(Doc()->view.shownDress, 2);
    const int row = FindRow(LAYER_ID_ACCESSORY_FIRST);
    ASSERT_GE(row, 0) << "the third dress has no accessory";
    ClickRow(Depth(), row);
    LayerNode *layer = dress_steps::RowLayer(row);
    const LONG x0 = layer->rect.left;
    const int kind = KindSel();
    const Seen before = Now();
    for (int i = 0; i < 3; i++) Key(Preview(), VK_RIGHT);
    ASSERT_EQ(layer->rect.left, x0 + 3);
    const Seen moved = Now();
    ASSERT_NE(moved.bytes, before.bytes);

    // Ctrl+Z undoes the three moves one by one; the third dress stays.
    for (int i = 2; i >= 0; i--) {
        CtrlKey('Z', Preview());
        EXPECT_EQ(layer, dress_steps::RowLayer(row)) << "the accessory's layer was rebuilt";
        EXPECT_EQ(layer->rect.left, x0 + i);
        EXPECT_EQ(ListSel(), 2);
        EXPECT_EQ(KindSel(), kind);
        EXPECT_EQ(DepthSel(), row);
    }
    EXPECT_TRUE(Now() == before);
    ExpectShowsTheDocument();
    for (int i = 1; i <= 3; i++) {
        CtrlKey('Y', Preview());
        EXPECT_EQ(layer->rect.left, x0 + i);
        EXPECT_EQ(ListSel(), 2);
    }
    EXPECT_TRUE(Now() == moved);
    ExpectShowsTheDocument();

    // A hair colour from the CHARA page, undone with the DRESS page back in
    // front: still the third dress.
    dress_steps::ShowTab(Main(), 0);
    ChooseColour(Chara(), IDC_CHARA_HAIRCOLOR, 85);
    dress_steps::ShowTab(Main(), 1);
    CtrlKey('Z', List());
    EXPECT_TRUE(Now() == moved);
    EXPECT_EQ(Doc()->view.shownDress, 2);
    ExpectShowsTheDocument();
    ExpectSaveWrites(moved.bytes);
}

// The second report: a dress added with the ADD dialog is the dress shown
// (its tile selected, its pictures in the preview), and 色変更 recolours
// that dress on the screen and in the saved file, not another one.
TEST_F(DressUndoTest, AnAddedDressIsTheOneItsColourChanges) {
    messageBoxAnswer = IDNO;
    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    dress_steps::ShowTab(Main(), 1);
    WithDialog(
        kAddCaption,
        [&](HWND dlg) {
            // Another kind than the first dress's.
            SendDlgItemMessageA(dlg, IDC_DRESSDLG_KIND, CB_SETCURSEL, 1, 0);
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_DRESSDLG_KIND, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_DRESSDLG_KIND)));
            Press(dlg, IDOK);
        },
        [&] { Click(Page(), IDC_DRESS_ADD); });
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_EQ(DesignDoc_DressCount(Doc()), 2);
    EXPECT_EQ(ListSel(), 1) << "the new dress is not selected";
    EXPECT_EQ(Doc()->view.shownDress, 1) << "the new dress is not shown";
    EXPECT_EQ(KindSel(), 1);
    ExpectShowsTheDocument();
    const HlsColor first = DesignDoc_Dress(Doc(), 0)->color;

    ChooseColour(Page(), IDC_DRESS_COLOR, 85);
    const DressRecord *added = DesignDoc_Dress(Doc(), 1);
    EXPECT_EQ(added->color.hue, 85) << "the colour did not reach the dress on the screen";
    EXPECT_TRUE(Hls_Equal(DesignDoc_Dress(Doc(), 0)->color, first)) << "the colour went to another dress";
    LayerNode *tinted = Layer_FindChild(Layer_FindChild(Data()->root, LAYER_ID_DRESS), LAYER_ID_ROLE_A);
    ASSERT_NE(tinted, nullptr);
    ASSERT_NE(tinted->slot, nullptr);
    EXPECT_EQ(tinted->slot->color.hue, 85) << "the preview shows another colour";
    ExpectShowsTheDocument();

    const std::string path = workFolder + "\\added.tav";
    gui::AnswerFileDialogs(path.c_str());
    Command(IDM_SAVEAS);
    gui::StopAnsweringFileDialogs();
    CharacterRecord *saved = Design_ReadFile(path.c_str());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(PtrArray_Count(saved->dresses), 2);
    EXPECT_EQ(static_cast<const DressRecord *>(PtrArray_Get(saved->dresses, 1))->color.hue, 85);
    EXPECT_TRUE(Hls_Equal(static_cast<const DressRecord *>(PtrArray_Get(saved->dresses, 0))->color, first));
    Character_FreeDresses(saved);
    Character_Free(saved);
}

// Every edit of the DRESS page, made as the user makes it: one Ctrl+Z gives
// back what the page, the preview and a save showed before it, one Ctrl+Y
// what they showed after it.
TEST_F(DressUndoTest, EveryDressEditIsOneStepOfUndoAndRedo) {
    ClickRow(List(), 2);
    ASSERT_TRUE(PumpUntilIdle());
    const int picture = AccessoryWithPicture();
    ASSERT_GE(picture, 0);
    auto selectAccessory = [&] { ClickRow(Depth(), FindRow(LAYER_ID_ACCESSORY_FIRST)); };
    auto none = [] {};
    // ready: what the user does before the edit (no edit itself); moves:
    // the preview composes the edit itself from its drag caches.
    const struct {
        const char *what;
        std::function<void()> ready, edit;
        bool moves = false;
    } edits[] = {
        {"add accessory", [&] { ClickRow(Depth(), 3); }, [&] { Click(Page(), IDC_DRESS_ACCADD); }},
        {"accessory kind", none, [&] { Choose(Page(), IDC_DRESS_ACCESSORY, picture); }},
        {"accessory up", none, [&] { Click(Page(), IDC_DRESS_UP); }},
        {"accessory down", none, [&] { Click(Page(), IDC_DRESS_DOWN); }},
        {"accessory row dragged", none, [&] { dress_steps::DragRow(Depth(), DepthSel(), 6); }},
        {"accessory moved with a key", none, [&] { Key(Preview(), VK_DOWN); }, true},
        {"accessory dragged in the preview", none,
         [&] { dress_steps::DragInPreview(Preview(), 15, 6, [&] { ASSERT_TRUE(PumpUntilIdle()); }); }, true},
        {"accessory initial position", none, [&] { Click(Page(), IDC_DRESS_ORIGIN); }},
        {"accessory colour", none, [&] { ChooseColour(Page(), IDC_DRESS_ACCCOLOR, 170); }},
        {"accessory deleted", selectAccessory, [&] { Click(Page(), IDC_DRESS_ACCDELETE); }},
        {"dress kind", none, [&] { Choose(Page(), IDC_DRESS_KIND, 1); }},
        {"dress colour", none, [&] { ChooseColour(Page(), IDC_DRESS_COLOR, 40); }},
        {"dress properties", none,
         [&] {
             WithDialog(
                 kPropCaption,
                 [&](HWND dlg) {
                     SetDlgItemTextA(dlg, IDC_DRESSDLG_NAME, "third");
                     SetDlgItemTextA(dlg, IDC_DRESSDLG_FOLDER, "third");
                     Press(dlg, IDOK);
                 },
                 [&] { Click(Page(), IDC_DRESS_PROPERTIES); });
         }},
        {"output mark by a click on the check box", none,
         [&] {
             RECT item;
             SendMessageA(List(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
             RECT box = DressTile_CheckRect(&item);
             POINT at = {item.left + (box.left + box.right) / 2, item.top + (box.top + box.bottom) / 2};
             POINT screen = at;
             ClientToScreen(List(), &screen);
             SetCursorPos(screen.x, screen.y);
             SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
             SendMessageA(List(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
         }},
        {"output mark by Space", none, [&] { Key(List(), VK_SPACE); }},
        {"add dress", none,
         [&] {
             WithDialog(
                 kAddCaption, [&](HWND dlg) { Press(dlg, IDOK); }, [&] { Click(Page(), IDC_DRESS_ADD); });
         }},
        {"add a copy", none,
         [&] {
             WithDialog(
                 kAddCaption, [&](HWND dlg) { Press(dlg, IDOK); }, [&] { Click(Page(), IDC_DRESS_ADDCOPY); });
         }},
        {"add a copy of the default", none,
         [&] {
             WithDialog(
                 kAddCaption, [&](HWND dlg) { Press(dlg, IDOK); },
                 [&] { Click(Page(), IDC_DRESS_ADDDEFAULT); });
         }},
        {"delete the shown dress",
         [&] {
             ClickRow(List(), 1);
             ASSERT_TRUE(PumpUntilIdle());
         },
         [&] { Click(Page(), IDC_DRESS_DELETE); }},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.what);
        e.ready();
        ASSERT_TRUE(PumpUntilIdle());
        const Seen before = Now();
        e.edit();
        ASSERT_TRUE(PumpUntilIdle());
        Document_Refresh();  // the message loop's step after input
        const Seen after = Now();
        ASSERT_NE(after.bytes, before.bytes) << "the edit changed nothing";
        ExpectShowsTheDocument(!e.moves);
        CtrlKey('Z', List());
        EXPECT_EQ(Now().bytes, before.bytes) << "one Ctrl+Z does not give back the design from before";
        EXPECT_EQ(Now(), before) << "one Ctrl+Z does not give back the page from before";
        ExpectShowsTheDocument();
        CtrlKey('Y', List());
        EXPECT_EQ(Now(), after) << "Ctrl+Y does not give back the page from after";
        ExpectShowsTheDocument();
        ExpectSaveWrites(after.bytes);
    }
}

// The SAVE page's folder belongs to the design: a radio choice and a typed
// folder mark the design modified and are one undo step each.
TEST_F(DressUndoTest, TheOutputFolderChoicesAreUndoSteps) {
    ExpectSaveWrites([] {
        std::string b;
        DesignDoc_Bytes(g_app.doc, &b);
        return b;
    }());
    dress_steps::ShowTab(Main(), 2);
    HWND save = g_app.savePage;
    HWND field = GetDlgItem(save, IDC_SAVE_FOLDER);
    const std::string folder = gui::WindowText(field);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0x7FFF, 0x7FFF);
    for (char c : std::string("\\out")) SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 1);
    SetFocus(GetDlgItem(Main(), IDC_TAB));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(Document_IsModified());
    EXPECT_EQ(std::string(Doc()->record->outputFolder), folder + "\\out");
    CtrlKey('Z', GetDlgItem(Main(), IDC_TAB));
    EXPECT_EQ(gui::WindowText(field), folder) << "the whole typing is one step";
    EXPECT_FALSE(Document_IsModified());
    CtrlKey('Y', GetDlgItem(Main(), IDC_TAB));
    EXPECT_EQ(gui::WindowText(field), folder + "\\out");
    EXPECT_TRUE(Document_IsModified());
    CtrlKey('Z', GetDlgItem(Main(), IDC_TAB));

    // The radio button of a host product is disabled without one installed;
    // the chosen folder's is checked. Choosing it again changes nothing.
    ASSERT_EQ(IsDlgButtonChecked(save, IDC_SAVE_CHOSEN), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(save, IDC_SAVE_HOST1)));
    Click(save, IDC_SAVE_CHOSEN);
    EXPECT_FALSE(Document_IsModified());
    // A host's radio (enabled here as an installed host would have it) is a
    // step that the file's chosen-folder flag shows.
    EnableWindow(GetDlgItem(save, IDC_SAVE_HOST1), TRUE);
    Click(save, IDC_SAVE_HOST1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(Document_IsModified());
    EXPECT_EQ(Doc()->record->useChosenFolder, 0);
    EXPECT_EQ(IsDlgButtonChecked(save, IDC_SAVE_HOST1), BST_CHECKED);
    CtrlKey('Z', GetDlgItem(Main(), IDC_TAB));
    EXPECT_EQ(IsDlgButtonChecked(save, IDC_SAVE_CHOSEN), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(save, IDC_SAVE_HOST1), BST_UNCHECKED);
    EXPECT_EQ(Doc()->record->useChosenFolder, 1);
    EXPECT_FALSE(Document_IsModified());
}

}  // namespace
