// Text drawing into pictures and pictures onto device contexts, with GDI.
//
// GDI cannot draw into our packed block directly, so the picture's pixels are
// copied into a DIB section of the same layout (same header, so the same
// rows and pitch), drawn on there and copied back.
#include <windows.h>

#include "internal.h"

#include <string.h>

#include <string>

namespace {

// "ＭＳ Ｐゴシック" in code page 932, the bytes GDI's ANSI calls take.
const char kDefaultFace[] = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

UINT DrawFormat(int32_t flags) {
    UINT format = DT_NOPREFIX | DT_LEFT;
    if (flags & TEXTINFO_VCENTER)
        format |= DT_SINGLELINE | DT_VCENTER;
    else
        format |= DT_WORDBREAK;
    if (flags & TEXTINFO_ELLIPSIS) format |= DT_END_ELLIPSIS;
    return format;
}

BITMAPINFO HeaderOf(DIB dib) {
    BITMAPINFO bmi;
    memset(&bmi, 0, sizeof bmi);
    memcpy(&bmi.bmiHeader, dib, sizeof(BITMAPINFOHEADER));
    bmi.bmiHeader.biClrUsed = 0;
    return bmi;
}

}  // namespace

void TextInfo_Init(TextInfo *info) {
    if (!info) return;
    memset(info, 0, sizeof *info);
    info->charWidth = 0;
    info->charHeight = 12;
    info->color = 0x000000;
    info->weight = FW_NORMAL;
    memcpy(info->face, kDefaultFace, sizeof kDefaultFace);
}

// Draws `text` clipped to `rc` (null = the whole picture). On a 32-bit
// picture the pixels the text touches become opaque.
int DIB_DrawTextEx(DIB dib, RECT *rc, const char *text, const TextInfo *info) {
    if (!dib || !text || !info) return 0;
    int bits = DIB_Bits(dib);
    if (bits != 24 && bits != 32) return 0;
    BITMAPINFO bmi = HeaderOf(dib);
    size_t bytes = size_t(DIB_Pitch(dib)) * DIB_Height(dib);

    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    void *section = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &section, nullptr, 0);
    if (!bitmap || !section) {
        if (bitmap) DeleteObject(bitmap);
        DeleteDC(dc);
        return 0;
    }
    memcpy(section, DIB_Pixels(dib), bytes);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);

    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = -(info->charHeight > 0 ? info->charHeight : 12);
    lf.lfWidth = info->charWidth > 0 ? info->charWidth : 0;
    lf.lfWeight = info->weight > 0 ? info->weight : FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    memcpy(lf.lfFaceName, info->face, sizeof lf.lfFaceName - 1);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;

    RECT area = {0, 0, DIB_Width(dib), DIB_Height(dib)};
    if (rc) IntersectRect(&area, &area, rc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, info->color & 0x00FFFFFF);
    DrawTextA(dc, text, -1, &area, DrawFormat(info->flags));
    GdiFlush();

    if (bits == 32) {
        // GDI leaves the fourth byte undefined; keep the picture's alpha
        // except where the colour changed.
        const uint8_t *after = static_cast<const uint8_t *>(section);
        uint8_t *p = DIB_Pixels(dib);
        for (size_t i = 0; i < bytes; i += 4) {
            if (memcmp(p + i, after + i, 3) != 0) {
                memcpy(p + i, after + i, 3);
                p[i + 3] = 255;
            }
        }
    } else {
        memcpy(DIB_Pixels(dib), section, bytes);
    }

    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 1;
}

static thread_local const char *textError = "";

const char *DIB_TextError(void) { return textError; }

// One line in "MS PGothic" (IPA P Gothic under Wine), decoded from code page
// 932 whatever the process's ANSI code page is. GDI draws white on black
// into a mask of the area; the mask's grey is the coverage the colour is
// blended with, so a 32-bit picture gets a true alpha edge even where the
// text colour equals the colour below.
int DIB_DrawTextLine(DIB dib, const RECT *rc, const char *text, int pixelHeight, uint32_t color) {
    textError = "";
    if (!dib || !text || pixelHeight < 1 || pixelHeight > 1024 ||
        (DIB_Bits(dib) != 24 && DIB_Bits(dib) != 32)) {
        textError = "bad arguments";
        return 0;
    }
    RECT area = {0, 0, DIB_Width(dib), DIB_Height(dib)};
    if (rc) IntersectRect(&area, &area, rc);
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return 1;
    int length = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    if (length <= 0) {
        textError = "the text is not Shift-JIS";
        return 0;
    }
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(932, 0, text, -1, &wide[0], length);
    HFONT font =
        CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, L"MS PGothic");
    if (!font) {
        textError = "no Japanese font (MS PGothic) found";
        return 0;
    }
    BITMAPINFO bmi;
    memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void *bits = nullptr;
    HBITMAP mask = dc ? CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!mask || !bits) {
        if (mask) DeleteObject(mask);
        if (dc) DeleteDC(dc);
        DeleteObject(font);
        textError = "GDI could not make the text mask";
        return 0;
    }
    memset(bits, 0, size_t(w) * h * 4);
    HGDIOBJ oldBitmap = SelectObject(dc, mask);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // The mask starts at rc's corner, which may lie outside the picture.
    RECT box = {(rc ? rc->left : 0) - area.left, (rc ? rc->top : 0) - area.top, w, h};
    DrawTextW(dc, wide.c_str(), -1, &box, DT_NOPREFIX | DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    GdiFlush();
    const uint8_t *m = static_cast<const uint8_t *>(bits);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *px = m + (size_t(y) * w + x) * 4;
            int a = (px[0] + px[1] + px[2]) / 3;
            if (a)
                picbase::BlendCoverage(picbase::PixelAt(dib, area.left + x, area.top + y), DIB_Bits(dib),
                                       color, a);
        }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(mask);
    DeleteDC(dc);
    DeleteObject(font);
    return 1;
}

// The picture's source rectangle (null = whole) is copied 1:1 with `rop` to
// `at`; without a point, to the clip's top-left corner (or 0, 0), so that a
// caller can pass the item rectangle alone. Nothing outside `clip` is drawn.
int HDC_DrawDIB(HDC hdc, RECT *clip, POINT *at, DIB dib, RECT *srcRect, DWORD rop) {
    if (!hdc || !dib || (DIB_Bits(dib) != 24 && DIB_Bits(dib) != 32)) return 0;
    int w = DIB_Width(dib), h = DIB_Height(dib);
    RECT src = {0, 0, w, h};
    if (srcRect) {
        RECT r;
        SetRect(&r, srcRect->left < srcRect->right ? srcRect->left : srcRect->right,
                srcRect->top < srcRect->bottom ? srcRect->top : srcRect->bottom,
                srcRect->left < srcRect->right ? srcRect->right : srcRect->left,
                srcRect->top < srcRect->bottom ? srcRect->bottom : srcRect->top);
        if (!IntersectRect(&src, &src, &r)) return 0;
    }
    POINT pos = at ? *at : clip ? POINT{clip->left, clip->top} : POINT{0, 0};
    RECT dst = {pos.x, pos.y, pos.x + (src.right - src.left), pos.y + (src.bottom - src.top)};
    if (clip) {
        RECT cut;
        if (!IntersectRect(&cut, &dst, clip)) return 0;
        src.left += cut.left - dst.left;
        src.top += cut.top - dst.top;
        src.right = src.left + (cut.right - cut.left);
        src.bottom = src.top + (cut.bottom - cut.top);
        dst = cut;
    }
    int cw = src.right - src.left, ch = src.bottom - src.top;
    if (cw <= 0 || ch <= 0) return 0;
    BITMAPINFO bmi = HeaderOf(dib);
    // A bottom-up DIB counts source rows from its bottom edge.
    RECT rows = src;
    DIB_TDtoBU(dib, &rows);
    int lines = StretchDIBits(hdc, dst.left, dst.top, cw, ch, src.left, rows.top, cw, ch, DIB_Pixels(dib),
                              &bmi, DIB_RGB_COLORS, rop);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}
