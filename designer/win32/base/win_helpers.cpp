// The designer's Win32 helpers: window text, solid fills, the window-class
// description, screen-to-client rectangles, fonts that fit a control and
// drop-down lists of catalogue entries, wide enough for their entries.
#include "win32/base/win_helpers.h"

#include "dynarray.h"
#include "model/catalogue.h"

#include <stdlib.h>

#include <string>
#include <vector>

char *WindowText_Dup(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length < 0) length = 0;
    char *text = (char *)malloc((size_t)length + 1);
    if (!text) return NULL;
    text[0] = '\0';
    GetWindowTextA(window, text, length + 1);
    text[length] = '\0';
    return text;
}

// A null rectangle is the client area of the DC's window; a DC without a
// window (a memory DC) is filled over its clip box instead.
void DC_FillSolid(HDC dc, const RECT *r, COLORREF color) {
    RECT area;
    if (!r) {
        HWND window = WindowFromDC(dc);
        if (window)
            GetClientRect(window, &area);
        else if (GetClipBox(dc, &area) == ERROR)
            return;
        r = &area;
    }
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    FillRect(dc, r, brush);
    DeleteObject(brush);
}

void WndClass_Fill(WNDCLASSA *wc, HINSTANCE instance, const char *name, WNDPROC proc) {
    ZeroMemory(wc, sizeof(*wc));
    wc->style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc->lpfnWndProc = proc;
    wc->cbClsExtra = 0;
    wc->cbWndExtra = 0;
    wc->hInstance = instance;
    wc->hIcon = LoadIconA(instance, name);
    wc->hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc->hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    wc->lpszMenuName = name;
    wc->lpszClassName = name;
}

void Rect_ScreenToClient(RECT *r, HWND window) {
    POINT topLeft = {r->left, r->top};
    POINT bottomRight = {r->right, r->bottom};
    ScreenToClient(window, &topLeft);
    ScreenToClient(window, &bottomRight);
    Rect_Set(r, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

int Text_WidestExtent(HFONT font, const char *const *texts, int count) {
    HDC dc = GetDC(NULL);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    int widest = 0;
    for (int i = 0; i < count; i++) {
        SIZE size;
        if (texts[i] && GetTextExtentPoint32A(dc, texts[i], lstrlenA(texts[i]), &size) && size.cx > widest)
            widest = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    return widest;
}

void ComboBox_FitDroppedWidth(HWND combo) {
    int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    std::vector<std::string> texts;
    for (int i = 0; i < count; i++) {
        LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
        if (length == CB_ERR) continue;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        texts.push_back(text.c_str());
    }
    std::vector<const char *> list;
    for (const std::string &t : texts) list.push_back(t.c_str());
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0));
    int widest = Text_WidestExtent(font, list.data(), static_cast<int>(list.size()));
    // The list's frame, its items' margins and a vertical scroll bar.
    int width = widest + GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE) + 6;
    RECT box;
    GetWindowRect(combo, &box);
    if (width < box.right - box.left) width = box.right - box.left;
    SendMessageA(combo, CB_SETDROPPEDWIDTH, width, 0);
}

// The font's average character width, from its metrics.
static int AverageCharWidth(HFONT font) {
    HDC dc = GetDC(NULL);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm;
    int width = GetTextMetricsA(dc, &tm) ? tm.tmAveCharWidth : 0;
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    return width;
}

// Narrowing keeps the text as tall as its neighbours and is tried first, down
// to half the font's own width; below that the height shrinks instead, as a
// much narrower face is harder to read than a smaller one.
HFONT Static_FitFont(HWND ctrl, const char *const *texts, int count) {
    RECT client;
    if (!ctrl || !GetClientRect(ctrl, &client) || client.right <= 0) return NULL;
    HFONT own = reinterpret_cast<HFONT>(SendMessageA(ctrl, WM_GETFONT, 0, 0));
    if (!own) own = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    int widest = Text_WidestExtent(own, texts, count);
    if (widest <= client.right) return NULL;
    LOGFONTA lf;
    if (!GetObjectA(own, sizeof lf, &lf)) return NULL;
    int average = AverageCharWidth(own);
    if (average <= 0) average = 1;

    HFONT best = NULL;
    for (int width = average * client.right / widest; width >= average / 2 && width > 0; width--) {
        lf.lfWidth = width;
        HFONT font = CreateFontIndirectA(&lf);
        if (!font) break;
        if (best) DeleteObject(best);
        best = font;
        if (Text_WidestExtent(font, texts, count) <= client.right) return font;
    }
    lf.lfWidth = 0;
    for (int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight; height > 1; height--) {
        lf.lfHeight = lf.lfHeight < 0 ? -(height - 1) : height - 1;
        HFONT font = CreateFontIndirectA(&lf);
        if (!font) break;
        if (best) DeleteObject(best);
        best = font;
        if (Text_WidestExtent(font, texts, count) <= client.right) return font;
    }
    return best;
}

void Combo_FillCatalogue(HWND combo, const DynArray *list) {
    for (int32_t i = 0; i < PtrArray_Count(list); i++) {
        const CatalogueEntry *e = Catalogue_EntryAt(list, i);
        LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->name ? e->name : ""));
        if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(e));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ComboBox_FitDroppedWidth(combo);
}
