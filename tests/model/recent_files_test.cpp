// The recent-designs list: newest first, no duplicates, eight at most, and
// its menu texts.
#include "model/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the used entries, newest first, into strings; entries from count on are left out.
std::vector<std::string> Paths(const RecentFiles &r) {
    std::vector<std::string> v;
    for (int i = 0; i < r.count; i++) v.push_back(r.paths[i]);
    return v;
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesAndAtMostEight) {
    RecentFiles r = {};
    // Ten paths go in, so the list ends as 10, 9, 8, 7, 6, 5, 4, 3.
    for (int i = 1; i <= 10; i++) RecentFiles_Add(&r, ("C:\\d\\" + std::to_string(i) + ".tav").c_str());
    ASSERT_EQ(r.count, 8);
    EXPECT_EQ(std::string(r.paths[0]), "C:\\d\\10.tav");
    EXPECT_EQ(std::string(r.paths[7]), "C:\\d\\3.tav");  // 1 and 2 fell off
    // Path 5 leaves index 5 and goes to the front, so only the entries before it move down; 4 and
    // 3 keep their places.
    RecentFiles_Add(&r, "c:\\D\\5.TAV");                 // the same file: moves up, as typed now
    EXPECT_EQ(r.count, 8);
    EXPECT_EQ(std::string(r.paths[0]), "c:\\D\\5.TAV");
    EXPECT_EQ(std::string(r.paths[1]), "C:\\d\\10.tav");
    EXPECT_EQ(std::string(r.paths[6]), "C:\\d\\4.tav");
    EXPECT_EQ(std::string(r.paths[7]), "C:\\d\\3.tav");
    // An empty path and one of 300 bytes are ignored. The count would be 8 either way, but path 9
    // at index 1 after the removals below shows that neither got in.
    RecentFiles_Add(&r, "");
    RecentFiles_Add(&r, std::string(300, 'x').c_str());
    EXPECT_EQ(r.count, 8);
    // Double-byte characters are not folded: 0x83 0x41 and 0x83 0x61 differ.
    RecentFiles small = {};
    RecentFiles_Add(&small, "\x83\x41.tav");
    RecentFiles_Add(&small, "\x83\x61.tav");
    EXPECT_EQ(small.count, 2);

    RecentFiles_Remove(&r, 1);
    // Indexes outside the list change nothing, so only the first of these three calls removes an
    // entry.
    RecentFiles_Remove(&r, 42);
    RecentFiles_Remove(&r, -1);
    EXPECT_EQ(r.count, 7);
    EXPECT_EQ(std::string(r.paths[1]), "C:\\d\\9.tav");
    RecentFiles_Remove(&r, 6);
    EXPECT_EQ(Paths(r).back(), "C:\\d\\4.tav");
}

TEST(RecentFiles, IndexOfComparesAsWindowsDoes) {
    RecentFiles r = {};
    // The path added last gets index 0, so the indexes expected below run against the order of
    // this list.
    for (const char *p : {"C:\\a\\one.tav", "C:\\a\\\x83\x41.tav", "D:\\two.tav"}) RecentFiles_Add(&r, p);
    const struct {
        const char *path;
        int index;
    } cases[] = {
        {"D:\\two.tav", 0},          {"d:\\TWO.TAV", 0},  {"C:\\a\\\x83\x41.tav", 1},
        {"C:\\a\\\x83\x61.tav", -1},  // the trail byte is not folded
        {"C:\\a\\one.tav", 2},       {"C:\\a\\one.ta", -1}, {"", -1},
        {nullptr, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(RecentFiles_IndexOf(&r, c.path), c.index) << (c.path ? c.path : "null");
}

TEST(RecentFiles, MenuTextsNumberTheEntriesAndShowAmpersands) {
    RecentFiles r = {};
    // This path is added first and so becomes entry 1, shown with number 2. Its ampersand is
    // doubled because Windows menus take a single one as the mark of the shortcut key.
    RecentFiles_Add(&r, "C:\\a&b\\x.tav");
    RecentFiles_Add(&r, "C:\\\x95\x5C\\y.tav");
    char text[64];
    RecentFiles_MenuText(&r, 0, text, sizeof text);
    EXPECT_EQ(std::string(text), "&1 C:\\\x95\x5C\\y.tav");
    RecentFiles_MenuText(&r, 1, text, sizeof text);
    EXPECT_EQ(std::string(text), "&2 C:\\a&&b\\x.tav");
    // Only entries 0 and 1 exist; an index past them gives an empty text.
    RecentFiles_MenuText(&r, 2, text, sizeof text);
    EXPECT_EQ(std::string(text), "");
    // The text needs 16 characters and its zero. When the buffer is too small the result is empty,
    // not a shortened path.
    char small[8];
    RecentFiles_MenuText(&r, 1, small, sizeof small);
    EXPECT_EQ(std::string(small), "");
}

}  // namespace
