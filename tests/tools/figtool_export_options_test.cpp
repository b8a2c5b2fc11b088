// `figtool export` with its options over the generated sample data: the
// default export is the composition written as it always was, byte for
// byte; scaled sprites are the scaled composition and show over white and
// black as the composition scaled does; a subset in the flat layout writes
// exactly its files; names the design lacks are refused.
#include "figtool.h"

#include "export/export_design.h"
#include "export/export_options.h"
#include "export/macro_list.h"
#include "export/sprite_image.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "part_set.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An unopened file reads as an empty string instead of failing, so a test that needs the file must
// check for it separately.
std::string ReadAll(const fs::path &path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every file below root by its path relative to root, '/' separated.
std::map<std::string, std::string> Tree(const fs::path &root) {
    // The map keeps the names sorted, which lets the flat layout test compare them with a plain
    // list.
    std::map<std::string, std::string> files;
    // The iterator throws when root does not exist, so the callers first assert that the export
    // returned 0.
    for (const auto &e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = ReadAll(e.path());
    return files;
}

// The picture's bytes as DIB_WritePNG writes them.
std::string PngBytes(DIB picture, const fs::path &scratch) {
    int file = FILE_Open(scratch.string().c_str(), "wb");
    EXPECT_NE(file, 0);
    EXPECT_NE(DIB_WritePNG(picture, file, 0), 0);
    // Closed before the read, so that the bytes compared are those of the finished file.
    FILE_Close(file);
    return ReadAll(scratch);
}

// y counts from the top while rows are stored bottom first: in a picture 480 high, y = 0 reads
// stored row 479. The factor 4 holds for 32-bit pictures only; c = 3 is the alpha.
int Channel(DIB dib, int x, int y, int c) {
    return DIB_Pixels(dib)[static_cast<size_t>(DIB_Height(dib) - 1 - y) * DIB_Pitch(dib) + 4 * x + c];
}

// Drawn over an opaque grey level, each channel rounded.
DIB Over(DIB picture, int background) {
    // The caller owns the result and must delete it.
    DIB out = DIB_Create(32, DIB_Width(picture), DIB_Height(picture));
    for (int y = 0; y < DIB_Height(picture); y++)
        for (int x = 0; x < DIB_Width(picture); x++) {
            uint8_t *q =
                DIB_Pixels(out) + static_cast<size_t>(DIB_Height(out) - 1 - y) * DIB_Pitch(out) + 4 * x;
            const int a = Channel(picture, x, y, 3);
            // The picture's colours are not premultiplied, so alpha is applied here. A channel of
            // 200 at alpha 128 over 255 gives (25600 + 32385 + 127) / 255 = 227.
            for (int c = 0; c < 3; c++)
                q[c] = (Channel(picture, x, y, c) * a + background * (255 - a) + 127) / 255;
            // With alpha 255 everywhere, scaling the result later cannot be affected by
            // transparency.
            q[3] = 255;
        }
    return out;
}

// The part set and the demo design are made once and shared, so tests only read them and write to
// output folders of their own below dir_. Export runs the command under test; Composed gets the
// reference pictures without going through files.
class FigtoolExportOptions : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DIB_InitGlobal();
        // The process id keeps test programs running at the same time apart; the removal below
        // clears what an earlier process with the same id left.
        dir_ = fs::temp_directory_path() / ("fig_export_options_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(sg::WritePartSet((dir_ / "data").string()));
        ASSERT_TRUE(sg::WriteDemoDesign((dir_ / "data").string(), (dir_ / "demo.tav").string()));
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // Null options are passed on as null, which is itself a case under test. err and text are
    // filled only when asked for.
    int Export(const fs::path &out, const ExportOptions *options, std::string *err = nullptr,
               std::string *text = nullptr) {
        std::string o, e;
        int status = Figtool_Export((dir_ / "demo.tav").string().c_str(), dir_.string().c_str(),
                                    out.string().c_str(), 0, nullptr, o, e, options);
        if (err) *err = e;
        if (text) *text = o;
        return status;
    }

    // The composed pictures of the demo's export, by "dress folder/expression
    // folder", and the expressions in catalogue order.
    void Composed(std::map<std::string, DIB> *pictures, std::vector<std::string> *expressions) {
        fs::path old = fs::current_path();
        // Catalogue_Load takes no path and finds the parts from the working folder, so this must
        // come before it; the old folder is restored at the end.
        fs::current_path(dir_);
        Catalogue_Load();
        const Catalogue *cat = Catalogue_Get();
        CharacterRecord *r = Design_ReadFile((dir_ / "demo.tav").string().c_str());
        ASSERT_TRUE(r);
        // Unmarked dresses are listed too, with their output flag, so that the callback's i
        // indexes this list as it does the record's. Leaving them out would shift the folder
        // names.
        std::vector<ExportDress> dresses;
        for (int32_t i = 0; i < PtrArray_Count(r->dresses); i++) {
            const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(r->dresses, i));
            dresses.push_back({d->folder, d->output, d});
        }
        // Kept as strings of their own, since they are used after Catalogue_Free.
        for (int32_t j = 0; j < PtrArray_Count(cat->expressions); j++)
            expressions->push_back(Catalogue_EntryAt(cat->expressions, j)->folder);
        ExportDesign design;
        design.record = r;
        design.catalogue = cat;
        // The callback captures nothing, so all it needs travels through its void pointer.
        struct Sink {
            std::map<std::string, DIB> *pictures;
            const std::vector<ExportDress> *dresses;
            const std::vector<std::string> *expressions;
        } sink = {pictures, &dresses, expressions};
        Export_DesignPictures(
            &design, nullptr,
            [](void *c, int32_t i, int32_t j, DIB pic) {
                Sink *s = static_cast<Sink *>(c);
                // A failure here leaves only this callback call: the other pictures are still
                // collected, and the gap shows in the map's size. The copies stored belong to
                // Composed's caller.
                ASSERT_TRUE(pic);
                (*s->pictures)[std::string((*s->dresses)[i].folder) + "/" + (*s->expressions)[j]] =
                    DIB_MakeCopy(pic);
            },
            &sink);
        // Freed only after the pictures are made, because design and dresses point into the record
        // and the catalogue.
        Character_FreeDresses(r);
        Character_Free(r);
        Catalogue_Free();
        fs::current_path(old);
    }

    static fs::path dir_;
    const std::string chara_ = "ﾃﾞﾓ";  // the demo's name, Shift-JIS
    // Its folder's name on this system (UTF-8 natively), for std::filesystem.
    const std::string disk_ = Figtool_NativePath(chara_);
};

fs::path FigtoolExportOptions::dir_;

TEST_F(FigtoolExportOptions, DefaultExportIsTheCompositionWrittenAsBeforeByteForByte) {
    std::map<std::string, DIB> composed;
    std::vector<std::string> expressions;
    Composed(&composed, &expressions);
    // Two marked dresses in eight expressions each.
    ASSERT_EQ(composed.size(), 16u);

    std::map<std::string, std::string> want;
    for (const auto &[name, picture] : composed) {
        // Keyed by the name on disk, as Tree reports it, whereas the macro list below is formatted
        // with the Shift-JIS name. The scratch file lies outside the output folders, so Tree does
        // not pick it up.
        want[disk_ + "/" + name + ".png"] = PngBytes(picture, dir_ / "scratch.png");
        DIB_Delete_(picture);
    }
    // These pointers refer to the strings in expressions, which must not change until the list is
    // formatted.
    std::vector<const char *> xs;
    for (const std::string &x : expressions) xs.push_back(x.c_str());
    want[disk_ + "/macro.txt"] =
        MacroList_Format(chara_.c_str(), xs.data(), static_cast<int32_t>(xs.size()));

    ExportOptions defaults;
    ExportOptions flagged;  // what --trim none --scale 100 --layout host give
    flagged.trim = ExportOptions_ParseTrim("none");
    flagged.scale = ExportOptions_ParseScale("100");
    flagged.layout = ExportOptions_ParseLayout("host");
    const struct {
        const char *what;
        const ExportOptions *options;
    } cases[] = {{"no options", nullptr}, {"the defaults", &defaults}, {"the defaults named", &flagged}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that files from one cannot satisfy the next.
        const fs::path out = dir_ / (std::string("default ") + c.what);
        ASSERT_EQ(Export(out, c.options), 0);
        const std::map<std::string, std::string> got = Tree(out);
        // Equal counts, with every wanted name found below, also rule out extra files.
        ASSERT_EQ(got.size(), want.size());
        for (const auto &[name, bytes] : want) {
            auto it = got.find(name);
            ASSERT_NE(it, got.end()) << name;
            // Compared inside EXPECT_TRUE so that a mismatch prints the name and not the picture's
            // bytes.
            EXPECT_TRUE(it->second == bytes) << name << " differs";
        }
    }
}

TEST_F(FigtoolExportOptions, ScaledSpritesShowOverWhiteAndBlackAsTheCompositionScaled) {
    std::map<std::string, DIB> composed;
    std::vector<std::string> expressions;
    Composed(&composed, &expressions);
    for (int scale : {25, 40, 75}) {
        SCOPED_TRACE(scale);
        ExportOptions o;
        o.scale = scale;
        // The dress list stays empty, which selects every marked dress.
        o.expressions = {"niko"};
        const fs::path out = dir_ / ("scaled" + std::to_string(scale));
        ASSERT_EQ(Export(out, &o), 0);
        // The composition is 360 x 480, so a scale of 25 gives 90 x 120.
        const int w = ExportOptions_ScaledSide(360, scale), h = ExportOptions_ScaledSide(480, scale);
        for (const char *dress : {"blazer", "frill"}) {
            SCOPED_TRACE(dress);
            // The path uses the Shift-JIS name, which DIB_CreateFromFile expects; std::filesystem
            // checks need disk_ instead.
            DIB written = DIB_CreateFromFile((out / chara_ / dress / "niko.png").string().c_str());
            ASSERT_TRUE(written);
            ASSERT_EQ(DIB_Width(written), w);
            ASSERT_EQ(DIB_Height(written), h);
            // A missing name would insert a null picture here, which the next line catches.
            DIB whole = composed[std::string(dress) + "/niko"];
            ASSERT_TRUE(whole);
            // edge is counted once per background, so each soft pixel counts twice and passing 100
            // takes at least 51 of them.
            int worst = 0, edge = 0;
            // Two backgrounds pin down alpha as well as colour: a channel of 200 at alpha 128
            // shows as 100 over black and 227 over white, and the difference of 127 is 255 - 128.
            for (int background : {0, 255}) {
                DIB shown = Over(written, background);
                DIB over = Over(whole, background);
                // Here blending comes before scaling, in the sprite after it. The two agree at
                // soft edges only if scaling weights colours by alpha, so that colour hidden in
                // transparent pixels does not bleed in.
                DIB want = Sprite_Scale(over, w, h);
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++) {
                        const int a = Channel(written, x, y, 3);
                        edge += a > 0 && a < 255;
                        for (int c = 0; c < 3; c++)
                            worst = std::max(worst, abs(Channel(shown, x, y, c) - Channel(want, x, y, c)));
                    }
                for (DIB d : {shown, over, want}) DIB_Delete_(d);
            }
            // The two sides round at different steps, hence the tolerance of one level.
            EXPECT_LE(worst, 1);
            EXPECT_GT(edge, 100) << "the sprite has soft edges to compare";
            DIB_Delete_(written);
        }
    }
    for (auto &[name, picture] : composed) DIB_Delete_(picture);
}

TEST_F(FigtoolExportOptions, SubsetInTheFlatLayoutWritesExactlyItsFiles) {
    ExportOptions o;
    ASSERT_EQ(ExportOptions_ParseList("frill", &o.dresses), 1);
    // The upper-case name must still match, and the file comes out under the catalogue's
    // lower-case spelling.
    ASSERT_EQ(ExportOptions_ParseList("ikari,SUMASHI", &o.expressions), 1);
    // Flat files carry character, dress and expression in one name, and the exact list below also
    // shows that no macro.txt is written.
    o.layout = EXPORT_LAYOUT_FLAT;
    const fs::path out = dir_ / "flat";
    std::string text;
    ASSERT_EQ(Export(out, &o, nullptr, &text), 0);
    EXPECT_NE(text.find("2 pictures written"), std::string::npos) << text;
    std::vector<std::string> names;
    for (const auto &[name, bytes] : Tree(out)) names.push_back(name);
    // The catalogue's order, lower-case ASCII; the katakana name stays.
    EXPECT_EQ(names, (std::vector<std::string>{disk_ + " frill ikari.png", disk_ + " frill sumashi.png"}));
}

TEST_F(FigtoolExportOptions, NamesTheDesignLacksAreRefused) {
    const struct {
        const char *what;
        // Each list pairs a known name with an unknown one, so a partial match must be refused
        // too; an empty list selects nothing in particular and cannot cause the refusal.
        std::vector<std::string> dresses, expressions;
        const char *says;
    } cases[] = {
        {"dress", {"frill", "cape"}, {}, "the design has no dress with the folder cape"},
        {"expression", {}, {"niko", "warai"}, "the design has no expression warai"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ExportOptions o;
        o.dresses = c.dresses;
        o.expressions = c.expressions;
        const fs::path out = dir_ / (std::string("refused ") + c.what);
        std::string err;
        EXPECT_EQ(Export(out, &o, &err), 2);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // The refusal has to come before the output folder is created.
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
