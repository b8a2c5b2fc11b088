// The window title and document path of a new design, and the file dialogs
// and message boxes as seen through their seams.
#include "win32/shell/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The literal holds a label and a pattern, each ended by its own NUL; the closing NUL of the
// literal then gives the second one that must end a filter list.
const char kFilter[] = "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾝﾃﾞｰﾀ(*.tav)\0*.tav\0";

std::string Title() {
    char t[512];
    GetWindowTextA(g_app.mainWnd, t, sizeof t);
    return t;
}

class DocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A popup without WS_VISIBLE is enough here: the title is plain window text, so it can be
        // set and read back without the real main window.
        g_app.mainWnd = CreateWindowA("Static", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    }
    void TearDown() override {
        DestroyWindow(g_app.mainWnd);
        g_app.mainWnd = NULL;
    }
};

TEST_F(DocumentTest, NewDesignIsNamedInTheDefaultFolder) {
    // The folder has a dot and no closing backslash, so the path must gain one separator and the
    // title must come from the file name alone.
    Document_SetDefaultFolder("C:\\work\\a.b");
    Document_ResetPath();
    EXPECT_STREQ(Document_Path(), "C:\\work\\a.b\\新規ｷｬﾗｸﾀｰ.tav");
    EXPECT_EQ(Title(), "新規ｷｬﾗｸﾀｰ - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ");

    // The title is rewritten only when the modified flag changes.
    Title_Set(1);
    EXPECT_EQ(Title(), "新規ｷｬﾗｸﾀｰ* - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ");
    // Foreign text serves as a probe: a second Title_Set(1) that wrote the title again would wipe
    // it out.
    SetWindowTextA(g_app.mainWnd, "untouched");
    Title_Set(1);
    EXPECT_EQ(Title(), "untouched");
    Title_Set(0);
    EXPECT_EQ(Title(), "新規ｷｬﾗｸﾀｰ - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ");
    // A reset rewrites it even when the flag did not change.
    SetWindowTextA(g_app.mainWnd, "untouched");
    // A root folder already ends in a backslash, so here the path must not gain another.
    Document_SetDefaultFolder("D:\\");
    Document_ResetPath();
    EXPECT_STREQ(Document_Path(), "D:\\新規ｷｬﾗｸﾀｰ.tav");
    EXPECT_EQ(Title(), "新規ｷｬﾗｸﾀｰ - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ");
}

OPENFILENAMEA g_seen;
int g_seenSave = -1;
const char *g_answer = nullptr;

BOOL FakeDialog(OPENFILENAMEA *ofn, int save) {
    // This copies the structure but not its strings, so a test may read only those that still live
    // after the dialog call returns.
    g_seen = *ofn;
    g_seenSave = save;
    if (!g_answer) return FALSE;
    lstrcpynA(ofn->lpstrFile, g_answer, ofn->nMaxFile);
    // The answer differs from the index 3 the open test passes in, so a value that was not written
    // back would show.
    ofn->nFilterIndex = 1;
    return TRUE;
}

TEST(FileDialogs, OpenAndSaveGoThroughTheSeam) {
    FileDialogFn old = Seam_SetFileDialog(FakeDialog);
    ASSERT_TRUE(old != nullptr);

    char buffer[FIG_MAX_PATH] = "";
    g_answer = "C:\\d\\hero.tav";
    int index = 3;
    EXPECT_EQ(FileDlg_Open(NULL, buffer, sizeof buffer, "C:\\d", kFilter, &index, "ﾌｧｲﾙを開く"), 1);
    EXPECT_EQ(g_seenSave, 0);
    EXPECT_STREQ(buffer, "C:\\d\\hero.tav");
    EXPECT_EQ(index, 1);  // the chosen index is stored back
    EXPECT_STREQ(g_seen.lpstrInitialDir, "C:\\d");
    EXPECT_STREQ(g_seen.lpstrTitle, "ﾌｧｲﾙを開く");
    EXPECT_EQ(g_seen.nFilterIndex, 3u);
    EXPECT_EQ(g_seen.Flags, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY));

    g_answer = nullptr;
    EXPECT_EQ(FileDlg_Open(NULL, buffer, sizeof buffer, "C:\\d", kFilter, nullptr, "t"), 0);
    EXPECT_EQ(g_seen.nFilterIndex, 1u);  // no index given: the first filter

    strcpy(buffer, "C:\\d\\新規ｷｬﾗｸﾀｰ.tav");
    g_answer = "C:\\e\\hero.tav";
    EXPECT_EQ(FileDlg_Save(NULL, buffer, sizeof buffer, nullptr, kFilter, 1, "名前を付けて保存"), 1);
    EXPECT_EQ(g_seenSave, 1);
    EXPECT_STREQ(buffer, "C:\\e\\hero.tav");
    EXPECT_STREQ(g_seen.lpstrDefExt, "tav");
    EXPECT_TRUE(g_seen.lpfnHook == FileDlg_Hook);
    EXPECT_EQ(g_seen.Flags, static_cast<DWORD>(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR |
                                               OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    g_answer = nullptr;
    EXPECT_EQ(FileDlg_Save(NULL, buffer, sizeof buffer, nullptr, kFilter, 1, "t"), 0);

    // The setter returns the function it replaces, which proves the fake was still installed, and
    // the call takes it out before later tests run.
    EXPECT_TRUE(Seam_SetFileDialog(nullptr) == FakeDialog);
}

int g_boxes = 0;
int FakeBox(HWND, const char *text, const char *, UINT type) {
    g_boxes++;
    // Yes needs both the text "q" and the MB_YESNO bit, so the test fails if either is lost on the
    // way through the seam.
    return std::string(text) == "q" && (type & MB_YESNO) ? IDYES : IDNO;
}

TEST(MessageBoxes, GoThroughTheSeam) {
    Seam_SetMessageBox(FakeBox);
    EXPECT_EQ(App_MessageBox(NULL, "q", "c", MB_YESNO), IDYES);
    EXPECT_EQ(App_MessageBox(NULL, "other", "c", MB_YESNO), IDNO);
    EXPECT_EQ(g_boxes, 2);
    EXPECT_TRUE(Seam_SetMessageBox(nullptr) == FakeBox);
}

}  // namespace
