// The sample part set: the designer's own catalogue reader finds every part
// with its Shift-JIS name and default colour, every picture the pages build
// a path for exists at 360 x 480 with alpha, recolourable pictures are grey,
// the expressions differ, and two runs write the same bytes.
#include "model/catalogue.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "figure.h"
#include "part_set.h"
#include "picbase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Stems of the picture file names, one per expression. A layer suffix such as _a.png is added to
// each, and the catalogue test expects its expression list to have the same eight entries.
const char *const kExprs[] = {"sumashi", "niko", "nikkori", "makka", "naki", "utumuki", "ikari", "odoroki"};

// Returns a new, empty folder under the system's temporary folder, or an empty path when mkdtemp
// fails. The caller removes it.
fs::path MakeTemp(const char *tag) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("samplegen_") + tag + "_XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, zero-terminated
    // copy of the pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char *made = mkdtemp(buf.data());
    return made ? fs::path(made) : fs::path();
}

// A file that cannot be opened gives an empty string rather than an error, so callers that must
// tell missing from empty need another check.
std::string ReadAll(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Maps each regular file to its bytes. The keys are relative to root, so trees made in different
// temporary folders can be compared. Folders are not recorded, so an empty one goes unnoticed.
std::map<std::string, std::string> Tree(const fs::path &root) {
    std::map<std::string, std::string> files;
    for (const auto &e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadAll(e.path());
    return files;
}

// What a picture file holds, read through the designer's own decoder.
struct Pic {
    bool loaded = false;
    int width = 0, height = 0, bits = 0;
    // Starts true and is only ever cleared, so a picture with no covered pixels counts as grey.
    bool grey = true;          // every pixel with alpha has red = green = blue
    long covered = 0;          // pixels with alpha
    bool translucent = false;  // some alpha strictly between 0 and 255
};

// Loads one picture and gathers its measurements in a single pass. On a failed load the defaults
// are returned with loaded false, so covered == 0 alone does not prove that the file exists.
Pic Inspect(const std::string &path) {
    Pic p;
    DIB dib = DIB_CreateFromFile(path.c_str());
    if (!dib) return p;
    p.loaded = true;
    p.width = DIB_Width(dib);
    p.height = DIB_Height(dib);
    p.bits = DIB_Bits(dib);
    // Only 32-bit pictures have the fourth byte read below as alpha. At other depths covered stays
    // 0 and grey stays true, which is why the picture test checks bits separately.
    if (p.bits == 32) {
        const uint8_t *rows = DIB_Pixels(dib);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Rows are stepped by the pitch and pixels by 4 bytes, so x = 359 lies 1436 bytes
                // into its row. The counts do not depend on whether the rows run top-down or
                // bottom-up.
                const uint8_t *q = rows + static_cast<size_t>(y) * DIB_Pitch(dib) + x * 4;
                // Colour under zero alpha is invisible, so it must not count against grey.
                if (q[3] == 0) continue;
                ++p.covered;
                if (q[3] < 255) p.translucent = true;
                if (q[0] != q[1] || q[1] != q[2]) p.grey = false;
            }
    }
    DIB_Delete_(dib);
    return p;
}

// One generated data folder shared by the cases of this program.
class SampleSet : public ::testing::Test {
  protected:
    // Runs once for the whole suite, since generating the set for each case would repeat the same
    // work. The cases share the result, so none of them may change anything under data.
    static void SetUpTestSuite() {
        DIB_InitGlobal();
        root_ = MakeTemp("set");
        ASSERT_FALSE(root_.empty());
        ASSERT_TRUE(sg::WritePartSet((root_ / "data").string()));
    }
    static void TearDownTestSuite() {
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A path as the pages build it (backslashes, relative to the working
    // folder) turned into one under the generated folder.
    static std::string Under(const std::string &designerPath) {
        // For example, .\data\body\sotai.png becomes ./data/body/sotai.png and is then joined to
        // root_. The path must be relative, because joining an absolute one would discard root_.
        std::string p = designerPath;
        for (char &c : p)
            if (c == '\\') c = '/';
        return (root_ / p).string();
    }
    static fs::path root_;
};
fs::path SampleSet::root_;

// Loads the catalogue the way the designer does, from the working folder.
class Loaded {
  public:
    // Catalogue_Load takes no folder, so the working folder has to be changed first. The old one
    // is saved in the initialiser, before that change. The working folder belongs to the whole
    // process, so relative paths elsewhere are affected while this object lives.
    explicit Loaded(const fs::path &dir) : old_(fs::current_path()) {
        fs::current_path(dir);
        Catalogue_Load();
    }
    // Also runs when a failed ASSERT leaves the test early, so the next case starts in the
    // original folder. Entries taken from the catalogue must not be used after this.
    ~Loaded() {
        Catalogue_Free();
        fs::current_path(old_);
    }

  private:
    fs::path old_;
};

// Does no range check of its own, so i must be a valid index in the list.
const CatalogueEntry *EntryAt(const DynArray *list, int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

TEST_F(SampleSet, CatalogueFindsEveryPartWithItsNameAndColour) {
    Loaded load(root_);
    const Catalogue *c = Catalogue_Get();
    struct Case {
        const DynArray *list;
        sg::PartKind kind;
        int builtIn;  // entries the program adds before the folders
    } cases[] = {
        {c->accessories, sg::kKindAccessory, 1}, {c->eyes, sg::kKindEye, 0},     {c->brows, sg::kKindBrow, 0},
        {c->cheeks, sg::kKindCheek, 0},          {c->mouths, sg::kKindMouth, 0}, {c->hairs, sg::kKindHair, 0},
        {c->dresses, sg::kKindDress, 0},
    };
    // Indexed by the PartKind value, not by the order of the cases above, so the numbers must
    // follow the enum.
    const int minimum[sg::kKindCount] = {3, 3, 3, 2, 4, 3, 5};
    for (const Case &k : cases) {
        int expected = 0;
        for (const sg::PartEntry &e : sg::PartTable()) {
            if (e.kind != k.kind) continue;
            ++expected;
            int i = Catalogue_IndexOfFolder(k.list, e.folder);
            // An index below builtIn means the folder was not found or matched an entry the
            // program adds itself. This has to be an ASSERT because the next line fetches the
            // entry at i.
            ASSERT_GE(i, k.builtIn) << sg::KindFolder(k.kind) << "/" << e.folder;
            const CatalogueEntry *got = EntryAt(k.list, i);
            EXPECT_STREQ(got->name, e.name) << e.folder;
            // The table packs a colour as hue, luminance, saturation from the high byte down, so
            // 0x1E8040 means hue 30, luminance 128, saturation 64. Luminance comes before
            // saturation.
            EXPECT_EQ(got->color.hue, (e.color >> 16) & 0xFF) << e.folder;
            EXPECT_EQ(got->color.luminance, (e.color >> 8) & 0xFF) << e.folder;
            EXPECT_EQ(got->color.saturation, e.color & 0xFF) << e.folder;
        }
        // The exact count also catches entries that the table does not name. With three accessory
        // folders the list must hold four, the built-in one included.
        EXPECT_EQ(DynArray_Count(k.list), expected + k.builtIn) << sg::KindFolder(k.kind);
        EXPECT_GE(expected, minimum[k.kind]) << sg::KindFolder(k.kind);
    }
    EXPECT_EQ(DynArray_Count(c->expressions), 8);
    // The first hairstyle is what a new design shows; its name is Japanese.
    EXPECT_STREQ(EntryAt(c->hairs, 0)->folder, sg::FirstOf(sg::kKindHair).folder);
    EXPECT_STREQ(EntryAt(c->hairs, 1)->name, "ロング");
}

TEST_F(SampleSet, EveryPictureThePagesAskForExistsAndRecolourableOnesAreGrey) {
    Loaded load(root_);
    const Catalogue *c = Catalogue_Get();
    struct Role {
        std::string suffix;
        bool grey;
    };
    // Files per expression for the face parts.
    struct FaceKind {
        const DynArray *list;
        std::vector<Role> roles;
    } faces[] = {
        {c->eyes, {{"_a.png", true}, {"_b.png", false}, {"_h.png", false}}},
        {c->brows, {{"_a.png", true}, {"_b.png", false}}},
        {c->mouths, {{"_a.png", true}, {"_b.png", false}, {"_h.png", false}}},
        {c->cheeks, {{"_b.png", false}}},
    };
    // Paths are collected first and inspected together at the end. They are built from the loaded
    // catalogue rather than the part table, so a wrong path or folder in an entry shows up as a
    // missing picture.
    std::vector<std::pair<std::string, bool>> wanted;  // path, must be grey
    wanted.push_back({".\\data\\body\\sotai.png", false});
    // Each part needs every role for every expression: three eye parts with three roles and eight
    // expressions give 72 paths.
    for (const FaceKind &k : faces)
        for (int i = 0; i < DynArray_Count(k.list); ++i)
            for (const char *x : kExprs)
                for (const Role &r : k.roles)
                    wanted.push_back({std::string(EntryAt(k.list, i)->path) + "\\" + x + r.suffix, r.grey});
    int withAccessory = 0, without = 0;
    for (int i = 0; i < DynArray_Count(c->hairs); ++i) {
        const CatalogueEntry *e = EntryAt(c->hairs, i);
        int accessoryFiles = 0;
        for (const char *side : {"before", "after"}) {
            std::string base = std::string(e->path) + "\\" + side + "\\" + e->folder;
            wanted.push_back({base + "_h.png", false});
            wanted.push_back({base + "_a.png", true});
            wanted.push_back({base + "_b.png", false});
            // The _d layer is optional, so a failed load here is no error. One that does load must
            // meet the same size and grey rules as the rest.
            if (Inspect(Under(base + "_d.png")).loaded) {
                wanted.push_back({base + "_d.png", true});
                ++accessoryFiles;
            }
        }
        // A style counts as having an accessory if either side has the layer. The two minimums
        // below make sure that both sorts of hairstyle are present in the set.
        ++(accessoryFiles > 0 ? withAccessory : without);
    }
    EXPECT_GE(withAccessory, 2);
    EXPECT_GE(without, 1);
    for (int i = 0; i < DynArray_Count(c->dresses); ++i) {
        const CatalogueEntry *e = EntryAt(c->dresses, i);
        std::string base = std::string(e->path) + "\\" + e->folder;
        wanted.push_back({base + "_a.png", true});
        wanted.push_back({base + "_b.png", false});
        wanted.push_back({base + "_c.png", false});
        wanted.push_back({std::string(e->path) + "\\sotai.png", false});
    }
    // Starts at 1 because entry 0 is the built-in accessory, which has no generated folder.
    for (int i = 1; i < DynArray_Count(c->accessories); ++i) {
        const CatalogueEntry *e = EntryAt(c->accessories, i);
        std::string base = std::string(e->path) + "\\" + e->folder;
        wanted.push_back({base + "_a.png", true});
        wanted.push_back({base + "_b.png", false});
        wanted.push_back({base + "_c.png", true});
    }
    for (const auto &w : wanted) {
        Pic p = Inspect(Under(w.first));
        ASSERT_TRUE(p.loaded) << w.first;
        EXPECT_EQ(p.width, 360) << w.first;
        EXPECT_EQ(p.height, 480) << w.first;
        EXPECT_EQ(p.bits, 32) << w.first;  // decoded with alpha
        // A false flag means only that grey is not required; such a picture is not checked for
        // being coloured. A fully transparent layer passes as grey.
        if (w.second) {
            EXPECT_TRUE(p.grey) << w.first;
        }
    }
    // The body is opaque where it is drawn and soft at its edges.
    Pic body = Inspect(Under(".\\data\\body\\sotai.png"));
    // A quarter of the canvas is 43200 pixels. Pixels with partial alpha count as covered too.
    EXPECT_GT(body.covered, 360 * 480 / 4);
    EXPECT_TRUE(body.translucent);
}

TEST_F(SampleSet, ExpressionsAreToldApart) {
    const sg::PartKind kinds[] = {sg::kKindEye, sg::kKindBrow, sg::kKindMouth};
    for (const sg::PartEntry &e : sg::PartTable()) {
        if (e.kind != kinds[0] && e.kind != kinds[1] && e.kind != kinds[2]) continue;
        fs::path dir = root_ / "data" / sg::KindFolder(e.kind) / e.folder;
        // Keyed by the bytes of both layers, with the expression that had them as the value. A
        // difference in either layer is enough, and two expressions whose files are both missing
        // would collide on the empty key.
        std::map<std::string, std::string> seen;  // eye and brow lines + colour layer
        for (const char *x : kExprs) {
            std::string key =
                ReadAll(dir / (std::string(x) + "_a.png")) + ReadAll(dir / (std::string(x) + "_b.png"));
            auto it = seen.find(key);
            EXPECT_TRUE(it == seen.end())
                << e.folder << ": " << x << " looks like " << (it == seen.end() ? "" : it->second);
            seen[key] = x;
        }
    }
    // Closed happy eyes have no iris; the blushing face has the most blush.
    fs::path eye = root_ / "data" / "eye" / sg::FirstOf(sg::kKindEye).folder;
    // A missing file would also give 0 here; the picture test above is what proves that this one
    // exists.
    EXPECT_EQ(Inspect((eye / "nikkori_a.png").string()).covered, 0);
    EXPECT_GT(Inspect((eye / "sumashi_a.png").string()).covered, 1000);
    fs::path cheek = root_ / "data" / "hoho" / sg::FirstOf(sg::kKindCheek).folder;
    long makka = Inspect((cheek / "makka_b.png").string()).covered;
    for (const char *x : kExprs)
        if (std::string(x) != "makka") {
            // The comparison is strict, so an expression that ties with makka fails as well.
            EXPECT_GT(makka, Inspect((cheek / (std::string(x) + "_b.png")).string()).covered) << x;
        }
    // Tears are drawn only for crying.
    EXPECT_GT(Inspect((eye / "naki_h.png").string()).covered,
              Inspect((eye / "sumashi_h.png").string()).covered + 200);
}

TEST_F(SampleSet, InfoFilesAreShiftJisWithCommentsMacrosAndAnInclude) {
    for (const auto &f : Tree(root_ / "data")) {
        if (fs::path(f.first).filename() != "tav.inf") continue;
        const std::string &t = f.second;
        EXPECT_NE(t.find("//"), std::string::npos) << f.first;
        EXPECT_NE(t.find("/*"), std::string::npos) << f.first;
        EXPECT_NE(t.find("#define"), std::string::npos) << f.first;
        // From a part folder such as data\hair\NAME, two levels up is data, so all parts share one
        // common.inf there.
        EXPECT_NE(t.find("#include \"..\\..\\common.inf\""), std::string::npos) << f.first;
        bool lead = false;  // a Shift-JIS lead byte followed by a trail byte
        // Stopping one byte early guarantees that some byte follows a lead byte, though its value
        // is not tested. Writing i + 1 < size() also avoids the unsigned wrap of size() - 1 on an
        // empty file.
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            unsigned char b = static_cast<unsigned char>(t[i]);
            if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) lead = true;
        }
        EXPECT_TRUE(lead) << f.first;
        // The lead byte test alone would accept UTF-8, since 0xE3 lies within 0xE0 to 0xFC. The
        // pair E3 81 begins many hiragana in UTF-8, for example E3 81 82.
        EXPECT_EQ(t.find("\xE3\x81"), std::string::npos) << f.first << " holds UTF-8";
    }
}

// The demo design opens with every part found: three dresses, their
// accessories, and colours away from the defaults.
TEST_F(SampleSet, DemoDesignFindsEveryPartItNames) {
    std::string path = (root_ / "demo.tav").string();
    ASSERT_TRUE(sg::WriteDemoDesign((root_ / "data").string(), path));
    // The indices in the record are positions in the catalogue lists, so the catalogue is loaded
    // before the design is read and stays loaded while they are used.
    Loaded load(root_);
    CharacterRecord *r = Design_ReadFile(path.c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "ﾃﾞﾓ");
    for (int32_t index : {r->brow, r->eye, r->mouth, r->hair, r->backHair, r->expression})
        EXPECT_GE(index, 0);
    EXPECT_NE(r->hair, r->backHair);
    EXPECT_EQ(r->separateBackHair, 1);
    EXPECT_EQ(r->defaultHairColor, 0);
    // Only the hue is compared, so the demo's hair colour has to differ from the default in hue,
    // not just in luminance or saturation.
    EXPECT_NE(r->hairColor.hue, EntryAt(Catalogue_Get()->hairs, r->hair)->color.hue);
    // Fatal on mismatch because the loop below reads exactly three dresses.
    ASSERT_EQ(PtrArray_Count(r->dresses), 3);
    std::set<int32_t> dressKinds;
    int accessories = 0;
    for (int i = 0; i < 3; i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(r->dresses, i));
        EXPECT_GE(d->dress, 0);
        dressKinds.insert(d->dress);
        for (int k = 0; k < PtrArray_Count(d->accessorySet->records); k++) {
            const AccessoryRecord *a =
                static_cast<const AccessoryRecord *>(PtrArray_Get(d->accessorySet->records, k));
            EXPECT_GT(a->accessory, 0) << "dress " << i;  // a real accessory, not "なし"
            accessories++;
        }
    }
    // The set drops duplicates, so a size of 3 proves that the three dresses are different ones.
    EXPECT_EQ(dressKinds.size(), 3u);
    EXPECT_GE(accessories, 3);
    EXPECT_EQ(Dress_CountMarked(r->dresses), 2);
    // The dresses are reached through the record, so they are released before it.
    Character_FreeDresses(r);
    Character_Free(r);
}

TEST(SampleGen, TwoRunsWriteTheSameBytes) {
    DIB_InitGlobal();
    fs::path a = MakeTemp("a"), b = MakeTemp("b");
    // The two runs write to different folders, so output that contained its own path would differ
    // too.
    ASSERT_TRUE(sg::WritePartSet((a / "data").string()));
    ASSERT_TRUE(sg::WritePartSet((b / "data").string()));
    auto ta = Tree(a), tb = Tree(b);
    // Without a lower bound, two empty trees would compare as equal.
    EXPECT_GT(ta.size(), 250u);
    // Equal counts, together with finding every name of the first tree in the second, prove that
    // both hold the same file names.
    EXPECT_EQ(ta.size(), tb.size());
    for (const auto &f : ta) {
        auto it = tb.find(f.first);
        ASSERT_TRUE(it != tb.end()) << f.first;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files; only the
        // file name is shown.
        EXPECT_TRUE(it->second == f.second) << f.first;
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

// The program itself: previews beside the data, and clear failures.
TEST(SampleGen, CommandLineWritesPreviewsAndReportsFailures) {
    // The environment must supply the build folder. The check is fatal because building a
    // std::string from a null pointer is undefined.
    const char *bin = std::getenv("FIG_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    std::string gen = std::string(bin) + "/bin/samplegen";
    fs::path dir = MakeTemp("cli");
    EXPECT_EQ(std::system((gen + " '" + (dir / "data").string() + "'").c_str()), 0);
    for (const char *x : kExprs) {
        Pic p = Inspect((dir / "preview" / (std::string(x) + ".png")).string());
        EXPECT_TRUE(p.loaded) << x;
        EXPECT_EQ(p.width, 360);
    }
    EXPECT_TRUE(fs::exists(dir / "data" / "body" / "sotai.png"));
    EXPECT_TRUE(fs::exists(dir / "demo.tav"));
    // Usage errors and an output folder that cannot be made.
    EXPECT_EQ(WEXITSTATUS(std::system((gen + " 2>/dev/null").c_str())), 2);
    // The temporary stream is closed at the end of this statement, so the file is in place before
    // the command runs. A regular file where a parent folder is needed makes creation fail
    // whatever the user's permissions.
    std::ofstream((dir / "file").string()) << "x";
    EXPECT_EQ(
        WEXITSTATUS(std::system((gen + " '" + (dir / "file" / "data").string() + "' 2>/dev/null").c_str())),
        1);
    fs::remove_all(dir);
}

// The longest straight vertical edge of shading in a grey picture: in one
// column, rows in a row where two opaque neighbours differ by 7 grey levels
// or more while the tone on each side goes on, nearly flat, for two more
// pixels. A boundary between two shaded areas, that is; line art is dark for
// a pixel or two only and never counts.
int LongestShadingEdge(const sg::Image &img) {
    auto grey = [&](int x, int y) { return static_cast<int>(std::lround(img.Px(x, y)[0] * 255)); };
    auto opaque = [&](int x, int y) { return img.Px(x, y)[3] > 254.5f / 255; };
    auto near = [&](int x0, int x1, int y, int d) { return std::abs(grey(x0, y) - grey(x1, y)) <= d; };
    int longest = 0;
    for (int x = 2; x + 3 < sg::kWidth; x++) {
        int run = 0;
        for (int y = 0; y < sg::kHeight; y++) {
            bool edge = true;
            for (int xx = x - 2; xx <= x + 3 && edge; xx++) edge = opaque(xx, y);
            edge = edge && std::abs(grey(x + 1, y) - grey(x, y)) >= 7 && near(x, x - 1, y, 5) &&
                   near(x, x - 2, y, 5) && near(x + 1, x + 2, y, 5) && near(x + 1, x + 3, y, 5);
            run = edge ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The hair is shaded along the strands' own shapes: a lock grows out of the
// cap and lies on its neighbours without a straight vertical band of lighter
// or darker grey (the bangs of every style once showed such an edge, 13
// rows long in three of them, 8 in the fourth).
TEST(SampleGen, HairIsShadedWithoutStraightEdges) {
    for (int style = 0; style < sg::kHairCount; style++) {
        for (bool front : {true, false}) {
            SCOPED_TRACE(std::to_string(style) + (front ? " front" : " back"));
            sg::Layers layers;
            sg::DrawHair(style, front, &layers);
            EXPECT_LT(LongestShadingEdge(layers.a), 6);
        }
    }
}

}  // namespace
