// The automatic output folder names of new dresses and the order of the
// folder-name checks whose first failure the dress dialogs report.
#include "model/dress_naming.h"

#include "model/name_checks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The folder names of the other dresses, compared as the dialogs do.
int TakenIn(const char *folder, void *context) {
    for (const std::string &f : *static_cast<std::vector<std::string> *>(context))
        if (Text_CompareNoCase(f.c_str(), folder) == 0) return 1;
    return 0;
}

TEST(DressNamingTest, CompareNoCaseFoldsAsciiLettersOnly) {
    EXPECT_EQ(Text_CompareNoCase("RED1", "red1"), 0);
    EXPECT_LT(Text_CompareNoCase("red", "red1"), 0);
    EXPECT_GT(Text_CompareNoCase("red1", "red"), 0);
    // Half-width katakana are bytes above 0x80 and are not folded.
    EXPECT_NE(Text_CompareNoCase("\xB1", "\xA1"), 0);
    EXPECT_NE(Text_CompareNoCase("[", "{"), 0);
}

TEST(DressNamingTest, ProposalTakesTheFirstFreeNumberIgnoringCase) {
    struct Case {
        std::vector<std::string> others;
        const char *expected;
    };
    std::vector<std::string> all = {"red"};
    for (int i = 1; i <= 999; i++) all.push_back("red" + std::to_string(i));
    const Case cases[] = {
        {{}, "red"},
        {{"blue"}, "red"},
        {{"red", "RED1"}, "red2"},
        {{"Red", "red2"}, "red1"},
        {{"red", "red1", "red2", "red3"}, "red4"},
        {all, "red999"},  // all 1000 taken: the last one tried stays
    };
    for (Case c : cases) {
        EXPECT_EQ(DressFolder_Propose("red", TakenIn, &c.others), c.expected) << c.others.size();
    }
}

TEST(DressNamingTest, FolderChecksReportTheFirstFailureInOrder) {
    std::vector<std::string> others = {"red", "blue"};
    std::string longest(NAME_FOLDER_MAX, 'a');
    struct Case {
        std::string folder;
        DressFolderCheck expected;
    };
    const Case cases[] = {
        {"green", DRESS_FOLDER_OK},
        {"\xB1\xB2\xB3", DRESS_FOLDER_OK},  // half-width katakana pass
        {longest, DRESS_FOLDER_OK},
        {"a b", DRESS_FOLDER_NOT_PLAIN},
        {"a_b", DRESS_FOLDER_NOT_PLAIN},
        {"\x90\xD4", DRESS_FOLDER_NOT_PLAIN},  // a double-byte character
        {"a_b/c", DRESS_FOLDER_NOT_PLAIN},     // the first check wins
        {"a:b", DRESS_FOLDER_PATH_CHARS},
        {"a\tb", DRESS_FOLDER_PATH_CHARS},
        {"", DRESS_FOLDER_BLANK},
        {"RED", DRESS_FOLDER_IN_USE},
        {".", DRESS_FOLDER_BAD_END},
        {"..", DRESS_FOLDER_BAD_END},
        {"red.", DRESS_FOLDER_BAD_END},
        {"x ", DRESS_FOLDER_NOT_PLAIN},  // a trailing space is a space first
        {longest + "a", DRESS_FOLDER_TOO_LONG},
        {longest + ".", DRESS_FOLDER_TOO_LONG},
        // Names Windows opens as devices, in any folder.
        {"CON", DRESS_FOLDER_DEVICE},
        {"nul", DRESS_FOLDER_DEVICE},
        {"Aux.txt", DRESS_FOLDER_DEVICE},
        {"com1", DRESS_FOLDER_DEVICE},
        {"LPT9.png.bak", DRESS_FOLDER_DEVICE},
        {"prn.", DRESS_FOLDER_DEVICE},
        {"COM10", DRESS_FOLDER_OK},
        {"LPT0", DRESS_FOLDER_OK},
        {"console", DRESS_FOLDER_OK},
        {"xcon", DRESS_FOLDER_OK},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DressFolder_Check(c.folder.c_str(), TakenIn, &others), c.expected)
            << "[" << c.folder << "]";
        // What the dialogs accept is what the export accepts.
        EXPECT_EQ(c.expected == DRESS_FOLDER_OK || c.expected == DRESS_FOLDER_IN_USE,
                  Text_IsSafeFolderName(c.folder.c_str()) == 1)
            << "[" << c.folder << "]";
    }
}

}  // namespace
