// Shift-JIS text as UTF-8, the same on both builds.
#include "picbase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Convert(const char *sjis) {
    std::string out(Text_SjisToUtf8(sjis, nullptr, 0) + 1, '\0');
    out.resize(Text_SjisToUtf8(sjis, &out[0], out.size()));
    return out;
}

TEST(PicbaseUtf8Test, CharactersOfTheCodePage) {
    const struct {
        const char *sjis;
        const char *utf8;
    } cases[] = {
        {"", ""},
        {"abc \\~", "abc \\~"},
        {"ﾃﾞﾓ", u8"ﾃﾞﾓ"},
        {"制服と泣き", u8"制服と泣き"},
        {"①Ⅱ", u8"①Ⅱ"},  // NEC special characters of code page 932
        {"a\x80"
         "b",
         u8"a\uFFFDb"},
        {"\xA0", u8"\uFFFD"},
        {"\xFD\xFE\xFF", u8"\uFFFD\uFFFD\uFFFD"},
        {"x\x81", u8"x\uFFFD"},  // a lead byte without its trail byte
    };
    for (const auto &c : cases) EXPECT_EQ(Convert(c.sjis), c.utf8) << c.utf8;
}

TEST(PicbaseUtf8Test, ShortBuffersGetWhatFitsAndTheWholeLength) {
    char small[5] = "zzzz";
    EXPECT_EQ(Text_SjisToUtf8("制服", small, sizeof small), 6u);
    EXPECT_EQ(std::string(small), std::string(u8"制服", 4));
    char none[1] = {'z'};
    EXPECT_EQ(Text_SjisToUtf8("ab", none, 0), 2u);
    EXPECT_EQ(none[0], 'z');
}

}  // namespace
