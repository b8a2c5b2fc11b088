// The keys of a text field under the main window's accelerators, pressed as
// a user presses them: the key message goes through the program's own
// message loop step with Ctrl held down.
#include "win32/shell/gui_fixture.h"

#include "resource.h"

#include <string>

using gui::MainWindowTest;

namespace {

const char kExitText[] = "ｱﾌﾟﾘｹｰｼｮﾝを終了します。\nよろしいですか？";

class TextKeysTest : public MainWindowTest {
  protected:
    // Ctrl + key pressed while `target` has the focus.
    void CtrlKey(HWND target, unsigned vk) { PressKey(target, vk, true); }
    HWND NameField() const { return GetDlgItem(Chara(), IDC_CHARA_NAME); }
};

// In the name field Ctrl+X cuts, Ctrl+V pastes and Ctrl+Z undoes the last
// edit, and none of them reaches the accelerators (no exit question).
TEST_F(TextKeysTest, NameFieldKeepsItsEditingKeys) {
    HWND name = NameField();
    ASSERT_TRUE(IsWindowEnabled(name));
    SetWindowTextA(name, "hero");
    const struct {
        unsigned vk;
        int selStart, selEnd;  // the selection before the key
        const char *after;
    } steps[] = {
        {'X', 0, 2, "ro"},    // cut "he"
        {'V', 2, 2, "rohe"},  // paste it at the end
        {'Z', 4, 4, "ro"},    // undo the paste
        {'C', 0, 2, "ro"},    // copy changes nothing
        {'V', 2, 2, "roro"},  // and pastes what was copied
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.vk);
        SendMessageA(name, EM_SETSEL, s.selStart, s.selEnd);
        CtrlKey(name, s.vk);
        EXPECT_EQ(gui::WindowText(name), s.after);
        EXPECT_TRUE(messageBoxes.empty());
        ASSERT_TRUE(IsWindow(Main()));
    }
}

// Away from a text field the accelerators hold: Ctrl+X asks to exit.
TEST_F(TextKeysTest, CtrlXElsewhereStillAsksToExit) {
    messageBoxAnswer = IDNO;
    CtrlKey(GetDlgItem(Main(), IDC_TAB), 'X');
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].text, kExitText);
    EXPECT_TRUE(IsWindow(Main()));
}

}  // namespace
