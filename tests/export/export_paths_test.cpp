// Picture and macro list paths: the joins, the checks of every component
// and the 260-byte limit.
#include "export/export_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how export paths are built from a root, a character name, a dress and an expression. A
// table drives the picture paths, pairing each set of parts with the joined path or with an empty
// string for a refusal. The later tests cover the macro list's path, the shortened character
// folder and the descriptive form, which also accepts parts that the strict joins refuse.
struct PictureCase {
    const char *what;
    std::string root, chara, dress, expression;
    std::string expected;  // "": refused
};

// In the length cases the parts after the root add 4 + 2 + 9 = 15 bytes: a root of 240 gives 255,
// which fits, while 250 gives 265, which does not.
const PictureCase kPictureCases[] = {
    {"plain", "C:\\out", "abc", "default", "sumashi", "C:\\out\\abc\\default\\sumashi.png"},
    {"root with a trailing separator", "C:\\out\\", "abc", "default", "sumashi",
     "C:\\out\\abc\\default\\sumashi.png"},
    {"dress climbing out of the root", "C:\\out", "abc", "..\\..\\x", "niko", ""},
    {"dress named ..", "C:\\out", "abc", "..", "niko", ""},
    {"dress named .", "C:\\out", "abc", ".", "niko", ""},
    {"empty dress", "C:\\out", "abc", "", "niko", ""},
    {"dress ending in a dot", "C:\\out", "abc", "red.", "niko", ""},
    {"dress ending in a space", "C:\\out", "abc", "red ", "niko", ""},
    {"dress with a slash", "C:\\out", "abc", "a/b", "niko", ""},
    {"dress with a colon", "C:\\out", "abc", "c:x", "niko", ""},
    {"character name climbing out", "C:\\out", "..", "default", "niko", ""},
    {"character name with a separator", "C:\\out", "a\\b", "default", "niko", ""},
    {"expression with a separator", "C:\\out", "abc", "default", "..\\x", ""},
    {"root of 240 bytes still fits", std::string(240, 'r'), "abc", "d", "niko",
     std::string(240, 'r') + "\\abc\\d\\niko.png"},
    {"root of 250 bytes does not", std::string(250, 'r'), "abc", "d", "niko", ""},
    {"root of 300 bytes does not", std::string(300, 'r'), "abc", "d", "niko", ""},
};

TEST(ExportPathTest, PicturePathsJoinSafeNamesAndRefuseTheRest) {
    for (const PictureCase &c : kPictureCases) {
        SCOPED_TRACE(c.what);
        const std::string &expected = c.expected;
        char out[FIG_MAX_PATH];
        int ok =
            ExportPath_Picture(c.root.c_str(), c.chara.c_str(), c.dress.c_str(), c.expression.c_str(), out);
        EXPECT_EQ(ok, expected.empty() ? 0 : 1);
        // A refusal must also leave the output an empty string, which is why one expected value
        // serves both outcomes.
        EXPECT_EQ(std::string(out), expected);
        // Guards the table itself: an expected path has to fit the buffer with its terminator.
        EXPECT_LT(expected.size(), (size_t)FIG_MAX_PATH);
    }
}

TEST(ExportPathTest, MacroPathFollowsTheSameRules) {
    char out[FIG_MAX_PATH];
    EXPECT_EQ(ExportPath_Macro("C:\\out", "abc", out), 1);
    EXPECT_STREQ(out, "C:\\out\\abc\\macro.txt");
    EXPECT_EQ(ExportPath_Macro("C:\\out\\", "abc", out), 1);
    EXPECT_STREQ(out, "C:\\out\\abc\\macro.txt");
    // The buffer still holds the previous path here, so the empty result shows that a refusal
    // clears it.
    EXPECT_EQ(ExportPath_Macro("C:\\out", "..", out), 0);
    EXPECT_STREQ(out, "");
    // 255 + 4 + 10 = 269 bytes, over the limit although the root alone would fit.
    EXPECT_EQ(ExportPath_Macro(std::string(255, 'r').c_str(), "abc", out), 0);
}

TEST(ExportPathTest, CharacterFolderTakesTheFirst31Bytes) {
    char out[EXPORT_CHARA_FOLDER_MAX + 1];
    std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    ExportPath_CharaFolder(forty.c_str(), out);
    EXPECT_EQ(std::string(out), forty.substr(0, 31));
    ExportPath_CharaFolder("abc", out);
    EXPECT_STREQ(out, "abc");
    // A double-byte character across the 31st byte is left out whole.
    std::string dbcs = std::string(30, 'a') + "\x82\xA0" + "b";
    ExportPath_CharaFolder(dbcs.c_str(), out);
    EXPECT_EQ(std::string(out), std::string(30, 'a'));
}

TEST(ExportPathTest, DescriptionsOfRefusedPathsFitAndKeepCharactersWhole) {
    char out[FIG_MAX_PATH];
    ExportPath_Describe("C:\\out\\", "abc", "..\\..\\x", "niko", out);
    EXPECT_STREQ(out, "C:\\out\\abc\\..\\..\\x\\niko.png");
    // The root is 260 bytes long. Its lead byte would still fit before the terminator but its
    // trail byte would not, so both go and 258 remain, with nothing of "abc" after them.
    std::string root = std::string(258, 'r') + "\x82\xA0";
    ExportPath_Describe(root.c_str(), "abc", nullptr, nullptr, out);
    EXPECT_EQ(std::string(out), std::string(258, 'r'));
}

}  // namespace
