// Code page 932 and Unicode: single characters (with the rows that share
// characters), whole texts both ways, and natively every code compared with
// the C library's iconv.
#include "cp932.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

#if !defined(_WIN32)
#include <iconv.h>
#endif

namespace {

TEST(Cp932, CodesAndTheirCharacters) {
    const struct {
        unsigned code;
        long value;  // -1: no character
    } cases[] = {
        {0x41, 0x41},     {0x5C, 0x5C},     {0x7E, 0x7E},      // ASCII as it is
        {0xA1, 0xFF61},   {0xC3, 0xFF83},   {0xDF, 0xFF9F},    // half-width katakana
        {0x8140, 0x3000}, {0x82A0, 0x3042}, {0x8393, 0x30F3},  // space, hiragana, katakana
        {0x835C, 0x30BD}, {0x955C, 0x8868}, {0x945C, 0x80FD},  // ソ 表 能: trail byte `\`
        {0x8160, 0xFF5E}, {0x81FC, 0x25EF},                    // full-width tilde, last of row 1
        {0x8754, 0x2160}, {0xFA4A, 0x2160}, {0xED40, 0x7E8A},  // NEC, IBM, NEC-selected rows
        {0xF040, 0xE000}, {0xF9FC, 0xE757},                    // user-defined rows
        {0x80, -1},       {0xA0, -1},       {0xFD, -1},       {0xFF, -1},
        {0x8540, -1},     {0x817F, -1},     {0x8130, -1},  // unused row, no trail bytes
        {0xEAA5, -1},     {0xFC4C, -1},                    // past the ends of the last rows
    };
    for (const auto &c : cases) EXPECT_EQ(Cp932_ToUnicode(c.code), c.value) << std::hex << c.code;
}

// One code per character: the one Windows writes, and none for look-alikes.
TEST(Cp932, CharactersAndTheirCodes) {
    const struct {
        const char *label;
        unsigned long value;
        long code;
    } cases[] = {
        {"A", 0x41, 0x41},
        {"half-width te", 0xFF83, 0xC3},
        {"so", 0x30BD, 0x835C},
        {"hyo", 0x8868, 0x955C},
        {"roman one: NEC row 13, not the IBM copy", 0x2160, 0x8754},
        {"not sign: row 1, not the NEC or IBM copies", 0xFFE2, 0x81CA},
        {"because: row 1", 0x2235, 0x81E6},
        {"IBM kanji: the IBM code, not the NEC-selected copy", 0x7E8A, 0xFA5C},
        {"first user-defined", 0xE000, 0xF040},
        {"last user-defined", 0xE757, 0xF9FC},
        {"past the user-defined", 0xE758, -1},
        {"yen sign: no look-alike backslash", 0x00A5, -1},
        {"overline: no look-alike tilde", 0x203E, -1},
        {"wave dash: no look-alike full-width tilde", 0x301C, -1},
        {"minus sign", 0x2212, -1},
        {"e acute", 0x00E9, -1},
        {"emoji", 0x1F600, -1},
        {"replacement character", 0xFFFD, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(Cp932_FromUnicode(c.value), c.code) << c.label;
}

// One character at a time, as text drawing and the terminal output step
// through a text: a lead byte takes the byte after it; what is no character
// gives -1, and its caller steps over one byte.
TEST(Cp932, DecodesOneCharacterAtATime) {
    const struct {
        const char *text;
        int length;
        long value;
    } cases[] = {
        {"A", 1, 0x41},      {"\xB1x", 1, 0xFF71}, {"\x95\x5Cx", 2, 0x8868},
        {"\x85\x40", 2, -1}, {"\x82", 1, -1},      {"\x80", 1, -1},
    };
    for (const auto &c : cases) {
        long value = 0;
        EXPECT_EQ(Sjis_Decode(c.text, &value), c.length) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    long value;
    EXPECT_EQ(Sjis_Decode("", &value), 0);
    const struct {
        unsigned long value;
        const char *utf8;
    } encoded[] = {{0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x8868, "\xE8\xA1\xA8"}, {0x1F600, "\xF0\x9F\x98\x80"}};
    for (const auto &e : encoded) {
        char out[4];
        int n = Utf8_Encode(e.value, out);
        EXPECT_EQ(std::string(out, size_t(n)), e.utf8) << std::hex << e.value;
    }
}

TEST(Cp932, TextsBothWays) {
    const struct {
        const char *label;
        const char *sjis;
        const char *utf8;
    } cases[] = {
        {"ASCII", "data\\hair", "data\\hair"},
        {"half-width katakana", "\xC3\xDE\xD3", "\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBE\x93"},  // ﾃﾞﾓ
        {"full-width katakana", "\x83\x63\x83\x43\x83\x93",
         "\xE3\x83\x84\xE3\x82\xA4\xE3\x83\xB3"},                                                 // ツイン
        {"trail byte 0x5C", "\x95\x5C\x83\x5C\x94\x5C", "\xE8\xA1\xA8\xE3\x82\xBD\xE8\x83\xBD"},  // 表ソ能
        {"mixed", "a\x95\x5C\\b\xB1", "a\xE8\xA1\xA8\\b\xEF\xBD\xB1"},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        char out[64];
        ASSERT_EQ(Sjis_ToUtf8(c.sjis, out, sizeof out), 1) << c.label;
        EXPECT_STREQ(out, c.utf8) << c.label;
        ASSERT_EQ(Utf8_ToSjis(c.utf8, out, sizeof out), 1) << c.label;
        EXPECT_STREQ(out, c.sjis) << c.label;
    }
}

TEST(Cp932, TextsThatDoNotConvert) {
    const struct {
        const char *label;
        const char *text;
    } sjis[] = {
        {"0x80", "a\x80"},
        {"0xFD", "\xFD"},
        {"unused row", "\x85\x40"},
        {"lone lead byte", "ab\x82"},
        {"bad trail byte", "\x82\x20"},
    };
    for (const auto &c : sjis) {
        char out[16];
        memset(out, '#', sizeof out);
        EXPECT_EQ(Sjis_ToUtf8(c.text, out, sizeof out), 0) << c.label;
        EXPECT_EQ(out[0], '\0') << c.label;
    }
    const struct {
        const char *label;
        const char *text;
    } utf8[] = {
        {"stray continuation", "a\x80"}, {"0xFF", "\xFF"},
        {"cut sequence", "\xE8\xA1"},    {"over-long slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},   {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"e acute", "caf\xC3\xA9"},      {"yen sign", "\xC2\xA5"},
        {"wave dash", "\xE3\x80\x9C"},   {"emoji", "\xF0\x9F\x98\x80"},
    };
    for (const auto &c : utf8) {
        char out[16];
        memset(out, '#', sizeof out);
        EXPECT_EQ(Utf8_ToSjis(c.text, out, sizeof out), 0) << c.label;
        EXPECT_EQ(out[0], '\0') << c.label;
    }
}

TEST(Cp932, ResultsThatDoNotFitAreRefused) {
    char out[4];
    const std::string two = std::string("\xC3") + "a";
    EXPECT_EQ(Sjis_ToUtf8("\xC3", out, sizeof out), 1);       // 3 bytes and the terminator
    EXPECT_EQ(Sjis_ToUtf8(two.c_str(), out, sizeof out), 0);  // one byte too many
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(Utf8_ToSjis("abc", out, sizeof out), 1);
    EXPECT_EQ(Utf8_ToSjis("abcd", out, sizeof out), 0);
    EXPECT_EQ(Sjis_ToUtf8("", out, 0), 0);
}

#if !defined(_WIN32)

// The code's characters as iconv converts them to UTF-8; "" for none.
std::string IconvConvert(iconv_t cd, const std::string &in) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char buffer[16];
    char *dst = buffer;
    size_t dstLeft = sizeof buffer;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) return "";
    return std::string(buffer, static_cast<size_t>(dst - buffer));
}

std::string CodeBytes(unsigned code) {
    std::string s;
    if (code > 0xFF) s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
    return s;
}

// Every single byte and every lead and trail byte pair: the same character
// as iconv gives, or none where iconv has none.
TEST(Cp932, EveryCodeAsIconvHasIt) {
    iconv_t toUtf8 = iconv_open("UTF-8", "CP932");
    ASSERT_NE(toUtf8, reinterpret_cast<iconv_t>(-1));
    int compared = 0;
    for (unsigned code = 1; code <= 0xFCFC; code++) {
        unsigned lead = code >> 8;
        bool single = code <= 0xFF;
        if (single && ((code >= 0x81 && code <= 0x9F) || code >= 0xE0)) continue;  // lead bytes
        if (!single && !((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) continue;
        std::string want = IconvConvert(toUtf8, CodeBytes(code));
        char got[8];
        std::string bytes = CodeBytes(code);
        std::string mine = Sjis_ToUtf8(bytes.c_str(), got, sizeof got) ? got : "";
        ASSERT_EQ(mine, want) << std::hex << code;
        compared++;
    }
    iconv_close(toUtf8);
    EXPECT_GT(compared, 11000);
}

// Every character of the BMP: where iconv gives a code whose own character
// it is, ours is that code; where it gives none, or one for a look-alike
// (U+00A5 as `\`), ours gives none.
TEST(Cp932, EveryCharacterAsIconvHasIt) {
    iconv_t toCp932 = iconv_open("CP932", "UTF-8");
    iconv_t toUtf8 = iconv_open("UTF-8", "CP932");
    ASSERT_NE(toCp932, reinterpret_cast<iconv_t>(-1));
    int withCode = 0;
    for (unsigned long value = 1; value <= 0xFFFF; value++) {
        if (value >= 0xD800 && value <= 0xDFFF) continue;
        std::string one;
        if (value < 0x80) {
            one = std::string(1, static_cast<char>(value));
        } else if (value < 0x800) {
            one = {static_cast<char>(0xC0 | value >> 6), static_cast<char>(0x80 | (value & 0x3F))};
        } else {
            one = {static_cast<char>(0xE0 | value >> 12), static_cast<char>(0x80 | (value >> 6 & 0x3F)),
                   static_cast<char>(0x80 | (value & 0x3F))};
        }
        std::string code = IconvConvert(toCp932, one);
        bool exact = !code.empty() && IconvConvert(toUtf8, code) == one;
        char sjis[8];
        std::string mine = Utf8_ToSjis(one.c_str(), sjis, sizeof sjis) ? sjis : "";
        ASSERT_EQ(mine, exact ? code : "") << std::hex << value;
        withCode += exact;
    }
    iconv_close(toCp932);
    iconv_close(toUtf8);
    EXPECT_GT(withCode, 9000);
}

#endif

}  // namespace
