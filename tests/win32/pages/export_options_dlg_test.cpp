// The export options dialog, driven as a user would: the demo design
// opened, the SAVE page's "出力設定..." button clicked, the dialog's items
// chosen, typed into and clicked; then what it shows again, what the
// registry keeps, what it refuses, and what the output button writes.
#include "win32/pages/export_options_steps.h"

#include <commctrl.h>

#include "dynarray.h"
#include "model/catalogue.h"
#include "model/dress.h"
#include "resource.h"

#include <algorithm>
#include <string>
#include <vector>

using gui::MainWindowTest;
namespace steps = options_steps;

namespace {

// The first line of the end message; the export test appends the file count and the output folder
// to it.
const char kDoneText[] = "イメージ出力が終了しました。";
// The progress window is found by this caption, so it must match the window's title exactly.
const char kProgressCaption[] = "イメージ出力中…";
const char kDemoName[] = "ﾃﾞﾓ";

// Runs each test in a fresh main window with no remembered export options. OpenDemo brings the
// window to the SAVE page, and the other helpers read the dress list and the catalogue, so that
// expected values come from the loaded data and not from fixed names.
class ExportOptionsDialogTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        steps::Forget();
    }
    void TearDown() override {
        // Runs even when a test stopped early: OpenDemo can return at its first ASSERT, before it
        // has stopped the file dialog answers, so they are stopped here too. The base TearDown
        // comes last, as SetUp ran it first.
        steps::Forget();
        gui::StopAnsweringFileDialogs();
        MainWindowTest::TearDown();
    }

    HWND Save() const { return g_app.savePage; }
    HWND DressList() const { return GetDlgItem(g_app.dressPage, IDC_DRESS_LIST); }

    // ﾌｧｲﾙ → 開く with the demo design, then the SAVE page.
    void OpenDemo() {
        // Set before the command, so that a question raised while opening is answered No.
        messageBoxAnswer = IDNO;
        gui::AnswerFileDialogs((gui::SampleFolder() + "\\demo.tav").c_str());
        Command(IDM_OPEN);
        ASSERT_TRUE(PumpUntilIdle());
        gui::StopAnsweringFileDialogs();
        // The character's name shows that the demo design was really loaded, and not merely that
        // the command returned.
        ASSERT_EQ(gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)), kDemoName);
        dress_steps::ShowTab(Main(), 2);
        ASSERT_TRUE(IsWindowVisible(Save()));
        // The tests count message boxes from here on; one raised by the opening must not be among
        // them.
        messageBoxes.clear();
    }

    // The list keeps a pointer to each record as its item data. The row must lie within 0 to
    // DressCount() - 1: for another row the list answers LB_ERR, which the cast would turn into a
    // bad pointer.
    const DressRecord *Dress(int i) const {
        return reinterpret_cast<const DressRecord *>(SendMessageA(DressList(), LB_GETITEMDATA, i, 0));
    }
    int DressCount() const { return static_cast<int>(SendMessageA(DressList(), LB_GETCOUNT, 0, 0)); }

    // The folder names in catalogue order, which the tests also take as the row order of the
    // dialog's expression list: x[2] belongs to row 2.
    std::vector<std::string> Expressions() const {
        std::vector<std::string> out;
        const DynArray *list = Catalogue_Get()->expressions;
        for (int32_t i = 0; i < PtrArray_Count(list); i++)
            out.push_back(static_cast<const CatalogueEntry *>(PtrArray_Get(list, i))->folder);
        return out;
    }
};

TEST_F(ExportOptionsDialogTest, ShowsTheDefaultsRemembersAChoiceAndRefusesWhatCannotBeExported) {
    OpenDemo();
    std::vector<int> marked;
    for (int i = 0; i < DressCount(); i++)
        if (Dress(i)->output == 1) marked.push_back(i);
    // Guards the sample itself: with no marked dress the later comparison with the dialog's rows
    // would prove little.
    ASSERT_EQ(marked.size(), 2u);

    ASSERT_TRUE(steps::InDialog(Save(), [&](HWND dlg) {
        // Today's export.
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_EXPOPT_TRIM, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(gui::WindowText(GetDlgItem(dlg, IDC_EXPOPT_SCALE)), "100");
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_EXPOPT_LAYOUT, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(steps::SelectedRows(dlg, IDC_EXPOPT_EXPRESSIONS),
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_EXPOPT_MARKED));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_EXPOPT_DRESSES)));
        EXPECT_EQ(steps::SelectedRows(dlg, IDC_EXPOPT_DRESSES), marked);
        EXPECT_FALSE(IsDlgButtonChecked(dlg, IDC_EXPOPT_MANIFEST));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_EXPOPT_MANIFEST)));

        // Trimming writes the manifest whatever the box says; the user's
        // own choice comes back with trimming off.
        steps::Choose(dlg, IDC_EXPOPT_TRIM, 2);
        EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_EXPOPT_MANIFEST));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_EXPOPT_MANIFEST)));
        steps::Choose(dlg, IDC_EXPOPT_TRIM, 0);
        EXPECT_FALSE(IsDlgButtonChecked(dlg, IDC_EXPOPT_MANIFEST));
        // Must come before the scale is typed: a scale below 100 disables this box, and Press
        // fails on a disabled item.
        steps::Press(dlg, IDC_EXPOPT_MANIFEST);
        steps::Type(dlg, IDC_EXPOPT_SCALE, "60");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_EXPOPT_MANIFEST)));
        // All eight rows start selected and a click toggles, so clicking 1 and 3 leaves 0, 2, 4,
        // 5, 6 and 7.
        steps::ClickRow(dlg, IDC_EXPOPT_EXPRESSIONS, 1);
        steps::ClickRow(dlg, IDC_EXPOPT_EXPRESSIONS, 3);
        steps::Choose(dlg, IDC_EXPOPT_LAYOUT, 1);
        steps::Press(dlg, IDOK);
    }));
    ASSERT_TRUE(PumpUntilIdle());
    const std::vector<std::string> x = Expressions();
    ASSERT_EQ(x.size(), 8u);
    // The names follow catalogue order without x[1] and x[3]. The dresses field is empty because
    // the box for the marked dresses stayed ticked; no list of names is kept then.
    const std::string chosen = "trim=none;scale=60;expressions=" + x[0] + "," + x[2] + "," + x[4] + "," +
                               x[5] + "," + x[6] + "," + x[7] + ";dresses=;layout=flat;manifest=1";
    EXPECT_EQ(steps::Saved(), chosen);
    EXPECT_TRUE(messageBoxes.empty());

    ASSERT_TRUE(steps::InDialog(Save(), [&](HWND dlg) {
        // The choice shown again.
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_EXPOPT_TRIM, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(gui::WindowText(GetDlgItem(dlg, IDC_EXPOPT_SCALE)), "60");
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_EXPOPT_LAYOUT, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(steps::SelectedRows(dlg, IDC_EXPOPT_EXPRESSIONS), (std::vector<int>{0, 2, 4, 5, 6, 7}));
        EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_EXPOPT_MANIFEST));

        // Refusals keep the dialog open with the field to correct.
        const struct {
            const char *scale;
            bool clearExpressions, clearDresses;
            const char *message;
        } refusals[] = {
            {"24", false, false, "縮小は 25 から 100 までの数で指定して下さい。"},
            {"", false, false, "縮小は 25 から 100 までの数で指定して下さい。"},
            {"101", false, false, "縮小は 25 から 100 までの数で指定して下さい。"},
            {"50", false, true, "服装を一つ以上選んで下さい。"},
            {"50", true, false, "表情を一つ以上選んで下さい。"},
        };
        // The cases share one open dialog, so what one case leaves behind is the start of the
        // next. The last two type a valid 50, so that the check of the scale passes and the
        // missing selection is what gets refused.
        for (const auto &r : refusals) {
            SCOPED_TRACE(r.message);
            messageBoxes.clear();
            steps::Type(dlg, IDC_EXPOPT_SCALE, r.scale);
            if (r.clearDresses) {
                // Unticking the box enables the dress list, which ClickRow requires. SelectedRows
                // returns a copy, so toggling rows inside the loop doesn't disturb it.
                steps::Press(dlg, IDC_EXPOPT_MARKED);
                for (int row : steps::SelectedRows(dlg, IDC_EXPOPT_DRESSES))
                    steps::ClickRow(dlg, IDC_EXPOPT_DRESSES, row);
            }
            if (r.clearExpressions) {
                // The case before left the box unticked and no dress selected. Ticking it again
                // makes the dresses valid, which leaves the expressions as the only reason to
                // refuse.
                steps::Press(dlg, IDC_EXPOPT_MARKED);  // the marked dresses again
                for (int row : steps::SelectedRows(dlg, IDC_EXPOPT_EXPRESSIONS))
                    steps::ClickRow(dlg, IDC_EXPOPT_EXPRESSIONS, row);
            }
            steps::Press(dlg, IDOK);
            ASSERT_EQ(messageBoxes.size(), 1u);
            EXPECT_EQ(messageBoxes[0].text, r.message);
            EXPECT_EQ(messageBoxes[0].caption, steps::kCaption);
            EXPECT_EQ(messageBoxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
            EXPECT_TRUE(IsWindowVisible(dlg));
        }
        steps::Press(dlg, IDCANCEL);
    }));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(steps::Saved(), chosen);  // cancelled: as before
}

TEST_F(ExportOptionsDialogTest, TheOutputButtonWritesTheChosenDressesTrimmedInTheFlatLayout) {
    OpenDemo();
    // Row numbers, with -1 for not found. The last unmarked row wins, and secondMarked is set only
    // after firstMarked, so checking secondMarked covers both.
    int unmarked = -1, firstMarked = -1, secondMarked = -1;
    for (int i = 0; i < DressCount(); i++) {
        if (Dress(i)->output != 1)
            unmarked = i;
        else if (firstMarked < 0)
            firstMarked = i;
        else
            secondMarked = i;
    }
    ASSERT_GE(unmarked, 0);
    ASSERT_GE(secondMarked, 0);

    ASSERT_TRUE(steps::InDialog(Save(), [&](HWND dlg) {
        // The list becomes enabled with the marked rows still selected. One click adds the
        // unmarked row and one drops the first marked row, so the choice differs from the marks in
        // both directions.
        steps::Press(dlg, IDC_EXPOPT_MARKED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_EXPOPT_DRESSES)));
        steps::ClickRow(dlg, IDC_EXPOPT_DRESSES, unmarked);
        steps::ClickRow(dlg, IDC_EXPOPT_DRESSES, firstMarked);
        std::vector<int> rows = {secondMarked, unmarked};
        // SelectedRows reports rows in ascending order, while the unmarked row may lie before or
        // after the marked one.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(steps::SelectedRows(dlg, IDC_EXPOPT_DRESSES), rows);
        steps::Choose(dlg, IDC_EXPOPT_TRIM, 1);
        steps::Choose(dlg, IDC_EXPOPT_LAYOUT, 1);
        steps::Press(dlg, IDOK);
    }));
    ASSERT_TRUE(PumpUntilIdle());
    // Gathered in list order, the order in which the saved text is expected to name them. The two
    // rows differ, so there are exactly two entries.
    std::vector<std::string> chosen;
    for (int i = 0; i < DressCount(); i++)
        if (i == unmarked || i == secondMarked) chosen.push_back(Dress(i)->folder);
    // The semicolons on both sides pin the whole field: a third dress or another order would not
    // match.
    EXPECT_NE(steps::Saved().find(";dresses=" + chosen[0] + "," + chosen[1] + ";"), std::string::npos)
        << steps::Saved();

    const std::string root = workFolder + "\\flat";
    SetDlgItemTextA(Save(), IDC_SAVE_FOLDER, root.c_str());
    // Stays -1 when the progress window is never seen, which fails the comparison with 16 below.
    int barMax = -1;
    {
        // Set up before the click, since the window exists only while the export runs. The step
        // returns false until the window is found, then reads the upper limit of the bar once.
        gui::ModalDriver driver([&] {
            HWND dlg = gui::FindThreadWindow(kProgressCaption);
            if (!dlg) return false;
            barMax = static_cast<int>(SendDlgItemMessageA(dlg, IDC_PROGRESS, PBM_GETRANGE, FALSE, 0));
            return true;
        });
        Click(Save(), IDC_SAVE_OUTPUT);
        ASSERT_TRUE(PumpUntilIdle());
    }
    // The flat layout writes into the output folder itself, which the end
    // message names.
    ASSERT_EQ(messageBoxes.size(), 1u);
    // Two dresses in eight expressions make 16 files; the manifest is not counted.
    EXPECT_EQ(messageBoxes[0].text, std::string(kDoneText) + "\n16 個のファイルを出力しました。\n" + root);
    EXPECT_EQ(barMax, 16);

    // Every chosen dress in every expression, one folder, one size; the
    // manifest beside them; no character folder and no macro list.
    int width = -1, height = -1;
    for (const std::string &dress : chosen)
        for (const std::string &x : Expressions()) {
            const std::string path = root + "\\" + kDemoName + " " + dress + " " + x + ".png";
            DIB pic = DIB_CreateFromFile(path.c_str());
            ASSERT_TRUE(pic != nullptr) << path;
            // The first picture sets the size and the others must equal it, so trimming has to use
            // one common rectangle rather than one per picture.
            if (width < 0) {
                width = DIB_Width(pic);
                height = DIB_Height(pic);
            }
            EXPECT_EQ(DIB_Width(pic), width);
            EXPECT_EQ(DIB_Height(pic), height);
            DIB_Delete_(pic);
        }
    // The demo's hoodie reaches both sides of the canvas; its top is empty.
    EXPECT_LE(width, 360);
    EXPECT_LT(height, 480);
    // This dress is still marked in the design but was clicked off in the dialog, so the dialog's
    // choice must win.
    EXPECT_FALSE(gui::FileExists(root + "\\" + kDemoName + " " + Dress(firstMarked)->folder + " " +
                                 Expressions()[0] + ".png"));
    EXPECT_TRUE(gui::FileExists(root + "\\sprites.json"));
    EXPECT_FALSE(gui::FileExists(root + "\\" + kDemoName));
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((root + "\\*.png").c_str(), &fd);
    int files = 0;
    if (h != INVALID_HANDLE_VALUE) {
        // FindFirstFileA has already delivered one file, hence the count before the first
        // FindNextFileA. The total also catches pictures beyond the expected names.
        do files++;
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    EXPECT_EQ(files, 16);
}

}  // namespace
