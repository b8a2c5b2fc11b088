// The demo design exported twice: once as a user does it in the designer
// (ﾌｧｲﾙ → 開く, the SAVE page's folder, the output button) and once by
// figtool.exe from the same build. Both must write the same files, byte for
// byte, and the pictures must show the dresses the design marks.
#include "win32/shell/gui_fixture.h"

#include <commctrl.h>

#include "model/character_picture.h"
#include "compose/preview.h"
#include "dynarray.h"
#include "export/export_design.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "resource.h"
#include "win32/pages/export_options_steps.h"
#include "win32/pages/pages.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

const char kOpenFailed[] = "ﾌｧｲﾙが開けません。";
const char kDoneText[] = "イメージ出力が終了しました。";
const char kExportCaption[] = "イメージ出力";
// The character name samplegen gives the demo design.
const char kDemoName[] = "ﾃﾞﾓ";

// A Unix path of the test's environment as Wine shows it (drive Z:).
std::string FromHost(std::string path) {
    for (char &c : path)
        if (c == '/') c = '\\';
    if (!path.empty() && path[0] == '\\') path = "Z:" + path;
    return path;
}

// Every file below dir, by its path relative to dir, with its bytes.
void ReadTree(const std::string &dir, const std::string &relative, std::map<std::string, std::string> *out) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        std::string rel = relative.empty() ? name : relative + "\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ReadTree(dir + "\\" + name, rel, out);
        else
            (*out)[rel] = gui::ReadBytes(dir + "\\" + name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

// Runs a program with a command line and waits for it; its exit code, or -1
// when it could not be started or did not end in time.
int RunProgram(const std::string &program, const std::string &commandLine, DWORD timeoutMs) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

std::string Quoted(const std::string &s) { return "\"" + s + "\""; }

// Milliseconds of the performance counter.
double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The number of pixels (4 bytes each) in which two pictures of the export's
// size differ; -1 when either is missing or of another shape.
int DifferentPixels(DIB a, DIB b) {
    if (!a || !b || DIB_Bits(a) != 32 || DIB_Bits(b) != 32 || DIB_Width(a) != DIB_Width(b) ||
        DIB_Height(a) != DIB_Height(b) || DIB_Pitch(a) != DIB_Pitch(b))
        return -1;
    size_t bytes = static_cast<size_t>(DIB_Pitch(a)) * DIB_Height(a);
    int n = 0;
    for (size_t i = 0; i < bytes; i += 4) n += memcmp(DIB_Pixels(a) + i, DIB_Pixels(b) + i, 4) != 0;
    return n;
}

class DemoExportTest : public MainWindowTest {
  protected:
    void TearDown() override {
        gui::StopAnsweringFileDialogs();
        options_steps::Forget();  // the next exports are today's again
        MainWindowTest::TearDown();
    }

    HWND Save() const { return g_app.savePage; }
    HWND DressList() const { return GetDlgItem(g_app.dressPage, IDC_DRESS_LIST); }

    // A click on a tab: the main window is told before and after the switch.
    void ShowTab(int index) {
        HWND tab = GetDlgItem(Main(), IDC_TAB);
        NMHDR hdr = {tab, IDC_TAB, static_cast<UINT>(TCN_SELCHANGING)};
        SendMessageA(Main(), WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
        SendMessageA(tab, TCM_SETCURSEL, index, 0);
        hdr.code = TCN_SELCHANGE;
        SendMessageA(Main(), WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
    }

    // Replaces an edit field's text key by key, as typed.
    void Type(HWND edit, const std::string &text) {
        ASSERT_TRUE(IsWindowEnabled(edit) && IsWindowVisible(edit));
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, WM_CHAR, '\b', 1);
        for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
};

TEST_F(DemoExportTest, DesignerAndFigtoolWriteTheSameDressedPictures) {
    const std::string sample = gui::SampleFolder();
    const std::string demo = sample + "\\demo.tav";
    ASSERT_TRUE(gui::FileExists(demo)) << "samplegen wrote no demo design in " << sample;
    const char *bin = getenv("FIG_BINARY_DIR");
    ASSERT_TRUE(bin && *bin) << "FIG_BINARY_DIR names no build folder";
    const std::string figtool = FromHost(bin) + "\\bin\\figtool.exe";
    ASSERT_TRUE(gui::FileExists(figtool)) << figtool;

    // ﾌｧｲﾙ → 開く, the dialog answering with the demo design.
    messageBoxes.clear();
    messageBoxAnswer = IDNO;
    gui::AnswerFileDialogs(demo.c_str());
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntilIdle());
    gui::StopAnsweringFileDialogs();
    for (const auto &m : messageBoxes) ASSERT_NE(m.text, kOpenFailed);
    ASSERT_EQ(gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)), kDemoName);

    // The dresses the design marks for output, in list order.
    std::vector<std::string> marked;
    int unmarked = 0;
    for (int i = 0, n = static_cast<int>(SendMessageA(DressList(), LB_GETCOUNT, 0, 0)); i < n; i++) {
        const DressRecord *d =
            reinterpret_cast<const DressRecord *>(SendMessageA(DressList(), LB_GETITEMDATA, i, 0));
        ASSERT_TRUE(d != nullptr);
        if (d->output == 1)
            marked.push_back(d->folder);
        else
            unmarked++;
    }
    ASSERT_EQ(marked.size(), 2u) << "the demo marks two of its dresses";
    ASSERT_EQ(unmarked, 1);

    // The SAVE page: the folder option, an output folder typed into its
    // field, the output button.
    const std::string r1 = workFolder + "\\gui-out";
    ShowTab(2);
    ASSERT_TRUE(IsWindowVisible(Save()));
    Click(Save(), IDC_SAVE_CHOSEN);
    EXPECT_TRUE(IsDlgButtonChecked(Save(), IDC_SAVE_CHOSEN));
    Type(GetDlgItem(Save(), IDC_SAVE_FOLDER), r1);
    ASSERT_EQ(gui::WindowText(GetDlgItem(Save(), IDC_SAVE_FOLDER)), r1);
    messageBoxes.clear();
    double started = Now();
    Click(Save(), IDC_SAVE_OUTPUT);
    ASSERT_TRUE(PumpUntilIdle());
    const double designerMs = Now() - started;
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].text, std::string(kDoneText) + "\n16 個のファイルを出力しました。\n" + r1 + "\\" + kDemoName);
    EXPECT_EQ(messageBoxes[0].caption, kExportCaption);

    // The same design through figtool.exe.
    const std::string r2 = workFolder + "\\tool-out";
    std::string line =
        Quoted(figtool) + " export " + Quoted(demo) + " --data " + Quoted(sample) + " --out " + Quoted(r2);
    started = Now();
    ASSERT_EQ(RunProgram(figtool, line, 120000), 0) << line;
    const double figtoolMs = Now() - started;

    // The same files on both sides: each marked dress with every expression,
    // and the macro list.
    std::set<std::string> expected;
    const DynArray *expressions = Catalogue_Get()->expressions;
    ASSERT_EQ(PtrArray_Count(expressions), 8);
    for (const std::string &dress : marked)
        for (int32_t j = 0; j < PtrArray_Count(expressions); j++)
            expected.insert(std::string(kDemoName) + "\\" + dress + "\\" +
                            static_cast<const CatalogueEntry *>(PtrArray_Get(expressions, j))->folder +
                            ".png");
    expected.insert(std::string(kDemoName) + "\\macro.txt");
    std::map<std::string, std::string> gui, tool;
    ReadTree(r1, "", &gui);
    ReadTree(r2, "", &tool);
    std::set<std::string> guiNames, toolNames;
    for (const auto &f : gui) guiNames.insert(f.first);
    for (const auto &f : tool) toolNames.insert(f.first);
    EXPECT_EQ(guiNames, expected);
    EXPECT_EQ(toolNames, expected);
    for (const std::string &name : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(gui.count(name) && tool.count(name));
        EXPECT_FALSE(gui[name].empty());
        EXPECT_TRUE(gui[name] == tool[name])
            << "the designer wrote " << gui[name].size() << " bytes, figtool " << tool[name].size();
    }

    // For the log, not checked: the designer's export beside figtool's of
    // the same design, as a whole program (its start and catalogue
    // included) and as the same export run in this process.
    {
        CharacterRecord *record = Design_ReadFile(demo.c_str());
        ASSERT_TRUE(record != nullptr);
        ExportDesign design;
        design.record = record;
        design.catalogue = Catalogue_Get();
        ExportReport report;
        started = Now();
        Export_Design(&design, nullptr, (workFolder + "\\same-out").c_str(), &report);
        const double inProcessMs = Now() - started;
        EXPECT_EQ(report.failed, 0);
        Character_FreeDresses(record);
        Character_Free(record);
        const double n = static_cast<double>(expected.size() - 1);
        printf(
            "export of the demo design: the designer %.1f ms per picture; figtool.exe %.1f (whole program), "
            "the same export in this process %.1f; designer / figtool %.2f (whole program), %.2f (same "
            "export)\n",
            designerMs / n, figtoolMs / n, inProcessMs / n, designerMs / figtoolMs, designerMs / inProcessMs);
    }

    // The pictures wear the dresses: two dresses in the same expression
    // differ, and each differs widely from the character without a dress;
    // and they change with the expression.
    const CatalogueEntry *first = static_cast<const CatalogueEntry *>(PtrArray_Get(expressions, 0));
    const std::string folder = r1 + "\\" + kDemoName + "\\";
    DIB dressA = DIB_CreateFromFile((folder + marked[0] + "\\" + first->folder + ".png").c_str());
    DIB dressB = DIB_CreateFromFile((folder + marked[1] + "\\" + first->folder + ".png").c_str());
    const CatalogueEntry *second = static_cast<const CatalogueEntry *>(PtrArray_Get(expressions, 1));
    DIB otherFace = DIB_CreateFromFile((folder + marked[0] + "\\" + second->folder + ".png").c_str());
    ASSERT_TRUE(dressA && dressB && otherFace);
    CharaModel bare = *CharaPage_Model(Chara());
    CharaModel_WearDress(&bare, nullptr, nullptr, nullptr);
    CharacterPicture plain;
    ASSERT_EQ(CharacterPicture_Compose(&bare, nullptr, first, &plain), 1);
    EXPECT_GT(DifferentPixels(dressA, dressB), 1000) << marked[0] << " and " << marked[1];
    EXPECT_GT(DifferentPixels(dressA, plain.picture), 1000) << marked[0] << " against no dress";
    EXPECT_GT(DifferentPixels(dressB, plain.picture), 1000) << marked[1] << " against no dress";
    EXPECT_GT(DifferentPixels(dressA, otherFace), 1000) << first->folder << " and " << second->folder;
    CharacterPicture_Free(&plain);
    DIB_Delete_(otherFace);
    DIB_Delete_(dressA);
    DIB_Delete_(dressB);
}

// The same options chosen in the designer's dialog and given to figtool as
// flags write the same files, sprites.json included, byte for byte.
TEST_F(DemoExportTest, DesignerAndFigtoolWriteTheSameSpritesWithTheSameOptions) {
    options_steps::Forget();
    const std::string sample = gui::SampleFolder();
    const std::string demo = sample + "\\demo.tav";
    const char *bin = getenv("FIG_BINARY_DIR");
    ASSERT_TRUE(bin && *bin);
    const std::string figtool = FromHost(bin) + "\\bin\\figtool.exe";
    messageBoxAnswer = IDNO;
    gui::AnswerFileDialogs(demo.c_str());
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntilIdle());
    gui::StopAnsweringFileDialogs();
    ASSERT_EQ(gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)), kDemoName);

    // 出力設定...: one box for the character, half size, without the third
    // expression.
    ShowTab(2);
    ASSERT_TRUE(options_steps::InDialog(Save(), [](HWND dlg) {
        options_steps::Choose(dlg, IDC_EXPOPT_TRIM, 1);
        options_steps::Type(dlg, IDC_EXPOPT_SCALE, "50");
        options_steps::ClickRow(dlg, IDC_EXPOPT_EXPRESSIONS, 2);
        options_steps::Press(dlg, IDOK);
    }));
    ASSERT_TRUE(PumpUntilIdle());
    std::string expressions;
    const DynArray *list = Catalogue_Get()->expressions;
    for (int32_t j = 0; j < PtrArray_Count(list); j++)
        if (j != 2)
            expressions += (expressions.empty() ? "" : ",") +
                           std::string(static_cast<const CatalogueEntry *>(PtrArray_Get(list, j))->folder);

    const std::string r1 = workFolder + "\\gui-sprites";
    Type(GetDlgItem(Save(), IDC_SAVE_FOLDER), r1);
    messageBoxes.clear();
    Click(Save(), IDC_SAVE_OUTPUT);
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_EQ(messageBoxes.size(), 1u);
    // Two marked dresses in seven expressions, in the character's folder.
    EXPECT_EQ(messageBoxes[0].text, std::string(kDoneText) + "\n14 個のファイルを出力しました。\n" + r1 + "\\" + kDemoName);

    const std::string r2 = workFolder + "\\tool-sprites";
    const std::string line = Quoted(figtool) + " export " + Quoted(demo) + " --data " + Quoted(sample) +
                             " --out " + Quoted(r2) + " --trim character --scale 50 --expressions " + expressions;
    ASSERT_EQ(RunProgram(figtool, line, 120000), 0) << line;

    std::map<std::string, std::string> gui, tool;
    ReadTree(r1, "", &gui);
    ReadTree(r2, "", &tool);
    EXPECT_EQ(gui.size(), 2u * 7u + 2u);  // two marked dresses x seven expressions, macro.txt, sprites.json
    EXPECT_TRUE(gui.count(std::string(kDemoName) + "\\sprites.json"));
    EXPECT_TRUE(gui.count(std::string(kDemoName) + "\\macro.txt"));
    ASSERT_EQ(gui.size(), tool.size());
    for (const auto &f : gui) {
        SCOPED_TRACE(f.first);
        ASSERT_TRUE(tool.count(f.first));
        EXPECT_TRUE(f.second == tool[f.first]);
    }
}

}  // namespace
