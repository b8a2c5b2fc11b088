// The SAVE page and the export, driven as a user would: type the name and
// the folder, show the page, click the output button, then look at the
// files, the progress bar, the messages and the pages' choices.
//
// The tests give the design document their dress records (the document
// owns them then) and show the first.
#include "win32/shell/gui_fixture.h"

#include <commctrl.h>

#include "model/character_picture.h"
#include "dynarray.h"
#include "export/macro_list.h"
#include "model/catalogue.h"
#include "model/design_document.h"
#include "model/dress.h"
#include "resource.h"
#include "win32/export/export_dlg.h"
#include "win32/pages/pages.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

const char kDoneText[] = "イメージ出力が終了しました。";
const char kExportCaption[] = "イメージ出力";
// ClickOutput finds the progress dialog by this caption, so it has to match the dialog's title
// exactly; otherwise barMax stays -1.
const char kProgressCaption[] = "イメージ出力中…";

// Paths taken from the program's debug output, in the order they were reported. The list is global
// because the debug sink is a plain function and cannot reach the fixture.
std::vector<std::string> g_created;

// Keeps debug lines that begin with "create " and drops the rest. The path runs from byte 7 to the
// newline, so "create C:\a.png\n" is stored as "C:\a.png"; a line without a newline is taken to
// its end.
void RecordCreate(const char *text) {
    if (strncmp(text, "create ", 7) == 0) g_created.push_back(std::string(text + 7, strcspn(text + 7, "\n")));
}

// One dress to put into the design. An output of 1 marks it for export; the tests use both 0 and 2
// as values that must leave it out.
struct DressSpec {
    const char *folder;
    int32_t output;
};

// Captures the "create" lines during each test and offers the steps of an export. A test normally
// seeds dresses, fills in name and folder, calls ClickOutput, then checks g_created, barMax,
// messageBoxes and the files. A failed ASSERT inside a helper ends only that helper, and the test
// itself goes on.
class ExportTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        g_created.clear();
        // Installed after the base class has started, so debug lines from its set-up never reach
        // g_created.
        oldSink_ = Debug_SetSink(RecordCreate);
    }
    void TearDown() override {
        // The earlier sink goes back before the base class shuts down, so shutdown output is not
        // recorded.
        Debug_SetSink(oldSink_);
        MainWindowTest::TearDown();
    }

    HWND DressList() const { return GetDlgItem(g_app.dressPage, IDC_DRESS_LIST); }
    HWND Save() const { return g_app.savePage; }

    // The design's dresses become the specs' (through the document's own
    // edits), and the first is shown.
    void SeedDresses(const std::vector<DressSpec> &specs) {
        DesignDoc *doc = g_app.doc;
        // Counted before the new dresses go in, because this is how many old ones the second loop
        // has to remove.
        const int32_t before = DesignDoc_DressCount(doc);
        for (const DressSpec &s : specs) {
            DressRecord *d = Dress_New();
            // Dress_New gives the record a folder string of its own, which is released before the
            // copy replaces it. The record is the document's once DesignDoc_AddDress succeeds.
            Mem_Free(d->folder);
            d->folder = Str_Dup(s.folder);
            d->output = s.output;
            ASSERT_TRUE(DesignDoc_AddDress(doc, d));
        }
        // Removes the old dresses from the front, relying on the new ones standing behind them.
        // With one old dress and four specs the document goes from five dresses to four. Adding
        // first also means that a non-empty spec list never leaves the document without a dress on
        // the way.
        for (int32_t i = 0; i < before; i++) {
            DesignDoc_ShowDress(doc, 0);
            ASSERT_TRUE(DesignDoc_DeleteDress(doc));
        }
        DesignDoc_ShowDress(doc, 0);
        ASSERT_TRUE(PumpUntilIdle());
    }

    // A click on a tab: the main window is told before and after the switch.
    void ShowTab(int index) {
        HWND tab = GetDlgItem(Main(), IDC_TAB);
        NMHDR hdr = {tab, IDC_TAB, static_cast<UINT>(TCN_SELCHANGING)};
        SendMessageA(Main(), WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
        // TCM_SETCURSEL moves the selection without sending either notification, which is why both
        // are sent by hand around it.
        SendMessageA(tab, TCM_SETCURSEL, index, 0);
        hdr.code = TCN_SELCHANGE;
        SendMessageA(Main(), WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
    }

    void TypeName(const std::string &name) { SetDlgItemTextA(Chara(), IDC_CHARA_NAME, name.c_str()); }
    void TypeFolder(const std::string &folder) { SetDlgItemTextA(Save(), IDC_SAVE_FOLDER, folder.c_str()); }

    // Shows the SAVE page and clicks its output button; records the
    // progress bar's range while the dialog runs.
    void ClickOutput() {
        ShowTab(2);
        ASSERT_TRUE(IsWindowVisible(Save()));
        // Reset on each click, so a click that opens no progress dialog leaves -1 and not the
        // range of the export before.
        barMax = -1;
        // Set up before the click, since the range can be read only while the progress dialog
        // exists. The function returns false until the dialog is found.
        gui::ModalDriver driver([this] {
            HWND dlg = gui::FindThreadWindow(kProgressCaption);
            if (!dlg) return false;
            // With FALSE as its first argument PBM_GETRANGE returns the upper limit of the range.
            barMax = static_cast<int>(SendDlgItemMessageA(dlg, IDC_PROGRESS, PBM_GETRANGE, FALSE, 0));
            return true;
        });
        Click(Save(), IDC_SAVE_OUTPUT);
        ASSERT_TRUE(PumpUntilIdle());
    }

    // The expressions' folder names in catalogue order. The export uses them as the picture file
    // names, without ".png".
    std::vector<std::string> Expressions() const {
        std::vector<std::string> out;
        const DynArray *list = Catalogue_Get()->expressions;
        for (int32_t i = 0; i < PtrArray_Count(list); i++)
            out.push_back(static_cast<const CatalogueEntry *>(PtrArray_Get(list, i))->folder);
        return out;
    }

    // A file that cannot be opened gives an empty string, the same as an empty file. Binary mode
    // keeps the "\r\n" line ends that the macro list checks compare.
    std::string ReadFile(const std::string &path) {
        std::string bytes;
        FILE *f = fopen(path.c_str(), "rb");
        if (!f) return bytes;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        fclose(f);
        return bytes;
    }

    // Upper limit of the progress bar in the last ClickOutput, or -1 when no progress dialog was
    // seen.
    int barMax = -1;

  private:
    Debug_Sink oldSink_ = nullptr;
};

TEST_F(ExportTest, MarkedDressesTimesExpressionsThenMacroListAndChoicesRestored) {
    // Only "default" and "red" have output 1, so eight expressions give 2 x 8 = 16 pictures.
    SeedDresses({{"default", 1}, {"off", 0}, {"red", 1}, {"third", 2}});
    for (const char *sep : {"", "\\"}) {
        SCOPED_TRACE(*sep ? "folder with a trailing separator" : "folder without one");
        g_created.clear();
        messageBoxes.clear();
        // Each pass has its own root, so files left by the first cannot satisfy the second. The
        // test creates neither level of it; the export has to.
        std::string root = workFolder + (*sep ? "\\with\\out" : "\\without\\out");
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the page is told separately. Index 2 is "red",
        // and with expression 3 below it is the choice the export has to bring back.
        SendMessageA(DressList(), LB_SETCURSEL, 2, 0);
        SendMessageA(g_app.dressPage, WM_COMMAND, MAKEWPARAM(IDC_DRESS_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(DressList()));
        ASSERT_TRUE(PumpUntilIdle());
        Choose(Chara(), IDC_CHARA_EXPRESSION, 3);
        ASSERT_TRUE(PumpUntilIdle());
        TypeName("abc");
        TypeFolder(root + sep);
        DWORD started = GetTickCount();
        ClickOutput();
        DWORD exportMs = GetTickCount() - started;

        std::vector<std::string> x = Expressions();
        ASSERT_EQ(x.size(), 8u);
        // All expressions of one dress come before the next dress, and the comparison checks that
        // order. It also fails on extra entries, so macro.txt must not be reported by a "create"
        // line.
        std::vector<std::string> expected;
        for (const char *f : {"default", "red"})
            for (const std::string &e : x) expected.push_back(root + "\\abc\\" + f + "\\" + e + ".png");
        EXPECT_EQ(g_created, expected);
        for (const std::string &p : expected) EXPECT_TRUE(gui::FileExists(p)) << p;
        EXPECT_FALSE(gui::FileExists(root + "\\abc\\off\\sumashi.png"));
        EXPECT_FALSE(gui::FileExists(root + "\\abc\\third\\sumashi.png"));
        // The bar counts the 16 pictures and leaves out macro.txt.
        EXPECT_EQ(barMax, 16);
        // These pointers lead into the strings of x, which must stay unchanged while xs is in use.
        std::vector<const char *> xs;
        for (const std::string &e : x) xs.push_back(e.c_str());
        EXPECT_EQ(ReadFile(root + "\\abc\\macro.txt"), MacroList_Format("abc", xs.data(), 8));

        // The end, the pictures written and the character's folder, whether
        // or not the typed folder ends with a separator.
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_EQ(messageBoxes[0].text, std::string(kDoneText) + "\n16 個のファイルを出力しました。\n" + root + "\\abc");
        EXPECT_EQ(messageBoxes[0].caption, kExportCaption);
        EXPECT_EQ(messageBoxes[0].type, static_cast<UINT>(MB_OK));

        // The choices from before, and the preview drawing them: the
        // exported picture of the same choices has the same pixels.
        EXPECT_EQ(SendMessageA(DressList(), LB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessageA(Chara(), IDC_CHARA_EXPRESSION, CB_GETCURSEL, 0, 0), 3);
        EXPECT_TRUE(IsWindowEnabled(Main()));
        // Dress 2 and expression 3 are selected again, so the preview is drawn here and compared
        // with red's picture for x[3].
        DIB now = DIB_Create(32, PREVIEW_CANVAS_WIDTH, PREVIEW_CANVAS_HEIGHT);
        PaintOrder_Draw(Data()->paintOrder, now);
        DIB exported = DIB_CreateFromFile((root + "\\abc\\red\\" + x[3] + ".png").c_str());
        ASSERT_TRUE(exported != nullptr);
        ASSERT_EQ(DIB_Bits(exported), 32);
        size_t bytes = static_cast<size_t>(DIB_Pitch(now)) * DIB_Height(now);
        EXPECT_EQ(memcmp(DIB_Pixels(now), DIB_Pixels(exported), bytes), 0);
        int opaque = 0;
        // Byte 3 of each four-byte pixel is its alpha, so the loop counts fully opaque pixels.
        for (size_t i = 3; i < bytes; i += 4) opaque += DIB_Pixels(exported)[i] == 255;
        EXPECT_GT(opaque, 1000) << "the character is drawn";
        EXPECT_EQ(DIB_Pixels(exported)[3], 0) << "uncovered pixels are transparent";
        DIB_Delete_(now);
        DIB_Delete_(exported);

        // For the log, not checked: the export's time per picture against
        // composing (CharacterPicture_Compose) and encoding one.
        started = GetTickCount();
        // Eight pictures are composed and encoded here, against 16 in the export, hence the
        // different divisors below. Each one overwrites the same plain.png.
        for (int j = 0; j < 8; j++) {
            CharacterPicture pic;
            ASSERT_EQ(CharacterPicture_Compose(CharaPage_Model(Chara()), nullptr,
                                               Catalogue_Get()->expressions
                                                   ? static_cast<const CatalogueEntry *>(
                                                         PtrArray_Get(Catalogue_Get()->expressions, j))
                                                   : nullptr,
                                               &pic),
                      1);
            int file = FILE_Open((workFolder + "\\plain.png").c_str(), "wb");
            ASSERT_NE(file, 0);
            DIB_WritePNG(pic.picture, file, 0);
            FILE_Close(file);
            CharacterPicture_Free(&pic);
        }
        double plainMs = (GetTickCount() - started) / 8.0;
        printf(
            "export: %.1f ms per picture through the SAVE page, %.1f ms to compose and encode one; ratio "
            "%.2f\n",
            exportMs / 16.0, plainMs, exportMs / 16.0 / plainMs);
    }
}

TEST_F(ExportTest, LongNameNamesTheFolderByItsFirst31Bytes) {
    SeedDresses({{"default", 1}});
    // 40 characters. The folder name is cut after "z01234", while the macro list keeps the whole
    // name.
    std::string name = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    TypeName(name);
    std::string root = workFolder + "\\out";
    TypeFolder(root);
    ClickOutput();
    std::string folder = root + "\\" + name.substr(0, 31);
    EXPECT_TRUE(gui::FileExists(folder + "\\default\\sumashi.png"));
    std::string macro = ReadFile(folder + "\\macro.txt");
    EXPECT_NE(macro.find("macro " + name + "_sumashi = &CHAR " + name + " sumashi\r\n"), std::string::npos);
}

// "a b/c" breaks both character rules and must give the first message, which fixes the order of
// the two checks. Each case expects exactly one message.
TEST_F(ExportTest, NameChecksStopTheExportAndSendTheUserToTheName) {
    const struct {
        const char *name;
        const char *message;
    } cases[] = {
        {"a_b", "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _"},
        {"a b/c", "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _"},
        {"あ", "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _"},
        {"a/b", "名前には次の文字は使えません。\n\n\tTAB \\ / : ; * ? \" < > |"},
        {"", "名前を入力して下さい。"},
    };
    SeedDresses({{"default", 1}});
    std::string root = workFolder + "\\out";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messageBoxes.clear();
        TypeName(c.name);
        TypeFolder(root);
        ClickOutput();
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_EQ(messageBoxes[0].text, c.message);
        EXPECT_EQ(messageBoxes[0].caption, "名前入力");
        EXPECT_EQ(messageBoxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(IsWindowVisible(Chara()));
        EXPECT_FALSE(IsWindowVisible(Save()));
        // ClickOutput left the SAVE page showing, so tab 0 here means that the failed check
        // switched the page.
        EXPECT_EQ(SendMessageA(GetDlgItem(Main(), IDC_TAB), TCM_GETCURSEL, 0, 0), 0);
        HWND nameBox = GetDlgItem(Chara(), IDC_CHARA_NAME);
        EXPECT_EQ(GetFocus(), nameBox);
        // The whole name must be selected, ready to be typed over. For the empty name both ends
        // are 0.
        DWORD from = 0, to = 0;
        SendMessageA(nameBox, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, static_cast<DWORD>(GetWindowTextLengthW(nameBox)));  // characters, not bytes
        // The name is checked before anything is written: no picture is started and even the root
        // folder is not created.
        EXPECT_TRUE(g_created.empty());
        EXPECT_FALSE(gui::FileExists(root));
    }
}

TEST_F(ExportTest, OutputButtonFollowsTheMarkedDresses) {
    // Neither 0 nor 2 counts as marked, so the button starts disabled.
    SeedDresses({{"default", 0}, {"other", 2}});
    ShowTab(2);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Save(), IDC_SAVE_OUTPUT)));
    ShowTab(0);
    // The record is changed directly, without an edit through the document. Showing the SAVE page
    // again is what brings the button up to date.
    reinterpret_cast<DressRecord *>(SendMessageA(DressList(), LB_GETITEMDATA, 0, 0))->output = 1;
    ShowTab(2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Save(), IDC_SAVE_OUTPUT)));
    // Still enabled while nothing is marked any more: the click does nothing.
    reinterpret_cast<DressRecord *>(SendMessageA(DressList(), LB_GETITEMDATA, 0, 0))->output = 0;
    // Name and folder are valid, so the silence that follows cannot come from a failed name check.
    TypeName("abc");
    TypeFolder(workFolder + "\\out");
    messageBoxes.clear();
    // Sent straight to the page, so its handler runs whatever state the button is in.
    SendMessageA(Save(), WM_COMMAND, MAKEWPARAM(IDC_SAVE_OUTPUT, BN_CLICKED), 0);
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_FALSE(gui::FileExists(workFolder + "\\out"));
}

TEST_F(ExportTest, FailuresAreReportedInsteadOfSuccess) {
    // In the first case the eight pictures of the climbing dress fail while "ok" can still be
    // written. In the second nothing can be created below "abc": eight pictures and macro.txt make
    // nine.
    const struct {
        const char *what;
        std::vector<DressSpec> dresses;
        bool fileInTheWay;  // a file where the character's folder would be
        int failed;
        const char *firstFailed;  // below the root
    } cases[] = {
        {"dress folder climbing out of the root",
         {{"..\\..\\x", 1}, {"ok", 1}},
         false,
         8,
         "abc\\..\\..\\x\\sumashi.png"},
        {"file in the way of the character folder", {{"default", 1}}, true, 9, "abc\\default\\sumashi.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SeedDresses(c.dresses);
        messageBoxes.clear();
        std::string base = workFolder + (c.fileInTheWay ? "\\blocked" : "\\climb");
        // CreateDirectoryA makes one level at a time, so the folders are created from the outside
        // in.
        CreateDirectoryA(base.c_str(), NULL);
        CreateDirectoryA((base + "\\a").c_str(), NULL);
        std::string root = base + "\\a\\b";
        CreateDirectoryA(root.c_str(), NULL);
        if (c.fileInTheWay) {
            // A plain file named "abc" keeps the export from creating a folder of that name.
            FILE *f = fopen((root + "\\abc").c_str(), "wb");
            ASSERT_TRUE(f != nullptr);
            fclose(f);
        }
        TypeName("abc");
        TypeFolder(root);
        ClickOutput();
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_EQ(messageBoxes[0].caption, kExportCaption);
        EXPECT_NE(messageBoxes[0].text, kDoneText);
        EXPECT_NE(messageBoxes[0].text.find(std::to_string(c.failed) + " "), std::string::npos)
            << messageBoxes[0].text;
        EXPECT_NE(messageBoxes[0].text.find(root + "\\" + c.firstFailed), std::string::npos)
            << messageBoxes[0].text;
        EXPECT_TRUE(messageBoxes[0].type & MB_ICONERROR);
        EXPECT_FALSE(gui::FileExists(base + "\\x"));
        // From root\abc the dress folder "..\..\x" leads to base\a\x, outside the root base\a\b;
        // nothing may appear there or one level higher.
        EXPECT_FALSE(gui::FileExists(base + "\\a\\x"));
    }
}

TEST_F(ExportTest, RegistryGivesHostsAndTheRememberedFolderAndExitWritesThem) {
    const char *designerKey = "Software\\Vantor\\Tav\\";
    std::string host = workFolder + "\\host";
    // Only the first host's folder is registered, so its option is enabled on the new page and the
    // second one stays disabled.
    ASSERT_TRUE(Reg_SetString("Software\\Vantor\\SilverOrchard\\", "InstallDir", host.c_str()));
    ASSERT_TRUE(Reg_SetString(designerKey, "SaveDir", (workFolder + "\\remembered").c_str()));
    // A page started now reads them.
    HWND page = CreateDialogParamA(g_app.instance, "SAVE", Main(), SavePage_Proc, 0);
    ASSERT_TRUE(page != NULL);
    EXPECT_EQ(gui::WindowText(GetDlgItem(page, IDC_SAVE_FOLDER)), workFolder + "\\remembered");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SAVE_HOST1)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_SAVE_HOST2)));
    EXPECT_TRUE(IsDlgButtonChecked(page, IDC_SAVE_CHOSEN));
    char root[FIG_MAX_PATH];
    SavePage_GetOutputRoot(page, root);
    EXPECT_EQ(std::string(root), workFolder + "\\remembered");
    // Choosing the host replaces the typed folder as output root with the host's picture folder,
    // which ends in a separator.
    SendMessageA(GetDlgItem(page, IDC_SAVE_HOST1), BM_CLICK, 0, 0);
    SavePage_GetOutputRoot(page, root);
    EXPECT_EQ(std::string(root), host + "\\Data\\Picture\\CHARA\\");

    // At exit the field's text and the program's folder are written.
    SetDlgItemTextA(page, IDC_SAVE_FOLDER, (workFolder + "\\typed").c_str());
    // Destroying the page is what writes the registry, so the values are read only afterwards. The
    // first host is still chosen here, yet SaveDir receives the field's text.
    DestroyWindow(page);
    char value[FIG_MAX_PATH];
    ASSERT_TRUE(Reg_GetString(designerKey, "SaveDir", value, sizeof value));
    EXPECT_EQ(std::string(value), workFolder + "\\typed");
    // The test program's own path, cut at its last backslash, is the folder expected in
    // InstallDir.
    char program[MAX_PATH];
    GetModuleFileNameA(NULL, program, sizeof program);
    *strrchr(program, '\\') = '\0';
    ASSERT_TRUE(Reg_GetString(designerKey, "InstallDir", value, sizeof value));
    EXPECT_EQ(std::string(value), program);
}

}  // namespace
