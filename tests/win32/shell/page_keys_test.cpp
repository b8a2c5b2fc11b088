// The keys every tabbed Windows window has, and the preview's big step, as a
// user presses them: each key message goes through the program's own message
// loop step with Ctrl and Shift held as the keyboard state says.
#include "win32/shell/gui_fixture.h"

#include "resource.h"

#include <commctrl.h>

#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

class PageKeysTest : public MainWindowTest {
  protected:
    HWND Tab() const { return GetDlgItem(Main(), IDC_TAB); }
    int CurrentTab() const { return static_cast<int>(SendMessageA(Tab(), TCM_GETCURSEL, 0, 0)); }
    // The index of the one page shown, -1 when none or more than one is.
    int ShownPage() const {
        const HWND pages[] = {g_app.charaPage, g_app.dressPage, g_app.savePage};
        int shown = -1;
        for (int i = 0; i < 3; i++) {
            if (!IsWindowVisible(pages[i])) continue;
            if (shown >= 0) return -1;
            shown = i;
        }
        return shown;
    }
    // A click on tab `index` with the mouse.
    void ClickTab(int index) {
        RECT r;
        ASSERT_TRUE(SendMessageA(Tab(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(Tab(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(Tab(), WM_LBUTTONUP, 0, at);
        PumpFor(20);
    }
};

// What the main window hears of the switch from a tab click is what it
// hears from each key: before and after the switch, so the page that goes
// is hidden and the one that comes is shown; the tab control has the focus
// afterwards.
TEST_F(PageKeysTest, CtrlTabAndCtrlPageKeysSwitchPagesAsATabClickDoes) {
    const std::vector<UINT> change = {static_cast<UINT>(TCN_SELCHANGING), static_cast<UINT>(TCN_SELCHANGE)};
    ClearNotifications();
    ClickTab(1);
    // The click tells the change, and then that it was a click (NM_CLICK),
    // which a key is not.
    std::vector<UINT> click;
    for (UINT code : tabNotifications)
        if (code != static_cast<UINT>(NM_CLICK)) click.push_back(code);
    ASSERT_EQ(click, change);
    ASSERT_EQ(CurrentTab(), 1);
    ASSERT_EQ(ShownPage(), 1);
    EXPECT_EQ(GetFocus(), Tab());

    const struct {
        UINT vk;
        bool shift;
        int page;  // the page shown afterwards
    } presses[] = {
        {VK_TAB, false, 2},    // Ctrl+Tab: the next page
        {VK_TAB, false, 0},    // from the last page round to the first
        {VK_TAB, true, 2},     // Ctrl+Shift+Tab: the previous page, round the start
        {VK_PRIOR, false, 1},  // Ctrl+PageUp: the previous page
        {VK_NEXT, false, 2},   // Ctrl+PageDown: the next page
        {VK_NEXT, false, 0},
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(std::to_string(p.vk) + (p.shift ? " with Shift" : ""));
        // The focus is on a control of the page that is shown.
        const HWND pages[] = {g_app.charaPage, g_app.dressPage, g_app.savePage};
        HWND from = GetNextDlgTabItem(pages[CurrentTab()], NULL, FALSE);
        ASSERT_TRUE(from != NULL);
        ClearNotifications();
        PressKey(from, p.vk, true, p.shift);
        EXPECT_EQ(tabNotifications, click);
        EXPECT_EQ(CurrentTab(), p.page);
        EXPECT_EQ(ShownPage(), p.page);
        EXPECT_EQ(GetFocus(), Tab());
        EXPECT_TRUE(messageBoxes.empty());
    }
}

// A text field keeps the keys of its own (Ctrl+X, ...) but not these: Ctrl+Tab
// in the name field switches the page, and the name is as typed.
TEST_F(PageKeysTest, CtrlTabLeavesTheNameField) {
    HWND name = GetDlgItem(Chara(), IDC_CHARA_NAME);
    SetWindowTextA(name, "hero");
    ClearNotifications();
    PressKey(name, VK_TAB, true, false);
    EXPECT_EQ(CurrentTab(), 1);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(tabNotifications.size(), 2u);
    EXPECT_EQ(gui::WindowText(name), "hero");
}

// Without Ctrl, Tab still walks the page's controls and PageDown does not
// switch pages.
TEST_F(PageKeysTest, PlainTabAndPageDownKeepThePage) {
    HWND name = GetDlgItem(Chara(), IDC_CHARA_NAME);
    ClearNotifications();
    PressKey(name, VK_TAB, false, false);
    PressKey(name, VK_NEXT, false, false);
    EXPECT_EQ(CurrentTab(), 0);
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_TRUE(tabNotifications.empty());
}

// The preview moves the selected accessory one pixel per arrow key and ten
// with Shift held; the position text follows, and the design saved and
// opened again has the accessory where the keys put it.
TEST_F(PageKeysTest, ShiftArrowMovesTheSelectedLayerTenPixels) {
    ClickTab(1);
    HWND dress = g_app.dressPage;
    Click(dress, IDC_DRESS_ACCADD);
    ASSERT_TRUE(PumpUntilIdle());
    const int32_t id = Data()->selectedId;
    ASSERT_GE(id, LAYER_ID_ACCESSORY_FIRST);
    ASSERT_LE(id, LAYER_ID_ACCESSORY_LAST);
    Choose(dress, IDC_DRESS_ACCESSORY, 1);
    ASSERT_TRUE(PumpUntilIdle());
    LayerNode *layer = Layer_FindChild(Data()->root, id);
    ASSERT_TRUE(layer != nullptr);
    ASSERT_EQ(layer->rect.left, 0);
    ASSERT_EQ(layer->rect.top, 0);

    const struct {
        UINT vk;
        bool shift;
        const char *shown;  // the position text afterwards
    } presses[] = {
        {VK_RIGHT, false, "1,0"},  {VK_RIGHT, true, "11,0"}, {VK_DOWN, true, "11,10"},
        {VK_DOWN, true, "11,20"},  {VK_UP, false, "11,19"},  {VK_LEFT, true, "1,19"},
        {VK_UP, true, "1,9"},      {VK_LEFT, true, "-9,9"},
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(p.shown);
        PressKey(Preview(), p.vk, false, p.shift);
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(gui::WindowText(GetDlgItem(Main(), IDC_LAYERPOS)), p.shown);
    }
    EXPECT_EQ(layer->rect.left, -9);
    EXPECT_EQ(layer->rect.top, 9);

    const std::string file = workFolder + "\\moved.tav";
    gui::AnswerFileDialogs(file.c_str());
    Command(IDM_SAVEAS);
    ASSERT_TRUE(PumpUntilIdle());
    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntilIdle());
    gui::StopAnsweringFileDialogs();
    ASSERT_EQ(std::string(Document_Path()), file);
    LayerNode *reopened = nullptr;
    for (int32_t i = 0; i < PtrArray_Count(Data()->paintOrder); i++) {
        LayerNode *l = static_cast<LayerNode *>(PtrArray_Get(Data()->paintOrder, i));
        if (l->id >= LAYER_ID_ACCESSORY_FIRST && l->id <= LAYER_ID_ACCESSORY_LAST) reopened = l;
    }
    ASSERT_TRUE(reopened != nullptr);
    EXPECT_EQ(reopened->rect.left, -9);
    EXPECT_EQ(reopened->rect.top, 9);
}

}  // namespace
