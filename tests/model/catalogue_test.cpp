// The parts catalogue built from a data folder that the tests write.
#include "model/catalogue.h"

#include "reader/reader_fixture.h"

#include <string>
#include <vector>

namespace {

// Builds the text of one tav.inf. The colour is put in without quotes, so it can be a number such
// as 0x7F0080FF or a macro name such as RED; an empty one leaves the Color line out.
std::string Info(const std::string &name, const std::string &folder, const std::string &color = "") {
    std::string s = "Name = \"" + name + "\";\nFolder = \"" + folder + "\";\n";
    if (!color.empty()) s += "Color = " + color + ";\n";
    return s;
}

// Copies the short names in list order, so one comparison of the result checks the count, the
// order and the contents together.
std::vector<std::string> Folders(const DynArray *list) {
    std::vector<std::string> out;
    for (int i = 0; i < PtrArray_Count(list); i++)
        out.push_back(static_cast<CatalogueEntry *>(PtrArray_Get(list, i))->folder);
    return out;
}

// The entry still belongs to the list: the pointer is good only until the next Catalogue_Load or
// Catalogue_Free.
const CatalogueEntry *At(const DynArray *list, int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

// Catalogue_Load takes no path and the entries' paths start with ".\data", so each test has to run
// with its own temporary folder as the current one. The base SetUp comes before EnterFolder for
// that reason.
class CatalogueLoad : public figtest::TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        EnterFolder();
    }
    // The catalogue is shared state reached through Catalogue_Get; freeing it here keeps one
    // test's lists from reaching the next.
    void TearDown() override {
        Catalogue_Free();
        TempFolder::TearDown();
    }
};

TEST_F(CatalogueLoad, ListsAreSortedByFolderWhateverTheNames) {
    // In the order of their directories x1, x2, x3 the entries would be long, bob, amikomi, so the
    // expected order shows that the Folder text decides.
    Write("data\\hair\\x1\\tav.inf", Info("ロング", "long"));
    Write("data\\hair\\x2\\tav.inf", Info("ボブ", "bob"));
    Write("data\\hair\\x3\\tav.inf", Info("あみこみ", "amikomi"));
    Write("data\\eye\\e\\tav.inf", Info("目", "me", "0x7F0080FF"));
    Catalogue_Load();
    const Catalogue *c = Catalogue_Get();
    EXPECT_EQ(Folders(c->hairs), (std::vector<std::string>{"amikomi", "bob", "long"}));
    EXPECT_STREQ(At(c->hairs, 0)->name, "あみこみ");
    EXPECT_STREQ(At(c->hairs, 0)->path, ".\\data\\hair\\x3");
    // Bits above 23 of Color are ignored.
    const CatalogueEntry *eye = At(c->eyes, 0);
    // 0x7F0080FF without its top byte is 0x0080FF: hue 0x00 in bits 16-23, luminance 0x80 = 128 in
    // bits 8-15, saturation 0xFF = 255 in bits 0-7.
    EXPECT_EQ(eye->color.hue, 0);
    EXPECT_EQ(eye->color.luminance, 128);
    EXPECT_EQ(eye->color.saturation, 255);
    // Accessories and expressions are not in this loop because their built-in entries keep them
    // from being empty.
    for (DynArray *empty : {c->brows, c->cheeks, c->mouths, c->dresses}) EXPECT_EQ(PtrArray_Count(empty), 0);
}

// Every part folder includes the shared definitions two folders up; each
// build reads them anew, so a build after a change sees the change.
TEST_F(CatalogueLoad, EveryFolderGetsTheSharedDefinitionsOfItsBuild) {
    // The path is relative to the including file: two levels up from data\eye\e1 is data, where
    // common.inf is written below.
    const std::string info = "#include \"..\\..\\common.inf\"\n";
    Write("data\\eye\\e1\\tav.inf", info + Info("目", "e1", "RED"));
    Write("data\\eye\\e2\\tav.inf", info + Info("目", "e2", "BLUE"));
    Write("data\\hair\\h1\\tav.inf", info + Info("髪", "h1", "RED"));
    for (int red : {0xFF, 0x80}) {
        Write("data\\common.inf", "#define RED " + std::to_string(red) + "\n#define BLUE 0x7F0000\n");
        Catalogue_Load();
        const Catalogue *c = Catalogue_Get();
        // The second pass loads again without a Catalogue_Free between; counts still at 2 and 1
        // show that a load replaces the lists and does not append to them.
        ASSERT_EQ(PtrArray_Count(c->eyes), 2);
        ASSERT_EQ(PtrArray_Count(c->hairs), 1);
        EXPECT_EQ(At(c->eyes, 0)->color.saturation, red);
        EXPECT_EQ(At(c->eyes, 1)->color.hue, 0x7F);
        EXPECT_EQ(At(c->hairs, 0)->color.saturation, red);
    }
}

TEST_F(CatalogueLoad, AccessoriesStartWithNone) {
    Write("data\\accesary\\b\\tav.inf", Info("リボン", "ribbon"));
    Write("data\\accesary\\a\\tav.inf", Info("帽子", "hat"));
    // A folder without tav.inf gives no entry, so the count below is the built-in one plus hat and
    // ribbon.
    Write("data\\accesary\\c\\readme.txt", "no info file");
    Catalogue_Load();
    const DynArray *acc = Catalogue_Get()->accessories;
    ASSERT_EQ(PtrArray_Count(acc), 3);
    EXPECT_STREQ(At(acc, 0)->name, "なし");
    EXPECT_STREQ(At(acc, 0)->folder, "");
    EXPECT_STREQ(At(acc, 0)->path, "");
    EXPECT_EQ(Folders(acc), (std::vector<std::string>{"", "hat", "ribbon"}));
}

TEST_F(CatalogueLoad, ExpressionsAreTheBuiltInTable) {
    // This folder must add nothing: the list stays at the eight built-in entries, in table order
    // and not sorted ("sumashi" comes before "niko").
    Write("data\\expression\\x\\tav.inf", Info("x", "x"));
    Catalogue_Load();
    const DynArray *e = Catalogue_Get()->expressions;
    const char *const names[] = {"通常", "微笑", "笑顔", "赤面", "泣き", "哀", "怒り", "驚き"};
    EXPECT_EQ(Folders(e), (std::vector<std::string>{"sumashi", "niko", "nikkori", "makka", "naki", "utumuki",
                                                    "ikari", "odoroki"}));
    for (int i = 0; i < 8; i++) {
        EXPECT_STREQ(At(e, i)->name, names[i]);
        EXPECT_STREQ(At(e, i)->path, "");
    }
    EXPECT_EQ(Catalogue_IndexOfFolder(e, "sumashi"), 0);
    EXPECT_EQ(Catalogue_IndexOfFolder(e, "odoroki"), 7);
    EXPECT_EQ(Catalogue_IndexOfFolder(e, "nothing"), -1);
    EXPECT_STREQ(Catalogue_FolderAt(e, 2), "nikkori");
    // -1 and 8 lie just outside the valid 0 to 7. Both give an empty text and not null, so the -1
    // of a failed lookup can be passed straight on.
    EXPECT_STREQ(Catalogue_FolderAt(e, -1), "");
    EXPECT_STREQ(Catalogue_FolderAt(e, 8), "");
}

TEST_F(CatalogueLoad, MissingDataFolderLeavesOnlyBuiltIns) {
    Catalogue_Load();
    const Catalogue *c = Catalogue_Get();
    EXPECT_EQ(PtrArray_Count(c->accessories), 1);
    EXPECT_EQ(PtrArray_Count(c->expressions), 8);
    EXPECT_EQ(PtrArray_Count(c->hairs), 0);
}

// The data folder as a whole: missing, a file, without any part, with a
// part only in one list (the accessories' built-in entry does not count).
TEST_F(CatalogueLoad, DataStateTellsAFolderThatGivesNoParts) {
    // The comma operator makes the load finish before the state is read; the state describes the
    // latest load.
    EXPECT_EQ((Catalogue_Load(), Catalogue_DataState()), CATALOGUE_DATA_MISSING);
    Write("data", "");
    EXPECT_EQ((Catalogue_Load(), Catalogue_DataState()), CATALOGUE_DATA_NOT_FOLDER);
    // The plain file has to go before a folder of the same name can be made.
    std::filesystem::remove(dir_ / "data");
    MakeFolder("data\\eye\\no_info");
    MakeFolder("data\\accesary");
    EXPECT_EQ((Catalogue_Load(), Catalogue_DataState()), CATALOGUE_DATA_EMPTY);
    Write("data\\dress\\d1\\tav.inf", "Name = \"d\"; Folder = \"d\";\n");
    EXPECT_EQ((Catalogue_Load(), Catalogue_DataState()), CATALOGUE_DATA_OK);
}

// A folder whose info file names nothing would be an invisible choice: it
// is left out. One without a Folder is kept with an empty short name.
TEST_F(CatalogueLoad, FolderWithoutNameIsLeftOutWithoutFolderKeptWithAnEmptyText) {
    Write("data\\accesary\\odd\\tav.inf", "Name = \"o\";\nColor = 5;\n");
    Write("data\\accesary\\garbage\\tav.inf", "\x01\x02 not = a ; tav.inf\n");
    // A missing Name and an empty one count the same: "n" and "e" are both dropped and only "k"
    // stays.
    Write("data\\dress\\n\\tav.inf", "Folder = \"f\";\n");
    Write("data\\dress\\e\\tav.inf", "Name = \"\";\nFolder = \"e\";\n");
    Write("data\\dress\\k\\tav.inf", "Name = \"k\";\nFolder = \"k\";\n");
    Catalogue_Load();
    const Catalogue *c = Catalogue_Get();
    ASSERT_EQ(PtrArray_Count(c->accessories), 2);
    // The lookup of the empty text still finds "なし" first.
    EXPECT_EQ(Catalogue_IndexOfFolder(c->accessories, ""), 0);
    EXPECT_STREQ(At(c->accessories, 1)->name, "o");
    EXPECT_STREQ(At(c->accessories, 1)->folder, "");
    EXPECT_EQ(At(c->accessories, 1)->color.saturation, 5);
    ASSERT_EQ(PtrArray_Count(c->dresses), 1);
    EXPECT_STREQ(At(c->dresses, 0)->name, "k");
}

TEST(CatalogueEntry, CompareIsUnsignedByteOrder) {
    struct Pair {
        const char *a, *b;
        int expected;
    };
    // Bytes from 0x80 up tell signed from unsigned order: as a signed char 0x82 is negative and
    // would come before "z" (0x7A). In the last pair the first bytes are equal, so 0xA0 against
    // 0x9F decides.
    const Pair pairs[] = {
        {"bob", "long", -1}, {"long", "bob", 1},    {"ab", "abc", -1},           {"", "a", -1},
        {"same", "same", 0}, {"z", "\x82\xA0", -1}, {"\x82\xA0", "\x82\x9F", 1},
    };
    for (const Pair &p : pairs) {
        CatalogueEntry *a = CatalogueEntry_New("n", p.a, "p", nullptr);
        CatalogueEntry *b = CatalogueEntry_New(nullptr, p.b, nullptr, nullptr);
        ASSERT_TRUE(a && b);
        // The comparison takes pointers to entry pointers, the form in which a sort hands over the
        // elements of a pointer array.
        EXPECT_EQ(CatalogueEntry_Compare(&a, &b), p.expected) << p.a << " / " << p.b;
        EXPECT_STREQ(b->name, "");
        EXPECT_STREQ(b->path, "");
        CatalogueEntry_Free(a);
        CatalogueEntry_Free(b);
    }
    // Freeing null must do nothing.
    CatalogueEntry_Free(nullptr);
    HlsColor c = {1, 2, 3};
    CatalogueEntry *e = CatalogueEntry_New("n", "f", "p", &c);
    EXPECT_EQ(e->color.hue, 1);
    EXPECT_EQ(e->color.saturation, 3);
    CatalogueEntry_Free(e);
}

}  // namespace
