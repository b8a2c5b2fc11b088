// The main window: a modeless dialog from "TEST" with the tab control and
// its three pages, the preview with its zoom slider and buttons, a progress
// bar and two status texts. One small handler per message.
#include "win32/shell/shell.h"

#include "win32/base/win_helpers.h"
#include "win32/compose/preview_wnd.h"
#include "compose/zoom.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/design_document.h"
#include "win32/pages/pages.h"
#include "resource.h"

#include "dynarray.h"
#include "panekit.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>
#include <stdio.h>

namespace {

const char kExitText[] = "ｱﾌﾟﾘｹｰｼｮﾝを終了します。\nよろしいですか？";
const char kAppCaption[] = "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";

// Told once at start when the data folder gives no parts, by
// Catalogue_DataState; the designer opens all the same.
const char *const kDataTexts[] = {
    nullptr,
    "データフォルダ (data) が見つかりません。\nパーツのない状態で起動します。",
    "data がフォルダではありません。\nパーツのない状態で起動します。",
    "データフォルダ (data) にパーツがありません。\nパーツのない状態で起動します。",
};
// Told once per load, naming every picture that is there but could not be
// read; each picture only the first time.
const char kPictureText[] = "次の画像を読み込めませんでした。\n%s";

void TellDataState(HWND wnd) {
    int state = Catalogue_DataState();
    if (state > 0 && state < static_cast<int>(sizeof kDataTexts / sizeof kDataTexts[0]))
        App_MessageBox(wnd, kDataTexts[state], kAppCaption, MB_ICONWARNING | MB_OK);
}

// Not during an export: its thread waits for the loader, and the pictures
// stay noted until the next load.
void TellUnreadablePictures(PreviewData *data) {
    if (g_app.exportRunning || !data) return;
    char names[1024];
    if (ImageCache_TakeUnreadable(data->imageCache, names, sizeof names) == 0) return;
    char text[sizeof names + 128];
    snprintf(text, sizeof text, kPictureText, names);
    App_MessageBox(g_app.mainWnd, text, kAppCaption, MB_ICONWARNING | MB_OK);
}

struct PageRow {
    const char *caption;
    const char *templateName;
    DLGPROC proc;
    HWND *handle;
};

const PageRow kPages[] = {
    {"キャラクタ", "CHARA", Guarded_DlgProc<CharaPage_Proc>, &g_app.charaPage},
    {"服装", "DRESS", Guarded_DlgProc<DressPage_Proc>, &g_app.dressPage},
    {"出力", "SAVE", Guarded_DlgProc<SavePage_Proc>, &g_app.savePage},
};

// Posted by App_TellOutOfMemory; one box however many messages failed.
const char kOutOfMemoryText[] = "メモリが足りないため、最後の操作を完了できませんでした。";

// The zoom text's font when the template's font is too wide for it.
HFONT g_zoomFont = NULL;

HWND Item(int id) { return GetDlgItem(g_app.mainWnd, id); }

// The zoom text keeps its template size; where the dialog font (or its
// stand-in) is too wide for "800.00%" in it, the text gets a font that fits
// every scale the slider and the buttons can reach.
void FitZoomText(void) {
    char texts[ZOOM_SLIDER_MAX + 1][16];
    const char *list[ZOOM_SLIDER_MAX + 1];
    for (int p = 0; p <= ZOOM_SLIDER_MAX; p++)
        list[p] = Zoom_Text(Zoom_FromSlider(p), texts[p], sizeof texts[p]);
    HWND text = Item(IDC_ZOOMTEXT);
    g_zoomFont = Static_FitFont(text, list, ZOOM_SLIDER_MAX + 1);
    if (g_zoomFont) SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(g_zoomFont), TRUE);
}

// The picture point in the middle of the preview's client area.
POINT PreviewCentre(HWND preview) {
    RECT rc;
    GetClientRect(preview, &rc);
    POINT c = {rc.right / 2, rc.bottom / 2};
    Preview_ClientToImage(preview, &c);
    return c;
}

// Sets the zoom and scrolls so that the picture point that was in the
// middle of the view is there again.
void ZoomAroundCentre(double scale) {
    HWND preview = Main_Preview();
    POINT c = PreviewCentre(preview);
    Preview_SetZoom(preview, scale, FALSE);
    Preview_CenterOn(preview, &c, TRUE);
}

// Page rectangle: the tab control's display area below its tab row, in the
// main window's client coordinates.
RECT PageRect(HWND tab) {
    RECT t;
    GetWindowRect(tab, &t);
    MapWindowPoints(HWND_DESKTOP, g_app.mainWnd, reinterpret_cast<POINT *>(&t), 2);
    RECT d;
    GetClientRect(tab, &d);
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&d));
    RECT item = {0, 0, 0, 0};
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    OffsetRect(&d, t.left, t.top);
    d.top += item.bottom - item.top;
    return d;
}

void CreatePages(void) {
    HWND tab = Item(IDC_TAB);
    RECT d = PageRect(tab);
    for (int i = 0; i < static_cast<int>(sizeof kPages / sizeof kPages[0]); i++) {
        const PageRow &row = kPages[i];
        HWND page = CreateDialogParamA(g_app.instance, row.templateName, g_app.mainWnd, row.proc, 0);
        *row.handle = page;
        if (!page) {
            Debug_Printf("page %s could not be created\n", row.templateName);
            continue;
        }
        // With visual styles (common controls 6) the tab's body has the
        // theme's texture; the page draws it behind its items too, rather
        // than standing on it as a plain grey rectangle.
        EnableThemeDialogTexture(page, ETDT_ENABLETAB);
        MoveWindow(page, d.left, d.top, d.right - d.left, d.bottom - d.top, TRUE);
        TCITEMA item;
        ZeroMemory(&item, sizeof item);
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char *>(row.caption);
        item.lParam = reinterpret_cast<LPARAM>(page);
        SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

BOOL OnInitDialog(HWND wnd) {
    g_app.mainWnd = wnd;
    char folder[FIG_MAX_PATH];
    if (!GetCurrentDirectoryA(sizeof folder, folder)) folder[0] = '\0';
    Document_SetDefaultFolder(folder);
    // A main window starts with nothing to save, whatever a window before it
    // (in this process) left.
    Document_Start();

    SendMessageA(wnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIconA(g_app.instance, "APP")));
    HWND slider = Item(IDC_ZOOMSLIDER);
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, ZOOM_SLIDER_MAX));
    SendMessageA(slider, TBM_SETPOS, TRUE, ZOOM_SLIDER_START);
    FitZoomText();
    Wnd_CenterOnParent(wnd);
    g_app.checkImage = DIB_CreateFromResource(g_app.instance, "BTN_CHECK");
    Catalogue_Load();
    TellDataState(wnd);
    CreatePages();

    SendMessageA(Item(IDC_TAB), TCM_SETCURSEL, 0, 0);
    NMHDR change;
    change.hwndFrom = Item(IDC_TAB);
    change.idFrom = IDC_TAB;
    change.code = TCN_SELCHANGE;
    SendMessageA(wnd, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&change));
    ShowWindow(wnd, SW_SHOW);
    DragAcceptFiles(wnd, TRUE);
    Recent_Load();
    SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDM_NEW, 0), 0);
    return FALSE;
}

INT_PTR OnNotify(const NMHDR *hdr) {
    if (hdr->idFrom != IDC_TAB || (hdr->code != TCN_SELCHANGING && hdr->code != TCN_SELCHANGE)) return 0;
    HWND tab = hdr->hwndFrom;
    int sel = static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    TCITEMA item;
    ZeroMemory(&item, sizeof item);
    item.mask = TCIF_PARAM;
    if (sel < 0 || !SendMessageA(tab, TCM_GETITEMA, sel, reinterpret_cast<LPARAM>(&item))) return 0;
    HWND page = reinterpret_cast<HWND>(item.lParam);
    if (page) ShowWindow(page, hdr->code == TCN_SELCHANGE ? SW_SHOW : SW_HIDE);
    if (hdr->code == TCN_SELCHANGE && g_app.doc) DesignDoc_SetPage(g_app.doc, sel);
    return 0;
}

// Ctrl+Tab and its companions: the next or previous page, round the end.
void StepPage(int step) {
    HWND tab = Item(IDC_TAB);
    int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    int sel = static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    if (count <= 0) return;
    App_ShowPage(((sel < 0 ? 0 : sel) + step + count) % count, 1);
}

void OnZoomSlider(HWND from, int code) {
    if (GetDlgCtrlID(from) != IDC_ZOOMSLIDER || code < 0 || code > 7) return;
    int pos = static_cast<int>(SendMessageA(from, TBM_GETPOS, 0, 0));
    ZoomAroundCentre(Zoom_FromSlider(pos));
}

// The hair-accessory colour button follows whether the hairstyle has an
// accessory picture, in front or at the back.
void UpdateHairAccessoryButton(PreviewData *data) {
    LayerNode *hair = Layer_FindChild(data->root, LAYER_ID_HAIR);
    bool has = false;
    for (int32_t half : {LAYER_ID_FRONT_HAIR, LAYER_ID_BACK_HAIR}) {
        LayerNode *h = hair ? Layer_FindChild(hair, half) : nullptr;
        LayerNode *acc = h ? Layer_FindChild(h, LAYER_ID_HAIR_ACCESSORY) : nullptr;
        has = has || (acc && Slot_GetImage(acc));
    }
    if (g_app.charaPage) EnableWindow(GetDlgItem(g_app.charaPage, IDC_CHARA_ACCCOLOR), has);
}

void OnPreviewNotify(int code, LPARAM lp) {
    HWND preview = Main_Preview();
    PreviewData *data = Preview_GetData(preview);
    if (!data) return;
    HWND progress = Item(IDC_PROGRESS);
    switch (code) {
        case FLN_MOVED: {
            LayerNode *layer = Layer_FindChild(data->root, data->selectedId);
            if (!layer) break;
            char text[32];
            snprintf(text, sizeof text, "%d,%d", static_cast<int>(layer->rect.left),
                     static_cast<int>(layer->rect.top));
            SetDlgItemTextA(g_app.mainWnd, IDC_LAYERPOS, text);
            // The preview moved the selected accessory (keys, a drag): the
            // document takes the new place; a drag is one step when the
            // mouse is released.
            int32_t slot = DepthRow_Slot(layer);
            if (slot < 0 || !g_app.doc) break;
            if (GetCapture() == preview) DesignDoc_Continue(g_app.doc, DESIGN_STEP_DRAG);
            DesignDoc_MoveAccessory(g_app.doc, slot, layer->rect.left, layer->rect.top);
            break;
        }
        case FLN_LOADSTART:
            SendMessageA(progress, PBM_SETRANGE32, 0, LoadQueue_Count(data));
            SendMessageA(progress, PBM_SETPOS, 0, 0);
            ShowWindow(progress, SW_SHOW);
            EnableWindow(g_app.mainWnd, FALSE);
            break;
        case FLN_LOADITEM:
            SendMessageA(progress, PBM_SETRANGE32, 0, LoadQueue_Count(data));
            SendMessageA(progress, PBM_SETPOS, static_cast<WPARAM>(lp) + 1, 0);
            break;
        case FLN_LOADEND:
            ShowWindow(progress, SW_HIDE);
            UpdateHairAccessoryButton(data);
            DressPage_LoadEnded(g_app.dressPage);
            if (!g_app.exportRunning) EnableWindow(g_app.mainWnd, TRUE);
            TellUnreadablePictures(data);
            Document_Refresh();
            break;
        case FLN_DBLCLK:
            if (g_app.dressPage && IsWindowVisible(g_app.dressPage) && g_app.doc) {
                POINT pt;
                Preview_CursorToImage(preview, &pt);
                int id = Preview_HitTest(preview, pt.x, pt.y);
                // The depth list mirrors the paint order row for row.
                if (id >= LAYER_ID_ACCESSORY_FIRST && id <= LAYER_ID_ACCESSORY_LAST) {
                    int32_t row = PaintOrder_FindLast(data->paintOrder, id);
                    if (row >= 0) DesignDoc_SelectDepthRow(g_app.doc, row);
                }
            }
            break;
        case FLN_ZOOM: {
            char text[32];
            SetDlgItemTextA(g_app.mainWnd, IDC_ZOOMTEXT, Zoom_Text(data->zoom, text, sizeof text));
            SendMessageA(Item(IDC_ZOOMSLIDER), TBM_SETPOS, TRUE, Zoom_ToSlider(data->zoom));
            if (g_app.doc) DesignDoc_SetZoom(g_app.doc, data->zoom);
            break;
        }
    }
}

void OnColorDlgNotify(int id, int code, HWND dlg) {
    switch (code) {
        case COLORDLG_OPENED:
            if (!g_app.colorDlgPlaced) {
                Wnd_CenterOnParent(dlg);
                g_app.colorDlgPlaced = 1;
            } else {
                Wnd_MoveTo(dlg, g_app.colorDlgLeft, g_app.colorDlgTop, TRUE);
            }
            return;
        case COLORDLG_CLOSED: Wnd_GetPos(dlg, &g_app.colorDlgLeft, &g_app.colorDlgTop); return;
        case COLORDLG_CHANGED: break;
        default: return;
    }
    // Each change goes into the document at once, as part of the dialog's
    // one step (Pages_RunColorDialog); the preview then recolours exactly
    // the layers of that colour.
    HlsColor color;
    ColorDlg_GetColorHLS(dlg, &color.hue);
    if (!g_app.doc) return;
    DesignDoc_Continue(g_app.doc, DESIGN_STEP_COLOR);
    DesignDoc_SetColor(g_app.doc, id, &color);
}

void OnExit(HWND wnd) {
    // A modified design asks whether to save it instead; its Cancel, or a
    // save that failed, keeps the program running.
    if (Document_IsModified()) {
        if (Document_ConfirmDiscard(wnd)) DestroyWindow(wnd);
        return;
    }
    // Only Yes ends the program: No, and a box closed without an answer
    // (Escape under some platforms), leave everything as it was.
    if (App_MessageBox(wnd, kExitText, kAppCaption, MB_ICONQUESTION | MB_YESNO) == IDYES) DestroyWindow(wnd);
}

void OnCommand(HWND wnd, int id, int code, LPARAM lp) {
    switch (id) {
        case IDM_EXIT: OnExit(wnd); return;
        case IDC_PREVIEW: OnPreviewNotify(code, lp); return;
        case IDC_ZOOMIN:
        case IDC_ZOOMOUT: {
            PreviewData *data = Preview_GetData(Main_Preview());
            if (data) ZoomAroundCentre(Zoom_Step(data->zoom, id == IDC_ZOOMIN));
            return;
        }
        case IDM_SAVE: Document_Save(wnd); return;
        case IDM_NEW: Document_New(wnd); return;
        case IDM_OPEN: Document_Open(wnd); return;
        case IDM_SAVEAS: Document_SaveAs(wnd); return;
        case IDM_VERSION: VersionDlg_Show(wnd); return;
        case IDM_UNDO: Document_Undo(wnd); return;
        case IDM_NEXTPAGE: StepPage(1); return;
        case IDM_PREVPAGE: StepPage(-1); return;
        case IDM_RECENT_FIRST + 0:
        case IDM_RECENT_FIRST + 1:
        case IDM_RECENT_FIRST + 2:
        case IDM_RECENT_FIRST + 3:
        case IDM_RECENT_FIRST + 4:
        case IDM_RECENT_FIRST + 5:
        case IDM_RECENT_FIRST + 6:
        case IDM_RECENT_FIRST + 7: Recent_Choose(wnd, id - IDM_RECENT_FIRST); return;
        case IDM_REDO: Document_Redo(wnd); return;
    }
    if (CharaModel_IsColorId(id)) OnColorDlgNotify(id, code, reinterpret_cast<HWND>(lp));
}

// A design waiting to be opened until no load runs (command line, drop).
const UINT_PTR kOpenTimer = 0x4F50;
const UINT kOpenRetryMs = 50;
char g_openWhenIdle[FIG_MAX_PATH];

void OnOpenTimer(HWND wnd) {
    PreviewData *data = Preview_GetData(Main_Preview());
    if (data && data->loaderThread != 0) return;  // the timer tries again
    KillTimer(wnd, kOpenTimer);
    if (!g_openWhenIdle[0]) return;
    char path[FIG_MAX_PATH];
    snprintf(path, sizeof path, "%s", g_openWhenIdle);
    g_openWhenIdle[0] = '\0';
    Document_OpenFile(wnd, path);
}

// The first file dropped on the window is opened; the others are ignored,
// as the designer edits one design at a time.
void OnDropFiles(HWND wnd, HDROP drop) {
    // A path longer than the buffer arrives cut short and names no file:
    // it meets the open failure like any file that cannot be read.
    char path[FIG_MAX_PATH] = "";
    UINT n = DragQueryFileA(drop, 0, path, sizeof path);
    DragFinish(drop);
    if (n > 0) Main_OpenWhenIdle(wnd, path);
}

}  // namespace

HWND Main_Preview(void) { return Item(IDC_PREVIEW); }

void Main_OpenWhenIdle(HWND wnd, const char *path) {
    snprintf(g_openWhenIdle, sizeof g_openWhenIdle, "%s", path);
    SetTimer(wnd, kOpenTimer, kOpenRetryMs, NULL);
}

namespace {

INT_PTR CALLBACK MainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: return OnInitDialog(wnd);
        case WM_APP_OUT_OF_MEMORY:
            App_MessageBox(wnd, kOutOfMemoryText, kAppCaption, MB_ICONWARNING | MB_OK);
            App_OutOfMemoryTold();
            return TRUE;
        case WM_NOTIFY: return OnNotify(reinterpret_cast<const NMHDR *>(lp));
        case WM_HSCROLL: OnZoomSlider(reinterpret_cast<HWND>(lp), LOWORD(wp)); return TRUE;
        case WM_COMMAND: OnCommand(wnd, LOWORD(wp), HIWORD(wp), lp); return 0;
        case WM_CLOSE: SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0); return TRUE;
        case WM_INITMENUPOPUP: {
            HMENU menu = reinterpret_cast<HMENU>(wp);
            if (GetMenuState(menu, IDM_EXIT, MF_BYCOMMAND) != static_cast<UINT>(-1)) Recent_FillMenu(menu);
            EnableMenuItem(menu, IDM_UNDO, MF_BYCOMMAND | (Document_CanUndo() ? MF_ENABLED : MF_GRAYED));
            EnableMenuItem(menu, IDM_REDO, MF_BYCOMMAND | (Document_CanRedo() ? MF_ENABLED : MF_GRAYED));
            return 0;
        }
        case WM_DROPFILES: OnDropFiles(wnd, reinterpret_cast<HDROP>(wp)); return TRUE;
        case WM_TIMER:
            if (wp == kOpenTimer) OnOpenTimer(wnd);
            return TRUE;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_NCDESTROY:
            // The pages are gone by now.
            g_app.mainWnd = g_app.charaPage = g_app.dressPage = g_app.savePage = NULL;
            if (g_zoomFont) DeleteObject(g_zoomFont);
            g_zoomFont = NULL;
            return 0;
    }
    return 0;
}

}  // namespace

INT_PTR CALLBACK MainDlg_Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    return Guarded_DlgProc<MainProc>(wnd, msg, wp, lp);
}
