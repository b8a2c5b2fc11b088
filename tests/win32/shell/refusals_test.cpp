// What the designer refuses and why, as a user meets it: part pictures too
// large to hold, dresses whose output folders Windows takes for one, names
// Windows keeps for devices or cuts to a dot, a save over a file another
// designer wrote, the recent list of two designers, an over-long design name
// on the command line and the leftovers of killed saves.
#include "win32/shell/gui_fixture.h"

#include "compose/blank_png.h"
#include "win32/pages/dress_steps.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "resource.h"

#include <string>
#include <vector>

using gui::ForgetRecentFiles;
using gui::MainWindowTest;

namespace {

const char kUnreadableStart[] = "次の画像を読み込めませんでした。";
const char kTooLargeNote[] = " (画像が大きすぎます)";
const char kExportFailed[] = "個のファイルを出力できませんでした。";

HWND Save() { return g_app.savePage; }

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

std::vector<std::string> FilesIn(const std::string &folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = fd.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

std::string RecentValue(int i) {
    char value[300] = "";
    if (!Reg_GetString("Software\\Vantor\\Tav\\", ("Recent" + std::to_string(i)).c_str(), value, sizeof value))
        return "";
    return value;
}

class RefusalsTest : public MainWindowTest {
  protected:
    void TearDown() override {
        gui::StopAnsweringFileDialogs();
        MainWindowTest::TearDown();
    }
    // The output root typed into the SAVE page, then a click on its output
    // button.
    void Output(const std::string &root) {
        dress_steps::ShowTab(Main(), 2);
        SetDlgItemTextA(Save(), IDC_SAVE_FOLDER, root.c_str());
        Click(Save(), IDC_SAVE_OUTPUT);
        ASSERT_TRUE(PumpUntilIdle());
    }
    void SaveAs(const std::string &path) {
        gui::AnswerFileDialogs(path.c_str());
        Command(IDM_SAVEAS);
        ASSERT_TRUE(PumpUntilIdle());
    }
    void Open(const std::string &path) {
        gui::AnswerFileDialogs(path.c_str());
        Command(IDM_OPEN);
        ASSERT_TRUE(PumpUntilIdle());
    }
};

// --- Pictures too large to hold ------------------------------------------------

// An accessory whose three layers are valid 8192 x 8192 pictures, 256 MB each
// once decoded.
class HugePicturesTest : public RefusalsTest {
  protected:
    void PrepareData() override {
        const std::string folder = "data\\accesary\\zhuge";
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
        ASSERT_TRUE(gui::WriteBytes(folder + "\\tav.inf", "Name = \"huge\";\nFolder = \"zhuge\";\n"));
        const std::vector<uint8_t> png = blankpng::Make(8192, 8192);
        for (const char *role : {"_a", "_b", "_c"})
            ASSERT_TRUE(gui::WriteBytes(folder + "\\zhuge" + role + ".png", std::string(png.begin(), png.end())));
    }
    int HugeIndex() const {
        int i = Catalogue_IndexOfFolder(Catalogue_Get()->accessories, "zhuge");
        EXPECT_GE(i, 0);
        return i;
    }
};

TEST_F(HugePicturesTest, AreRefusedWithTheReasonAndTheDesignStaysWholeAndUsable) {
    dress_steps::ShowTab(Main(), 1);
    Click(g_app.dressPage, IDC_DRESS_ACCADD);
    ASSERT_TRUE(PumpUntilIdle());
    messageBoxes.clear();
    Choose(g_app.dressPage, IDC_DRESS_ACCESSORY, HugeIndex());
    ASSERT_TRUE(PumpUntilIdle());

    // One message names the three pictures and why.
    ASSERT_EQ(messageBoxes.size(), 1u);
    const std::string &text = messageBoxes[0].text;
    EXPECT_EQ(text.find(kUnreadableStart), 0u) << text;
    for (const char *role : {"_a", "_b", "_c"})
        EXPECT_TRUE(Has(text, std::string("zhuge") + role + ".png" + kTooLargeNote)) << text;
    // The designer goes on: enabled, the accessory chosen, its layers empty,
    // the other parts shown.
    EXPECT_TRUE(IsWindowEnabled(Main()));
    EXPECT_EQ(SendDlgItemMessageA(g_app.dressPage, IDC_DRESS_ACCESSORY, CB_GETCURSEL, 0, 0), HugeIndex());
    LayerNode *accessory = Layer_FindChild(Data()->root, LAYER_ID_ACCESSORY_FIRST);
    ASSERT_TRUE(accessory);
    for (int i = 0; i < PtrArray_Count(accessory->children); i++)
        EXPECT_EQ(Slot_GetImage(static_cast<LayerNode *>(PtrArray_Get(accessory->children, i))), nullptr);
    EXPECT_NE(Slot_GetImage(Layer_FindChild(Data()->root, LAYER_ID_BODY)), nullptr);
    EXPECT_LT(Data()->imageCache->heldBytes, 64 << 20);

    // The design is saved with the choice.
    const std::string path = workFolder + "\\huge.tav";
    messageBoxes.clear();
    SaveAs(path);
    EXPECT_TRUE(messageBoxes.empty());
    CharacterRecord *saved = Design_ReadFile(path.c_str());
    ASSERT_TRUE(saved);
    const DressRecord *dress = static_cast<const DressRecord *>(PtrArray_Get(saved->dresses, 0));
    ASSERT_EQ(PtrArray_Count(dress->accessorySet->records), 1);
    EXPECT_EQ(static_cast<const AccessoryRecord *>(PtrArray_Get(dress->accessorySet->records, 0))->accessory,
              HugeIndex());
    Character_FreeDresses(saved);
    Character_Free(saved);

    // Its export does not pass pictures without the accessory off as the
    // design's: they fail, and the user is told.
    messageBoxes.clear();
    const std::string root = workFolder + "\\out";
    Output(root);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_TRUE(Has(messageBoxes[0].text, kExportFailed)) << messageBoxes[0].text;
    EXPECT_TRUE(IsWindowEnabled(Main()));
}

// --- Dresses sharing a folder ----------------------------------------------------

TEST_F(RefusalsTest, DressesWhoseFoldersDifferOnlyInCaseAreRefusedBeforeAnythingIsWritten) {
    // A design the reader accepts: two marked dresses, casual and CASUAL.
    CharacterRecord *r = Design_ReadFile((gui::SampleFolder() + "\\demo.tav").c_str());
    ASSERT_TRUE(r);
    ASSERT_GE(PtrArray_Count(r->dresses), 2);
    const char *folders[] = {"casual", "CASUAL"};
    std::string names[2];
    for (int i = 0; i < 2; i++) {
        DressRecord *d = static_cast<DressRecord *>(PtrArray_Get(r->dresses, i));
        Mem_Free(d->folder);
        d->folder = Str_Dup(folders[i]);
        d->output = 1;
        names[i] = d->name;
    }
    const std::string design = workFolder + "\\clash.tav";
    ASSERT_TRUE(Design_WriteFile(r, design.c_str()));
    Character_FreeDresses(r);
    Character_Free(r);
    Open(design);

    messageBoxes.clear();
    const std::string root = workFolder + "\\out";
    Output(root);
    ASSERT_EQ(messageBoxes.size(), 1u);
    const std::string &text = messageBoxes[0].text;
    for (const std::string &part : {"「" + names[0] + "」", "「" + names[1] + "」", std::string("casual"),
                                    std::string("CASUAL"), std::string("同じﾌｫﾙﾀﾞ")})
        EXPECT_TRUE(Has(text, part)) << part << " in " << text;
    EXPECT_EQ(messageBoxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(GetFileAttributesA(root.c_str()), INVALID_FILE_ATTRIBUTES) << "something was written";
}

// --- Names Windows keeps for itself ----------------------------------------------

TEST_F(RefusalsTest, CharacterNamesRefusedForTheirFolderSayWhy) {
    const struct {
        std::string name;
        const char *says;
    } cases[] = {
        {"CON", "装置名"},
        {"nul.txt", "装置名"},
        {"Com3", "装置名"},
        // The folder is the name's first 31 bytes, which here end in a dot.
        {std::string(30, 'a') + ".bcd", "先頭31ﾊﾞｲﾄ"},
        {"abc.", "先頭31ﾊﾞｲﾄ"},
    };
    const std::string root = workFolder + "\\out";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetDlgItemTextA(Chara(), IDC_CHARA_NAME, c.name.c_str());
        messageBoxes.clear();
        Output(root);
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_TRUE(Has(messageBoxes[0].text, c.says)) << messageBoxes[0].text;
        EXPECT_EQ(messageBoxes[0].caption, "名前入力");
        // Back on the CHARA page, the name selected for correcting.
        EXPECT_TRUE(IsWindowVisible(Chara()));
        EXPECT_EQ(GetFocus(), GetDlgItem(Chara(), IDC_CHARA_NAME));
        EXPECT_EQ(GetFileAttributesA(root.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// --- Two designers -----------------------------------------------------------------

TEST_F(RefusalsTest, ASaveOverAFileChangedElsewhereAsksFirst) {
    const std::string path = workFolder + "\\hero.tav";
    SetDlgItemTextA(Chara(), IDC_CHARA_NAME, "hero");
    SaveAs(path);
    const std::string mine = gui::ReadBytes(path);
    ASSERT_GT(mine.size(), 8u);
    // Unchanged on disk: Ctrl+S asks nothing.
    messageBoxes.clear();
    Command(IDM_SAVE);
    EXPECT_TRUE(messageBoxes.empty());

    // Another designer saves its design over the same file.
    const std::string theirs = gui::ReadBytes(gui::SampleFolder() + "\\demo.tav");
    ASSERT_TRUE(gui::WriteBytes(path, theirs));
    messageBoxAnswer = IDNO;
    Command(IDM_SAVE);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_TRUE(Has(messageBoxes[0].text, path)) << messageBoxes[0].text;
    EXPECT_TRUE(Has(messageBoxes[0].text, "ほかで変更されています")) << messageBoxes[0].text;
    EXPECT_TRUE(Has(messageBoxes[0].text, "上書きしますか"));
    EXPECT_EQ(messageBoxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(gui::ReadBytes(path), theirs) << "No keeps the other designer's file";

    messageBoxes.clear();
    messageBoxAnswer = IDYES;
    Command(IDM_SAVE);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(gui::ReadBytes(path), mine);
    // Written by this designer now: no question again.
    messageBoxes.clear();
    Command(IDM_SAVE);
    EXPECT_TRUE(messageBoxes.empty());
    // A file removed elsewhere is written again without a question.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    Command(IDM_SAVE);
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_EQ(gui::ReadBytes(path), mine);
}

TEST_F(RefusalsTest, TheRecentListKeepsWhatAnotherDesignerNoted) {
    ForgetRecentFiles();
    const std::string a = workFolder + "\\a.tav", b = workFolder + "\\b.tav";
    const std::string other = workFolder + "\\other.tav";
    SaveAs(a);
    EXPECT_EQ(RecentValue(1), a);
    // Meanwhile the other designer saved a design of its own.
    ASSERT_TRUE(Reg_SetString("Software\\Vantor\\Tav\\", "Recent1", other.c_str()));
    ASSERT_TRUE(Reg_SetString("Software\\Vantor\\Tav\\", "Recent2", a.c_str()));
    SaveAs(b);
    EXPECT_EQ(RecentValue(1), b);
    EXPECT_EQ(RecentValue(2), other);
    EXPECT_EQ(RecentValue(3), a);
    EXPECT_EQ(RecentValue(4), "");
    ForgetRecentFiles();
}

// --- The command line ----------------------------------------------------------------

TEST_F(RefusalsTest, ADesignNameTooLongForAPathIsRefusedWithAMessage) {
    const std::string longName = "\"" + workFolder + "\\" + std::string(300, 'x') + ".tav\"";
    messageBoxes.clear();
    App_OpenCommandLine(Main(), longName.c_str());
    PumpFor(200);
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_TRUE(Has(messageBoxes[0].text, "長すぎる")) << messageBoxes[0].text;
    EXPECT_TRUE(Has(messageBoxes[0].text, "259"));
    EXPECT_TRUE(Document_IsUntitled());
}

// --- Saves killed before their rename ------------------------------------------------

TEST_F(RefusalsTest, TheNextSaveIntoTheFolderRemovesWhatKilledSavesLeft) {
    const std::string running = std::to_string(static_cast<unsigned long>(GetCurrentProcessId()));
    ASSERT_TRUE(gui::WriteBytes(workFolder + "\\hero.tav.tmp", ""));
    ASSERT_TRUE(gui::WriteBytes(workFolder + "\\old.tav.999999999-2.tmp", std::string(4096, 'x')));
    ASSERT_TRUE(gui::WriteBytes(workFolder + "\\busy.tav." + running + "-77.tmp", "in progress"));
    SaveAs(workFolder + "\\hero.tav");
    std::vector<std::string> temps;
    for (const std::string &name : FilesIn(workFolder))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") temps.push_back(name);
    EXPECT_EQ(temps, std::vector<std::string>{"busy.tav." + running + "-77.tmp"});
    EXPECT_TRUE(gui::FileExists(workFolder + "\\hero.tav"));
}

}  // namespace
