// The ﾌｧｲﾙ menu's recent designs as a user meets them: opened and saved
// designs listed newest first with numbers, kept across a restart of the
// program, and a design that has gone since said so and dropped.
#include "win32/shell/gui_fixture.h"

#include "resource.h"

#include <string>
#include <vector>

using gui::ForgetRecentFiles;
using gui::MainWindowTest;

namespace {

class RecentFilesTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ForgetRecentFiles();
        MainWindowTest::SetUp();
        gui::AnswerFileDialogs(nullptr);
    }
    void TearDown() override {
        gui::StopAnsweringFileDialogs();
        MainWindowTest::TearDown();
        ForgetRecentFiles();
    }
    // The numbered items of the ﾌｧｲﾙ menu as it opens.
    std::vector<std::string> RecentItems() {
        HMENU file = GetSubMenu(GetMenu(Main()), 0);
        SendMessageA(Main(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        std::vector<std::string> items;
        for (int i = 0; i < 8; i++) {
            char text[600];
            if (GetMenuStringA(file, IDM_RECENT_FIRST + i, text, sizeof text, MF_BYCOMMAND) > 0)
                items.push_back(text);
        }
        return items;
    }
    // The ﾌｧｲﾙ menu as it opens, item by item: "-" for a separator, the
    // command's name otherwise ("1" .. "8" for the recent designs).
    std::vector<std::string> Layout() {
        HMENU file = GetSubMenu(GetMenu(Main()), 0);
        SendMessageA(Main(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        std::vector<std::string> items;
        for (int i = 0, n = GetMenuItemCount(file); i < n; i++) {
            UINT id = GetMenuItemID(file, i);
            if (GetMenuState(file, i, MF_BYPOSITION) & MF_SEPARATOR)
                items.push_back("-");
            else if (id == IDM_NEW)
                items.push_back("new");
            else if (id == IDM_OPEN)
                items.push_back("open");
            else if (id == IDM_SAVE)
                items.push_back("save");
            else if (id == IDM_SAVEAS)
                items.push_back("save as");
            else if (id == IDM_EXIT)
                items.push_back("exit");
            else if (id >= IDM_RECENT_FIRST && id < IDM_RECENT_FIRST + 8)
                items.push_back(std::to_string(id - IDM_RECENT_FIRST + 1));
            else
                items.push_back("?" + std::to_string(id));
        }
        return items;
    }
    void Restart() {
        MainWindowTest::Restart();
        gui::AnswerFileDialogs(nullptr);
    }
};

TEST_F(RecentFilesTest, OpenedAndSavedDesignsAreListedAndKept) {
    EXPECT_TRUE(RecentItems().empty());
    const std::string a = workFolder + "\\a.tav", b = workFolder + "\\b&c.tav";
    ASSERT_TRUE(CopyFileA((gui::SampleFolder() + "\\demo.tav").c_str(), a.c_str(), FALSE));
    gui::AnswerFileDialogs(a.c_str());
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntilIdle());
    gui::AnswerFileDialogs(b.c_str());
    Command(IDM_SAVEAS);
    ASSERT_TRUE(PumpUntilIdle());
    const std::vector<std::string> expected = {"&1 " + workFolder + "\\b&&c.tav", "&2 " + a};
    EXPECT_EQ(RecentItems(), expected);

    // Choosing an entry opens it.
    messageBoxes.clear();
    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    Command(IDM_RECENT_FIRST + 1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_EQ(std::string(Document_Path()), a);
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + a, "&2 " + workFolder + "\\b&&c.tav"}));
}

TEST_F(RecentFilesTest, ListSurvivesARestartAndAVanishedFileIsDropped) {
    const std::string a = workFolder + "\\a.tav", b = workFolder + "\\b.tav";
    for (const std::string *p : {&a, &b}) {
        gui::AnswerFileDialogs(p->c_str());
        Command(IDM_SAVEAS);
        ASSERT_TRUE(PumpUntilIdle());
    }
    const std::string work = workFolder;
    // The work folder goes with the fixture's teardown: keep the files.
    const std::string keepA = work + "-a.tav", keepB = work + "-b.tav";
    ASSERT_TRUE(CopyFileA(a.c_str(), keepA.c_str(), FALSE));
    gui::AnswerFileDialogs(keepB.c_str());
    Command(IDM_SAVEAS);
    gui::AnswerFileDialogs(keepA.c_str());
    Command(IDM_SAVEAS);
    ASSERT_TRUE(PumpUntilIdle());
    Restart();
    const std::vector<std::string> items = RecentItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], "&1 " + keepA);
    EXPECT_EQ(items[1], "&2 " + keepB);

    ASSERT_TRUE(DeleteFileA(keepB.c_str()));
    messageBoxes.clear();
    Command(IDM_RECENT_FIRST + 1);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_NE(messageBoxes[0].text.find(keepB), std::string::npos) << messageBoxes[0].text;
    EXPECT_EQ(messageBoxes[0].text.find("ﾌｧｲﾙが見つかりません。"), 0u);
    const std::vector<std::string> after = RecentItems();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], "&1 " + keepA);
    EXPECT_EQ(after[1].substr(0, 3), "&2 ");
    EXPECT_EQ(after[1].find(keepB), std::string::npos);
    DeleteFileA(keepA.c_str());
}

// The fixed entries, a separator, the recent designs, a separator, 終了:
// however often the menu opens and however the list grows and shrinks, two
// separators never stand together, and without recent designs there is one.
TEST_F(RecentFilesTest, RecentDesignsStandBetweenTwoSeparators) {
    typedef std::vector<std::string> Items;
    const Items none = {"new", "open", "save", "save as", "-", "exit"};
    EXPECT_EQ(Layout(), none);
    EXPECT_EQ(Layout(), none);

    const std::string a = workFolder + "\\a.tav", b = workFolder + "\\b.tav";
    gui::AnswerFileDialogs(a.c_str());
    Command(IDM_SAVEAS);
    ASSERT_TRUE(PumpUntilIdle());
    const Items one = {"new", "open", "save", "save as", "-", "1", "-", "exit"};
    EXPECT_EQ(Layout(), one);
    EXPECT_EQ(Layout(), one);

    gui::AnswerFileDialogs(b.c_str());
    Command(IDM_SAVEAS);
    ASSERT_TRUE(PumpUntilIdle());
    const Items two = {"new", "open", "save", "save as", "-", "1", "2", "-", "exit"};
    EXPECT_EQ(Layout(), two);
    EXPECT_EQ(Layout(), two);

    // Files that have gone drop out one by one when chosen.
    ASSERT_TRUE(DeleteFileA(a.c_str()));
    ASSERT_TRUE(DeleteFileA(b.c_str()));
    Command(IDM_RECENT_FIRST + 0);
    EXPECT_EQ(Layout(), one);
    Command(IDM_RECENT_FIRST + 0);
    EXPECT_EQ(Layout(), none);
    EXPECT_EQ(messageBoxes.size(), 2u);
}

}  // namespace
