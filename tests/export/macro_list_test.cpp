// The bytes of macro.txt.
#include "export/macro_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the macro list's text byte for byte with text assembled by hand, for eight, one and no
// expressions. The formatter returns a string, so no files are involved.
const char *const kExpressions[] = {"sumashi", "niko",    "nikkori", "makka",
                                    "naki",    "utumuki", "ikari",   "odoroki"};

TEST(MacroListTest, EightExpressionsGiveTwelveLinesWithCrLfBetween) {
    std::string text = MacroList_Format("abc", kExpressions, 8);
    std::string expected = "; macro.txt\r\n\r\n";
    for (const char *x : kExpressions)
        expected += std::string("macro abc_") + x + " = &CHAR abc " + x + "\r\n";
    expected += "\r\n; eof";
    EXPECT_EQ(text, expected);
    size_t crlf = 0;
    // Stepping by 2 moves past the pair just found; without it the search would find the same one
    // forever.
    for (size_t i = 0; (i = text.find("\r\n", i)) != std::string::npos; i += 2) crlf++;
    EXPECT_EQ(crlf, 11u);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // no bare line feed
    EXPECT_EQ(text.substr(text.size() - 5), "; eof");
}

TEST(MacroListTest, LongNameAppearsWholeAndNoExpressionsLeaveHeaderAndTrailer) {
    std::string forty(40, 'n');
    std::string text = MacroList_Format(forty.c_str(), kExpressions, 1);
    EXPECT_EQ(text,
              "; macro.txt\r\n\r\nmacro " + forty + "_sumashi = &CHAR " + forty + " sumashi\r\n\r\n; eof");
    // The blank lines after the header and before the trailer both stay, so they stand next to
    // each other.
    EXPECT_EQ(MacroList_Format("abc", kExpressions, 0), "; macro.txt\r\n\r\n\r\n; eof");
}

}  // namespace
