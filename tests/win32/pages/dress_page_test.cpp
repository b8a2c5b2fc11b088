// The DRESS page's dress list and the dress dialogs over the sample data,
// as a user meets them: the automatic folder name, the checks of the
// dialogs and their messages, the output check box of a tile, and which
// dress buttons are enabled.
#include "win32/shell/gui_fixture.h"

#include "model/catalogue.h"
#include "model/dress.h"
#include "model/name_checks.h"
#include "win32/pages/pages.h"
#include "resource.h"

#include <ctype.h>

#include <functional>
#include <string>

using gui::MainWindowTest;

namespace {

using DressPageTest = MainWindowTest;

const char kAddCaption[] = "服装の追加";
const char kPropCaption[] = "服装のﾌﾟﾛﾊﾟﾃｨ";

HWND Page() { return g_app.dressPage; }
HWND List() { return GetDlgItem(Page(), IDC_DRESS_LIST); }
int Count() { return static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }
DressRecord *DressAt(int i) {
    return reinterpret_cast<DressRecord *>(SendMessageA(List(), LB_GETITEMDATA, i, 0));
}
const CatalogueEntry *Kind(int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(Catalogue_Get()->dresses, i));
}

void SetText(HWND dlg, int id, const std::string &text) { SetDlgItemTextA(dlg, id, text.c_str()); }
std::string Text(HWND dlg, int id) { return gui::WindowText(GetDlgItem(dlg, id)); }
void Press(HWND dlg, int id) {
    HWND b = GetDlgItem(dlg, id);
    ASSERT_TRUE(b && IsWindowEnabled(b)) << "button " << id << " is disabled";
    SendMessageA(b, BM_CLICK, 0, 0);
}

// Presses `button` on the page and runs `act` on the dialog it opens;
// act ends the dialog.
void WithDialog(DressPageTest *, const char *caption, std::function<void(HWND)> act,
                std::function<void()> open) {
    bool ran = false;
    gui::ModalDriver driver([&]() {
        HWND dlg = gui::FindThreadWindow(caption);
        if (!dlg) return false;
        ran = true;
        act(dlg);
        if (IsWindowVisible(dlg)) SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    open();
    EXPECT_TRUE(ran) << caption << " did not open";
}

std::string Upper(std::string s) {
    for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Presses the mouse on a client point of the dress list as a user does:
// the cursor goes there first, the list reads it for its click request.
void ClickList(int x, int y) {
    POINT pt = {x, y};
    ClientToScreen(List(), &pt);
    SetCursorPos(pt.x, pt.y);
    SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(List(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST_F(DressPageTest, AddProposesTheNextFreeFolderNameIgnoringCase) {
    ASSERT_EQ(Count(), 1);
    const std::string base = Kind(0)->folder;
    // The first dress takes the kind's folder name, a second one the same
    // name in capitals with a 1, typed by hand.
    WithDialog(
        this, kPropCaption,
        [&](HWND dlg) {
            SetText(dlg, IDC_DRESSDLG_FOLDER, base);
            Press(dlg, IDOK);
        },
        [&]() { Click(Page(), IDC_DRESS_PROPERTIES); });
    ASSERT_EQ(std::string(DressAt(0)->folder), base);
    WithDialog(
        this, kAddCaption,
        [&](HWND dlg) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_DRESSDLG_FOLDER)));
            Press(dlg, IDC_DRESSDLG_AUTO);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_DRESSDLG_FOLDER)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_DRESSDLG_NAME)));
            SetText(dlg, IDC_DRESSDLG_FOLDER, Upper(base) + "1");
            SetText(dlg, IDC_DRESSDLG_NAME, "second");
            Press(dlg, IDOK);
        },
        [&]() { Click(Page(), IDC_DRESS_ADD); });
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(std::string(DressAt(1)->name), "second");
    EXPECT_TRUE(messageBoxes.empty());
    // The third proposal skips both, and cancelling adds nothing.
    std::string proposed, name;
    WithDialog(
        this, kAddCaption,
        [&](HWND dlg) {
            proposed = Text(dlg, IDC_DRESSDLG_FOLDER);
            name = Text(dlg, IDC_DRESSDLG_NAME);
            Press(dlg, IDCANCEL);
        },
        [&]() { Click(Page(), IDC_DRESS_ADD); });
    EXPECT_EQ(proposed, base + "2");
    EXPECT_EQ(name, Kind(0)->name);
    EXPECT_EQ(Count(), 2);
}

TEST_F(DressPageTest, FailedChecksShowTheirMessageAndSelectTheField) {
    struct Case {
        std::string name, folder;
        const char *text;  // the message, null when the dialog ends
        const char *caption;
        int field;
    };
    const std::string longName(NAME_FOLDER_MAX + 1, 'a');
    const Case cases[] = {
        {"   ", "a b", "名前を入力して下さい。", "名前入力", IDC_DRESSDLG_NAME},
        {"n", "a_b/c", "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "\x90\xD4", "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _", "ﾌｫﾙﾀﾞ名入力",
         IDC_DRESSDLG_FOLDER},
        {"n", "a:b", "ﾌｫﾙﾀﾞ名には次の文字は使えません。\n\n\t\t \\ / : ; * ? \" < > |", "ﾌｫﾙﾀﾞ名入力",
         IDC_DRESSDLG_FOLDER},
        {"n", "", "ﾌｫﾙﾀﾞ名を入力して下さい。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "..", "ﾌｫﾙﾀﾞ名の末尾に「.」や空白は使えません。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", "red.", "ﾌｫﾙﾀﾞ名の末尾に「.」や空白は使えません。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"n", longName, "ﾌｫﾙﾀﾞ名が長すぎます。", "ﾌｫﾙﾀﾞ名入力", IDC_DRESSDLG_FOLDER},
        {"名前", "\xB1\xB2\xB3", nullptr, nullptr, 0},  // half-width katakana pass
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        messageBoxes.clear();
        DressRecord before = *DressAt(0);
        std::string oldName = before.name, oldFolder = before.folder;
        bool stayedOpen = false;
        DWORD selStart = 1, selEnd = 0, length = 0;
        HWND focus = NULL, field = NULL;
        WithDialog(
            this, kPropCaption,
            [&](HWND dlg) {
                SetText(dlg, IDC_DRESSDLG_NAME, c.name);
                SetText(dlg, IDC_DRESSDLG_FOLDER, c.folder);
                Press(dlg, IDOK);
                stayedOpen = IsWindowVisible(dlg) != 0;
                if (stayedOpen && c.field) {
                    field = GetDlgItem(dlg, c.field);
                    focus = GetFocus();
                    // The whole text, in the edit's own units.
                    length = static_cast<DWORD>(SendMessageA(field, EM_LINELENGTH, 0, 0));
                    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                                 reinterpret_cast<LPARAM>(&selEnd));
                }
            },
            [&]() { Click(Page(), IDC_DRESS_PROPERTIES); });
        if (c.text) {
            ASSERT_EQ(messageBoxes.size(), 1u);
            EXPECT_EQ(messageBoxes[0].text, c.text);
            EXPECT_EQ(messageBoxes[0].caption, c.caption);
            EXPECT_EQ(messageBoxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(focus, field);
            EXPECT_EQ(selStart, 0u);
            EXPECT_EQ(selEnd, length);
            EXPECT_EQ(length > 0, !(c.field == IDC_DRESSDLG_NAME ? c.name : c.folder).empty());
            // The dialog was cancelled: the record is as it was.
            EXPECT_EQ(std::string(DressAt(0)->name), oldName);
            EXPECT_EQ(std::string(DressAt(0)->folder), oldFolder);
        } else {
            EXPECT_TRUE(messageBoxes.empty());
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(std::string(DressAt(0)->folder), c.folder);
            EXPECT_EQ(DressAt(0)->dress, before.dress);
        }
    }
}

TEST_F(DressPageTest, CheckBoxClicksToggleTheMarkAndOtherClicksOnlySelect) {
    DressRecord *first = DressAt(0);
    ASSERT_EQ(first->output, 1);
    RECT item;
    SendMessageA(List(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    RECT box = DressTile_CheckRect(&item);
    EXPECT_EQ(box.left, 6);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 17);
    EXPECT_EQ(box.bottom, 17);
    struct Step {
        int32_t before;
        int x, y;
        int32_t after;
    };
    const Step steps[] = {
        {1, 6, 6, 0}, {0, 16, 16, 1}, {2, 10, 10, 0}, {1, 17, 10, 1}, {1, 10, 17, 1}, {0, 60, 10, 0},
    };
    for (const Step &s : steps) {
        first->output = s.before;
        ClickList(s.x, s.y);
        EXPECT_EQ(first->output, s.after) << s.x << "," << s.y;
    }
    EXPECT_EQ(SendMessageA(List(), LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(DressList_CountMarked(Page()), 0);
}

TEST_F(DressPageTest, DeleteIsEnabledOnlyWithMoreThanOneDress) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_DRESS_DELETE)));
    WithDialog(
        this, kAddCaption, [&](HWND dlg) { Press(dlg, IDOK); }, [&]() { Click(Page(), IDC_DRESS_ADDCOPY); });
    ASSERT_EQ(Count(), 2);
    EXPECT_NE(std::string(DressAt(1)->folder), std::string(DressAt(0)->folder));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), IDC_DRESS_DELETE)));
    EXPECT_EQ(DressList_CountMarked(Page()), 2);
    Click(Page(), IDC_DRESS_DELETE);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(DressPage_ShownDress(), -1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_DRESS_DELETE)));
}

}  // namespace
