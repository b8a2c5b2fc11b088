// The main window as a user meets it: the template's items, the tabs and
// pages, the zoom slider and buttons, the accelerators, the loads that
// disable the window, the exit question and the version dialog.
#include "win32/shell/gui_fixture.h"

#include "resource.h"

#include <commctrl.h>

#include <cmath>
#include <string>

using gui::MainWindowTest;

namespace {

// Drives the designer's real main window through menu commands, clicks and sent messages, and
// compares what the window, its pages and the preview then show with tables of expected values.
// Template rows hold position and size in dialog units, which the helpers below turn into pixels
// of the running dialog before comparing. Each test gets its window from the fixture, acts on it,
// and pumps messages wherever a load or a posted message has to finish first. The shared state is
// the fixture's recorded notifications and message boxes together with g_app, so a test clears the
// records before the step it counts and puts back any g_app value it sets.
struct TemplateItem {
    int id;
    const char *className;
    const char *text;
    int x, y, w, h;
    bool visible;
};

// The items of "TEST", rectangles in dialog units.
const TemplateItem kMainItems[] = {
    {IDC_TAB, "SysTabControl32", "", 7, 7, 148, 355, true},
    {IDC_PROGRESS, "msctls_progress32", "", 321, 7, 115, 10, false},
    {IDC_PREVIEW, "FrameLayerWnd", "preview", 163, 20, 273, 329, true},
    {IDC_LAYERPOS, "Static", "0,0", 411, 354, 25, 8, true},
    {IDC_ZOOMIN, "Button", "+", 365, 352, 10, 10, true},
    {IDC_ZOOMOUT, "Button", "-", 286, 352, 10, 10, true},
    {IDC_PRINT, "Button", "印刷", 163, 352, 50, 10, false},
    {IDC_ZOOMTEXT, "Static", "100.00%", 377, 354, 25, 8, true},
    {IDC_ZOOMSLIDER, "msctls_trackbar32", "", 298, 352, 65, 10, true},
};

// Where the dialog manager puts an item: position and size are each
// converted from dialog units on their own.
RECT DialogRect(HWND dlg, int x, int y, int w, int h) {
    // Width and height go into the right and bottom slots so that MapDialogRect scales them as
    // lengths. Scaling the far edge instead could differ by a pixel through rounding: with a base
    // unit 7 pixels wide, x 2 and w 2 give a width of 4 here, but edges 2 and 4 map to 4 and 7, a
    // width of only 3.
    RECT pos = {x, y, w, h};
    MapDialogRect(dlg, &pos);
    RECT r = {pos.left, pos.top, pos.left + pos.right, pos.top + pos.bottom};
    return r;
}

// GetWindowRect answers in screen coordinates. The rectangle is passed on as two points, so both
// corners move into the client coordinates of dlg, which is what the template positions refer to.
RECT ItemRect(HWND dlg, HWND item) {
    RECT r;
    GetWindowRect(item, &r);
    MapWindowPoints(HWND_DESKTOP, dlg, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

std::string ClassOf(HWND wnd) {
    char name[64];
    GetClassNameA(wnd, name, sizeof name);
    return name;
}

double Zoom(PreviewData *d) { return d->zoom; }

std::string ZoomText(HWND main) { return gui::WindowText(GetDlgItem(main, IDC_ZOOMTEXT)); }

int SliderPos(HWND main) {
    return static_cast<int>(SendDlgItemMessageA(main, IDC_ZOOMSLIDER, TBM_GETPOS, 0, 0));
}

// Checks each item against its template row: class, text, position and size
// (a drop-down's window is its closed height, so its height is not compared),
// and, when asked, its visibility.
template <size_t N>
void ExpectTemplateItems(HWND parent, const TemplateItem (&items)[N], bool checkVisible) {
    for (const TemplateItem &t : items) {
        SCOPED_TRACE(t.id);
        HWND item = GetDlgItem(parent, t.id);
        ASSERT_TRUE(item != NULL);
        const std::string cls = ClassOf(item);
        // Window class names are case-insensitive in Windows, so the spelling the system reports
        // may differ in case from the table.
        EXPECT_STRCASEEQ(cls.c_str(), t.className);
        EXPECT_EQ(gui::WindowText(item), t.text);
        RECT want = DialogRect(parent, t.x, t.y, t.w, t.h);
        RECT got = ItemRect(parent, item);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right - got.left, want.right - want.left);
        if (lstrcmpiA(cls.c_str(), "ComboBox") != 0) {
            EXPECT_EQ(got.bottom - got.top, want.bottom - want.top);
        }
        // IsWindowVisible also demands that every parent is visible. On a page that is not the
        // shown tab it is false for each item, so callers pass false for such a page.
        if (checkVisible) {
            EXPECT_EQ(IsWindowVisible(item) != 0, t.visible);
        }
    }
}

}  // namespace

// Beyond the item table this checks styles the table has no column for, then the client size, the
// frame and the font. The frame check wants a caption, system menu and minimize box, but neither a
// sizing border nor a maximize box.
TEST_F(MainWindowTest, TemplateHasEveryItemWithItsTextSizeAndFont) {
    HWND main = Main();
    ExpectTemplateItems(main, kMainItems, true);
    EXPECT_TRUE(GetWindowLongA(Preview(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(main, IDC_ZOOMSLIDER), GWL_STYLE) & TBS_NOTICKS);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(main, IDC_ZOOMTEXT), GWL_STYLE) & SS_RIGHT);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(main, IDC_LAYERPOS), GWL_STYLE) & SS_CENTER);

    RECT client;
    GetClientRect(main, &client);
    // The size in a dialog template is that of the client area, without caption, menu and border,
    // so it is compared with the client rectangle and not the window rectangle.
    RECT size = DialogRect(main, 0, 0, 443, 369);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    LONG style = GetWindowLongA(main, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_TRUE(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);

    HFONT font = reinterpret_cast<HFONT>(SendMessageA(main, WM_GETFONT, 0, 0));
    LOGFONTA lf;
    ASSERT_TRUE(font && GetObjectA(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "ＭＳ Ｐゴシック");
    HDC dc = GetDC(main);
    // A negative lfHeight is the character height in pixels, here for 9 points at the screen's
    // resolution: at 96 dots per inch MulDiv(9, 96, 72) gives 12.
    EXPECT_EQ(-lf.lfHeight, MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72));
    ReleaseDC(main, dc);
}

// Compares the menu texts and ids by position and the accelerator table entry by entry, so
// reordering either one in the resources makes this test fail even when every command still works.
TEST_F(MainWindowTest, MenuAndAcceleratorsCarryTheCommandTable) {
    HMENU menu = GetMenu(Main());
    ASSERT_TRUE(menu != NULL);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    char text[128];
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "ﾌｧｲﾙ(&F)");
    GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "編集(&E)");
    GetMenuStringA(menu, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "ﾍﾙﾌﾟ(&L)");

    const struct {
        int menu, pos;
        UINT id;
        const char *text;
    } items[] = {
        {0, 0, IDM_NEW, "新規作成(&N)\tCtrl+N"},    {0, 1, IDM_OPEN, "開く(&O)...\tCtrl+O"},
        {0, 2, IDM_SAVE, "上書き保存(&S)\tCtrl+S"}, {0, 3, IDM_SAVEAS, "名前を付けて保存(&A)..."},
        {0, 5, IDM_EXIT, "終了(&X)\tCtrl+X"},       {1, 0, IDM_UNDO, "元に戻す(&U)\tCtrl+Z"},
        {1, 1, IDM_REDO, "やり直し(&R)\tCtrl+Y"},   {2, 0, IDM_VERSION, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    };
    for (const auto &it : items) {
        HMENU sub = GetSubMenu(menu, it.menu);
        EXPECT_EQ(GetMenuItemID(sub, it.pos), it.id);
        GetMenuStringA(sub, it.pos, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, it.text);
    }
    // Position 4 of the first menu is the separator, which is why the table above goes from
    // position 3 to 5 there.
    EXPECT_EQ(GetMenuState(GetSubMenu(menu, 0), 4, MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));

    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(NULL), "MAIN");
    ASSERT_TRUE(accel != NULL);
    ACCEL table[16];
    // The buffer has room for two entries more than expected, so an added accelerator shows up as
    // a wrong count instead of being cut off. The ASSERT on the count below also keeps the loop
    // within want.
    int n = CopyAcceleratorTableA(accel, table, 16);
    const BYTE ctrl = FVIRTKEY | FCONTROL, ctrlShift = FVIRTKEY | FCONTROL | FSHIFT;
    const struct {
        WORD key, cmd;
        BYTE keys;
    } want[] = {{187, IDC_ZOOMIN, ctrl},        {189, IDC_ZOOMOUT, ctrl},         {'N', IDM_NEW, ctrl},
                {'O', IDM_OPEN, ctrl},          {'S', IDM_SAVE, ctrl},            {107, IDC_ZOOMIN, ctrl},
                {109, IDC_ZOOMOUT, ctrl},       {'X', IDM_EXIT, ctrl},            {'Z', IDM_UNDO, ctrl},
                {'Y', IDM_REDO, ctrl},          {VK_TAB, IDM_NEXTPAGE, ctrl},     {VK_TAB, IDM_PREVPAGE, ctrlShift},
                {VK_NEXT, IDM_NEXTPAGE, ctrl},  {VK_PRIOR, IDM_PREVPAGE, ctrl}};
    ASSERT_EQ(n, 14);
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(table[i].key, want[i].key) << i;
        EXPECT_EQ(table[i].cmd, want[i].cmd) << i;
        // The mask leaves only the virtual-key and modifier bits, so other flags in fVirt, such as
        // FNOINVERT, do not affect the comparison.
        EXPECT_EQ(table[i].fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT), want[i].keys) << i;
    }
}

// Relies on SetUp having waited for the first load, since the window is disabled while one runs
// and would fail the enabled check below.
TEST_F(MainWindowTest, StartsWithCharaShownSliderAt15AndANewDesign) {
    HWND tab = GetDlgItem(Main(), IDC_TAB);
    ASSERT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    const char *captions[] = {"キャラクタ", "服装", "出力"};
    HWND pages[] = {g_app.charaPage, g_app.dressPage, g_app.savePage};
    for (int i = 0; i < 3; i++) {
        char text[64] = "";
        TCITEMA item;
        ZeroMemory(&item, sizeof item);
        item.mask = TCIF_TEXT | TCIF_PARAM;
        // The caller supplies the buffer and its size for the caption. The item's lParam carries
        // the page's window handle, which ties each tab to the page it shows, so the order of tabs
        // and pages is checked together.
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(text, captions[i]);
        ASSERT_TRUE(pages[i] != NULL);
        EXPECT_EQ(reinterpret_cast<HWND>(item.lParam), pages[i]);
        EXPECT_EQ(GetParent(pages[i]), Main());
        EXPECT_EQ(IsWindowVisible(pages[i]) != 0, i == 0);
    }
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);

    // Every page lies in the tab's display area, below the tab row.
    RECT tabRect = ItemRect(Main(), tab);
    RECT pageRect = ItemRect(Main(), g_app.charaPage);
    RECT itemRect;
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&itemRect));
    // Only the height of the first tab is used, so it does not matter that its rectangle is
    // relative to the tab control. With the control's top at 10 and a tab 20 high, the page has to
    // start at 30 or lower.
    EXPECT_GT(pageRect.top, tabRect.top + (itemRect.bottom - itemRect.top) - 1);
    EXPECT_GE(pageRect.left, tabRect.left);
    EXPECT_LE(pageRect.right, tabRect.right);
    EXPECT_LE(pageRect.bottom, tabRect.bottom);

    // A slider step is 5 percent above a base of 25, so position 15 is 25 + 5 * 15 = 100 percent
    // and the last position, 155, is 800 percent.
    EXPECT_EQ(SliderPos(Main()), 15);
    EXPECT_EQ(SendDlgItemMessageA(Main(), IDC_ZOOMSLIDER, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessageA(Main(), IDC_ZOOMSLIDER, TBM_GETRANGEMAX, 0, 0), 155);
    EXPECT_EQ(ZoomText(Main()), "100.00%");
    EXPECT_EQ(Zoom(Data()), 1.0);
    EXPECT_EQ(gui::WindowText(Main()), "新規ｷｬﾗｸﾀｰ - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ");
    EXPECT_TRUE(IsWindowVisible(Main()));
    EXPECT_TRUE(IsWindowEnabled(Main()));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Main(), IDC_PROGRESS)));
    EXPECT_TRUE(g_app.checkImage != nullptr);
    // EXPECT does not end the test on failure, so this check keeps a missing image from being
    // passed on to the DIB functions.
    if (g_app.checkImage) {
        EXPECT_EQ(DIB_Width(g_app.checkImage), 11);
        EXPECT_EQ(DIB_Height(g_app.checkImage), 33);
    }
    // The new design: its document path is the working folder's 新規ｷｬﾗｸﾀｰ.tav.
    EXPECT_EQ(std::string(Document_Path()), workFolder + "\\新規ｷｬﾗｸﾀｰ.tav");
    EXPECT_TRUE(Document_IsUntitled());
    EXPECT_EQ(gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)), "NEW");
}

TEST_F(MainWindowTest, DressAndSavePagesComeFromTheirTemplates) {
    // The DRESS page's items as its template lays them out. The ids are
    // written as numbers on purpose: the check is that the template carries
    // these very ids, whatever resource.h calls them.
    const TemplateItem dress[] = {
        {1014, "ComboBox", "なし", 39, 8, 66, 129, true},
        {1023, "Button", "色変更...", 109, 7, 29, 15, true},
        {1029, "TileView", "Depth", 39, 26, 99, 107, true},
        {1026, "Button", "↑(&U)", 12, 48, 22, 14, true},
        {1027, "Button", "↓(&J)", 12, 64, 22, 14, true},
        {1021, "Button", "初期位置", 39, 137, 35, 14, true},
        {1034, "Button", "削除", 77, 137, 29, 14, true},
        {1033, "Button", "追加", 109, 137, 29, 14, true},
        {1002, "ComboBox", "ブレザー", 39, 160, 66, 87, true},
        {1016, "Button", "色変更...", 110, 160, 28, 14, true},
        {1037, "TileView", "Dress", 7, 177, 131, 107, true},
        {1048, "Button", "ﾌﾟﾛﾊﾟﾃｨ(&P)...", 33, 290, 40, 14, true},
        {1035, "Button", "削除", 77, 290, 29, 14, true},
        {1036, "Button", "追加", 109, 290, 29, 14, true},
        {1040, "Button", "ｺﾋﾟｰ追加", 77, 305, 61, 14, true},
        {1041, "Button", "ﾃﾞﾌｫﾙﾄのｺﾋﾟｰ追加", 77, 320, 61, 14, true},
    };
    HWND page = g_app.dressPage;
    // The DRESS page is not the shown tab, so its items are not visible; its
    // drop-down lists show their first entries.
    ExpectTemplateItems(page, dress, false);
    for (int list : {IDC_DRESS_DEPTH, IDC_DRESS_LIST}) {
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(page, list), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(page, list), GWL_STYLE) & WS_VSCROLL);
    }

    HWND save = g_app.savePage;
    // The SAVE page's captions by their template ids, numbers as above.
    const struct {
        int id;
        const char *text;
    } saveItems[] = {{1028, "Silver Orchard(&S)"},
                     {1032, "Tidal Lantern(&T)"},
                     {1029, "フォルダ指定(&F)"},
                     {1031, "参照(&R)..."},
                     {1006, "出力"}};
    // Ids need to be unique only within one dialog: 1029 is a tile view on the DRESS page and a
    // button caption here, so the lookup has to name the page.
    for (const auto &it : saveItems) EXPECT_EQ(gui::WindowText(GetDlgItem(save, it.id)), it.text) << it.id;
    EXPECT_TRUE(IsDlgButtonChecked(save, IDC_SAVE_CHOSEN));
    EXPECT_EQ(gui::WindowText(GetDlgItem(save, IDC_SAVE_FOLDER)), workFolder);
}

TEST_F(MainWindowTest, TabsShowOnePageAtATime) {
    HWND tab = GetDlgItem(Main(), IDC_TAB);
    HWND pages[] = {g_app.charaPage, g_app.dressPage, g_app.savePage};
    // The page shown at the start is 0, so this order covers a step to the next tab, a step back
    // to the first, and a jump over the middle one. After each switch all three pages are checked,
    // which catches a page left visible under the new one.
    for (int to : {1, 2, 0, 2}) {
        // What the tab control does on a click: asks, switches, tells.
        NMHDR hdr = {tab, IDC_TAB, static_cast<UINT>(TCN_SELCHANGING)};
        // TCM_SETCURSEL sends no notifications of its own, so the test sends both by hand around
        // it. The answer 0 to TCN_SELCHANGING is what permits the change.
        EXPECT_EQ(SendMessageA(Main(), WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr)), 0);
        SendMessageA(tab, TCM_SETCURSEL, to, 0);
        hdr.code = TCN_SELCHANGE;
        SendMessageA(Main(), WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&hdr));
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(IsWindowVisible(pages[i]) != 0, i == to) << "tab " << to << " page " << i;
    }
}

// Setting the position with TBM_SETPOS does not notify the parent, so each case also sends the
// WM_HSCROLL a drag would cause. The expected scale is 0.25 + 0.05 * pos: position 3 gives 0.4 and
// position 20 gives 1.25.
TEST_F(MainWindowTest, SliderSetsTheZoom) {
    const struct {
        int pos;
        double scale;
        const char *text;
    } cases[] = {{0, 0.25, "25.00%"},
                 {155, 8.0, "800.00%"},
                 {15, 1.0, "100.00%"},
                 {20, 1.25, "125.00%"},
                 {3, 0.4, "40.00%"}};
    HWND slider = GetDlgItem(Main(), IDC_ZOOMSLIDER);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pos);
        ASSERT_TRUE(IsWindowEnabled(slider));
        SendMessageA(slider, TBM_SETPOS, TRUE, c.pos);
        SendMessageA(Main(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, c.pos), reinterpret_cast<LPARAM>(slider));
        EXPECT_NEAR(Zoom(Data()), c.scale, 1e-9);
        EXPECT_EQ(ZoomText(Main()), c.text);
        // The slider has to stay where the user put it: if the zoom change sets the slider again,
        // turning the scale back into a position must land on the same step.
        EXPECT_EQ(SliderPos(Main()), c.pos);
    }
    // SB_ENDSCROLL leaves the zoom alone.
    SendMessageA(slider, TBM_SETPOS, TRUE, 40);
    SendMessageA(Main(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(slider));
    EXPECT_NEAR(Zoom(Data()), 0.4, 1e-9);
}

// Every zoom the slider reaches is shown in full in the zoom text, whose
// template size stays 25 x 8 dialog units whatever font stands in for the
// template's.
TEST_F(MainWindowTest, ZoomTextShowsEveryScaleInFull) {
    HWND slider = GetDlgItem(Main(), IDC_ZOOMSLIDER);
    HWND text = GetDlgItem(Main(), IDC_ZOOMTEXT);
    RECT want = {377, 354, 377 + 25, 354 + 8};
    MapDialogRect(Main(), &want);
    RECT client;
    GetClientRect(text, &client);
    EXPECT_EQ(client.right, want.right - want.left);
    EXPECT_EQ(client.bottom, want.bottom - want.top);
    EXPECT_TRUE(GetWindowLongA(text, GWL_STYLE) & SS_RIGHT);

    // This DC serves for measuring only. It does not start out with the control's font, hence the
    // font is selected for each measurement and the previous one put back before the DC is
    // released.
    HDC dc = GetDC(text);
    ASSERT_TRUE(dc != NULL);
    for (int pos = 0; pos <= 155; pos++) {
        SCOPED_TRACE(pos);
        ASSERT_TRUE(IsWindowEnabled(slider));
        SendMessageA(slider, TBM_SETPOS, TRUE, pos);
        SendMessageA(Main(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), reinterpret_cast<LPARAM>(slider));
        std::string shown = ZoomText(Main());
        // The text is built from whole numbers, so rounding in the scale cannot slip into the
        // expectation: position 37 must read 210.00%.
        EXPECT_EQ(shown, std::to_string(25 + 5 * pos) + ".00%");
        // The static draws its text in the font it was given; a text wider
        // than the client area loses its left end.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)));
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        SelectObject(dc, old);
        // Without this check a failed measurement would leave the width at 0 and pass the fit
        // check below.
        EXPECT_GT(size.cx, 0);
        EXPECT_LE(size.cx, client.right) << shown;
    }
    ReleaseDC(text, dc);
}

// The expected values fit a scale first cut down to a multiple of 0.25, then moved by 0.25 and
// kept within 0.25 and 8. So 1.3 zooms out through 1.25 to 1.0, and 1.1 zooms out through 1.0 to
// 0.75, not to 1.0. Zooming in, 7.9 goes through 7.75 to 8.0.
TEST_F(MainWindowTest, ZoomButtonsStepAndSnap) {
    const struct {
        double from;
        int button;
        double to;
        const char *text;
        int slider;
    } cases[] = {
        {8.0, IDC_ZOOMIN, 8.0, "800.00%", 155}, {0.25, IDC_ZOOMOUT, 0.25, "25.00%", 0},
        {1.1, IDC_ZOOMIN, 1.25, "125.00%", 20}, {1.1, IDC_ZOOMOUT, 0.75, "75.00%", 10},
        {1.0, IDC_ZOOMIN, 1.25, "125.00%", 20}, {1.3, IDC_ZOOMIN, 1.5, "150.00%", 25},
        {1.3, IDC_ZOOMOUT, 1.0, "100.00%", 15}, {7.9, IDC_ZOOMIN, 8.0, "800.00%", 155},
        {0.4, IDC_ZOOMOUT, 0.25, "25.00%", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.button == IDC_ZOOMIN ? " in" : " out"));
        // The zoom is set directly on the preview because the buttons alone would not reach
        // starting values such as 1.1 or 7.9, which lie between their steps.
        Preview_SetZoom(Preview(), c.from, FALSE);
        Click(Main(), c.button);
        EXPECT_DOUBLE_EQ(Zoom(Data()), c.to);
        EXPECT_EQ(ZoomText(Main()), c.text);
        EXPECT_EQ(SliderPos(Main()), c.slider);
    }
}

TEST_F(MainWindowTest, ZoomKeepsThePictureCentre) {
    // From a zoom where both scroll bars show already, so the client area
    // keeps its size: each step keeps the picture point in the middle of the
    // view, but for the pixel that truncation may cost.
    auto middle = [&]() {
        // Gives the image point under the middle of the view, read anew on each call so that it
        // reflects the zoom and scroll position at that moment.
        RECT rc;
        GetClientRect(Preview(), &rc);
        POINT m = {rc.right / 2, rc.bottom / 2};
        Preview_ClientToImage(Preview(), &m);
        return m;
    };
    Preview_SetZoom(Preview(), 1.5, FALSE);
    POINT centre = {150, 200};
    Preview_CenterOn(Preview(), &centre, TRUE);
    POINT before = middle();
    for (int step = 0; step < 3; step++) {
        Click(Main(), IDC_ZOOMIN);
        POINT after = middle();
        EXPECT_LE(labs(after.x - before.x), 1) << step;
        EXPECT_LE(labs(after.y - before.y), 1) << step;
        // Each step is compared with the one before it, not with the start, so the allowed pixel
        // applies per step and small shifts may add up over the three clicks.
        before = after;
    }
    // Three steps of 0.25 from 1.5 give 2.25. The zoom out that follows is measured against the
    // middle found at this scale.
    EXPECT_DOUBLE_EQ(Zoom(Data()), 2.25);
    Click(Main(), IDC_ZOOMOUT);
    POINT back = middle();
    EXPECT_LE(labs(back.x - before.x), 1);
    EXPECT_LE(labs(back.y - before.y), 1);
}

TEST_F(MainWindowTest, CtrlPlusAndMinusAcceleratorsZoom) {
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(NULL), "MAIN");
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof keys);
    // TranslateAccelerator takes the state of Ctrl from the thread's keyboard state and not from
    // the message, so the high bit, which means the key is down, is set here. The saved state is
    // put back at the end so that later tests do not run with Ctrl held.
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    const struct {
        WPARAM key;
        double after;
    } presses[] = {{VK_ADD, 1.25}, {187, 1.5}, {VK_SUBTRACT, 1.25}, {189, 1.0}};
    // The presses build on each other: from 1.0 up to 1.25 and 1.5 and back down again, once with
    // the numeric pad key and once with the main keyboard's in each direction.
    Preview_SetZoom(Preview(), 1.0, FALSE);
    for (const auto &p : presses) {
        // The message is addressed to the preview, as if it had the focus, while the resulting
        // command goes to the main window named in the call.
        MSG msg = {Preview(), WM_KEYDOWN, p.key, 1, 0, {0, 0}};
        EXPECT_TRUE(TranslateAcceleratorA(Main(), accel, &msg)) << p.key;
        EXPECT_DOUBLE_EQ(Zoom(Data()), p.after) << p.key;
    }
    SetKeyboardState(saved);
}

// Follows one load from start to end through the recorded notifications, then repeats it with an
// export marked as running, where the end of the load must not enable the window.
TEST_F(MainWindowTest, LoadsDisableTheWindowUntilTheyEnd) {
    int hairs = static_cast<int>(SendDlgItemMessageA(Chara(), IDC_CHARA_HAIR, CB_GETCOUNT, 0, 0));
    // Index 1 is chosen below, so the list needs a second entry for the choice to change anything.
    ASSERT_GE(hairs, 2);
    ClearNotifications();
    Choose(Chara(), IDC_CHARA_HAIR, 1);
    // The loader has started: the window stays disabled, with its progress
    // bar, until the load ends.
    ASSERT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADSTART), 1);
    EXPECT_FALSE(IsWindowEnabled(Main()));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(Main(), IDC_PROGRESS)));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADEND), 1);
    EXPECT_TRUE(IsWindowEnabled(Main()));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Main(), IDC_PROGRESS)));
    // Items reported one by one, the window disabled throughout.
    int items = 0;
    // The state stored with each record is the one right after the main window handled it, so the
    // window must be enabled by the FLN_LOADEND handling itself and not by something later.
    for (const gui::Notification &n : notifications) {
        if (n.id != IDC_PREVIEW) continue;
        if (n.code == FLN_LOADSTART || n.code == FLN_LOADITEM) {
            EXPECT_FALSE(n.mainEnabledAfter) << n.code;
        }
        if (n.code == FLN_LOADEND) {
            EXPECT_TRUE(n.mainEnabledAfter);
        }
        items += n.code == FLN_LOADITEM;
    }
    EXPECT_EQ(items, 8);  // four pictures for each hair half
    // With FALSE as wParam, PBM_GETRANGE returns the upper limit, which has to equal the number of
    // reported items so that the bar ends full.
    LRESULT range = SendDlgItemMessageA(Main(), IDC_PROGRESS, PBM_GETRANGE, FALSE, 0);
    EXPECT_EQ(range, 8);
    EXPECT_EQ(SendDlgItemMessageA(Main(), IDC_PROGRESS, PBM_GETPOS, 0, 0), 8);

    // An export keeps the window disabled after a load.
    g_app.exportRunning = 1;
    Choose(Chara(), IDC_CHARA_HAIR, 0);
    PumpFor(0);
    // PumpUntilIdle would run into its timeout here, because it also waits for the window to be
    // enabled. The loop watches the loader thread instead, for at most 20 seconds; the unsigned
    // tick difference stays right when the counter wraps.
    DWORD start = GetTickCount();
    while (Data()->loaderThread.load() != 0 && GetTickCount() - start < 20000) PumpFor(20);
    EXPECT_FALSE(IsWindowEnabled(Main()));
    // The flag is global and the window was left disabled, so both are put back by hand before the
    // fixture closes the window.
    g_app.exportRunning = 0;
    EnableWindow(Main(), TRUE);
}

// Name, hair, expression and title are first moved away from their starting values, so the checks
// after the command cannot pass merely because nothing was touched. The pumping between the
// choices matters: a load disables the window.
TEST_F(MainWindowTest, NewCommandPutsANewDesignOnThePages) {
    HWND chara = Chara();
    SetDlgItemTextA(chara, IDC_CHARA_NAME, "hero");
    Choose(chara, IDC_CHARA_HAIR, 1);
    ASSERT_TRUE(PumpUntilIdle());
    Click(chara, IDC_CHARA_DEFAULTHAIRCOLOR);
    Choose(chara, IDC_CHARA_EXPRESSION, 3);
    ASSERT_TRUE(PumpUntilIdle());
    SetWindowTextA(Main(), "something else");

    // Clearing here leaves out the loads caused by the choices above, so the counts at the end
    // belong to the new design alone.
    ClearNotifications();
    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(gui::WindowText(GetDlgItem(chara, IDC_CHARA_NAME)), "NEW");
    for (int id : {IDC_CHARA_BROW, IDC_CHARA_EYE, IDC_CHARA_MOUTH, IDC_CHARA_HAIR, IDC_CHARA_BACKHAIR,
                   IDC_CHARA_EXPRESSION})
        EXPECT_EQ(SendDlgItemMessageA(chara, id, CB_GETCURSEL, 0, 0), 0) << id;
    EXPECT_TRUE(IsDlgButtonChecked(chara, IDC_CHARA_DEFAULTHAIRCOLOR));
    EXPECT_FALSE(IsDlgButtonChecked(chara, IDC_CHARA_SEPARATEBACK));
    EXPECT_EQ(gui::WindowText(Main()), "新規ｷｬﾗｸﾀｰ - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ");
    EXPECT_TRUE(Document_IsUntitled());
    // The whole new design loads in one run.
    EXPECT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADSTART), 1);
    EXPECT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADEND), 1);
}

TEST_F(MainWindowTest, MovedLayerShowsItsPosition) {
    Data()->selectedId = LAYER_ID_EYES;
    LayerNode *eyes = Layer_FindChild(Data()->root, LAYER_ID_EYES);
    ASSERT_TRUE(eyes != nullptr);
    Layer_MoveTo(eyes, 12, -7);
    // The test itself sends the notification that a layer has moved. The handler must then show
    // the position of the selected layer, negative values included, in place of the template's
    // 0,0.
    SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, FLN_MOVED), reinterpret_cast<LPARAM>(Preview()));
    EXPECT_EQ(gui::WindowText(GetDlgItem(Main(), IDC_LAYERPOS)), "12,-7");
}

// The fixture records each message box and answers it at once with messageBoxAnswer, so nothing
// waits for a user. The refusing answers come first because the accepted one destroys the window.
TEST_F(MainWindowTest, ExitAsksAndOnlyYesEndsTheProgram) {
    const char kText[] = "ｱﾌﾟﾘｹｰｼｮﾝを終了します。\nよろしいですか？";
    const char kCaption[] = "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";
    // No, and a box closed without an answer (Escape), keep the window; the
    // close box and Ctrl+X / the menu ask the same question.
    const struct {
        bool closeBox;
        int answer;
    } keeps[] = {{true, IDNO}, {false, IDNO}, {true, IDCANCEL}, {false, 0}};
    for (const auto &k : keeps) {
        SCOPED_TRACE(testing::Message() << k.closeBox << " " << k.answer);
        messageBoxes.clear();
        messageBoxAnswer = k.answer;
        if (k.closeBox)
            SendMessageA(Main(), WM_CLOSE, 0, 0);
        else
            Command(IDM_EXIT);
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_EQ(messageBoxes[0].text, kText);
        EXPECT_EQ(messageBoxes[0].caption, kCaption);
        // Only the icon and button bits are compared; other flags, such as the choice of default
        // button, may vary.
        EXPECT_EQ(messageBoxes[0].type & (MB_ICONMASK | MB_TYPEMASK),
                  static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
        // A quit request would arrive through the message queue, so messages are run for a moment
        // before quitPosted is trusted to be false.
        PumpFor(20);
        EXPECT_TRUE(IsWindow(Main()));
        EXPECT_FALSE(quitPosted);
    }
    messageBoxAnswer = IDYES;
    // The page handle is taken while the window still exists, so that the check after the exit can
    // show that the page was destroyed along with it.
    HWND chara = Chara();
    Command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(Main()));
    EXPECT_FALSE(IsWindow(chara));
    PumpFor(20);
    EXPECT_TRUE(quitPosted);
}

TEST_F(MainWindowTest, VersionDialogIsCentredAndEndsWithOk) {
    std::string caption, text;
    RECT dlgRect = {0, 0, 0, 0};
    bool hasIcon = false;
    // Command(IDM_VERSION) returns only once the dialog has closed, so the driver has to be in
    // place before it. Its step runs from a timer inside the dialog's own message loop, returns
    // false until the dialog is found, and then reads it.
    gui::ModalDriver driver([&]() {
        HWND dlg = gui::FindThreadWindow("ﾊﾞｰｼﾞｮﾝ情報");
        if (!dlg) return false;
        caption = gui::WindowText(dlg);
        GetWindowRect(dlg, &dlgRect);
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            std::string t = gui::WindowText(c);
            if (t.find("Ver") != std::string::npos) text = t;
            hasIcon = hasIcon || (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        }
        HWND ok = GetDlgItem(dlg, IDOK);
        // The click ends the dialog, so everything the test compares later is copied out above it.
        if (ok && IsWindowEnabled(ok)) SendMessageA(ok, BM_CLICK, 0, 0);
        return true;
    });
    Command(IDM_VERSION);
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(caption, "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(text, "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ Ver 1.1");
    // The version is the project's (CMakeLists.txt), major and minor.
    const std::string version = FIG_PROJECT_VERSION;
    // Cutting at the last dot drops the patch number: a project version of 1.1.0 gives 1.1.
    EXPECT_EQ(text, "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ Ver " + version.substr(0, version.rfind('.')));
    EXPECT_TRUE(hasIcon);
    RECT mainRect;
    GetWindowRect(Main(), &mainRect);
    // The centres are whole-number halves of sums, so odd sizes can shift them by one pixel, which
    // the tolerance allows.
    EXPECT_NEAR((dlgRect.left + dlgRect.right) / 2, (mainRect.left + mainRect.right) / 2, 1);
    EXPECT_NEAR((dlgRect.top + dlgRect.bottom) / 2, (mainRect.top + mainRect.bottom) / 2, 1);
    EXPECT_TRUE(IsWindowEnabled(Main()));
}

// The designer's manifest (carried by this test program with the other
// resources) brings common controls 6: the library loaded is the
// side-by-side assembly Microsoft.Windows.Common-Controls 6, not the
// system folder's version 5 (whose DllGetVersion Wine's version 6 shares,
// so its file is what tells them apart).
TEST_F(MainWindowTest, RunsWithCommonControls6) {
    HMODULE comctl = GetModuleHandleA("comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(comctl, path, MAX_PATH), 0u);
    std::string file = path;
    // The path is lowered because the text searched for is in lower case. The cast to unsigned
    // char is needed because tolower is undefined for negative values, which bytes of a non-ASCII
    // path can be. The x86 in that text ties the check to a 32-bit build.
    for (char &c : file) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(file.find("\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos)
        << path;
    // The tab control the main window holds comes from that library.
    HWND tab = GetDlgItem(Main(), IDC_TAB);
    ASSERT_NE(tab, nullptr);
    WNDCLASSEXA cls = {sizeof cls};
    ASSERT_TRUE(GetClassInfoExA(comctl, "SysTabControl32", &cls));
    // Compares the procedure of the window's class and not of the window, so subclassing this one
    // tab control would not disturb the result.
    EXPECT_EQ(reinterpret_cast<void *>(GetClassLongPtrA(tab, GCLP_WNDPROC)),
              reinterpret_cast<void *>(cls.lpfnWndProc));
}

TEST_F(MainWindowTest, PlacementHelpers) {
    // A child of the main window and a popup owned by it.
    HWND child = CreateWindowA("Static", "", WS_CHILD | WS_VISIBLE, 5, 6, 40, 30, Main(), NULL, NULL, NULL);
    // WS_POPUP makes the main window its owner instead of its parent, so its position is in screen
    // coordinates, while the child's is relative to the main window's client area.
    HWND popup = CreateWindowA("Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, Main(), NULL, NULL, NULL);
    ASSERT_TRUE(child && popup);

    Wnd_MoveTo(popup, 30, 40, TRUE);
    int left = 0, top = 0;
    Wnd_GetPos(popup, &left, &top);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(top, 40);

    // Resizing has to leave the child's corner at 5,6; only width and height may change.
    EXPECT_TRUE(Wnd_Resize(child, 70, 20, TRUE));
    RECT r = ItemRect(Main(), child);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right - r.left, 70);
    EXPECT_EQ(r.bottom - r.top, 20);

    // Centred on the owner, halves truncated; a child on its parent.
    Wnd_CenterOnParent(popup);
    RECT owner, p;
    GetWindowRect(Main(), &owner);
    GetWindowRect(popup, &p);
    EXPECT_EQ(p.right - p.left, 100);
    // The expected values are exact, so the rounding is part of the check: an owner 801 pixels
    // wide puts the popup (801 - 100) / 2 = 350 pixels from its left edge.
    EXPECT_EQ(p.left, owner.left + ((owner.right - owner.left) - 100) / 2);
    EXPECT_EQ(p.top, owner.top + ((owner.bottom - owner.top) - 50) / 2);
    Wnd_CenterOnParent(child);
    RECT parent, c;
    // The child too is centred on the whole window rectangle, caption and border included, and not
    // on the client area it lives in, so both rectangles are compared in screen coordinates.
    GetWindowRect(Main(), &parent);
    GetWindowRect(child, &c);
    EXPECT_EQ(c.left, parent.left + ((parent.right - parent.left) - 70) / 2);
    EXPECT_EQ(c.top, parent.top + ((parent.bottom - parent.top) - 20) / 2);
    DestroyWindow(popup);
    DestroyWindow(child);
}
