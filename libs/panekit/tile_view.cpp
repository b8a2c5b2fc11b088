// "TileView": the owner-drawn list of the DRESS page. It answers the
// list-box messages its owner uses, asks the parent to draw each visible
// item (WM_DRAWITEM with the list's own item record as itemData), scrolls
// by rows, selects with the mouse and the keyboard, and lets the user drag a
// row to another place.
//
// A left-button press selects the row under the cursor (code 1 when the
// selection changed), then sends the click request (code 13) with word 17
// naming the row and bit 1 of word 16 set: the press may start a row drag.
// A parent that takes the click for itself (a check box) clears that bit,
// and the press then ends there. A drag is only offered while bit 12 of
// the style word is set; releasing over another row moves the row there,
// keeps it selected and reports code 6 with the old and new index.
#include "panekit.h"
#include "internal.h"

#include <windowsx.h>

#include <stdint.h>

#include <new>
#include <vector>

namespace {

// Backs each window with one heap record that WM_NCCREATE allocates and WM_NCDESTROY frees.
// TileView_Proc looks the record up for every other message and hands it to the handlers. Rows are
// bare item-data pointers in a vector, and painting, hit testing and scrolling all derive
// positions from the top row and the item height. Scrolling goes through SetTop, which clamps,
// repaints and refreshes the scroll bar. The user's actions are reported by synchronous WM_COMMAND
// messages, so the parent can read or change the shared words before the handler goes on.
const char kClassName[] = "TileView";

// Indexes into TileViewRecord::words. They repeat the TILEVIEW_WORD_* numbers of panekit.h, so
// both sets have to change together.
enum {
    kWordStyle = 5,
    kWordItemWidth = 7,
    kWordItemHeight = 8,
    kWordBackground = 13,
    kWordClickFlags = 16,
    kWordClickItem = 17,
};
const int32_t kStyleDragRows = 0x1000;
const int32_t kClickMayDrag = 0x2;
const int kDefaultItemHeight = 16;
const UINT_PTR kDragScrollTimer = 1;

// What WM_DRAWITEM's itemData points to: word 1 the state, word 2 the
// caller's item data.
struct TileViewItem {
    int32_t index;
    // 0x1000 marks the selected row; 0x2000 is added when the list also has the focus.
    int32_t state;
    void *data;
};

// The record callers reach through GWLP_USERDATA and address as 32-bit
// words; the list's own state follows the words.
struct TileViewRecord {
    // Has to stay the first member: callers count words from the start of the record, so a member
    // placed before it would shift every index they use.
    int32_t words[32];
    // Holds the lParam values as given. Removing a row or destroying the list frees nothing they
    // point to; that stays with the owner.
    std::vector<void *> items;
    // Row index, or -1 when nothing is selected. Inserting, deleting and dragging rows adjust it
    // so that it follows its row.
    int selected = -1;
    // First row shown; SetTop keeps it between 0 and MaxTop.
    int top = 0;
    // Zero between WM_SETREDRAW off and on; Repaint then invalidates nothing, so an owner can fill
    // the list without a repaint per row.
    int redraw = 1;
    int focused = 0;
    int dragFrom = -1;  // row being dragged, -1 when no drag runs
    // Row index the dragged row would take if released now; OnPaint draws the insertion line from
    // it.
    int dragTo = -1;
};

TileViewRecord *Rec(HWND wnd) {
    return reinterpret_cast<TileViewRecord *>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
}

int ItemHeight(const TileViewRecord *rec) {
    return rec->words[kWordItemHeight] > 0 ? rec->words[kWordItemHeight] : kDefaultItemHeight;
}

int Count(const TileViewRecord *rec) { return static_cast<int>(rec->items.size()); }

// Rows that fit the client area entirely (at least 1).
int PageRows(HWND wnd, const TileViewRecord *rec) {
    RECT rc;
    GetClientRect(wnd, &rc);
    int rows = (rc.bottom - rc.top) / ItemHeight(rec);
    return rows > 0 ? rows : 1;
}

// Highest top row that still fills the page: 10 rows with 4 to a page give 6. A list shorter than
// a page gives 0.
int MaxTop(HWND wnd, const TileViewRecord *rec) {
    int max = Count(rec) - PageRows(wnd, rec);
    return max > 0 ? max : 0;
}

void Repaint(HWND wnd, TileViewRecord *rec) {
    if (rec->redraw) InvalidateRect(wnd, NULL, TRUE);
}

void UpdateScrollBar(HWND wnd, TileViewRecord *rec) {
    SCROLLINFO si;
    si.cbSize = sizeof si;
    // SIF_DISABLENOSCROLL greys the bar out when all rows fit instead of hiding it, so the client
    // width does not jump as rows come and go.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range is given in rows. With 10 rows and a page of 4, nMax is 9 and the highest thumb
    // position is 9 - 4 + 1 = 6, the same as MaxTop.
    si.nMax = Count(rec) > 0 ? Count(rec) - 1 : 0;
    si.nPage = static_cast<UINT>(PageRows(wnd, rec));
    si.nPos = rec->top;
    SetScrollInfo(wnd, SB_VERT, &si, rec->redraw);
}

void SetTop(HWND wnd, TileViewRecord *rec, int top) {
    int max = MaxTop(wnd, rec);
    if (top > max) top = max;
    if (top < 0) top = 0;
    if (top != rec->top) {
        rec->top = top;
        Repaint(wnd, rec);
    }
    // Runs even when the top row stays the same, because callers also use SetTop after the row
    // count or the window size has changed.
    UpdateScrollBar(wnd, rec);
}

// Scrolls as little as possible. With top 2 and 5 rows to a page, index 9 gives top 9 - 5 + 1 = 5,
// which shows rows 5 to 9. A partly visible bottom row counts as not visible.
void EnsureVisible(HWND wnd, TileViewRecord *rec, int index) {
    if (index < 0) return;
    if (index < rec->top)
        SetTop(wnd, rec, index);
    else if (index >= rec->top + PageRows(wnd, rec))
        SetTop(wnd, rec, index - PageRows(wnd, rec) + 1);
}

// Client coordinates relative to the top row, so a row above it gets a negative top. With top 3
// and height 16, row 5 spans 32 to 48.
void ItemRect(HWND wnd, const TileViewRecord *rec, int index, RECT *out) {
    RECT rc;
    GetClientRect(wnd, &rc);
    int h = ItemHeight(rec);
    out->left = 0;
    out->right = rec->words[kWordItemWidth] > 0 ? rec->words[kWordItemWidth] : rc.right;
    out->top = (index - rec->top) * h;
    out->bottom = out->top + h;
}

// The row under a client point, or -1 below the last row.
int HitTest(const TileViewRecord *rec, int y) {
    // Division truncates toward zero, so without this test y = -5 would count as the top row.
    if (y < 0) return -1;
    int index = rec->top + y / ItemHeight(rec);
    return index < Count(rec) ? index : -1;
}

// A zero lp is replaced by the list's own handle, as list-box notifications carry it. SendMessageA
// returns only after the parent has handled the code.
void Notify(HWND wnd, int code, LPARAM lp) {
    HWND parent = GetParent(wnd);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(wnd), code),
                     lp ? lp : reinterpret_cast<LPARAM>(wnd));
}

// Selects a row as the user does: scrolled into view, code 1 on a change.
void UserSelect(HWND wnd, TileViewRecord *rec, int index) {
    if (index < 0 || index >= Count(rec)) return;
    EnsureVisible(wnd, rec, index);
    // Comes after the scrolling, so choosing the selected row again still brings it into view but
    // sends no second notification.
    if (index == rec->selected) return;
    rec->selected = index;
    Repaint(wnd, rec);
    Notify(wnd, 1, 0);
}

void OnPaint(HWND wnd, TileViewRecord *rec) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT client;
    GetClientRect(wnd, &client);
    int h = ItemHeight(rec);
    // The loop includes this index, so it draws one row more than PageRows. At height 100 and 16
    // per row, 6 rows fit and the seventh covers the last 4 pixels.
    int last = rec->top + PageRows(wnd, rec);  // one partly visible row more
    HWND parent = GetParent(wnd);
    int bottom = 0;
    for (int i = rec->top; i <= last && i < Count(rec); i++) {
        TileViewItem item;
        item.index = i;
        item.state = (i == rec->selected ? 0x1000 : 0) | (i == rec->selected && rec->focused ? 0x2000 : 0);
        item.data = rec->items[static_cast<size_t>(i)];
        DRAWITEMSTRUCT dis;
        ZeroMemory(&dis, sizeof dis);
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(wnd));
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (item.state & 0x1000 ? ODS_SELECTED : 0) | (item.state & 0x2000 ? ODS_FOCUS : 0);
        dis.hwndItem = wnd;
        dis.hDC = dc;
        ItemRect(wnd, rec, i, &dis.rcItem);
        // Points to a local of this loop pass, so the parent may use the item only while it
        // handles WM_DRAWITEM.
        dis.itemData = reinterpret_cast<ULONG_PTR>(&item);
        if (parent) SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        bottom = dis.rcItem.bottom;
    }
    // Fills only what the rows leave free; with an empty list bottom is still 0 and the whole
    // client area is painted.
    if (bottom < client.bottom) {
        RECT rest = {client.left, bottom, client.right, client.bottom};
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(rec->words[kWordBackground]));
        FillRect(dc, &rest, brush);
        DeleteObject(brush);
    }
    // The place a dragged row would go: a line above the target row, or
    // below it when the row moves down.
    if (rec->dragFrom >= 0 && rec->dragTo >= 0 && rec->dragTo != rec->dragFrom) {
        // Moving row 3 to 5 with top 2 and height 16 gives (5 - 2 + 1) * 16 = 64, the lower edge
        // of row 5. Moving up leaves out the 1 and gives the target's upper edge.
        int y = (rec->dragTo - rec->top + (rec->dragTo > rec->dragFrom ? 1 : 0)) * h;
        RECT line = {client.left, y - 1, client.right, y + 1};
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(wnd, &ps);
}

void OnKey(HWND wnd, TileViewRecord *rec, WPARAM key) {
    int n = Count(rec);
    // Without this the clamp below would turn an empty list's target into -1.
    if (n == 0) return;
    int cur = rec->selected;
    int page = PageRows(wnd, rec);
    int next = cur;
    switch (key) {
        case VK_UP: next = cur < 0 ? 0 : cur - 1; break;
        case VK_DOWN: next = cur < 0 ? 0 : cur + 1; break;
        case VK_PRIOR: next = cur < 0 ? 0 : cur - page; break;
        case VK_NEXT: next = cur < 0 ? 0 : cur + page; break;
        case VK_HOME: next = 0; break;
        case VK_END: next = n - 1; break;
        default: return;
    }
    // Stepping past either end lands on the end row; if that is already selected, UserSelect sends
    // nothing.
    if (next < 0) next = 0;
    if (next >= n) next = n - 1;
    UserSelect(wnd, rec, next);
}

// The row is found before UserSelect, which may scroll a partly visible row into view and so
// change what lies under the cursor. Word 17 and the flag must be set before the notification,
// because the parent reads them while handling it.
void OnButtonDown(HWND wnd, TileViewRecord *rec, int y) {
    SetFocus(wnd);
    int index = HitTest(rec, y);
    if (index >= 0) UserSelect(wnd, rec, index);
    rec->words[kWordClickItem] = index;
    rec->words[kWordClickFlags] |= kClickMayDrag;
    Notify(wnd, 13, 0);
    // Reads the flag again after the send, since the parent may have cleared it meanwhile.
    if (index < 0 || !(rec->words[kWordClickFlags] & kClickMayDrag)) return;
    if (!(rec->words[kWordStyle] & kStyleDragRows)) return;
    rec->dragFrom = index;
    // Starts equal to dragFrom, so no insertion line shows until the target changes.
    rec->dragTo = index;
    // Capture keeps mouse moves and the button release coming while the cursor is outside the
    // list.
    SetCapture(wnd);
}

void UpdateDrag(HWND wnd, TileViewRecord *rec, int y) {
    int n = Count(rec);
    int to;
    // Above the list the target is the row before the top one, so each such move scrolls up by one
    // row through EnsureVisible.
    if (y < 0)
        to = rec->top - 1;
    else {
        to = rec->top + y / ItemHeight(rec);
    }
    if (to < 0) to = 0;
    if (to >= n) to = n - 1;
    if (to != rec->dragTo) {
        rec->dragTo = to;
        EnsureVisible(wnd, rec, to);
        Repaint(wnd, rec);
    }
}

// Ends the drag for both outcomes; commit 0 leaves the rows as they were.
void EndDrag(HWND wnd, TileViewRecord *rec, int commit) {
    int from = rec->dragFrom, to = rec->dragTo;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With dragFrom still
    // set, that handler would call EndDrag a second time as a cancel.
    rec->dragFrom = rec->dragTo = -1;
    KillTimer(wnd, kDragScrollTimer);
    if (GetCapture() == wnd) ReleaseCapture();
    Repaint(wnd, rec);
    if (!commit || from < 0 || to < 0 || from == to || from >= Count(rec) || to >= Count(rec)) return;
    void *moved = rec->items[static_cast<size_t>(from)];
    rec->items.erase(rec->items.begin() + from);
    // After the erase, index `to` is right in both directions. In A B C D, moving 1 to 3 gives A C
    // D and then A C D B; moving 3 to 1 gives A B C and then A D B C.
    rec->items.insert(rec->items.begin() + to, moved);
    rec->selected = to;
    // from and to differ here, so for indexes that fit 16 bits the packed value is not zero and
    // Notify passes it on unchanged.
    Notify(wnd, 6, MAKELPARAM(from, to));
}

LRESULT OnListMessage(HWND wnd, TileViewRecord *rec, UINT msg, WPARAM wp, LPARAM lp) {
    int n = Count(rec);
    int index = static_cast<int>(wp);
    switch (msg) {
        // A list that cannot grow answers as the system's list box does.
        case LB_ADDSTRING:
            try {
                rec->items.push_back(reinterpret_cast<void *>(lp));
            } catch (const std::bad_alloc &) {
                return LB_ERRSPACE;
            }
            UpdateScrollBar(wnd, rec);
            Repaint(wnd, rec);
            // n was taken before the push, so it is the index of the new row.
            return n;
        case LB_INSERTSTRING:
            // An index outside the list, such as -1, appends the row.
            if (index < 0 || index > n) index = n;
            try {
                rec->items.insert(rec->items.begin() + index, reinterpret_cast<void *>(lp));
            } catch (const std::bad_alloc &) {
                return LB_ERRSPACE;
            }
            // Keeps the same row selected when one is inserted at or above it; -1 never passes the
            // test because index is at least 0.
            if (rec->selected >= index) rec->selected++;
            UpdateScrollBar(wnd, rec);
            Repaint(wnd, rec);
            return index;
        case LB_DELETESTRING:
            if (index < 0 || index >= n) return LB_ERR;
            rec->items.erase(rec->items.begin() + index);
            if (rec->selected == index)
                rec->selected = -1;
            else if (rec->selected > index)
                rec->selected--;
            // Clamps the top row again for the shorter list. The repaint that follows is still
            // needed, as rows move up even when the top row stays put.
            SetTop(wnd, rec, rec->top);
            Repaint(wnd, rec);
            return n - 1;
        case LB_RESETCONTENT:
            rec->items.clear();
            rec->selected = -1;
            rec->top = 0;
            UpdateScrollBar(wnd, rec);
            Repaint(wnd, rec);
            return 0;
        case LB_GETCOUNT: return n;
        case LB_GETCURSEL: return rec->selected;
        // Sends no notification, unlike UserSelect, so the owner can set the selection without
        // hearing its own change back. An index outside the list, such as -1, clears the selection
        // and returns LB_ERR.
        case LB_SETCURSEL:
            if (index < 0 || index >= n) {
                rec->selected = -1;
                Repaint(wnd, rec);
                return LB_ERR;
            }
            rec->selected = index;
            EnsureVisible(wnd, rec, index);
            Repaint(wnd, rec);
            return index;
        case LB_GETITEMDATA:
            if (index < 0 || index >= n) return LB_ERR;
            return reinterpret_cast<LRESULT>(rec->items[static_cast<size_t>(index)]);
        case LB_SETITEMDATA:
            if (index < 0 || index >= n) return LB_ERR;
            rec->items[static_cast<size_t>(index)] = reinterpret_cast<void *>(lp);
            Repaint(wnd, rec);
            return 0;
        case LB_GETITEMRECT:
            if (index < 0 || index >= n || !lp) return LB_ERR;
            ItemRect(wnd, rec, index, reinterpret_cast<RECT *>(lp));
            return 1;
        case LB_GETTOPINDEX: return rec->top;
        case LB_SETTOPINDEX:
            if (index < 0 || index >= n) return LB_ERR;
            // SetTop may stop short of the requested row: with 10 rows and 4 to a page, index 9
            // gives top 6.
            SetTop(wnd, rec, index);
            return 0;
    }
    return LB_ERR;
}

void OnVScroll(HWND wnd, TileViewRecord *rec, int request) {
    SCROLLINFO si;
    si.cbSize = sizeof si;
    // The track position comes from GetScrollInfo because the one in the message's wParam has only
    // 16 bits.
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(wnd, SB_VERT, &si);
    int page = PageRows(wnd, rec);
    switch (request) {
        case SB_LINEUP: SetTop(wnd, rec, rec->top - 1); break;
        case SB_LINEDOWN: SetTop(wnd, rec, rec->top + 1); break;
        case SB_PAGEUP: SetTop(wnd, rec, rec->top - page); break;
        case SB_PAGEDOWN: SetTop(wnd, rec, rec->top + page); break;
        case SB_TOP: SetTop(wnd, rec, 0); break;
        case SB_BOTTOM: SetTop(wnd, rec, MaxTop(wnd, rec)); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTop(wnd, rec, si.nTrackPos); break;
    }
}

LRESULT CALLBACK TileView_Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        TileViewRecord *rec = new (std::nothrow) TileViewRecord();
        // FALSE makes the window creation fail, so no list exists without its record.
        if (!rec) return FALSE;
        for (int32_t &w : rec->words) w = 0;
        rec->words[kWordBackground] = 0xFFFFFF;
        rec->words[kWordClickItem] = -1;
        SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(rec));
        return DefWindowProcA(wnd, msg, wp, lp);
    }
    TileViewRecord *rec = Rec(wnd);
    // Covers messages that reach the window before WM_NCCREATE has stored the record.
    if (!rec) return DefWindowProcA(wnd, msg, wp, lp);
    if (msg >= LB_ADDSTRING && msg <= LB_MSGMAX) return OnListMessage(wnd, rec, msg, wp, lp);
    switch (msg) {
        case WM_NCDESTROY:
            delete rec;
            // Clears the pointer so that a later lookup finds null and not the freed record.
            SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
            break;
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(wnd, &rc);
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(rec->words[kWordBackground]));
            FillRect(reinterpret_cast<HDC>(wp), &rc, brush);
            DeleteObject(brush);
            return 1;
        }
        case WM_PAINT: OnPaint(wnd, rec); return 0;
        // A taller window can show more rows, so the old top row may now lie beyond MaxTop;
        // passing it through SetTop corrects it and the scroll bar's page.
        case WM_SIZE: SetTop(wnd, rec, rec->top); break;
        case WM_SETREDRAW:
            rec->redraw = wp ? 1 : 0;
            // Makes up for the repaints that Repaint skipped while redrawing was off.
            if (wp) {
                UpdateScrollBar(wnd, rec);
                InvalidateRect(wnd, NULL, TRUE);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            rec->focused = msg == WM_SETFOCUS;
            Repaint(wnd, rec);
            return 0;
        // Without this the dialog manager would use the arrow keys to move between controls and
        // OnKey would not get them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            // During a drag Escape cancels and other keys are swallowed, so the keyboard cannot
            // change the selection under the drag.
            if (rec->dragFrom >= 0) {
                if (wp == VK_ESCAPE) EndDrag(wnd, rec, 0);
                return 0;
            }
            OnKey(wnd, rec, wp);
            return 0;
        case WM_VSCROLL: OnVScroll(wnd, rec, LOWORD(wp)); return 0;
        case WM_MOUSEWHEEL: {
            int steps = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            // Three rows per notch, and a positive delta scrolls up: a delta of -240 gives -2
            // steps and moves the top row down by 6.
            SetTop(wnd, rec, rec->top - 3 * steps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS the second press of a quick pair arrives as a double click; treating it
        // as a press lets each fast click on a check box count.
        case WM_LBUTTONDBLCLK: OnButtonDown(wnd, rec, GET_Y_LPARAM(lp)); return 0;
        case WM_MOUSEMOVE:
            if (rec->dragFrom >= 0) {
                RECT rc;
                GetClientRect(wnd, &rc);
                int y = GET_Y_LPARAM(lp);
                UpdateDrag(wnd, rec, y);
                // Outside the list the drag keeps scrolling while the mouse
                // rests.
                if (y < 0 || y >= rc.bottom)
                    SetTimer(wnd, kDragScrollTimer, 100, NULL);
                else
                    KillTimer(wnd, kDragScrollTimer);
            }
            return 0;
        case WM_TIMER:
            if (wp == kDragScrollTimer && rec->dragFrom >= 0) {
                POINT pt;
                GetCursorPos(&pt);
                ScreenToClient(wnd, &pt);
                RECT rc;
                GetClientRect(wnd, &rc);
                // Each tick moves the target one row further, and EnsureVisible scrolls after it;
                // at the first or last row the range test below stops it.
                int to = pt.y < 0 ? rec->dragTo - 1 : pt.y >= rc.bottom ? rec->dragTo + 1 : rec->dragTo;
                if (to >= 0 && to < Count(rec) && to != rec->dragTo) {
                    rec->dragTo = to;
                    EnsureVisible(wnd, rec, to);
                    Repaint(wnd, rec);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (rec->dragFrom >= 0) {
                // Takes the target from the release point before EndDrag commits it.
                UpdateDrag(wnd, rec, GET_Y_LPARAM(lp));
                EndDrag(wnd, rec, 1);
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Losing the capture to another window cancels the drag, since the button release
            // might never arrive here.
            if (rec->dragFrom >= 0 && reinterpret_cast<HWND>(lp) != wnd) EndDrag(wnd, rec, 0);
            return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

void TileView_Register(HINSTANCE instance) {
    WNDCLASSA wc;
    // A class already registered for this instance is left alone, which makes a repeated call
    // harmless.
    if (GetClassInfoA(instance, kClassName, &wc)) return;
    ZeroMemory(&wc, sizeof wc);
    // The two redraw styles invalidate the whole client area on a resize, since row rectangles can
    // depend on the client width.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TileView_Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
}
