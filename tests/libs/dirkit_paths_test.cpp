// dirkit's path strings: last component, appending, folder part, system form.
// Shift-JIS names whose trail byte is `\` (0x5C), such as 表 (95 5C), must
// never be split there.
#include "dirkit.h"
#include "native_path.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

// Lead bytes are 81 to 9F and E0 to FC. The table holds the values on both sides of each edge, and
// 5C, which can be a trail byte but never starts a character.
TEST(Sjis, LeadBytes) {
    const struct {
        // As an unsigned int the value is printed as a hex number on failure; an unsigned char
        // would come out as a raw character.
        unsigned c;
        int lead;
    } cases[] = {
        {0x00, 0}, {0x5C, 0}, {0x7F, 0}, {0x80, 0}, {0x81, 1}, {0x95, 1}, {0x9F, 1}, {0xA0, 0},
        {0xA1, 0}, {0xDF, 0}, {0xE0, 1}, {0xEA, 1}, {0xFC, 1}, {0xFD, 0}, {0xFF, 0},
    };
    // Both sides are reduced to true or false, so the function may return any nonzero value for a
    // lead byte.
    for (const auto &c : cases)
        EXPECT_EQ(Sjis_IsLead((unsigned char)c.c) != 0, c.lead != 0) << std::hex << c.c;
}

// The name starts after the last real separator, or at 0 if there is none. In .\data\eye\. the
// separators sit at 1, 6 and 10, giving 11; after a closing separator the name is the empty string
// at the terminator.
TEST(FilePath, GetNameStepsOverDoubleByteCharacters) {
    const struct {
        const char *path;
        size_t offset;
    } cases[] = {
        {"a\\b\\c", 4},
        {"abc", 0},
        {"", 0},
        {"a\\", 2},
        {".\\data\\eye\\.", 11},
        {"\x95\x5C", 0},             // 表 alone: no separator
        {"dir\\\x95\x5C", 4},        // dir\表
        {"\x95\x5C\\name", 3},       // 表\name
        {"\x95\x5C\x95\x5C", 0},     // 表表
        {"a\\\x83\x5C\x83\x5C", 2},  // a\ソソ
        {"\xB1\\x", 2},              // half-width katakana is one byte
        {"a\\\x95", 2},              // a lead byte cut off by the terminator
        {"\x81\\\\b", 3},            // lead 81 + trail 5C, then a real separator
    };
    for (const auto &c : cases) {
        const char *name = FilePath_GetName(c.path);
        // The subtraction relies on the result pointing into the string that was passed in, not
        // into a copy.
        EXPECT_EQ((size_t)(name - c.path), c.offset) << c.path;
    }
}

// A separator is put in only when the path is not empty and does not end in a real one. An empty
// name still gets it, so "a" becomes "a\".
TEST(FilePath, SetNameAppendsOneComponent) {
    const struct {
        const char *path, *name, *result;
    } cases[] = {
        {"a", "b", "a\\b"},
        {"a\\", "b", "a\\b"},
        {".\\data\\eye", "tav.inf", ".\\data\\eye\\tav.inf"},
        {"", "b", "b"},
        {"\x95\x5C", "x", "\x95\x5C\\x"},  // 表 ends in 5C but not in a separator
        {"\x95\x5C\\", "x", "\x95\x5C\\x"},
        {"a", "", "a\\"},
    };
    for (const auto &c : cases) {
        char buffer[FIG_MAX_PATH];
        strcpy(buffer, c.path);
        EXPECT_EQ(FilePath_SetName(buffer, c.name), 1) << c.path;
        EXPECT_STREQ(buffer, c.result) << c.path;
    }
}

// (path length, name length) -> whether "path\name" fits in 260 bytes.
TEST(FilePath, SetNameRefusesWhatDoesNotFit) {
    // What has to fit is path, separator if the path is not empty, name and terminator. 250 + 1 +
    // 8 + 1 is 260 and fits, one more byte does not; an empty path needs no separator, so a name
    // of 259 fits.
    const struct {
        size_t path, name;
        int fits;
    } cases[] = {
        {250, 8, 1}, {250, 9, 0}, {258, 0, 1}, {259, 0, 0},
        {1, 257, 1}, {1, 258, 0}, {0, 259, 1}, {0, 260, 0},
    };
    for (const auto &c : cases) {
        // The 16 bytes behind the allowed size are a guard area: still '#' afterwards unless the
        // call wrote too far.
        char buffer[FIG_MAX_PATH + 16];
        memset(buffer, '#', sizeof buffer);
        std::string path(c.path, 'p');
        std::string name(c.name, 'n');
        // Copies the terminator too. The longest path, 259 bytes, then ends exactly at the limit
        // and leaves the guard untouched.
        memcpy(buffer, path.c_str(), path.size() + 1);
        EXPECT_EQ(FilePath_SetName(buffer, name.c_str()), c.fits) << c.path << "+" << c.name;
        // On success the length must match the sum, on refusal the old path must be intact, so a
        // caller can go on using the buffer.
        if (c.fits)
            EXPECT_EQ(strlen(buffer) + 1, c.path + (c.path ? 1 : 0) + c.name + 1);
        else
            EXPECT_EQ(std::string(buffer), path) << "changed although refused";
        for (size_t i = FIG_MAX_PATH; i < sizeof buffer; i++)
            ASSERT_EQ(buffer[i], '#') << "written past the buffer";
    }
}

// Because the separator stays, a name can be put straight behind the result. A path without a
// separator has the empty string as its folder.
TEST(FilePath, CopyFolderKeepsTheLastSeparator) {
    const struct {
        const char *path, *folder;
    } cases[] = {
        {"a\\b\\c", "a\\b\\"},
        {"abc", ""},
        {"a\\", "a\\"},
        {"\x95\x5C", ""},
        {"\x95\x5C\x95\x5C.png", ""},
        {"d\\\x95\x5C\\f.png", "d\\\x95\x5C\\"},
        {".\\data\\eye\\*", ".\\data\\eye\\"},
    };
    for (const auto &c : cases) {
        char out[FIG_MAX_PATH];
        // Filled with 'x', so a missing terminator makes the comparison fail instead of passing on
        // a stray zero.
        memset(out, 'x', sizeof out);
        EXPECT_EQ(FilePath_CopyFolder(c.path, out), 1) << c.path;
        EXPECT_STREQ(out, c.folder) << c.path;

        char inPlace[FIG_MAX_PATH];
        strcpy(inPlace, c.path);
        // Source and target may be the same buffer; the path is then shortened in place.
        EXPECT_EQ(FilePath_CopyFolder(inPlace, inPlace), 1);
        EXPECT_STREQ(inPlace, c.folder);
    }
}

TEST(FilePath, CopyFolderRefusesAFolderLongerThanTheBuffer) {
    char out[FIG_MAX_PATH + 16];
    memset(out, '#', sizeof out);
    // The folder part is 281 bytes with its separator. It is refused as a whole and leaves an
    // empty string, not a shortened folder.
    std::string longFolder = std::string(280, 'f') + "\\name";
    EXPECT_EQ(FilePath_CopyFolder(longFolder.c_str(), out), 0);
    EXPECT_EQ(out[0], '\0');
    for (size_t i = FIG_MAX_PATH; i < sizeof out; i++) ASSERT_EQ(out[i], '#');

    // A long name after a short folder is fine: only the folder is copied.
    std::string longName = "ab\\" + std::string(400, 'n');
    EXPECT_EQ(FilePath_CopyFolder(longName.c_str(), out), 1);
    EXPECT_STREQ(out, "ab\\");

    std::string exact = std::string(258, 'f') + "\\";  // 259 bytes + terminator
    // The added "x" makes the input longer than the buffer could hold with its terminator, yet
    // only the 259 bytes of the folder count.
    EXPECT_EQ(FilePath_CopyFolder((exact + "x").c_str(), out), 1);
    EXPECT_EQ(std::string(out), exact);
}

TEST(NativePath, SeparatorsBecomeSystemSeparators) {
    const char *in = ".\\data\\\x95\x5C\\x.png";
#if defined(_WIN32)
    const char *want = in;
#else
    // Three separators change; the 5C behind 95 is the second half of 表 and stays.
    const char *want = "./data/\x95\x5C/x.png";
#endif
    char out[FIG_MAX_PATH];
    EXPECT_EQ(Path_ToNative(in, out, sizeof out), 1);
    EXPECT_STREQ(out, want);

    char small[8];
    // Without the fill, the check for an empty result could pass on a zero that was there by
    // chance.
    memset(small, '#', sizeof small);
    EXPECT_EQ(Path_ToNative("abcdefgh", small, sizeof small), 0);  // needs 9 bytes
    EXPECT_EQ(small[0], '\0');
    // Seven characters and the terminator use the buffer to its last byte.
    EXPECT_EQ(Path_ToNative("abcdefg", small, sizeof small), 1);
    EXPECT_STREQ(small, "abcdefg");
}

}  // namespace
