// The HLS colour dialog: three sliders (hue, luminance, saturation, 0..255)
// each with its value in an edit box, and a swatch of the colour as the
// program's HLS conversion shows it (ColorDlg_SetConverter).
//
// The dialog never writes the colour back to the caller. It tells the
// top-level window of its owner about itself with WM_COMMAND (low word the
// caller's command id, high word the code, lParam the dialog): OPENED before
// it is shown, CHANGED after every change of the colour, CLOSED as it ends.
// The receiver applies each change at once, so on cancel the dialog reports
// the starting colour as one last change and the picture returns to it.
#include "panekit.h"
#include "internal.h"

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

enum {
    kIdHueSlider = 1101,  // sliders 1101..1103, edits 1111..1113
    kIdValueEdit = 1111,
    kIdSwatch = 1104,
    kChannels = 3,
};

const wchar_t kCaption[] = L"色の設定";
const wchar_t kFont[] = L"ＭＳ Ｐゴシック";
const wchar_t *const kLabels[kChannels] = {L"色相(&H):", L"明度(&L):", L"彩度(&S):"};
const wchar_t kOk[] = L"OK";
const wchar_t kCancel[] = L"ｷｬﾝｾﾙ";

struct ColorDlgData {
    int commandId;
    HWND target;               // top-level window of the owner
    uint8_t start[kChannels];  // hue, luminance, saturation as given
    uint8_t now[kChannels];
    int filling;  // set while the dialog writes its own controls
};

ColorDlgData *DataOf(HWND dlg) { return reinterpret_cast<ColorDlgData *>(GetWindowLongPtrA(dlg, DWLP_USER)); }

void Notify(HWND dlg, const ColorDlgData *data, int code) {
    if (data->target)
        SendMessageA(data->target, WM_COMMAND, MAKEWPARAM(data->commandId, code),
                     reinterpret_cast<LPARAM>(dlg));
}

// Puts channel i's value into its slider and edit box.
void ShowChannel(HWND dlg, ColorDlgData *data, int i) {
    data->filling++;
    SendDlgItemMessageA(dlg, kIdHueSlider + i, TBM_SETPOS, TRUE, data->now[i]);
    char text[8];
    snprintf(text, sizeof text, "%d", data->now[i]);
    SetDlgItemTextA(dlg, kIdValueEdit + i, text);
    data->filling--;
}

// Stores a new value of channel i; when the colour changed, repaints the
// swatch and reports the change.
void SetChannel(HWND dlg, ColorDlgData *data, int i, int value) {
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    if (data->now[i] == value) return;
    data->now[i] = static_cast<uint8_t>(value);
    InvalidateRect(GetDlgItem(dlg, kIdSwatch), NULL, FALSE);
    Notify(dlg, data, COLORDLG_CHANGED);
}

// Set once at start by the program; until then the swatch shows the
// luminance as grey.
ColorDlg_Converter g_toRgb = nullptr;

void DrawSwatch(const ColorDlgData *data, const DRAWITEMSTRUCT *dis) {
    uint8_t rgb[3] = {data->now[1], data->now[1], data->now[1]};
    if (g_toRgb) g_toRgb(data->now, rgb);
    HBRUSH brush = CreateSolidBrush(RGB(rgb[0], rgb[1], rgb[2]));
    FillRect(dis->hDC, &dis->rcItem, brush);
    DeleteObject(brush);
    FrameRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void OnInit(HWND dlg, ColorDlgData *data) {
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
    for (int i = 0; i < kChannels; i++) {
        SendDlgItemMessageA(dlg, kIdHueSlider + i, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
        SendDlgItemMessageA(dlg, kIdHueSlider + i, TBM_SETPAGESIZE, 0, 16);
        SendDlgItemMessageA(dlg, kIdValueEdit + i, EM_LIMITTEXT, 3, 0);
        ShowChannel(dlg, data, i);
    }
    Notify(dlg, data, COLORDLG_OPENED);
}

void End(HWND dlg, ColorDlgData *data, int confirmed) {
    if (!confirmed) {
        bool changed = false;
        for (int i = 0; i < kChannels; i++) {
            changed = changed || data->now[i] != data->start[i];
            data->now[i] = data->start[i];
        }
        if (changed) Notify(dlg, data, COLORDLG_CHANGED);
    }
    Notify(dlg, data, COLORDLG_CLOSED);
    EndDialog(dlg, confirmed);
}

INT_PTR CALLBACK ColorDlg_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    ColorDlgData *data = DataOf(dlg);
    switch (msg) {
        case WM_INITDIALOG: OnInit(dlg, reinterpret_cast<ColorDlgData *>(lp)); return TRUE;
        case WM_HSCROLL: {
            int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
            if (data && id >= kIdHueSlider && id < kIdHueSlider + kChannels && !data->filling) {
                int i = id - kIdHueSlider;
                SetChannel(dlg, data, i,
                           static_cast<int>(SendMessageA(reinterpret_cast<HWND>(lp), TBM_GETPOS, 0, 0)));
                data->filling++;
                char text[8];
                snprintf(text, sizeof text, "%d", data->now[i]);
                SetDlgItemTextA(dlg, kIdValueEdit + i, text);
                data->filling--;
            }
            return TRUE;
        }
        case WM_COMMAND: {
            int id = LOWORD(wp);
            if (!data) return FALSE;
            if (id == IDOK) {
                End(dlg, data, 1);
                return TRUE;
            }
            if (id == IDCANCEL) {
                End(dlg, data, 0);
                return TRUE;
            }
            if (id >= kIdValueEdit && id < kIdValueEdit + kChannels && HIWORD(wp) == EN_CHANGE &&
                !data->filling) {
                int i = id - kIdValueEdit;
                char text[8];
                GetDlgItemTextA(dlg, id, text, sizeof text);
                SetChannel(dlg, data, i, atoi(text));
                data->filling++;
                SendDlgItemMessageA(dlg, kIdHueSlider + i, TBM_SETPOS, TRUE, data->now[i]);
                data->filling--;
                return TRUE;
            }
            if (id >= kIdValueEdit && id < kIdValueEdit + kChannels && HIWORD(wp) == EN_KILLFOCUS) {
                ShowChannel(dlg, data, id - kIdValueEdit);  // shows the clamped value
                return TRUE;
            }
            return FALSE;
        }
        case WM_DRAWITEM:
            if (data && wp == kIdSwatch) {
                DrawSwatch(data, reinterpret_cast<const DRAWITEMSTRUCT *>(lp));
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

DlgTemplate BuildTemplate() {
    DlgTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 196, 96, kCaption, kFont, 9);
    for (int i = 0; i < kChannels; i++) {
        short y = static_cast<short>(8 + i * 18);
        t.AddItem(SS_LEFT, 7, y + 3, 36, 8, 0xFFFF, 0x0082, nullptr, kLabels[i]);
        t.AddItem(TBS_NOTICKS | WS_TABSTOP, 44, y, 110, 14, static_cast<WORD>(kIdHueSlider + i), 0,
                  L"msctls_trackbar32", L"");
        t.AddItem(ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP, 158, y + 1, 30, 12,
                  static_cast<WORD>(kIdValueEdit + i), 0x0081, nullptr, L"");
    }
    t.AddItem(SS_OWNERDRAW, 7, 64, 60, 24, kIdSwatch, 0x0082, nullptr, L"");
    t.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP, 94, 74, 44, 14, IDOK, 0x0080, nullptr, kOk);
    t.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 144, 74, 44, 14, IDCANCEL, 0x0080, nullptr, kCancel);
    return t;
}

}  // namespace

void ColorDlg_SetConverter(ColorDlg_Converter toRgb) { g_toRgb = toRgb; }

int ColorDlg_Open(int commandId, HWND owner, uint8_t *hls) {
    if (!hls) return 0;
    ColorDlgData data;
    ZeroMemory(&data, sizeof data);
    data.commandId = commandId;
    data.target = owner ? GetAncestor(owner, GA_ROOT) : NULL;
    for (int i = 0; i < kChannels; i++) data.start[i] = data.now[i] = hls[i];
    DlgTemplate t = BuildTemplate();
    INT_PTR result = DialogBoxIndirectParamA(g_panekitInstance, t.Get(), owner, ColorDlg_Proc,
                                             reinterpret_cast<LPARAM>(&data));
    return result == 1 ? 1 : 0;
}

void ColorDlg_GetColorHLS(HWND dialog, uint8_t *hls) {
    const ColorDlgData *data = DataOf(dialog);
    if (!data || !hls) return;
    for (int i = 0; i < kChannels; i++) hls[i] = data->now[i];
}
