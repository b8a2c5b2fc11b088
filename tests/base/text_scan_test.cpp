// The last-dot scan over Shift-JIS texts and the file dialogs' filter-list
// look-ups and extension rewrite.
#include "text_scan.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

const char kFilter[] = "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾝﾃﾞｰﾀ(*.tav)\0*.tav\0";

// Offset of the last dot, or -1.
int LastDotAt(const char *text) {
    std::string copy(text);
    char *dot = Text_LastDot(&copy[0]);
    return dot ? static_cast<int>(dot - copy.data()) : -1;
}

TEST(TextLastDot, StepsOverDoubleByteCharacters) {
    const struct {
        const char *text;
        int want;
    } cases[] = {
        // clang-format off
        {"hero.tav", 4},
        {"a.b.c", 3},
        {"none", -1},
        {"", -1},
        {".tav", 0},
        {"新規ｷｬﾗｸﾀｰ.tav", 10},  // two double-byte and six single-byte characters before it
        {"\x81.tav", -1},        // a lead byte takes the dot after it as its trail
        {"\x9F.a.b", 3},         // lead 0x9F: its dot is a trail, the next one counts
        {"\xE0.x", -1},          // lead bytes also run from 0xE0
        {"\xA0.x", 1},           // 0xA0 is no lead byte
        {"\xFD.x", 1},           // nor is 0xFD
        {"a.\x81", 1},           // a lead byte at the end is one byte: no read past it
        {"\x95\x5C.tav", 2},     // a trail byte equal to '\\' changes nothing
        // clang-format on
    };
    for (const auto &c : cases) EXPECT_EQ(LastDotAt(c.text), c.want) << c.text;
    EXPECT_EQ(Text_LastDot(nullptr), nullptr);
}

TEST(FileDialogFilter, PatternAndExtensionOfTheIndexedFilter) {
    const char two[] = "A\0*.tav\0B\0*.png;*.bmp\0";
    const char noDot[] = "A\0*\0";
    const char shortList[] = "A\0";
    const struct {
        const char *filter;
        int index;
        const char *pattern;  // null: no pattern
        const char *ext;
    } cases[] = {
        {kFilter, 1, "*.tav", "tav"}, {two, 1, "*.tav", "tav"},    {two, 2, "*.png;*.bmp", "png;*.bmp"},
        {two, 3, nullptr, ""},        {two, 0, nullptr, ""},       {two, -1, nullptr, ""},
        {noDot, 1, "*", ""},          {shortList, 1, nullptr, ""}, {nullptr, 1, nullptr, ""},
    };
    for (const auto &c : cases) {
        const char *pattern = FileDlg_FilterPattern(c.filter, c.index);
        if (c.pattern)
            EXPECT_STREQ(pattern, c.pattern) << c.index;
        else
            EXPECT_EQ(pattern, nullptr) << c.index;
        EXPECT_STREQ(FileDlg_FilterExt(c.filter, c.index), c.ext) << c.index;
    }
}

TEST(FileDialogFilter, NameTakesTheChosenExtension) {
    const struct {
        const char *name;
        const char *ext;
        const char *want;
    } cases[] = {
        {"hero.png", ".tav", "hero.tav"},
        {"hero", ".tav", "hero.tav"},
        {"a.b.c", ".tav", "a.b.tav"},
        {"", ".tav", ".tav"},
        {"新規ｷｬﾗｸﾀｰ.tav", ".tav", "新規ｷｬﾗｸﾀｰ.tav"},
        {"\x81.png", ".tav", "\x81.png.tav"},  // the dot after a lead byte is no dot
    };
    for (const auto &c : cases) {
        char name[64];
        strcpy(name, c.name);
        EXPECT_EQ(FileDlg_SetNameExt(name, sizeof name, c.ext), 1) << c.name;
        EXPECT_STREQ(name, c.want) << c.name;
    }
}

TEST(FileDialogFilter, NameThatWouldNotFitIsKept) {
    char name[8] = "abcdefg";  // full: 7 bytes and the terminator
    EXPECT_EQ(FileDlg_SetNameExt(name, sizeof name, ".tav"), 0);
    EXPECT_STREQ(name, "abcdefg");
    char dotted[8] = "abc.png";  // "abc.tav" fits exactly
    EXPECT_EQ(FileDlg_SetNameExt(dotted, sizeof dotted, ".tav"), 1);
    EXPECT_STREQ(dotted, "abc.tav");
    char longer[8] = "abc.png";
    EXPECT_EQ(FileDlg_SetNameExt(longer, sizeof longer, ".tavx"), 0);
    EXPECT_STREQ(longer, "abc.png");
    // An unterminated buffer is not scanned past its end.
    char raw[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FileDlg_SetNameExt(raw, sizeof raw, ".t"), 0);
    EXPECT_EQ(memcmp(raw, "abcd", 4), 0);
    EXPECT_EQ(FileDlg_SetNameExt(nullptr, 8, ".t"), 0);
}

}  // namespace
