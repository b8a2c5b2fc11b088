// The document commands as a user meets them: the title and its modified
// mark, the question before a modified design is replaced or the program
// ends, the open and save-as dialogs with the working folder kept, the
// messages of a refused open and of a failed save, and the save dialog's
// extension rule in a real dialog.
#include "win32/shell/gui_fixture.h"

#include "model/record_io.h"
#include "resource.h"

#include <string>
#include <vector>

using gui::MainWindowTest;
using gui::ReadBytes;
using gui::WriteBytes;

namespace {

const char kSuffix[] = " - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";
const char kNewName[] = "新規ｷｬﾗｸﾀｰ";
const char kOpenFailed[] = "ﾌｧｲﾙが開けません。";
const char kOpenTitle[] = "ﾌｧｲﾙを開く";
const char kSaveAsTitle[] = "名前を付けて保存";
const char kExitText[] = "ｱﾌﾟﾘｹｰｼｮﾝを終了します。\nよろしいですか？";

// What a file dialog was shown with, and what the fake user answers: a path
// (null cancels), after moving the working folder as a real dialog may.
struct DialogCall {
    int save;
    std::string file;  // the buffer's text when the dialog opened
    std::string initialFolder;
    std::string title;
};
std::vector<DialogCall> g_dialogs;
const char *g_dialogAnswer = nullptr;
std::string g_dialogWandersTo;

BOOL FakeFileDialog(OPENFILENAMEA *ofn, int save) {
    g_dialogs.push_back({save, ofn->lpstrFile, ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "",
                         ofn->lpstrTitle ? ofn->lpstrTitle : ""});
    if (!g_dialogWandersTo.empty()) SetCurrentDirectoryA(g_dialogWandersTo.c_str());
    if (!g_dialogAnswer) return FALSE;
    lstrcpynA(ofn->lpstrFile, g_dialogAnswer, ofn->nMaxFile);
    return TRUE;
}

std::string CurrentFolder() {
    char f[MAX_PATH];
    GetCurrentDirectoryA(sizeof f, f);
    return f;
}

class DocumentCommandsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        g_dialogs.clear();
        g_dialogAnswer = nullptr;
        g_dialogWandersTo = "";
        Seam_SetFileDialog(FakeFileDialog);
        startFolder = CurrentFolder();
    }
    void TearDown() override {
        Seam_SetFileDialog(nullptr);
        MainWindowTest::TearDown();
    }
    std::string Title() const { return gui::WindowText(Main()); }
    std::string startFolder;
};

TEST_F(DocumentCommandsTest, TitleShowsTheNameAndTheModifiedMark) {
    EXPECT_EQ(Title(), std::string(kNewName) + kSuffix);
    Document_SetModified(1);
    EXPECT_EQ(Title(), std::string(kNewName) + "*" + kSuffix);
    EXPECT_TRUE(Document_IsModified());
    // New (answering No to the question) clears the mark.
    messageBoxAnswer = IDNO;
    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Title(), std::string(kNewName) + kSuffix);
    EXPECT_FALSE(Document_IsModified());
}

// Typing in the name field marks the design modified with the first key,
// and typing it back as it was clears the mark again.
TEST_F(DocumentCommandsTest, TypingTheNameMarksTheDesignModified) {
    HWND name = GetDlgItem(Chara(), IDC_CHARA_NAME);
    ASSERT_TRUE(IsWindowEnabled(name));
    SetFocus(name);
    SendMessageA(name, EM_SETSEL, 3, 3);  // after "NEW"
    SendMessageA(name, WM_CHAR, 'X', 1);
    EXPECT_EQ(gui::WindowText(name), "NEWX");
    EXPECT_TRUE(Document_IsModified());
    EXPECT_EQ(Title(), std::string(kNewName) + "*" + kSuffix);
    SendMessageA(name, WM_CHAR, '\b', 1);
    EXPECT_EQ(gui::WindowText(name), "NEW");
    EXPECT_FALSE(Document_IsModified());
    EXPECT_EQ(Title(), std::string(kNewName) + kSuffix);
}

// New, open and exit with a modified design ask first; Cancel, and a save
// that fails, keep everything as it was.
TEST_F(DocumentCommandsTest, ModifiedDesignAsksBeforeItIsReplaced) {
    const std::string question = std::string(kNewName) + " への変更を保存しますか？";
    const struct {
        int command;
        int answer;
        bool goesOn;  // the command went ahead
    } cases[] = {
        {IDM_NEW, IDCANCEL, false},  {IDM_NEW, IDYES, false},  // the save fails: nothing replaced
        {IDM_NEW, IDNO, true},       {IDM_OPEN, IDCANCEL, false}, {IDM_OPEN, IDNO, true},
        {IDM_EXIT, IDCANCEL, false}, {IDM_EXIT, IDYES, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.answer);
        Document_SetModified(1);
        SetDlgItemTextA(Chara(), IDC_CHARA_NAME, "hero");
        messageBoxes.clear();
        g_dialogs.clear();
        messageBoxAnswer = c.answer;
        Command(c.command);
        ASSERT_TRUE(PumpUntilIdle());
        ASSERT_FALSE(messageBoxes.empty());
        EXPECT_EQ(messageBoxes[0].text, question);
        EXPECT_EQ(messageBoxes[0].type & (MB_ICONMASK | MB_TYPEMASK),
                  static_cast<UINT>(MB_ICONQUESTION | MB_YESNOCANCEL));
        ASSERT_TRUE(IsWindow(Main()));
        if (c.answer == IDYES) {
            // Untitled: Yes goes through the save-as dialog, here cancelled.
            ASSERT_EQ(g_dialogs.size(), 1u);
            EXPECT_EQ(g_dialogs[0].save, 1);
        }
        if (c.command == IDM_NEW) {
            EXPECT_EQ(gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)), c.goesOn ? "NEW" : "hero");
            EXPECT_EQ(Document_IsModified(), c.goesOn ? 0 : 1);
        }
        if (c.command == IDM_OPEN) {
            EXPECT_EQ(g_dialogs.size(), c.goesOn ? 1u : 0u);
        }
    }
    // Exit with a modified design: No ends the program without the exit
    // question.
    Document_SetModified(1);
    messageBoxes.clear();
    messageBoxAnswer = IDNO;
    Command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(Main()));
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].text, question);
}

TEST_F(DocumentCommandsTest, UnmodifiedDesignExitsWithTheExitQuestion) {
    messageBoxAnswer = IDNO;
    Command(IDM_EXIT);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].text, kExitText);
    EXPECT_TRUE(IsWindow(Main()));
}

TEST_F(DocumentCommandsTest, SaveOfAnUntitledDesignProposesTheDefaultFolder) {
    g_dialogWandersTo = "C:\\";
    SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(IDM_SAVE, 1), 0);  // Ctrl+S
    ASSERT_EQ(g_dialogs.size(), 1u);
    EXPECT_EQ(g_dialogs[0].save, 1);
    EXPECT_EQ(g_dialogs[0].title, kSaveAsTitle);
    EXPECT_EQ(g_dialogs[0].file, startFolder + "\\" + kNewName + ".tav");
    EXPECT_EQ(g_dialogs[0].initialFolder, "");  // the dialog starts in the name's folder
    EXPECT_EQ(CurrentFolder(), startFolder);
    EXPECT_TRUE(messageBoxes.empty());  // a cancelled dialog changes nothing
    EXPECT_EQ(Title(), std::string(kNewName) + kSuffix);
}

// A file that is no design: the open failure, the title and the untitled
// state as they were, and Ctrl+S still asks for a name; the default folder
// follows the chosen file all the same.
TEST_F(DocumentCommandsTest, RefusedOpenKeepsTheDocument) {
    CreateDirectoryA((workFolder + "\\G").c_str(), NULL);
    const std::string bad = workFolder + "\\G\\bad.tav";
    ASSERT_TRUE(WriteBytes(bad, std::string("TAVX\x64\0\0\0", 8)));
    g_dialogAnswer = bad.c_str();
    g_dialogWandersTo = workFolder + "\\G";
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_EQ(g_dialogs.size(), 1u);
    EXPECT_EQ(g_dialogs[0].save, 0);
    EXPECT_EQ(g_dialogs[0].title, kOpenTitle);
    EXPECT_EQ(g_dialogs[0].initialFolder, startFolder);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].text, kOpenFailed);
    EXPECT_EQ(messageBoxes[0].caption, kOpenTitle);
    EXPECT_EQ(messageBoxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Title(), std::string(kNewName) + kSuffix);
    EXPECT_TRUE(Document_IsUntitled());
    EXPECT_EQ(CurrentFolder(), startFolder);
    EXPECT_EQ(std::string(Document_DefaultFolder()), workFolder + "\\G\\");

    g_dialogs.clear();
    g_dialogAnswer = nullptr;
    g_dialogWandersTo = "";
    Command(IDM_SAVE);
    ASSERT_EQ(g_dialogs.size(), 1u);
    EXPECT_EQ(g_dialogs[0].save, 1);
    EXPECT_EQ(g_dialogs[0].file, startFolder + "\\" + kNewName + ".tav");
}

// A save that cannot be written names the file, and the design stays
// modified under its new name.
TEST_F(DocumentCommandsTest, FailedSaveTellsTheUserAndKeepsTheDesignModified) {
    const std::string target = workFolder + "\\no such folder\\hero.tav";
    g_dialogAnswer = target.c_str();
    Command(IDM_SAVEAS);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_NE(messageBoxes[0].text.find(target), std::string::npos) << messageBoxes[0].text;
    EXPECT_EQ(messageBoxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(Document_IsModified());
    EXPECT_EQ(Title(), std::string("hero*") + kSuffix);
    EXPECT_FALSE(gui::FileExists(target));
    EXPECT_EQ(CurrentFolder(), startFolder);
}

// The real save dialog: when the user picks the file type, the hook gives
// the typed name the type's extension in the dialog's own name box.
TEST_F(DocumentCommandsTest, SaveDialogGivesTheNameTheTypesExtension) {
    Seam_SetFileDialog(nullptr);
    std::string seen;
    gui::ModalDriver driver([&]() {
        HWND dlg = gui::FindThreadWindow(kSaveAsTitle);
        if (!dlg) return false;
        HWND box = GetDlgItem(dlg, 1148);
        HWND types = GetDlgItem(dlg, 1136);
        if (!box || !types) return false;
        SetWindowTextA(box, "hero.png");
        // What the type list sends when the user picks a row.
        SendMessageA(types, CB_SETCURSEL, 0, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1136, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1136, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        seen = gui::WindowText(box);
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    Command(IDM_SAVEAS);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(seen, "hero.tav");
    EXPECT_EQ(CurrentFolder(), startFolder);
}

}  // namespace

namespace {

// Save as, Ctrl+S without a dialog, open, save again: the same bytes each
// time, and the titles follow the file's name up to its last dot.
TEST_F(DocumentCommandsTest, SaveOpenSaveGivesIdenticalBytes) {
    HWND chara = Chara();
    SetDlgItemTextA(chara, IDC_CHARA_NAME, "hero");
    Choose(chara, IDC_CHARA_EYE, 1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(Document_IsModified());
    EXPECT_EQ(Title(), std::string(kNewName) + "*" + kSuffix);

    const std::string first = workFolder + "\\a.b.tav";
    g_dialogAnswer = first.c_str();
    Command(IDM_SAVEAS);
    EXPECT_TRUE(messageBoxes.empty());
    const std::string saved = ReadBytes(first);
    ASSERT_GT(saved.size(), 8u);
    EXPECT_EQ(saved.substr(0, 8), std::string("TAV\0\x64\0\0\0", 8));
    EXPECT_EQ(Title(), std::string("a.b") + kSuffix);
    EXPECT_FALSE(Document_IsModified());

    g_dialogs.clear();
    ASSERT_TRUE(DeleteFileA(first.c_str()));
    Command(IDM_SAVE);
    EXPECT_TRUE(g_dialogs.empty());
    EXPECT_EQ(ReadBytes(first), saved);

    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(gui::WindowText(GetDlgItem(chara, IDC_CHARA_NAME)), "NEW");
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_EQ(gui::WindowText(GetDlgItem(chara, IDC_CHARA_NAME)), "hero");
    EXPECT_EQ(SendDlgItemMessageA(chara, IDC_CHARA_EYE, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Title(), std::string("a.b") + kSuffix);
    EXPECT_FALSE(Document_IsUntitled());
    EXPECT_FALSE(Document_IsModified());

    const std::string second = workFolder + "\\again.tav";
    g_dialogAnswer = second.c_str();
    Command(IDM_SAVEAS);
    EXPECT_EQ(ReadBytes(second), saved);
}

int g_failAt = -1;
int g_written = 0;
size_t FailingWrite(const void *bytes, size_t size, int file) {
    if (g_failAt >= 0 && g_written + static_cast<int>(size) > g_failAt) {
        size_t part = static_cast<size_t>(g_failAt - g_written);
        FILE_Write(bytes, 1, part, file);
        g_written = g_failAt;
        return part;
    }
    g_written += static_cast<int>(size);
    return FILE_Write(bytes, 1, size, file);
}

// A save that fails at any byte leaves the previous file as it was, tells
// the user, and keeps the design modified.
TEST_F(DocumentCommandsTest, InterruptedSaveKeepsThePreviousFile) {
    const std::string path = workFolder + "\\hero.tav";
    g_dialogAnswer = path.c_str();
    Command(IDM_SAVEAS);
    const std::string before = ReadBytes(path);
    ASSERT_GT(before.size(), 8u);
    SetDlgItemTextA(Chara(), IDC_CHARA_NAME, "changed");
    File_WriteProc old = File_SetWriteProc(FailingWrite);
    for (int at = 0; at < static_cast<int>(before.size()); at++) {
        SCOPED_TRACE(at);
        messageBoxes.clear();
        g_failAt = at;
        g_written = 0;
        Command(IDM_SAVE);
        EXPECT_EQ(ReadBytes(path), before);
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_NE(messageBoxes[0].text.find(path), std::string::npos);
        EXPECT_TRUE(Document_IsModified());
    }
    File_SetWriteProc(old);
    g_failAt = -1;
}

}  // namespace
