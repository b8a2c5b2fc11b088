// dirkit's folder search and folder creation over a small tree the tests
// build in a fresh temporary folder.
#include "dirkit.h"
#include "native_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Runs dirkit's folder functions on real folders, with a new root for each test. The raw helpers
// build the tree through system calls, so a fault in dirkit's own folder creation cannot spoil the
// set-up. Searches go from Folder_FindEx through Collect into a Seen record; Find returns the full
// paths and Names only the sorted last parts. Paths given to dirkit are in designer form,
// Shift-JIS with `\` between names, while std::filesystem gets the native form.
const char kTable[] = "\x95\x5C";  // 表: its trail byte is `\`

// Creates one folder without dirkit; path is a designer path.
void MakeRawFolder(const std::string &path) {
#if defined(_WIN32)
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), NULL)) << path;
#else
    char native[FIG_MAX_PATH];
    ASSERT_TRUE(Path_ToNative(path.c_str(), native, sizeof native));
    // Makes one level only, so callers create parents first. A failed ASSERT leaves just this
    // helper; the calling test runs on.
    ASSERT_EQ(mkdir(native, 0777), 0) << native;
#endif
}

void MakeRawFile(const std::string &path) {
    char native[FIG_MAX_PATH];
    // Converted on each platform, unlike the folder helper, which passes the designer path
    // straight to Windows.
    ASSERT_TRUE(Path_ToNative(path.c_str(), native, sizeof native));
    FILE *f = fopen(native, "wb");
    ASSERT_NE(f, nullptr) << native;
    fputs("x", f);
    fclose(f);
}

class Folders : public testing::Test {
  protected:
    void SetUp() override {
        // Shared by the tests of one process; together with the process id it gives each test its
        // own folder, such as dirkit_test_4711_0 and then dirkit_test_4711_1.
        static int serial;
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            ("dirkit_test_" + std::to_string((long)getpid()) + "_" + std::to_string(serial++));
        // Process ids come round again, so an earlier run that was cut short may have left a
        // folder of this name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        nativeRoot_ = dir;
        root_ = dir.string();
#if defined(_WIN32)
        // Elsewhere the root keeps its `/`, so the tests' paths mix both separators, as in
        // /tmp/dirkit_test_4711_0\data.
        std::replace(root_.begin(), root_.end(), '/', '\\');
#endif
    }

    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(nativeRoot_, ignored);
    }

    std::string Path(const std::string &relative) const { return root_ + "\\" + relative; }

    // data\eye with four sub-folders (one named 表) and two files.
    void MakeEyeFolder() {
        MakeRawFolder(Path("data"));
        MakeRawFolder(Path("data\\eye"));
        for (const char *name : {"b_two", "a_one", kTable, "c_three"})
            MakeRawFolder(Path("data\\eye\\") + name);
        MakeRawFile(Path("data\\eye\\tav.inf"));
        MakeRawFile(Path("data\\eye\\zzz"));
    }

    // The same folder twice: root_ starts the paths handed to dirkit, nativeRoot_ serves
    // std::filesystem.
    std::string root_;
    std::filesystem::path nativeRoot_;
};

struct Seen {
    std::vector<std::string> paths;
    // The number of paths after which Collect ends the search; -1 equals no size, so the search
    // runs to its end.
    int stopAfter = -1;
};

// Folder_FindEx callback: non-zero goes on, 0 stops. With stopAfter 2 the first path gives 1 != 2,
// so on, and the second 2 != 2, so stop.
int Collect(void *user, const char *path) {
    Seen *seen = (Seen *)user;
    seen->paths.push_back(path);
    return (int)seen->paths.size() != seen->stopAfter;
}

std::vector<std::string> Find(const std::string &pattern) {
    Seen seen;
    int n = Folder_FindEx(pattern.c_str(), FOLDER_FIND_FOLDERS, Collect, &seen);
    // The return value must equal the number of callback calls, which is checked here for each
    // search made through Find.
    EXPECT_EQ(n, (int)seen.paths.size()) << pattern;
    return seen.paths;
}

TEST_F(Folders, FindReportsEverySubFolderWithDotAndDotDot) {
    MakeEyeFolder();
    std::string folder = Path("data\\eye\\");
    std::vector<std::string> got = Find(folder + "*");
    // Off Windows the result is compared unsorted, so the search itself must deliver this order:
    // the dot entries, then names by byte value, with 0x95 after the ASCII letters. The two files
    // must not show up.
    std::vector<std::string> want = {
        folder + ".", folder + "..", folder + "a_one", folder + "b_two", folder + "c_three", folder + kTable,
    };
#if defined(_WIN32)
    // Windows reports them in the file system's order.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
#endif
    EXPECT_EQ(got, want);
}

TEST_F(Folders, FindMatchesWildcardsLikeWindows) {
    MakeEyeFolder();
    std::string folder = Path("data\\eye\\");
    const struct {
        const char *wildcard;
        std::vector<std::string> names;
    } cases[] = {
        {"a*", {"a_one"}},      {"?_one", {"a_one"}},    {"A_ONE", {"a_one"}}, {"*_t*", {"b_two", "c_three"}},
        {"\x95\x5C", {kTable}}, {"\x95\x5C*", {kTable}}, {"?", {".", kTable}},  // 表 is one character
        {"tav.inf", {}},                                                        // a file, not a folder
        {"nothing*", {}},
    };
    // Case does not matter (A_ONE finds a_one), and ? stands for one character, not one byte: it
    // takes the two bytes of 表 but not the two dots of "..".
    for (const auto &c : cases) {
        std::vector<std::string> got = Find(folder + c.wildcard);
        for (std::string &p : got) p = p.substr(folder.size());
        std::vector<std::string> want = c.names;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.wildcard;
    }
}

TEST_F(Folders, FindStopsWhenTheCallbackSaysSo) {
    MakeEyeFolder();
    Seen seen;
    seen.stopAfter = 2;
    // The path on which the callback stops is counted too, hence 2 and not 1.
    EXPECT_EQ(Folder_FindEx(Path("data\\eye\\*").c_str(), FOLDER_FIND_FOLDERS, Collect, &seen), 2);
    EXPECT_EQ(seen.paths.size(), 2u);
}

TEST_F(Folders, FindWithRelativePatternKeepsTheDesignerForm) {
    MakeEyeFolder();
    // The current folder belongs to the whole process. It is put back before the first ASSERT,
    // which could leave the test early, and before TearDown deletes the folder.
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(nativeRoot_);
    std::vector<std::string> got = Find(".\\data\\eye\\*");
    std::vector<std::string> inside = Find("data\\eye\\" + std::string(kTable) + "\\*");
    std::filesystem::current_path(saved);

    // Four sub-folders and the two dot entries.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_NE(std::find(got.begin(), got.end(), ".\\data\\eye\\."), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), ".\\data\\eye\\a_one"), got.end());
    std::sort(inside.begin(), inside.end());
    // Results begin with the pattern's folder as it was written, neither made absolute nor given a
    // leading `.\`.
    EXPECT_EQ(inside, (std::vector<std::string>{"data\\eye\\\x95\x5C\\.", "data\\eye\\\x95\x5C\\.."}));
}

#if !defined(_WIN32)
// The listing's own entry types decide, except for symbolic links, which
// count by what they point to.
TEST_F(Folders, FindFollowsSymbolicLinksToFolders) {
    MakeEyeFolder();
    const std::filesystem::path eye = nativeRoot_ / "data" / "eye";
    // Link targets are relative to the folder that holds the link. Only to_folder leads to a
    // folder; the link to a file and the one to nothing must be left out.
    ASSERT_EQ(symlink("a_one", (eye / "to_folder").c_str()), 0);
    ASSERT_EQ(symlink("zzz", (eye / "to_file").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (eye / "dangling").c_str()), 0);
    std::vector<std::string> got = Find(Path("data\\eye\\*"));
    for (std::string &p : got) p = FilePath_GetName(p.c_str());
    EXPECT_EQ(got, (std::vector<std::string>{".", "..", "a_one", "b_two", "c_three", "to_folder", kTable}));
}
#endif

TEST_F(Folders, FindReportsNothingForMissingFoldersOrOtherKinds) {
    MakeEyeFolder();
    EXPECT_TRUE(Find(Path("missing\\*")).empty());
    EXPECT_TRUE(Find(Path("data\\eye\\")).empty());  // no wildcard
    Seen seen;
    EXPECT_EQ(Folder_FindEx(Path("data\\eye\\*").c_str(), 1, Collect, &seen), 0);
    EXPECT_TRUE(seen.paths.empty());
    // A name of 300 characters must give no result at all, rather than a search with a shortened
    // path.
    std::string tooLong = Path(std::string(300, 'x') + "\\*");
    EXPECT_EQ(Folder_FindEx(tooLong.c_str(), FOLDER_FIND_FOLDERS, Collect, &seen), 0);
    EXPECT_TRUE(seen.paths.empty());
}

// Also shows whether a folder exists: an empty one gives "." and "..", a missing one gives
// nothing.
std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> names;
    for (const std::string &p : Find(folder + "\\*")) names.push_back(FilePath_GetName(p.c_str()));
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Folders, MakeFolderCreatesEveryMissingLevel) {
    std::string deep = Path(std::string("out\\a\\") + kTable + "\\b");
    EXPECT_EQ(FileSys_MakeFolder(deep.c_str()), 1);
    // A single entry 表 proves that its trail byte was not taken for a separator, which would have
    // split the name into two levels.
    EXPECT_EQ(Names(Path("out\\a")), (std::vector<std::string>{".", "..", kTable}));
    EXPECT_EQ(Names(deep), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(FileSys_MakeFolder(deep.c_str()), 1) << "existing folder";

    // The closing `\` must not ask for a further level with an empty name.
    std::string trailing = Path("out\\c\\d\\");
    EXPECT_EQ(FileSys_MakeFolder(trailing.c_str()), 1);
    EXPECT_EQ(Names(Path("out\\c")), (std::vector<std::string>{".", "..", "d"}));
}

// The system's names are UTF-8: they are listed in their Shift-JIS form,
// and folders are made under their UTF-8 names. A name with no Shift-JIS
// form (not UTF-8, a character code page 932 lacks, a `\`) is left out.
TEST_F(Folders, NamesCrossTheSystemBoundaryAsUtf8) {
#if defined(_WIN32)
    GTEST_SKIP() << "the system's names are Shift-JIS";
#else
    const struct {
        const char *native;
        const char *designer;  // null: left out
    } cases[] = {
        {"\xE3\x83\x84\xE3\x82\xA4\xE3\x83\xB3", "\x83\x63\x83\x43\x83\x93"},  // ツイン
        {"\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBE\x93", "\xC3\xDE\xD3"},              // ﾃﾞﾓ
        {"\xE8\xA1\xA8", "\x95\x5C"},                                          // 表
        {"\xE3\x82\xBD", "\x83\x5C"},                                          // ソ
        {"\xE8\x83\xBD", "\x94\x5C"},                                          // 能
        {"plain", "plain"},
        {"bad\xFF", nullptr},
        {"caf\xC3\xA9", nullptr},
        {"yen\xC2\xA5", nullptr},
        {"back\\slash", nullptr},
    };
    std::filesystem::create_directories(nativeRoot_ / "data" / "hair");
    std::vector<std::string> want = {".", ".."};
    for (const auto &c : cases) {
        ASSERT_EQ(mkdir((nativeRoot_ / "data" / "hair" / c.native).c_str(), 0777), 0) << c.native;
        // Names without a designer form are created on disk all the same, so the listing has to
        // skip them and still report the others.
        if (c.designer) want.push_back(c.designer);
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Names(Path("data\\hair")), want);
    // Inside a folder named in UTF-8, through its Shift-JIS name.
    EXPECT_EQ(Names(Path("data\\hair\\\x95\x5C")), (std::vector<std::string>{".", ".."}));

    // Both levels need conversion, and the second, 能, ends in the byte 0x5C.
    std::string made = Path("out\\\xC3\xDE\xD3\\\x94\x5C");
    EXPECT_EQ(FileSys_MakeFolder(made.c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(nativeRoot_ / "out" / "\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBE\x93" /
                                              "\xE8\x83\xBD"));
    // A designer name with no UTF-8 form makes nothing.
    EXPECT_EQ(FileSys_MakeFolder(Path("out\\a\x80").c_str()), 0);
    // The failed call has left no folder behind in out, not even one under a changed name.
    EXPECT_EQ(Names(Path("out")), (std::vector<std::string>{".", "..", "\xC3\xDE\xD3"}));
#endif
}

TEST_F(Folders, MakeFolderFailsCleanly) {
    MakeRawFile(Path("file"));
    EXPECT_EQ(FileSys_MakeFolder(Path("file\\sub").c_str()), 0);
    // Something of that name exists, but success is for folders only.
    EXPECT_EQ(FileSys_MakeFolder(Path("file").c_str()), 0);
    EXPECT_EQ(FileSys_MakeFolder(""), 0);
    std::string tooLong = Path(std::string(300, 'x'));
    EXPECT_EQ(FileSys_MakeFolder(tooLong.c_str()), 0);
    // The search lists folders only, so "file" is missing here and any folder left by the failed
    // calls would show.
    EXPECT_EQ(Names(root_), (std::vector<std::string>{".", ".."}));
}

}  // namespace

// Where a folder chooser opens for a folder that may be gone: the folder, or
// the nearest one above it that is there.
TEST_F(Folders, NearestFolderIsTheFolderOrTheClosestOneAboveIt) {
    MakeRawFolder(Path("out"));
    MakeRawFolder(Path("out\\") + kTable);
    MakeRawFile(Path("out\\file"));
    const struct {
        std::string path, nearest;
    } cases[] = {
        {"out", "out"},
        {"out\\", "out"},
        {"out\\\\", "out"},
        {"out\\missing", "out"},
        {"out\\missing\\deeper\\", "out"},
        {std::string("out\\") + kTable, std::string("out\\") + kTable},  // a trail byte `\` ends no name
        {std::string("out\\") + kTable + "\\", std::string("out\\") + kTable},
        {std::string("out\\") + kTable + "\\gone", std::string("out\\") + kTable},
        {"out\\file", "out"},  // a file is no folder
        {"out\\file\\below", "out"},
    };
    for (const auto &c : cases) {
        // Filled beforehand so that a call that leaves the buffer alone is noticed.
        char out[FIG_MAX_PATH] = "x";
        EXPECT_EQ(FileSys_NearestFolder(Path(c.path).c_str(), out), 1) << c.path;
        EXPECT_EQ(std::string(out), Path(c.nearest)) << c.path;
    }
}

TEST_F(Folders, NearestFolderOfAPathWithNoFolderIsEmpty) {
    std::filesystem::path saved = std::filesystem::current_path();
    // Moves to the empty root, where "gone" surely does not exist. A relative path with no
    // existing part gives an empty result, not the current folder.
    std::filesystem::current_path(nativeRoot_);
    for (const char *path : {"", "gone", "gone\\deeper", "gone\\"}) {
        char out[FIG_MAX_PATH] = "x";
        EXPECT_EQ(FileSys_NearestFolder(path, out), 0) << path;
        EXPECT_STREQ(out, "") << path;
    }
    std::filesystem::current_path(saved);
    char out[FIG_MAX_PATH] = "x";
    // The root above this name exists, yet a path this long is refused as a whole instead of
    // falling back to it.
    EXPECT_EQ(FileSys_NearestFolder(Path(std::string(300, 'x')).c_str(), out), 0);
    EXPECT_STREQ(out, "");
}
