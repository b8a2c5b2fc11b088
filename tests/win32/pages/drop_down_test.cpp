// The drop-down lists of the pages as a user opens them: every entry shows
// whole in the open list, and the closed box keeps its template size.
#include "win32/shell/gui_fixture.h"

#include "resource.h"

#include <string>

using gui::MainWindowTest;

namespace {

// The widest entry of the box in the font of its open list, in pixels.
int WidestEntry(HWND combo, HWND list) {
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (int i = 0, n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)); i < n; i++) {
        char text[256] = "";
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        SIZE size;
        GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
        if (size.cx > widest) widest = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return widest;
}

int Width(HWND wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    return r.right - r.left;
}

TEST_F(MainWindowTest, OpenDropDownListsShowTheirLongestEntryWhole) {
    const struct {
        int page;
        int id;
        int templateWidth;  // dialog units
    } boxes[] = {
        {0, IDC_CHARA_BROW, 55},       {0, IDC_CHARA_EYE, 55},     {0, IDC_CHARA_MOUTH, 55},
        {0, IDC_CHARA_HAIR, 55},       {0, IDC_CHARA_EXPRESSION, 88}, {1, IDC_DRESS_ACCESSORY, 66},
        {1, IDC_DRESS_KIND, 66},
    };
    const HWND pages[] = {g_app.charaPage, g_app.dressPage};
    // The accessory box is there for a selected accessory.
    App_ShowPage(1, 0);
    Click(g_app.dressPage, IDC_DRESS_ACCADD);
    ASSERT_TRUE(PumpUntilIdle());
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.id);
        App_ShowPage(b.page, 0);
        HWND page = pages[b.page];
        HWND combo = GetDlgItem(page, b.id);
        ASSERT_TRUE(IsWindowVisible(combo) && IsWindowEnabled(combo));
        RECT du = {0, 0, b.templateWidth, 0};
        MapDialogRect(page, &du);
        EXPECT_EQ(Width(combo), du.right);

        SetFocus(combo);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        PumpFor(20);
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        ASSERT_TRUE(IsWindowVisible(info.hwndList));
        RECT client;
        GetClientRect(info.hwndList, &client);
        const int widest = WidestEntry(combo, info.hwndList);
        EXPECT_GT(client.right, widest) << "the list is " << client.right << " wide, its longest entry " << widest;
        EXPECT_GE(Width(info.hwndList), Width(combo));
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        PumpFor(20);
        EXPECT_FALSE(IsWindowVisible(info.hwndList));
        EXPECT_EQ(Width(combo), du.right);
    }
}

// The sample's longest dress kind does not fit its closed box: the open list
// is wider than the box.
TEST_F(MainWindowTest, TheDressKindListIsWiderThanItsBox) {
    App_ShowPage(1, 0);
    HWND combo = GetDlgItem(g_app.dressPage, IDC_DRESS_KIND);
    ASSERT_NE(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("フリルのワンピース")),
              CB_ERR);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    PumpFor(20);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    EXPECT_GT(Width(info.hwndList), Width(combo));
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
