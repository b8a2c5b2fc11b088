// The name checks, one row per text: what each check says and whether the
// export may use the text as a folder.
#include "model/name_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text with the answer expected from each of the five checks.
struct Case {
    const char *what;
    std::string text;
    // For blank, 1 means the text is blank, while for the others 1 means it passes. In every row
    // safe is 1 exactly when plain, pathChars and folderName are 1 and blank is 0.
    int plain, pathChars, blank, folderName, safe;
};

// The path check looks at single bytes, so a double-byte character whose second byte is 0x5C fails
// as a backslash would. The empty text passes the folder-name check and is caught only by the
// blank check, so no single check is enough for the export.
const Case kCases[] = {
    {"plain ascii", "red2", 1, 1, 0, 1, 1},
    {"half-width katakana", "\xB1\xB2\xB3", 1, 1, 0, 1, 1},
    {"space", "a b", 0, 1, 0, 1, 0},
    {"underscore", "a_b", 0, 1, 0, 1, 0},
    {"double-byte character", "\x82\xA0", 0, 1, 0, 1, 0},
    {"double-byte with a slash", "\x82\xA0/", 0, 0, 0, 1, 0},
    {"double-byte character with trail byte 0x5C", "\x95\x5C", 0, 0, 0, 1, 0},
    {"colon", "a:b", 1, 0, 0, 1, 0},
    {"tab", "a\tb", 1, 0, 0, 1, 0},
    {"backslash", "..\\..\\x", 1, 0, 0, 1, 0},
    {"vertical bar", "a|b", 1, 0, 0, 1, 0},
    {"empty", "", 1, 1, 1, 1, 0},
    {"three spaces", "   ", 0, 1, 1, 0, 0},
    {"line feed only", "\n", 1, 1, 1, 1, 0},
    {"dot", ".", 1, 1, 0, 0, 0},
    {"two dots", "..", 1, 1, 0, 0, 0},
    {"three dots", "...", 1, 1, 0, 0, 0},
    {"trailing dot", "red.", 1, 1, 0, 0, 0},
    {"inner dot", "re.d", 1, 1, 0, 1, 1},
    {"longest folder name", std::string(NAME_FOLDER_MAX, 'a'), 1, 1, 0, 1, 1},
    {"one byte too long", std::string(NAME_FOLDER_MAX + 1, 'a'), 1, 1, 0, 0, 0},
};

TEST(NameChecks, EachCheckOnEachText) {
    for (const Case &c : kCases) {
        const char *t = c.text.c_str();
        EXPECT_EQ(Text_CheckPlain(t), c.plain) << c.what;
        EXPECT_EQ(Text_CheckPathChars(t), c.pathChars) << c.what;
        EXPECT_EQ(Text_IsBlank(t), c.blank) << c.what;
        EXPECT_EQ(Text_CheckFolderName(t), c.folderName) << c.what;
        EXPECT_EQ(Text_IsSafeFolderName(t), c.safe) << c.what;
    }
    // A null pointer is answered with 0 and not read.
    EXPECT_EQ(Text_IsSafeFolderName(nullptr), 0);
}

// The comparison fixes the order as well as the set of characters.
TEST(NameChecks, RefusedPathCharsInMessageOrder) { EXPECT_STREQ(kNamePathChars, "\t\\/:;*?\"<>|"); }

}  // namespace
