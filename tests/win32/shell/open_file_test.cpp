// Designs opened the Windows way: named on the command line (what App_Main
// does with it) or dropped on the main window, with the question about
// unsaved changes first and the open failure for a file that is no design.
#include "win32/shell/gui_fixture.h"

#include "resource.h"

#include <shlobj.h>

#include <string>

using gui::MainWindowTest;
using gui::ReadBytes;
using gui::WriteBytes;

namespace {

const char kSuffix[] = " - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";
const char kNewName[] = "新規ｷｬﾗｸﾀｰ";
const char kOpenFailed[] = "ﾌｧｲﾙが開けません。";

// What the shell hands a window a file is dropped on.
HDROP DropOf(const std::string &path) {
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
    if (!mem) return NULL;
    DROPFILES *files = static_cast<DROPFILES *>(GlobalLock(mem));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = FALSE;
    memcpy(reinterpret_cast<char *>(files + 1), path.c_str(), path.size());
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

class OpenFileTest : public MainWindowTest {
  protected:
    std::string Title() const { return gui::WindowText(Main()); }
    std::string Name() const { return gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)); }
    void Drop(const std::string &path) {
        SendMessageA(Main(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(path)), 0);
        Settle();
    }
    void CommandLine(const std::string &path) {
        Main_OpenWhenIdle(Main(), path.c_str());
        Settle();
    }
    // The open waits for the loads to end; then its own loads run.
    void Settle() {
        PumpFor(300);
        ASSERT_TRUE(PumpUntilIdle());
    }
};

TEST_F(OpenFileTest, CommandLineAndDropOpenTheDesign) {
    const std::string demo = gui::SampleFolder() + "\\demo.tav";
    const std::string copy = workFolder + "\\hero.tav";
    ASSERT_TRUE(CopyFileA(demo.c_str(), copy.c_str(), FALSE));
    const struct {
        const char *how;
        bool drop;
    } ways[] = {{"command line", false}, {"drop", true}};
    for (const auto &w : ways) {
        SCOPED_TRACE(w.how);
        Command(IDM_NEW);
        ASSERT_TRUE(PumpUntilIdle());
        ASSERT_EQ(Name(), "NEW");
        messageBoxes.clear();
        if (w.drop)
            Drop(copy);
        else
            CommandLine("hero.tav");  // relative to the working folder
        EXPECT_TRUE(messageBoxes.empty());
        EXPECT_EQ(Name(), "ﾃﾞﾓ");
        EXPECT_EQ(Title(), std::string("hero") + kSuffix);
        EXPECT_EQ(std::string(Document_Path()), copy);
        EXPECT_FALSE(Document_IsUntitled());
        EXPECT_FALSE(Document_IsModified());
    }
}

// A damaged file: the open failure and nothing changed, the default folder
// included. A modified design asks first, and Cancel keeps it.
TEST_F(OpenFileTest, DamagedOrCancelledOpenChangesNothing) {
    CreateDirectoryA((workFolder + "\\G").c_str(), NULL);
    const std::string bad = workFolder + "\\G\\bad.tav";
    ASSERT_TRUE(WriteBytes(bad, std::string("TAV\0\x64\0\0\0\xFF\xFF\xFF\xFF", 12)));
    const std::string folder = Document_DefaultFolder();
    SetDlgItemTextA(Chara(), IDC_CHARA_NAME, "keep");
    ASSERT_TRUE(Document_IsModified());

    const struct {
        const char *how;
        bool drop;
        int answer;  // to the question about unsaved changes
        bool failureShown;
    } cases[] = {
        {"drop, No", true, IDNO, true},
        {"command line, No", false, IDNO, true},
        {"drop, Cancel", true, IDCANCEL, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        messageBoxes.clear();
        messageBoxAnswer = c.answer;
        if (c.drop)
            Drop(bad);
        else
            CommandLine(bad);
        ASSERT_FALSE(messageBoxes.empty());
        EXPECT_EQ(messageBoxes[0].text, std::string(kNewName) + " への変更を保存しますか？");
        EXPECT_EQ(messageBoxes.size(), c.failureShown ? 2u : 1u);
        if (c.failureShown) {
            EXPECT_EQ(messageBoxes.back().text, kOpenFailed);
        }
        EXPECT_EQ(Name(), "keep");
        EXPECT_EQ(Title(), std::string(kNewName) + "*" + kSuffix);
        EXPECT_TRUE(Document_IsUntitled());
        EXPECT_EQ(std::string(Document_DefaultFolder()), folder);
    }
}

}  // namespace
