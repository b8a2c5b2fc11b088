// "TileView": the owner-drawn list of the DRESS page. For now the class
// exists with its record, so templates that hold it create; the list
// behaviour (items, drawing requests, dragging, click requests) is still to
// come.
#include "panekit.h"
#include "internal.h"

#include <stdint.h>
#include <stdlib.h>

namespace {

const char kClassName[] = "TileView";

// The record callers reach through GWLP_USERDATA and address as 32-bit
// words (5 style, 7 item width, 8 item height, 13 background, 16 and 17 the
// click request).
struct TileViewRecord {
    int32_t words[32];
};

LRESULT CALLBACK TileView_Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCCREATE: {
            TileViewRecord *rec = static_cast<TileViewRecord *>(calloc(1, sizeof(TileViewRecord)));
            if (!rec) return FALSE;
            rec->words[13] = 0xFFFFFF;
            rec->words[17] = -1;
            SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(rec));
            break;
        }
        case WM_NCDESTROY:
            free(reinterpret_cast<TileViewRecord *>(GetWindowLongPtrA(wnd, GWLP_USERDATA)));
            SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
            break;
        case WM_ERASEBKGND: {
            TileViewRecord *rec = reinterpret_cast<TileViewRecord *>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
            RECT rc;
            GetClientRect(wnd, &rc);
            HBRUSH brush = CreateSolidBrush(rec ? static_cast<COLORREF>(rec->words[13]) : 0xFFFFFF);
            FillRect(reinterpret_cast<HDC>(wp), &rc, brush);
            DeleteObject(brush);
            return 1;
        }
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

void TileView_Register(HINSTANCE instance) {
    WNDCLASSA wc;
    if (GetClassInfoA(instance, kClassName, &wc)) return;
    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TileView_Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
}
