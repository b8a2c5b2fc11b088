// The colour dialog as its owner sees it: where its notifications go, in
// which order, what it reports on OK and on cancel, and how its sliders,
// value boxes and swatch agree.
#include <windows.h>

#include <commctrl.h>

#include "panekit.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One notification as the owner window received it. The colour is copied at that moment, because
// it changes with later edits and cannot be asked for once the dialog is gone.
struct Note {
    HWND to;
    int id;
    int code;
    uint8_t hls[3];  // the dialog's colour when the note arrived
};
// Global because a window procedure has no way to the fixture; SetUp empties it for each test.
std::vector<Note> g_notes;

LRESULT CALLBACK TopProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // lParam is zero for menu commands and holds the sender's window for notifications, here the
    // dialog itself, which is then asked for its colour.
    if (msg == WM_COMMAND && lp) {
        Note n = {wnd, LOWORD(wp), HIWORD(wp), {0, 0, 0}};
        ColorDlg_GetColorHLS(reinterpret_cast<HWND>(lp), n.hls);
        g_notes.push_back(n);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

// Runs `script` on the open dialog from a thread timer while ColorDlg_Open
// runs its modal loop.
std::function<void(HWND)> g_script;
// Keeps later timer ticks from running the script again, and lets Run check that it ran at all.
bool g_scriptRan;

BOOL CALLBACK MatchDialog(HWND w, LPARAM lp) {
    char cls[32];
    GetClassNameA(w, cls, sizeof cls);
    // #32770 is the system's class for dialogs. A dialog that is still hidden is passed over until
    // a later tick; FALSE ends the enumeration at the first match.
    if (IsWindowVisible(w) && strcmp(cls, "#32770") == 0) {
        *reinterpret_cast<HWND *>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

// Looks only at windows of the calling thread, which is enough because the timer runs on the
// thread that opened the dialog. NULL means it is not up yet.
HWND FindDialog() {
    HWND found = NULL;
    EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindDialog();
    if (!dlg || g_scriptRan) return;
    // Flag and timer are settled before the script starts, so a tick dispatched while the script
    // is running returns at once.
    g_scriptRan = true;
    KillTimer(NULL, id);
    g_script(dlg);
}

class ColorDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Control_Init(GetModuleHandleA(NULL));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TopProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "PanekitTestTop";
        // The class stays registered between tests. From the second test on this call fails and
        // the existing class is used, so the result is not checked.
        RegisterClassA(&wc);
        top = CreateWindowA("PanekitTestTop", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, NULL,
                            NULL, NULL, NULL);
        // This child is what gets passed as the dialog's owner, so the tests can tell whether the
        // notes go to it or to the top-level window above it.
        child = CreateWindowA("Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, NULL, NULL, NULL);
        g_notes.clear();
        g_scriptRan = false;
    }
    // Destroying the top window takes its child along.
    void TearDown() override { DestroyWindow(top); }

    int Run(uint8_t *hls, std::function<void(HWND)> script) {
        g_script = std::move(script);
        // Has to be set before ColorDlg_Open, which does not return until the dialog closes. With
        // no window given, the system picks the timer id; OnTimer receives it and uses it to stop
        // the timer.
        SetTimer(NULL, 0, 30, OnTimer);
        // 2003 comes back as the id in every note.
        int r = ColorDlg_Open(2003, child, hls);
        EXPECT_TRUE(g_scriptRan);
        return r;
    }

    HWND top = NULL, child = NULL;
};

// The value boxes are 1111 to 1113, in the order of the colour bytes. Setting the text of a
// single-line edit raises EN_CHANGE as typing does, and the call returns after that has been
// handled.
void SetValue(HWND dlg, int channel, int value) {
    HWND edit = GetDlgItem(dlg, 1111 + channel);
    ASSERT_TRUE(edit && IsWindowEnabled(edit));
    SetWindowTextA(edit, std::to_string(value).c_str());
}

// BM_CLICK makes the button notify the dialog as a real click would. A disabled button fails the
// test instead of being ignored.
void Press(HWND dlg, int id) {
    HWND b = GetDlgItem(dlg, id);
    ASSERT_TRUE(b && IsWindowEnabled(b));
    SendMessageA(b, BM_CLICK, 0, 0);
}

TEST_F(ColorDlgTest, StartsFromTheColourAndReportsEveryChangeToTheTopLevelWindow) {
    uint8_t hls[3] = {10, 128, 255};
    // -1 is no slider position, so values the script never read cannot pass.
    int sliders[3] = {-1, -1, -1};
    std::string values[3];
    int r = Run(hls, [&](HWND dlg) {
        for (int i = 0; i < 3; i++) {
            sliders[i] = static_cast<int>(SendDlgItemMessageA(dlg, 1101 + i, TBM_GETPOS, 0, 0));
            char t[8];
            GetDlgItemTextA(dlg, 1111 + i, t, sizeof t);
            values[i] = t;
        }
        // Each box changes one channel and so accounts for exactly one change note.
        SetValue(dlg, 0, 85);
        SetValue(dlg, 1, 90);
        SetValue(dlg, 2, 200);
        // Every script has to close the dialog, or ColorDlg_Open would stay in its modal loop.
        Press(dlg, IDOK);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(sliders[0], 10);
    EXPECT_EQ(sliders[1], 128);
    EXPECT_EQ(sliders[2], 255);
    EXPECT_EQ(values[0], "10");
    EXPECT_EQ(values[2], "255");
    // The caller's colour is not written: the owner learns through the notes.
    EXPECT_EQ(hls[0], 10);

    // Opened, three changes, closed. This is an ASSERT because the loop below uses the note's
    // index on tables of five rows.
    ASSERT_EQ(g_notes.size(), 5u);
    const int codes[] = {COLORDLG_OPENED, COLORDLG_CHANGED, COLORDLG_CHANGED, COLORDLG_CHANGED,
                         COLORDLG_CLOSED};
    // Each row differs from the one before by one edited channel; the closing note repeats the
    // final colour.
    const uint8_t seen[][3] = {{10, 128, 255}, {85, 128, 255}, {85, 90, 255}, {85, 90, 200}, {85, 90, 200}};
    for (size_t i = 0; i < g_notes.size(); i++) {
        EXPECT_EQ(g_notes[i].to, top) << i;
        EXPECT_EQ(g_notes[i].id, 2003) << i;
        EXPECT_EQ(g_notes[i].code, codes[i]) << i;
        EXPECT_EQ(memcmp(g_notes[i].hls, seen[i], 3), 0) << i;
    }
}

TEST_F(ColorDlgTest, CancelReportsTheStartingColourAsALastChange) {
    uint8_t hls[3] = {30, 60, 90};
    // The edit gives one change note and Cancel a second one with the old colour, so an owner that
    // just follows the notes ends up where it began.
    int r = Run(hls, [&](HWND dlg) {
        SetValue(dlg, 1, 200);
        Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(g_notes.size(), 4u);
    EXPECT_EQ(g_notes[1].code, COLORDLG_CHANGED);
    EXPECT_EQ(g_notes[1].hls[1], 200);
    EXPECT_EQ(g_notes[2].code, COLORDLG_CHANGED);
    EXPECT_EQ(memcmp(g_notes[2].hls, hls, 3), 0);
    EXPECT_EQ(g_notes[3].code, COLORDLG_CLOSED);
}

// With nothing to take back, Cancel sends no change note: only opened and closed remain.
TEST_F(ColorDlgTest, CancelWithoutChangesReportsNoChange) {
    uint8_t hls[3] = {30, 60, 90};
    EXPECT_EQ(Run(hls, [&](HWND dlg) { Press(dlg, IDCANCEL); }), 0);
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[0].code, COLORDLG_OPENED);
    EXPECT_EQ(g_notes[1].code, COLORDLG_CLOSED);
}

// The swatch shows what the program's converter makes of the colour; this
// one is easy to tell apart from a grey or a channel copy.
void TestConverter(const uint8_t *hls, uint8_t *rgb) {
    // For 170, 128, 255 this gives 165, 64, 0: three values that differ from each other and from
    // the input.
    rgb[0] = static_cast<uint8_t>(hls[0] ^ 0x0F);
    rgb[1] = static_cast<uint8_t>(hls[1] / 2);
    rgb[2] = static_cast<uint8_t>(255 - hls[2]);
}

TEST_F(ColorDlgTest, SlidersValuesAndSwatchAgree) {
    // The converter is set for the program, not for one dialog, so it is reset at the end of the
    // test to keep it out of later ones.
    ColorDlg_SetConverter(TestConverter);
    uint8_t hls[3] = {0, 128, 255};
    std::string typedBack;
    int sliderAfterTyping = -1;
    // GetPixel returns this value on failure and no RGB colour equals it.
    COLORREF swatch = CLR_INVALID;
    int r = Run(hls, [&](HWND dlg) {
        // A slider moved by the user updates its value box.
        HWND slider = GetDlgItem(dlg, 1101);
        // TBM_SETPOS moves the thumb without telling the parent. The WM_HSCROLL that a real drag
        // would cause is therefore sent by hand, with the slider as its sender.
        SendMessageA(slider, TBM_SETPOS, TRUE, 170);
        SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 170), reinterpret_cast<LPARAM>(slider));
        char t[8];
        GetDlgItemTextA(dlg, 1111, t, sizeof t);
        typedBack = t;
        // A typed value beyond the range counts as 255 and moves the slider.
        SetValue(dlg, 2, 999);
        sliderAfterTyping = static_cast<int>(SendDlgItemMessageA(dlg, 1103, TBM_GETPOS, 0, 0));
        HWND sw = GetDlgItem(dlg, 1104);
        UpdateWindow(dlg);
        // Forces the swatch to paint before the call returns; otherwise the pixel read below could
        // still show the old colour.
        RedrawWindow(sw, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT rc;
        GetClientRect(sw, &rc);
        HDC dc = GetDC(sw);
        // Taken from the middle, clear of any border.
        swatch = GetPixel(dc, rc.right / 2, rc.bottom / 2);
        ReleaseDC(sw, dc);
        Press(dlg, IDOK);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(typedBack, "170");
    EXPECT_EQ(sliderAfterTyping, 255);
    ASSERT_FALSE(g_notes.empty());
    const Note &last = g_notes.back();
    EXPECT_EQ(last.hls[0], 170);
    EXPECT_EQ(last.hls[2], 255);
    // The middle channel was never touched and keeps its starting value of 128.
    const uint8_t shown[3] = {170, 128, 255};
    uint8_t rgb[3];
    TestConverter(shown, rgb);
    EXPECT_EQ(swatch, RGB(rgb[0], rgb[1], rgb[2]));
    ColorDlg_SetConverter(nullptr);
}

TEST(Panekit, ScrollPositionIsClampedToTheRange) {
    HWND w = CreateWindowA("Static", "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 200, NULL,
                           NULL, NULL, NULL);
    // A scroll bar stops one page before its end: 479 - 300 + 1 = 180. That is why 500 is expected
    // to become 180 while 180 itself stays.
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE, 0, 479, 300, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    // Bar 1 is the vertical one, bar 0 the horizontal one used further down.
    const struct { int bar, pos, want; } cases[] = {{1, 100, 100}, {1, 500, 180}, {1, -5, 0}, {1, 180, 180}};
    for (const auto &c : cases) {
        Window_SetScrollPos(w, c.bar, c.pos, 1);
        EXPECT_EQ(GetScrollPos(w, SB_VERT), c.want) << c.pos;
    }
    // The page of 400 is larger than the 360 positions in the range, so 0 is the only position
    // left.
    SCROLLINFO h = {sizeof h, SIF_RANGE | SIF_PAGE, 0, 359, 400, 0, 0};
    SetScrollInfo(w, SB_HORZ, &h, TRUE);
    Window_SetScrollPos(w, 0, 50, 1);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0);
    DestroyWindow(w);
}

TEST(Panekit, TileViewClassExistsWithItsRecord) {
    Control_Init(GetModuleHandleA(NULL));
    HWND list = CreateWindowA("TileView", "Depth", WS_POPUP, 0, 0, 100, 100, NULL, NULL,
                              GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(list != NULL);
    // The control keeps a record of 32-bit words and stores its address in the window's user data;
    // tests reach its fields by word index.
    const int32_t *words = reinterpret_cast<const int32_t *>(GetWindowLongPtrA(list, GWLP_USERDATA));
    ASSERT_TRUE(words != nullptr);
    EXPECT_EQ(words[13], 0xFFFFFF);
    // Word 17 names the clicked row; -1 stands for none, which is the state of a new list.
    EXPECT_EQ(words[17], -1);
    DestroyWindow(list);
}

}  // namespace
