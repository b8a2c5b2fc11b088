// picbase's Win32 half under Wine: GDI text into pictures, pictures onto a
// device context, registry strings and PNG resources.
#include <windows.h>

#include "picbase_test_util.h"

#include <gtest/gtest.h>
#include <string.h>

using namespace pbtest;

namespace {

// Owns its picture and deletes it at the end of the scope, also when an ASSERT leaves the test
// early. It must not be copied, because both copies would delete the same picture.
struct Pic {
    DIB dib;
    Pic(int bits, int w, int h) : dib(DIB_Create(bits, w, h)) {}
    ~Pic() { DIB_Delete_(dib); }
};

// The designer's small list text.
TextInfo SmallText(uint32_t color, int32_t extraFlags) {
    TextInfo info;
    // The defaults have to come first, since this call overwrites the fields; the flags below are
    // then added to the default ones.
    TextInfo_Init(&info);
    info.charWidth = 6;
    info.charHeight = 12;
    info.flags |= TEXTINFO_VCENTER | extraFlags;
    info.color = color;
    return info;
}

// Dark means an average below 128 over the three colour bytes: a sum of 383 is dark, 384 is not.
bool Dark(const std::vector<int> &p) { return p[0] + p[1] + p[2] < 3 * 128; }

struct Ink {
    int inside = 0;
    int outside = 0;
};

// The two counts use different tests on purpose of strictness: inside, only dark pixels count as
// strokes, while outside the faintest change from white counts. A pale edge pixel inside is
// therefore in neither count. The picture must have been filled with white before drawing.
Ink CountInk(DIB dib, const RECT &rc) {
    Ink ink;
    for (int y = 0; y < DIB_Height(dib); ++y)
        for (int x = 0; x < DIB_Width(dib); ++x) {
            std::vector<int> p = Px(dib, x, y);
            bool changed = !(p[0] == 255 && p[1] == 255 && p[2] == 255);
            bool in = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
            if (in && Dark(p)) ++ink.inside;
            if (!in && changed) ++ink.outside;
        }
    return ink;
}

}  // namespace

class PicbaseText : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { DIB_InitGlobal(); }
};

TEST_F(PicbaseText, InitGivesDesignerDefaults) {
    TextInfo info;
    // A pattern other than zero is laid down first, so a field that the call fails to set can't
    // pass as its default of 0.
    memset(&info, 0x5A, sizeof info);
    TextInfo_Init(&info);
    EXPECT_EQ(info.flags, 0);
    EXPECT_EQ(info.weight, FW_NORMAL);
    EXPECT_STREQ(info.face, "ＭＳ Ｐゴシック");
}

// Text lands inside its rectangle only, Japanese included, also when cut
// with an ellipsis.
TEST_F(PicbaseText, DrawsInsideTheRectangleOnly) {
    struct Case {
        const char *text;
        RECT rc;
        int32_t flags;
    } cases[] = {
        {"Dress 01", {20, 4, 120, 20}, 0},
        {"ドレス（青）", {16, 0, 116, 24}, 0},
        {"とても長い名前の付いたアクセサリー Long Name", {30, 2, 80, 22}, TEXTINFO_ELLIPSIS},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Pic pic(24, 140, 24);
        ASSERT_NE(pic.dib, nullptr);
        DIB24_FillRect(pic.dib, nullptr, nullptr, 0xFFFFFF);
        TextInfo info = SmallText(0x000000, c.flags);
        // The drawing call gets a copy through a pointer, so the ink is still measured against the
        // table's rectangle even if the call were to change its argument.
        RECT rc = c.rc;
        EXPECT_NE(DIB_DrawTextEx(pic.dib, &rc, c.text, &info), 0);
        Ink ink = CountInk(pic.dib, c.rc);
        EXPECT_GT(ink.inside, 10);
        EXPECT_EQ(ink.outside, 0);
        // Kept in the scratch folder for a look.
        int f = FILE_Open(ScratchPath("text_" + std::to_string(n++) + ".png").c_str(), "wb");
        if (f) DIB_WritePNG(pic.dib, f, 0);
        FILE_Close(f);
    }
}

// Different Japanese characters give different glyphs (not one shared
// missing-glyph box).
TEST_F(PicbaseText, JapaneseGlyphsAreDistinct) {
    // Returns a copy of the whole pixel buffer, since the picture itself is deleted when the
    // lambda ends.
    auto draw = [](const char *text) {
        Pic pic(24, 40, 16);
        DIB24_FillRect(pic.dib, nullptr, nullptr, 0xFFFFFF);
        TextInfo info = SmallText(0x000000, 0);
        RECT rc = {0, 0, 40, 16};
        DIB_DrawTextEx(pic.dib, &rc, text, &info);
        return std::vector<uint8_t>(DIB_Pixels(pic.dib), DIB_Pixels(pic.dib) + DIB_Pitch(pic.dib) * 16);
    };
    // The same character is drawn twice to show that equal text gives equal bytes; without that,
    // random differences between pictures would satisfy the two inequality checks.
    std::vector<uint8_t> blank(draw("")), a(draw("あ")), b(draw("表")), c(draw("表"));
    EXPECT_NE(a, blank);
    EXPECT_NE(a, b);
    EXPECT_EQ(b, c);
}

TEST_F(PicbaseText, ColourAndOpaqueTextOn32Bits) {
    Pic pic(32, 60, 16);
    // The text colour holds red in its lowest byte, while the picture's pixels store blue first,
    // so red is looked for in p[2] below.
    TextInfo info = SmallText(0x0000FF, 0);  // red
    RECT rc = {0, 0, 60, 16};
    EXPECT_NE(DIB_DrawTextEx(pic.dib, &rc, "RED", &info), 0);
    int red = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x) {
            std::vector<int> p = Px(pic.dib, x, y);
            // Full red strokes must be opaque and pixels without colour must be transparent.
            // Partly covered edge pixels match neither condition and their alpha is not checked.
            if (p[2] > 200 && p[0] == 0 && p[1] == 0) {
                ++red;
                EXPECT_EQ(p[3], 255);
            }
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
                EXPECT_EQ(p[3], 0);
            }
        }
    EXPECT_GT(red, 5);
    EXPECT_EQ(DIB_DrawTextEx(nullptr, &rc, "x", &info), 0);
}

// A picture copied onto a device context arrives upright at its point,
// clipped to the clip rectangle.
TEST(PicbaseHdc, DrawDibCopiesUprightAndClips) {
    Pic pic(24, 3, 2);
    SetPx(pic.dib, 0, 0, {1, 2, 3});
    SetPx(pic.dib, 2, 1, {7, 8, 9});
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 8;
    bmi.bmiHeader.biHeight = -8;  // top-down, to read back simply
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bm, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    // Reads straight from the bitmap's memory, where a row is 8 pixels of 4 bytes: at(4, 5) starts
    // at byte (5 * 8 + 4) * 4 = 176. The fourth byte is left out of the comparison.
    auto at = [&](int x, int y) {
        const uint8_t *p = static_cast<const uint8_t *>(bits) + (y * 8 + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // White marks untouched pixels, since the unset pixels of the picture are expected to arrive
    // as black.
    memset(bits, 0xFF, 8 * 8 * 4);
    // Without a point the picture starts at the rectangle's top left corner, so its pixel (2, 1)
    // lands at (6, 6). The black pixel at (5, 5) is picture pixel (1, 0), and (3, 5) lies just
    // left of the rectangle.
    RECT item = {4, 5, 7, 7};
    EXPECT_NE(HDC_DrawDIB(dc, &item, nullptr, pic.dib, nullptr, SRCCOPY), 0);
    // GDI may hold drawing calls back in a batch, so it has to be flushed before the bitmap's
    // memory is read directly.
    GdiFlush();
    EXPECT_EQ(at(4, 5), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(at(6, 6), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(at(5, 5), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(at(3, 5), (std::vector<int>{255, 255, 255}));

    memset(bits, 0xFF, 8 * 8 * 4);
    // The picture would cover columns 1 to 3 from the point (1, 1), but the clip ends before
    // column 2. Only its first column arrives, and (2, 1) must stay white.
    RECT clip = {0, 0, 2, 8};
    POINT p = {1, 1};
    EXPECT_NE(HDC_DrawDIB(dc, &clip, &p, pic.dib, nullptr, SRCCOPY), 0);
    GdiFlush();
    EXPECT_EQ(at(1, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(at(1, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(at(2, 1), (std::vector<int>{255, 255, 255}));
    // A bitmap can't be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

namespace {
const char kTestKey[] = "Software\\FigmakerTests\\picbase";
}

class PicbaseRegistry : public ::testing::Test {
  protected:
    void TearDown() override {
        // The inner key goes first, because RegDeleteKeyA does not delete a key that still has
        // subkeys.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\FigmakerTests");
    }
};

TEST_F(PicbaseRegistry, WrittenValueReadsBack) {
    // Removes what an interrupted earlier run may have left, so the value read below is the one
    // written here.
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
    ASSERT_NE(Reg_SetString(kTestKey, "Root", "C:\\出力\\表"), 0);
    char buffer[260] = "unchanged";
    EXPECT_NE(Reg_GetString(kTestKey, "Root", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "C:\\出力\\表");
    // An empty string is a stored value like any other: reading it succeeds and replaces the
    // buffer's old text, unlike the missing value tested below.
    ASSERT_NE(Reg_SetString(kTestKey, "Root", ""), 0);
    EXPECT_NE(Reg_GetString(kTestKey, "Root", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

// A value that does not fit with its terminator is refused whole.
TEST_F(PicbaseRegistry, LongValueIsRefusedNotCut) {
    const char *value = "ab表";  // 4 bytes: a, b, 0x95, 0x5C
    // The sizes below depend on the text being 4 bytes long. Compiled as UTF-8 it would be 5, and
    // this check stops the test before it gives misleading results.
    ASSERT_EQ(strlen(value), 4u);
    ASSERT_NE(Reg_SetString(kTestKey, "Name", value), 0);
    // Four bytes of text and a terminator need 5, so sizes 1 to 4 must fail, 5 fits exactly and 6
    // leaves one spare. Size 4 is the telling case: the text fits but its terminator does not.
    for (int size = 1; size <= 6; ++size) {
        char buffer[8];
        memset(buffer, '#', sizeof buffer);
        int ok = Reg_GetString(kTestKey, "Name", buffer, size);
        if (size >= 5) {
            EXPECT_NE(ok, 0) << size;
            EXPECT_STREQ(buffer, value);
        } else {
            EXPECT_EQ(ok, 0) << size;
            EXPECT_EQ(buffer[0], '#') << size;
        }
    }
}

TEST_F(PicbaseRegistry, MissingKeyOrValueGivesZero) {
    char buffer[16] = "keep";
    EXPECT_EQ(Reg_GetString("Software\\FigmakerTests\\nothing here", "Root", buffer, sizeof buffer), 0);
    // Writing another value makes the key exist, so the second lookup fails for want of the value
    // and not of the key. The buffer is checked once, after both failures.
    ASSERT_NE(Reg_SetString(kTestKey, "Other", "x"), 0);
    EXPECT_EQ(Reg_GetString(kTestKey, "Root", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "keep");
}
