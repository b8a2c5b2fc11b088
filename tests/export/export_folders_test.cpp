// Output folders two marked dresses would share on Windows: which pairs are
// found, what the message says, and that the export then writes nothing.
#include "export/export_folders.h"

#include "compose/compose_test_util.h"
#include "model/dress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(ExportFoldersTest, FindsTheFirstPairWindowsTakesForOneFolder) {
    struct Case {
        const char *what;
        std::vector<ExportDress> dresses;
        int first, second;  // -1: no clash
    };
    const Case cases[] = {
        {"distinct folders", {{"casual", 1}, {"formal", 1}}, -1, -1},
        {"case only", {{"casual", 1}, {"CASUAL", 1}}, 0, 1},
        {"mixed case", {{"red", 1}, {"blue", 1}, {"ReD", 1}}, 0, 2},
        {"byte for byte", {{"red", 1}, {"red", 1}}, 0, 1},
        {"unmarked partner", {{"casual", 0}, {"CASUAL", 1}}, -1, -1},
        {"third state is not exported", {{"casual", 2}, {"CASUAL", 1}}, -1, -1},
        {"first pair in list order", {{"a", 1}, {"b", 1}, {"B", 1}, {"A", 1}}, 1, 2},
        {"half-width katakana have no case", {{"\xB1", 1}, {"\xB2", 1}}, -1, -1},
        {"non-letters are not folded", {{"a[", 1}, {"a{", 1}}, -1, -1},
        // Refused by the path checks, which fail their pictures anyway.
        {"trailing dot", {{"red", 1}, {"red.", 1}}, -1, -1},
        {"device names", {{"con", 1}, {"CON", 1}}, -1, -1},
        {"empty names", {{"", 1}, {nullptr, 1}}, -1, -1},
        {"one dress", {{"red", 1}}, -1, -1},
        {"none", {}, -1, -1},
    };
    for (const Case &c : cases) {
        int32_t first = -7, second = -7;
        int found = ExportFolders_FindClash(c.dresses.data(), static_cast<int32_t>(c.dresses.size()), &first,
                                            &second);
        EXPECT_EQ(found, c.first >= 0 ? 1 : 0) << c.what;
        if (c.first >= 0) {
            EXPECT_EQ(first, c.first) << c.what;
            EXPECT_EQ(second, c.second) << c.what;
        }
    }
}

TEST(ExportFoldersTest, TheMessageNamesBothDresses) {
    DressRecord *a = Dress_New();
    DressRecord *b = Dress_New();
    free(a->name);
    free(b->name);
    a->name = Str_Dup("普段着");
    b->name = Str_Dup("Party");
    std::vector<ExportDress> dresses = {{"casual", 1, a}, {"x", 0, nullptr}, {"CASUAL", 1, b}};
    char text[1024];
    ExportFolders_ClashMessage(dresses.data(), 0, 2, text, sizeof text);
    std::string s = text;
    for (const char *part : {"「普段着」", "casual", "「Party」", "CASUAL"})
        EXPECT_NE(s.find(part), std::string::npos) << part << " in " << s;
    // Without a record a dress is named by its place in the list.
    dresses[2].record = nullptr;
    ExportFolders_ClashMessage(dresses.data(), 0, 2, text, sizeof text);
    EXPECT_NE(std::string(text).find("「3 番目」"), std::string::npos) << text;
    // A buffer too small is cut between characters: nine bytes hold
    // 服装「普 (eight bytes) and the terminator, ten bytes no more.
    char small[10];
    ExportFolders_ClashMessage(dresses.data(), 0, 2, small, 9);
    EXPECT_EQ(std::string(small), "服装「普");
    ExportFolders_ClashMessage(dresses.data(), 0, 2, small, 10);
    EXPECT_EQ(std::string(small), "服装「普");
    Dress_Free(a);
    Dress_Free(b);
}

int PaintRed(void *, int32_t, int32_t, DIB picture) {
    cmptest::SetPx(picture, 0, 0, {0, 0, 255, 255});
    return 1;
}

// The export refuses the whole design: no folder of the character is made.
TEST(ExportFoldersTest, TheExportOfSuchADesignWritesNothing) {
    std::string root = cmptest::ScratchDir();
    const char *const expressions[] = {"sumashi", "niko"};
    std::vector<ExportDress> dresses = {{"casual", 1}, {"formal", 1}, {"CASUAL", 1}};
    ExportJob job = {};
    job.name = "abc";
    job.root = root.c_str();
    job.dresses = dresses.data();
    job.dressCount = 3;
    job.expressions = expressions;
    job.expressionCount = 2;
    job.macroExpressions = expressions;
    job.macroCount = 2;
    job.width = 8;
    job.height = 8;
    job.hooks.compose = PaintRed;
    ExportReport report;
    Export_Execute(&job, &report);
    EXPECT_EQ(report.written, 0);
    EXPECT_EQ(report.failed, 7);  // six pictures and the macro list
    EXPECT_EQ(std::string(report.firstFailed), root + "\\abc\\CASUAL\\sumashi.png");
    EXPECT_FALSE(std::filesystem::exists(pbtest::HostPath(root + "\\abc")));
}

}  // namespace
