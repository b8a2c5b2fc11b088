// Where the folder and file dialogs start, as a user meets them: the SAVE
// page's browse button at the folder in its field (or the nearest folder
// above it that exists), and the open and save-as dialogs in the folder of
// the current design, else of the newest recent design, also after a
// restart of the program.
#include "win32/shell/gui_fixture.h"

#include "libs/folder_chooser_view.h"

#include "resource.h"

#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

const char kBrowseTitle[] = "出力ﾌｫﾙﾀﾞの指定";
const char kNewName[] = "新規ｷｬﾗｸﾀｰ.tav";

// What each file dialog was opened with; the fake user answers with a path
// (null cancels).
struct DialogCall {
    int save;
    std::string file, initialFolder;
};
std::vector<DialogCall> g_dialogs;
std::string g_answer;

BOOL FakeFileDialog(OPENFILENAMEA *ofn, int save) {
    g_dialogs.push_back({save, ofn->lpstrFile, ofn->lpstrInitialDir ? ofn->lpstrInitialDir : ""});
    if (g_answer.empty()) return FALSE;
    lstrcpynA(ofn->lpstrFile, g_answer.c_str(), ofn->nMaxFile);
    return TRUE;
}

class FoldersTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        g_dialogs.clear();
        g_answer.clear();
        Seam_SetFileDialog(FakeFileDialog);
    }
    void TearDown() override {
        Seam_SetFileDialog(nullptr);
        MainWindowTest::TearDown();
    }
    void Restart() {
        MainWindowTest::Restart();
        Seam_SetFileDialog(FakeFileDialog);
    }
    // The dialog the command opens, cancelled.
    DialogCall Shown(int command) {
        g_dialogs.clear();
        g_answer.clear();
        Command(command);
        EXPECT_EQ(g_dialogs.size(), 1u);
        return g_dialogs.empty() ? DialogCall{} : g_dialogs[0];
    }
    void Answered(int command, const std::string &path) {
        g_answer = path;
        Command(command);
        g_answer.clear();
        ASSERT_TRUE(PumpUntilIdle());
    }
};

// The browse button with a folder in the field: the chooser shows that
// folder, or the nearest one above it that exists, selected; OK without
// touching the tree puts it into the field.
TEST_F(FoldersTest, BrowseStartsAtTheFieldsFolderOrTheNearestOneAboveIt) {
    const std::string out = workFolder + "\\out";
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), NULL));
    const struct {
        std::string typed;
    } cases[] = {{out}, {out + "\\"}, {out + "\\not\\made\\yet"}};
    HWND save = g_app.savePage;
    HWND field = GetDlgItem(save, IDC_SAVE_FOLDER);
    App_ShowPage(2, 0);
    ASSERT_TRUE(IsWindowVisible(save));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        SetWindowTextA(field, c.typed.c_str());
        std::string selected;
        int ticks = 0;
        gui::ModalDriver driver([&]() {
            HWND dlg = gui::FindThreadWindow(kBrowseTitle);
            if (!dlg) return false;
            // The tree fills and selects its start folder as it goes (on a
            // busy machine that may take seconds).
            selected = FolderChooser_Selection(dlg);
            if (selected != "out" && ++ticks < 400) return false;
            PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
        Click(save, IDC_SAVE_BROWSE);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(selected, "out");
        EXPECT_EQ(lstrcmpiA(gui::WindowText(field).c_str(), out.c_str()), 0) << gui::WindowText(field);
    }
}

// Open and save as start where the user's designs are: in a fresh
// installation the working folder; then the folder of the design being
// edited; for a new design the folder of the newest recent design, also
// after a restart; once that folder is gone, the working folder again.
TEST_F(FoldersTest, OpenAndSaveAsStartInTheDesignsFolder) {
    const std::string start = workFolder;
    DialogCall open = Shown(IDM_OPEN);
    EXPECT_EQ(open.initialFolder, start);
    DialogCall saveAs = Shown(IDM_SAVEAS);
    EXPECT_EQ(saveAs.file, start + "\\" + kNewName);

    // Outside the work folder, which goes with each run of the fixture.
    const std::string g = workFolder + "-G";
    ASSERT_TRUE(CreateDirectoryA(g.c_str(), NULL));
    const std::string hero = g + "\\hero.tav";
    Answered(IDM_SAVEAS, hero);
    ASSERT_TRUE(gui::FileExists(hero));
    EXPECT_EQ(Shown(IDM_OPEN).initialFolder, g + "\\");
    EXPECT_EQ(Shown(IDM_SAVEAS).file, hero);

    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Shown(IDM_OPEN).initialFolder, g + "\\");
    EXPECT_EQ(Shown(IDM_SAVEAS).file, g + "\\" + kNewName);

    Restart();
    EXPECT_NE(workFolder, start);
    EXPECT_EQ(Shown(IDM_OPEN).initialFolder, g + "\\");
    EXPECT_EQ(Shown(IDM_SAVEAS).file, g + "\\" + kNewName);

    ASSERT_TRUE(DeleteFileA(hero.c_str()));
    ASSERT_TRUE(RemoveDirectoryA(g.c_str()));
    EXPECT_EQ(Shown(IDM_OPEN).initialFolder, workFolder);
    EXPECT_EQ(Shown(IDM_SAVEAS).file, workFolder + "\\" + kNewName);
}

}  // namespace
