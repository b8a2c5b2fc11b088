// The "TileView" list as its parent sees it: the list-box messages, the
// draw requests with the list's item record, the notifications for a
// selection, a click request and a dragged row, scrolling and the keyboard.
#include <windows.h>

#include "panekit.h"

#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

namespace {

// Serves as the child id when the list is created and as the filter for its notifications in
// ParentProc.
const int kListId = 1029;
const int kItemHeight = 16;
// The list is made 5 * 16 = 80 pixels high, so whole rows fill it exactly and page steps are five
// rows.
const int kVisibleRows = 5;

// A notification as it arrived. Word 17 is copied at once, because the next click overwrites it in
// the list's record.
struct Note {
    int code;
    LPARAM lp;
    int32_t clickItem;  // word 17 when the note arrived
};

// A draw request copied by value, so it can be checked after the painting is over.
struct Drawn {
    int index;
    // 0x1000 is set for the selected row and 0x2000 is added while the list has the focus.
    int32_t state;
    void *data;
    RECT rect;
};

std::vector<Note> g_notes;
std::vector<Drawn> g_drawn;
bool g_takeClick;  // the parent claims every click request for itself

// Points into the live record, not a copy: writing a word changes the list's own settings.
int32_t *Words(HWND list) { return reinterpret_cast<int32_t *>(GetWindowLongPtrA(list, GWLP_USERDATA)); }

LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == kListId) {
        HWND list = GetDlgItem(wnd, kListId);
        // lp is kept because the note for a moved row carries both indices in it.
        g_notes.push_back({HIWORD(wp), lp, Words(list)[17]});
        // Code 13 is the click request. Clearing bit 2 of word 16 before returning is how the
        // parent claims the click, and the list then starts no drag.
        if (HIWORD(wp) == 13 && g_takeClick) Words(list)[16] &= ~2;
        return 0;
    }
    if (msg == WM_DRAWITEM) {
        const DRAWITEMSTRUCT *dis = reinterpret_cast<const DRAWITEMSTRUCT *>(lp);
        // itemData is the address of the list's own item record, not the value the parent added.
        // Word 1 holds the state, and the parent's value starts at word 2, read at full pointer
        // width.
        const int32_t *item = reinterpret_cast<const int32_t *>(dis->itemData);
        void *data = *reinterpret_cast<void *const *>(item + 2);
        g_drawn.push_back({static_cast<int>(dis->itemID), item[1], data, dis->rcItem});
        return 1;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

// Made-up pointers, distinct for each index. They are only compared, never followed.
void *Data(int i) { return reinterpret_cast<void *>(static_cast<intptr_t>(0x1000 + i)); }

class TileViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Control_Init(GetModuleHandleA(NULL));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "TileViewTestParent";
        RegisterClassA(&wc);
        parent = CreateWindowA("TileViewTestParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300,
                               300, NULL, NULL, NULL, NULL);
        // The menu argument of a child window is its id, which lets GetDlgItem find the list in
        // ParentProc.
        list =
            CreateWindowA("TileView", "Depth", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 150,
                          kItemHeight * kVisibleRows, parent, reinterpret_cast<HMENU>(kListId), NULL, NULL);
        ASSERT_TRUE(list);
        RECT rc;
        GetClientRect(list, &rc);
        // Row width and height are written straight into words 7 and 8. The width is that of the
        // client area, so it leaves out the scroll bar.
        Words(list)[7] = rc.right;
        Words(list)[8] = kItemHeight;
        // Emptied last, so that messages caused by creating and showing the windows do not count.
        g_notes.clear();
        g_drawn.clear();
        g_takeClick = false;
    }
    void TearDown() override { DestroyWindow(parent); }

    // lParam carries the item's value itself, not a text; LB_GETITEMDATA returns the same value.
    void Fill(int n) {
        for (int i = 0; i < n; i++) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Data(i)));
    }
    // -1 when nothing is selected.
    int Sel() { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }
    void *ItemAt(int i) { return reinterpret_cast<void *>(SendMessageA(list, LB_GETITEMDATA, i, 0)); }
    int Top() { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }
    // A point inside row `row` of the client area, counted from the top row
    // shown.
    static LPARAM RowPoint(int row, int x = 40) { return MAKELPARAM(x, row * kItemHeight + kItemHeight / 2); }
    // Sent straight to the list and handled before the call returns; the real mouse plays no part.
    void Press(LPARAM at) { SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at); }
    void Release(LPARAM at) { SendMessageA(list, WM_LBUTTONUP, 0, at); }
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (const Note &n : g_notes) codes.push_back(n.code);
        return codes;
    }

    HWND parent = NULL, list = NULL;
};

TEST_F(TileViewTest, ListMessagesKeepItemsInOrderAndTheSelectionOnItsItem) {
    Fill(3);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Sel(), -1);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
    // Inserting before the selection keeps the same item selected.
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(Data(9))), 0);
    EXPECT_EQ(Sel(), 2);
    EXPECT_EQ(ItemAt(2), Data(1));
    // -1 as the position means at the end, and the result is the new item's index. The order is
    // now 9, 0, 1, 2, 8.
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(Data(8))),
              4);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 4, reinterpret_cast<LPARAM>(Data(7))), 0);
    std::vector<void *> expected = {Data(9), Data(0), Data(1), Data(2), Data(7)};
    for (int i = 0; i < 5; i++) EXPECT_EQ(ItemAt(i), expected[static_cast<size_t>(i)]) << i;
    // Deleting the selected item leaves no selection; deleting one above
    // moves the selection with its item.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(Sel(), 1);
    // The list is 0, 1, 2, 7 by now with item 1 selected. The result is the number of items left.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(Sel(), -1);
    // Indices outside the list are refused, not read.
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 3, 0), LB_ERR);
    // -1 arrives as a huge unsigned index. Inserting accepts it as the end; deleting must refuse
    // it.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 7, 0), LB_ERR);
    RECT rc;
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&rc)), LB_ERR);
    EXPECT_TRUE(g_notes.empty()) << "list messages from the parent raise no notifications";
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(TileViewTest, PaintingAsksTheParentForEachVisibleRowWithItsRecord) {
    Fill(8);
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    SetFocus(list);
    // Selecting and taking the focus may already have painted rows, and those requests must not be
    // mixed with the ones checked here.
    g_drawn.clear();
    InvalidateRect(list, NULL, TRUE);
    // Sends the paint message at once, so all draw requests have been recorded when it returns.
    UpdateWindow(list);
    // Five whole rows fit; a sixth, not there, would be partly visible.
    ASSERT_GE(g_drawn.size(), 5u);
    for (size_t i = 0; i < g_drawn.size(); i++) {
        const Drawn &d = g_drawn[i];
        // Requests come from the top down and the list is not scrolled, so the position in g_drawn
        // is also the item index. A partly visible sixth row would have to meet the same checks.
        EXPECT_EQ(d.index, static_cast<int>(i));
        EXPECT_EQ(d.data, Data(d.index));
        EXPECT_EQ(d.rect.top, d.index * kItemHeight);
        EXPECT_EQ(d.rect.bottom - d.rect.top, kItemHeight);
        EXPECT_EQ(d.state, d.index == 2 ? 0x3000 : 0) << d.index;
    }
    // Without the focus the selected row is drawn selected only.
    SetFocus(parent);
    g_drawn.clear();
    InvalidateRect(list, NULL, TRUE);
    UpdateWindow(list);
    ASSERT_GE(g_drawn.size(), 3u);
    EXPECT_EQ(g_drawn[2].state, 0x1000);
}

TEST_F(TileViewTest, SelectingAndScrollingFollowTheUsersActions) {
    Fill(12);
    struct Step {
        UINT msg;
        WPARAM wp;
        int sel;  // selection afterwards
        int top;  // first row shown afterwards
    };
    // Twelve items in five rows make 7 the largest top row. Page Up goes from 11 to 6 and scrolls
    // just far enough to show it; Page Down from 0 selects 5 and moves the top to 1. Scroll steps
    // leave the selection alone, and one wheel notch moves three rows.
    const Step steps[] = {
        {WM_KEYDOWN, VK_DOWN, 0, 0},
        {WM_KEYDOWN, VK_END, 11, 7},
        {WM_KEYDOWN, VK_DOWN, 11, 7},
        {WM_KEYDOWN, VK_PRIOR, 6, 6},
        {WM_KEYDOWN, VK_HOME, 0, 0},
        {WM_KEYDOWN, VK_UP, 0, 0},
        {WM_KEYDOWN, VK_NEXT, 5, 1},
        {WM_VSCROLL, SB_LINEDOWN, 5, 2},
        {WM_VSCROLL, SB_PAGEDOWN, 5, 7},
        {WM_VSCROLL, SB_LINEDOWN, 5, 7},
        {WM_VSCROLL, SB_TOP, 5, 0},
        {WM_VSCROLL, SB_LINEUP, 5, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 5, 3},
    };
    // Worked out from the table: the selection goes -1, 0, 11, 6, 0, 5, so five notes are due.
    // Keys that hit either end change nothing and add none.
    int expectedNotes = 0;
    int lastSel = -1;
    for (const Step &s : steps) {
        SendMessageA(list, s.msg, s.wp, 0);
        if (s.sel != lastSel) expectedNotes++;
        lastSel = s.sel;
        EXPECT_EQ(Sel(), s.sel) << s.msg << " " << s.wp;
        EXPECT_EQ(Top(), s.top) << s.msg << " " << s.wp;
    }
    // One selection note per change of selection, none for scrolling alone.
    EXPECT_EQ(static_cast<int>(g_notes.size()), expectedNotes);
    for (const Note &n : g_notes) EXPECT_EQ(n.code, 1);
    // Item rectangles follow the scrolling.
    RECT rc;
    SendMessageA(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&rc));
    // The last step leaves row 3 on top, so item 4 starts at 16.
    EXPECT_EQ(rc.top, (4 - Top()) * kItemHeight);
    // Without this flag a dialog would use the arrow keys to move the focus between its controls.
    EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(TileViewTest, APressSelectsThenRequestsTheClickForTheRowUnderIt) {
    Fill(8);
    // With item 2 on top, a press in the second visible row hits item 3, so a mix-up of visible
    // row and item index would show.
    SendMessageA(list, LB_SETTOPINDEX, 2, 0);
    Press(RowPoint(1));
    Release(RowPoint(1));
    EXPECT_EQ(Sel(), 3);
    // The order matters: the selection is reported first, so the parent already knows it when the
    // click request comes.
    ASSERT_EQ(Codes(), (std::vector<int>{1, 13}));
    EXPECT_EQ(g_notes[1].clickItem, 3);
    EXPECT_EQ(GetFocus(), list);
    // Pressing the selected row again asks only for the click; below the
    // last row the request names no row.
    g_notes.clear();
    Press(RowPoint(1));
    Release(RowPoint(1));
    // Deleted from the end, so the remaining indices stay valid. Items 0 to 3 are left.
    for (int i = 7; i >= 4; i--) SendMessageA(list, LB_DELETESTRING, i, 0);
    // Four items fit into five rows, so the list has to scroll back by itself. Only then does the
    // press in row 4 land below the last item.
    ASSERT_EQ(Top(), 0);
    Press(RowPoint(4));
    Release(RowPoint(4));
    ASSERT_EQ(Codes(), (std::vector<int>{13, 13}));
    EXPECT_EQ(g_notes[0].clickItem, 3);
    EXPECT_EQ(g_notes[1].clickItem, -1);
    // A press on the empty area requests a click but keeps the selection.
    EXPECT_EQ(Sel(), 3);
}

// Space asks the parent for the selected row's own action (the DRESS page
// toggles the dress's output mark); the selection stays. An empty list
// asks nothing.
TEST_F(TileViewTest, SpaceIsReportedForTheSelectedRow) {
    SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(Codes().empty());
    Fill(3);
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(Codes(), (std::vector<int>{14}));
    EXPECT_EQ(Sel(), 2);
}

TEST_F(TileViewTest, DraggingARowMovesItAndReportsOldAndNewIndex) {
    Fill(6);
    struct Case {
        // 0xD101 and 0xC101 differ only in bit 0x1000, so that bit decides whether rows can be
        // dragged.
        int32_t style;
        bool parentTakesClick;
        int from, to;
        bool moves;
    };
    const Case cases[] = {
        {0xD101, false, 1, 3, true},   // down
        {0xD101, false, 4, 0, true},   // up
        {0xD101, false, 2, 2, false},  // released where it started
        {0xC101, false, 1, 3, false},  // the style does not offer dragging
        {0xD101, true, 1, 3, false},   // the parent took the click
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.from << "->" << c.to);
        Words(list)[5] = c.style;
        g_takeClick = c.parentTakesClick;
        // The cases share one list and each starts from the order the last one left, so the
        // expected order is built from a fresh snapshot.
        std::vector<void *> before;
        for (int i = 0; i < 6; i++) before.push_back(ItemAt(i));
        void *dragged = before[static_cast<size_t>(c.from)];
        Press(RowPoint(c.from));
        // Drops the selection and click notes of the press; what remains comes from the drag
        // alone.
        g_notes.clear();
        SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, RowPoint(c.to));
        Release(RowPoint(c.to));
        // Mouse capture must be given up whether or not the row moved, or the list would go on
        // receiving all mouse input.
        EXPECT_NE(GetCapture(), list);
        if (c.moves) {
            ASSERT_EQ(Codes(), (std::vector<int>{6}));
            // The old index is in the low word and the new one in the high word.
            EXPECT_EQ(LOWORD(g_notes[0].lp), c.from);
            EXPECT_EQ(HIWORD(g_notes[0].lp), c.to);
            EXPECT_EQ(ItemAt(c.to), dragged);
            EXPECT_EQ(Sel(), c.to);
            // The new index counts after the row has been taken out: moving 1 to 3 turns 0 1 2 3 4
            // 5 into 0 2 3 1 4 5.
            before.erase(before.begin() + c.from);
            before.insert(before.begin() + c.to, dragged);
        } else {
            EXPECT_TRUE(g_notes.empty());
            EXPECT_EQ(Sel(), c.from);
        }
        for (int i = 0; i < 6; i++) EXPECT_EQ(ItemAt(i), before[static_cast<size_t>(i)]) << i;
    }
    // Escape during a drag leaves the rows where they were.
    Words(list)[5] = 0xD101;
    // The last case left this set, and a claimed click would prevent the drag that Escape is meant
    // to cancel.
    g_takeClick = false;
    void *first = ItemAt(0);
    Press(RowPoint(0));
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, RowPoint(3));
    // Arrives between the move and the release, so the button going up afterwards must neither
    // move a row nor send a note.
    SendMessageA(list, WM_KEYDOWN, VK_ESCAPE, 0);
    g_notes.clear();
    Release(RowPoint(3));
    EXPECT_TRUE(g_notes.empty());
    EXPECT_EQ(ItemAt(0), first);
}

}  // namespace
