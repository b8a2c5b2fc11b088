// The folder info file reader: statements, the skip rule, and the folder
// search callback.
#include "reader/folder_info.h"

#include "model/catalogue.h"
#include "reader_fixture.h"

#include <string.h>

#include <string>

namespace {

struct Expect {
    const char *name;    // null: no Name
    const char *folder;  // null: no Folder
    uint8_t h, l, s;
};

struct Case {
    const char *input;
    Expect expected;
};

class FolderInfoRead : public figtest::TempFolder {
  protected:
    void Check(const std::string &file, const Expect &e, const std::string &label) {
        PreProc *pp = PreProc_New(file.c_str(), nullptr);
        ASSERT_NE(pp, nullptr) << label;
        FolderInfo *info = FolderInfo_Read(pp);
        ASSERT_NE(info, nullptr) << label;
        if (e.name)
            EXPECT_STREQ(info->name, e.name) << label;
        else
            EXPECT_EQ(info->name, nullptr) << label;
        if (e.folder)
            EXPECT_STREQ(info->folder, e.folder) << label;
        else
            EXPECT_EQ(info->folder, nullptr) << label;
        EXPECT_EQ(info->color.hue, e.h) << label;
        EXPECT_EQ(info->color.luminance, e.l) << label;
        EXPECT_EQ(info->color.saturation, e.s) << label;
        EXPECT_EQ(info->path, nullptr) << label;
        FolderInfo_Free(info);
        PreProc_Free(pp);
    }
};

TEST_F(FolderInfoRead, StatementsAndSkips) {
    const Case cases[] = {
        {"Name = \"赤い服\";\nFolder = \"red\";\nColor = 0x00FF80;\n", {"赤い服", "red", 0, 255, 128}},
        {"Color = 65408;", {nullptr, nullptr, 0, 255, 128}},
        {"Color = 1.5;", {nullptr, nullptr, 0, 0, 1}},
        {"Color = 0x1FF0080;", {nullptr, nullptr, 0xFF, 0x00, 0x80}},
        {"Color = 0xFFFFFFFF;", {nullptr, nullptr, 255, 255, 255}},
        {"Version = 2;\nName = \"n\"; Folder = \"f\"; Color = 3;", {"n", "f", 0, 0, 3}},
        // A missing value swallows the statement after it, and so does a doubled ";".
        {"Name = ; Folder = \"f\"; Color = 7;", {nullptr, nullptr, 0, 0, 7}},
        {"Name = \"n\";; Folder = \"f\"; Color = 7;", {"n", nullptr, 0, 0, 7}},
        {"Name \"n\"; Folder = \"f\";", {nullptr, "f", 0, 0, 0}},
        // The skip starts after the failing 5, at its own ";".
        {"Name = 5; Color = 6; Folder = \"f\";", {nullptr, "f", 0, 0, 6}},
        {"Color = \"5\"; x; Folder = \"f\";", {nullptr, "f", 0, 0, 0}},
        {"name = \"a\"; NAME = \"b\"; Folder = \"f\";", {nullptr, "f", 0, 0, 0}},
        {"Name = \"a\"; Name = \"b\";", {"b", nullptr, 0, 0, 0}},
        {"Name = \"a\" \"b\"\n;", {"ab", nullptr, 0, 0, 0}},
        {"Name = \"\\x41\\t\";", {"A\t", nullptr, 0, 0, 0}},
        {"#define RED 0xFF\nColor = RED;\n", {nullptr, nullptr, 0, 0, 255}},
        {"#define KEY(k, v) k = v;\nKEY(Folder, \"m\") KEY(Name, \"n\")\n", {"n", "m", 0, 0, 0}},
        // The value is stored before its ";": a statement cut off by the end counts.
        {"Folder = \"f\"; Name = \"last\"\n", {"last", "f", 0, 0, 0}},
        // A token directly followed by the end of the file is never returned.
        {"Folder = \"f\"; Name = \"last\"", {nullptr, "f", 0, 0, 0}},
        {"/* header */\n// line\nFolder = \"f\"; Color = 0x010203;\r\n", {nullptr, "f", 1, 2, 3}},
        {"", {nullptr, nullptr, 0, 0, 0}},
        {"Folder", {nullptr, nullptr, 0, 0, 0}},
    };
    int n = 0;
    for (const Case &c : cases) {
        std::string file = Write("f" + std::to_string(n++) + ".inf", c.input);
        Check(file, c.expected, c.input);
    }
}

TEST_F(FolderInfoRead, ReadingEndsWithAnIncludedFileThatIsUsedUp) {
    // The skip in the included file reaches its end: the including file's
    // statements are not read.
    Write("c.inf", "Version = 1;\n");
    Check(Write("a.inf", "#include \"c.inf\"\nName = \"x\";\n"), {nullptr, nullptr, 0, 0, 0}, "skip");
    // A good statement ends with the file's ";": reading goes on after it.
    Write("d.inf", "Folder = \"f\";\n");
    Check(Write("b.inf", "#include \"d.inf\"\nName = \"x\";\n"), {"x", "f", 0, 0, 0}, "good");
}

class FolderInfoCallback : public figtest::TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        list_ = DynArray_Create(32, 16, sizeof(void *));
    }
    void TearDown() override {
        PtrArray_Destroy(list_, CatalogueEntry_Free);
        TempFolder::TearDown();
    }
    DynArray *list_ = nullptr;
};

TEST_F(FolderInfoCallback, AppendsOneEntryPerReadableFolder) {
    Write("eye\\01\\tav.inf", "Name = \"青\";\nFolder = \"blue\";\nColor = 0x0A0B0C;\n");
    Write("eye\\02\\other.txt", "x");
    Write("eye\\03\\tav.inf", "Name = \"n\";\nColor = 1;\n");
    Write("eye\\04\\tav.inf", "Color = 1;\nFolder = \"x\";\n");
    Write("eye\\05\\tav.inf", "Name = \"\";\nFolder = \"y\";\n");
    EXPECT_EQ(FolderInfo_OnFolder(list_, Path("eye\\01").c_str()), 1);
    EXPECT_EQ(FolderInfo_OnFolder(list_, Path("eye\\02").c_str()), 1);
    EXPECT_EQ(FolderInfo_OnFolder(list_, Path("eye\\03").c_str()), 1);
    // Without a Name, or with an empty one, the folder adds nothing.
    EXPECT_EQ(FolderInfo_OnFolder(list_, Path("eye\\04").c_str()), 1);
    EXPECT_EQ(FolderInfo_OnFolder(list_, Path("eye\\05").c_str()), 1);
    // The folder itself and its parent are never read.
    Write("eye\\.\\tav.inf", "Folder = \"dot\";\n");
    EXPECT_EQ(FolderInfo_OnFolder(list_, Path("eye\\.").c_str()), 1);
    EXPECT_EQ(FolderInfo_OnFolder(list_, Path("eye\\..").c_str()), 1);
    ASSERT_EQ(PtrArray_Count(list_), 2);
    auto *e = static_cast<CatalogueEntry *>(PtrArray_Get(list_, 0));
    EXPECT_STREQ(e->name, "青");
    EXPECT_STREQ(e->folder, "blue");
    EXPECT_EQ(e->path, Path("eye\\01"));
    EXPECT_EQ(e->color.hue, 0x0A);
    EXPECT_EQ(e->color.luminance, 0x0B);
    EXPECT_EQ(e->color.saturation, 0x0C);
    // Without Folder the entry is kept with an empty short name.
    e = static_cast<CatalogueEntry *>(PtrArray_Get(list_, 1));
    EXPECT_STREQ(e->name, "n");
    EXPECT_STREQ(e->folder, "");
    EXPECT_EQ(e->color.saturation, 1);
    EXPECT_EQ(CountCaptured(Path("eye\\01\\tav.inf") + "\n"), 1);
}

TEST_F(FolderInfoCallback, TooLongPathIsSkipped) {
    std::string longPath = Path(std::string(300, 'x'));
    EXPECT_EQ(FolderInfo_OnFolder(list_, longPath.c_str()), 1);
    std::string almost = Path(std::string(255 - root_.size(), 'y'));
    EXPECT_EQ(FolderInfo_OnFolder(list_, almost.c_str()), 1);
    EXPECT_EQ(PtrArray_Count(list_), 0);
}

}  // namespace
