// The Wine wrapper runs every program with the Japanese ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>
#include <string.h>

// Title-bar and scroll-bar glyphs are drawn from the Marlett font; without
// it (Debian ships Wine's own fonts in a package of their own) the caption
// buttons show as letters.
int CALLBACK NoteMarlett(const LOGFONTA *font, const TEXTMETRICA *, DWORD, LPARAM found) {
    if (strcmp(font->lfFaceName, "Marlett") == 0) *reinterpret_cast<bool *>(found) = true;
    return 1;
}

TEST(WineEnvironment, MarlettDrawsTheCaptionButtons) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    LOGFONTA want = {};
    want.lfCharSet = DEFAULT_CHARSET;
    strcpy(want.lfFaceName, "Marlett");
    bool found = false;
    EnumFontFamiliesExA(dc, &want, NoteMarlett, reinterpret_cast<LPARAM>(&found), 0);
    // The font a caption button asks for is Marlett itself, not a stand-in.
    HFONT marlett = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    HGDIOBJ old = SelectObject(dc, marlett);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    DeleteObject(marlett);
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(found) << "no Marlett font in the prefix (install fonts-wine)";
    EXPECT_STREQ(face, "Marlett");
}

TEST(WineEnvironment, AnsiCodePageIs932) {
    EXPECT_EQ(GetACP(), 932u);
    // A Shift-JIS text converts to the expected UTF-16 characters.
    const char sjis[] = "\x83\x4c\x83\x83\x83\x89";  // キャラ
    wchar_t wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, sjis, -1, wide, 8), 4);
    EXPECT_EQ(wide[0], 0x30AD);
    EXPECT_EQ(wide[1], 0x30E3);
    EXPECT_EQ(wide[2], 0x30E9);
}
