// Undo and redo through the 編集 menu as a user meets them: a sequence of
// edits undone one by one gives back the design file of each earlier state,
// redo replays them, the title's * follows the saved state, the menu items
// are greyed when there is nothing to undo or redo, and new clears the
// history.
#include "win32/shell/gui_fixture.h"

#include "model/design_document.h"
#include "resource.h"

#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

const char kSuffix[] = " - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";

class UndoTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        gui::AnswerFileDialogs(nullptr);
    }
    void TearDown() override {
        gui::StopAnsweringFileDialogs();
        MainWindowTest::TearDown();
    }
    std::string Bytes() {
        std::string b;
        EXPECT_TRUE(DesignDoc_Bytes(g_app.doc, &b));
        return b;
    }
    std::string Title() const { return gui::WindowText(Main()); }
    // The 編集 menu as it opens: which of its items are enabled.
    bool MenuEnabled(int id) {
        HMENU edit = GetSubMenu(GetMenu(Main()), 1);
        EXPECT_TRUE(edit != NULL);
        SendMessageA(Main(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
        return (GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
    }
    // Types text at the end of the name field, then moves the focus on.
    void TypeName(const char *text) {
        HWND name = GetDlgItem(Chara(), IDC_CHARA_NAME);
        ASSERT_TRUE(IsWindowEnabled(name));
        SetFocus(name);
        SendMessageA(name, EM_SETSEL, 0x7FFF, 0x7FFF);
        for (const char *p = text; *p; p++) SendMessageA(name, WM_CHAR, static_cast<unsigned char>(*p), 1);
        SetFocus(GetDlgItem(Main(), IDC_TAB));
        ASSERT_TRUE(PumpUntilIdle());
    }
};

TEST_F(UndoTest, EditsUndoneOneByOneAndRedone) {
    HMENU bar = GetMenu(Main());
    char caption[64] = "";
    GetMenuStringA(bar, 1, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "編集(&E)");
    EXPECT_FALSE(MenuEnabled(IDM_UNDO));
    EXPECT_FALSE(MenuEnabled(IDM_REDO));

    std::vector<std::string> states = {Bytes()};
    Choose(Chara(), IDC_CHARA_EYE, 1);
    ASSERT_TRUE(PumpUntilIdle());
    states.push_back(Bytes());
    Choose(Chara(), IDC_CHARA_MOUTH, 1);
    ASSERT_TRUE(PumpUntilIdle());
    states.push_back(Bytes());
    TypeName("abc");  // one step for the whole edit of the field
    states.push_back(Bytes());
    for (size_t i = 1; i < states.size(); i++) ASSERT_NE(states[i], states[i - 1]) << i;
    EXPECT_TRUE(MenuEnabled(IDM_UNDO));
    EXPECT_FALSE(MenuEnabled(IDM_REDO));
    EXPECT_EQ(Title(), std::string("新規ｷｬﾗｸﾀｰ*") + kSuffix);

    for (int i = static_cast<int>(states.size()) - 2; i >= 0; i--) {
        SCOPED_TRACE(i);
        Command(IDM_UNDO);
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(Bytes(), states[i]);
    }
    EXPECT_EQ(gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)), "NEW");
    EXPECT_FALSE(Document_IsModified());  // back at the state of the new design
    EXPECT_EQ(Title(), std::string("新規ｷｬﾗｸﾀｰ") + kSuffix);
    EXPECT_FALSE(MenuEnabled(IDM_UNDO));
    EXPECT_TRUE(MenuEnabled(IDM_REDO));
    Command(IDM_UNDO);  // nothing left: nothing changes
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Bytes(), states[0]);

    for (size_t i = 1; i < states.size(); i++) {
        SCOPED_TRACE(i);
        Command(IDM_REDO);
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(Bytes(), states[i]);
        EXPECT_TRUE(Document_IsModified());
    }
    EXPECT_FALSE(MenuEnabled(IDM_REDO));

    // Saved at the last state: undo marks the design modified, redo back to
    // the saved state clears the mark.
    const std::string path = workFolder + "\\hero.tav";
    gui::AnswerFileDialogs(path.c_str());
    Command(IDM_SAVEAS);
    EXPECT_FALSE(Document_IsModified());
    Command(IDM_UNDO);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(Document_IsModified());
    EXPECT_EQ(Title(), std::string("hero*") + kSuffix);
    Command(IDM_REDO);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(Document_IsModified());
    EXPECT_EQ(Title(), std::string("hero") + kSuffix);

    // A new edit after an undo drops the redo steps; new forgets them all.
    Command(IDM_UNDO);
    ASSERT_TRUE(PumpUntilIdle());
    Choose(Chara(), IDC_CHARA_BROW, 1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(MenuEnabled(IDM_REDO));
    messageBoxAnswer = IDNO;
    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(MenuEnabled(IDM_UNDO));
    EXPECT_FALSE(MenuEnabled(IDM_REDO));
}

}  // namespace
