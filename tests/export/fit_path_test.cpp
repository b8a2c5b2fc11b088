// Shortening a path to a label's width, measured here as one unit per byte.
#include "export/fit_path.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

int ByteWidth(void *, const char *text) { return (int)strlen(text); }

struct Case {
    const char *what;
    std::string path;
    int width;
    std::string expected;
};

const std::string kLong = "C:\\game\\Data\\Picture\\CHARA\\abc\\default\\niko.png";

const Case kCases[] = {
    {"fits", kLong, 100, kLong},
    {"one folder dropped", kLong, (int)kLong.size() - 1,
     "C:\\..\\Data\\Picture\\CHARA\\abc\\default\\niko.png"},
    {"two folders dropped", kLong, 40, "C:\\..\\Picture\\CHARA\\abc\\default\\niko.png"},
    {"down to the file name", kLong, 5, "C:\\..\\niko.png"},
    {"no separator after the third byte", "C:\\niko.png", 3, "C:\\niko.png"},
    {"shorter than a drive prefix", "C:", 0, "C:"},
    {"trail byte 0x5C is no separator", "D:\\\x95\x5C\\a.png", 9, "D:\\..\\a.png"},
};

TEST(FitPathTest, LeadingFoldersGiveWayUntilThePathFits) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        char out[260];
        FitPath_Shorten(c.path.c_str(), out, sizeof out, c.width, ByteWidth, nullptr);
        EXPECT_EQ(std::string(out), c.expected);
    }
}

TEST(FitPathTest, OutputNeverOverrunsItsBuffer) {
    // The prefix is two bytes longer than the drive and separator it
    // replaces: a path of 259 bytes can grow past 260.
    std::string path = "C:\\a\\" + std::string(254, 'x');
    char out[260];
    memset(out, 0x7F, sizeof out);
    FitPath_Shorten(path.c_str(), out, sizeof out, 10, ByteWidth, nullptr);
    EXPECT_LT(strlen(out), sizeof out);
    EXPECT_EQ(std::string(out).substr(0, 6), "C:\\..\\");
    char small[8];
    FitPath_Shorten(kLong.c_str(), small, sizeof small, 1000, ByteWidth, nullptr);
    EXPECT_STREQ(small, "C:\\game");
}

}  // namespace
