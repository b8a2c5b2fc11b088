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

// Runs draw(dc, area) on a DIB section holding a copy of the picture, area
// being rc cut to the picture, and copies the result back. On a 32-bit
// picture the pixels whose colour changed become opaque.
template <typename Draw>
static int DrawOnSection(DIB dib, const RECT *rc, Draw draw) {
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

    RECT area = {0, 0, DIB_Width(dib), DIB_Height(dib)};
    if (rc) IntersectRect(&area, &area, rc);
    SetBkMode(dc, TRANSPARENT);
    draw(dc, &area);
    GdiFlush();

    if (DIB_Bits(dib) == 32) {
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

    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 1;
}

// Draws `text` clipped to `rc` (null = the whole picture). On a 32-bit
// picture the pixels the text touches become opaque.
int DIB_DrawTextEx(DIB dib, RECT *rc, const char *text, const TextInfo *info) {
    if (!dib || !text || !info) return 0;
    int bits = DIB_Bits(dib);
    if (bits != 24 && bits != 32) return 0;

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
    int ok = DrawOnSection(dib, rc, [&](HDC dc, RECT *area) {
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        SetTextColor(dc, info->color & 0x00FFFFFF);
        DrawTextA(dc, text, -1, area, DrawFormat(info->flags));
        if (oldFont) SelectObject(dc, oldFont);
    });
    if (font) DeleteObject(font);
    return ok;
}

static thread_local const char *textError = "";

const char *DIB_TextError(void) { return textError; }

// One line in "MS PGothic" (IPA P Gothic under Wine), decoded from code page
// 932 whatever the process's ANSI code page is.
int DIB_DrawTextLine(DIB dib, const RECT *rc, const char *text, int pixelHeight, uint32_t color) {
    textError = "";
    if (!dib || !text || pixelHeight < 1 || pixelHeight > 1024 ||
        (DIB_Bits(dib) != 24 && DIB_Bits(dib) != 32)) {
        textError = "bad arguments";
        return 0;
    }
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
    int ok = DrawOnSection(dib, rc, [&](HDC dc, RECT *area) {
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, color & 0x00FFFFFF);
        DrawTextW(dc, wide.c_str(), -1, area,
                  DT_NOPREFIX | DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
        SelectObject(dc, oldFont);
    });
    DeleteObject(font);
    if (!ok) textError = "GDI could not draw into the picture";
    return ok;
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
