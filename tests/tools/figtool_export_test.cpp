// `figtool export` over the generated sample data and its demo design: the
// pictures of every marked dress and expression with the macro list, each
// picture the composition of the design's choices, a progress line per
// picture, and the refusals and failure report of the designer's export.
#include "figtool.h"

#include "model/character_picture.h"
#include "export/export_design.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/accessory_layers.h"
#include "model/dress.h"
#include "compose/blank_png.h"
#include "part_set.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gathers the paths of the .png files at any depth below root and sorts them, because directory
// iteration has no fixed order. A root that does not exist gives an empty list instead of the
// exception the iterator would throw. Other files, such as macro.txt, are passed over.
std::vector<fs::path> Pictures(const fs::path &root) {
    std::vector<fs::path> found;
    if (!fs::exists(root)) return found;
    for (const auto &e : fs::recursive_directory_iterator(root))
        if (e.path().extension() == ".png") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

// The list holds untyped pointers and the cast is unchecked, so pass only lists of catalogue
// entries, not r->dresses, which holds DressRecord.
const CatalogueEntry *At(const DynArray *list, int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

// Both tests share one folder, made once for the suite: the part set in data and the design
// demo.tav. A test adds files under names of its own and leaves these two as they are, since the
// other test reads them too.
class FigtoolExport : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DIB_InitGlobal();
        // The process id keeps test programs that run at the same time out of each other's folder;
        // remove_all then clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("fig_figtool_export_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(sg::WritePartSet((dir_ / "data").string()));
        ASSERT_TRUE(sg::WriteDemoDesign((dir_ / "data").string(), (dir_ / "demo.tav").string()));
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // The demo design changed by `edit` and saved under another name.
    std::string EditedDemo(const char *name, void (*edit)(CharacterRecord *)) {
        // Catalogue_Load takes no path, so the working folder is first moved to the one that holds
        // data. It is put back at the end; the design paths are absolute and unaffected by the
        // move.
        fs::path old = fs::current_path();
        fs::current_path(dir_);
        Catalogue_Load();
        CharacterRecord *r = Design_ReadFile((dir_ / "demo.tav").string().c_str());
        // EXPECT and a plain if are used because the ASSERT macros return without a value, which a
        // function returning a string does not allow.
        EXPECT_TRUE(r);
        std::string path = (dir_ / name).string();
        if (r) {
            edit(r);
            EXPECT_TRUE(Design_WriteFile(r, path.c_str()));
            // The dresses go first, as they are reached through the record that Character_Free
            // releases.
            Character_FreeDresses(r);
            Character_Free(r);
        }
        Catalogue_Free();
        fs::current_path(old);
        return path;
    }

    // Static because SetUpTestSuite runs without a test object, before the first test of the
    // suite.
    static fs::path dir_;
};

fs::path FigtoolExport::dir_;

// Two of the demo's three dresses are marked: 2 x the catalogue's
// expressions, each picture the design's composition in that expression.
TEST_F(FigtoolExport, WritesEveryMarkedDressAndExpression) {
    const fs::path out = dir_ / "out";
    FILE *progress = tmpfile();
    ASSERT_TRUE(progress);
    std::string text, err;
    ASSERT_EQ(Figtool_Export((dir_ / "demo.tav").string().c_str(), dir_.string().c_str(),
                             out.string().c_str(), 0, progress, text, err),
              0)
        << err;
    EXPECT_EQ(err, "");

    fs::path old = fs::current_path();
    fs::current_path(dir_);
    Catalogue_Load();
    const Catalogue *cat = Catalogue_Get();
    const int expressions = PtrArray_Count(cat->expressions);
    ASSERT_GT(expressions, 1);
    const std::vector<fs::path> pictures = Pictures(out);
    EXPECT_EQ(static_cast<int>(pictures.size()), 2 * expressions);
    EXPECT_NE(text.find(std::to_string(2 * expressions) + " pictures written"), std::string::npos) << text;

    // The progress names each picture once, in the job's order.
    rewind(progress);
    int lines = 0;
    for (int c; (c = fgetc(progress)) != EOF;) lines += c == '\n';
    fclose(progress);
    EXPECT_EQ(lines, 2 * expressions);

    // The first dress's picture in the second expression, composed again
    // from the design's choices.
    CharacterRecord *r = Design_ReadFile((dir_ / "demo.tav").string().c_str());
    ASSERT_TRUE(r);
    const DressRecord *first = static_cast<const DressRecord *>(PtrArray_Get(r->dresses, 0));
    // The character's folder ﾃﾞﾓ under its UTF-8 name, as every program
    // here names it (not its Shift-JIS bytes C3 DE D3).
    const fs::path character = out / "\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBE\x93";
    EXPECT_FALSE(fs::exists(out / "\xC3\xDE\xD3"));
    const CatalogueEntry *expression = At(cat->expressions, 1);
    const fs::path picture = character / first->folder / (std::string(expression->folder) + ".png");
    EXPECT_TRUE(fs::exists(character / "macro.txt"));
    ASSERT_TRUE(fs::exists(picture)) << picture;
    // That picture composed afresh, as the preview composes it: the
    // design's choices wearing dress 0 (marked) in expression 1.
    CharaModel model;
    CharaModel_Init(&model);
    model.brow = At(cat->brows, r->brow);
    model.eye = At(cat->eyes, r->eye);
    model.mouth = At(cat->mouths, r->mouth);
    model.cheek = At(cat->cheeks, 0);
    model.frontHair = At(cat->hairs, r->hair);
    model.backHair = At(cat->hairs, r->backHair);
    CharaModel_SetColor(&model, 2002, &r->browColor);
    CharaModel_SetColor(&model, 2003, &r->eyeColor);
    CharaModel_SetColor(&model, 2004, &r->mouthColor);
    CharaModel_SetColor(&model, 2005, &r->hairColor);
    CharaModel_WearDress(&model, first, cat->dresses, cat->accessories);
    CharacterPicture fresh;
    ASSERT_EQ(CharacterPicture_Compose(&model, nullptr, expression, &fresh), 1);
    struct Want {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
    } want;
    want.w = DIB_Width(fresh.picture);
    want.h = DIB_Height(fresh.picture);
    want.pixels.assign(DIB_Pixels(fresh.picture),
                       DIB_Pixels(fresh.picture) + static_cast<size_t>(DIB_Pitch(fresh.picture)) * want.h);
    CharacterPicture_Free(&fresh);
    DIB written = DIB_CreateFromFile(Figtool_DesignerPath(picture.string().c_str()).c_str());
    ASSERT_TRUE(written);
    ASSERT_EQ(DIB_Width(written), want.w);
    ASSERT_EQ(DIB_Height(written), want.h);
    ASSERT_EQ(DIB_Bits(written), 32);
    EXPECT_TRUE(std::equal(want.pixels.begin(), want.pixels.end(), DIB_Pixels(written)));
    DIB_Delete_(written);
    Character_FreeDresses(r);
    Character_Free(r);
    Catalogue_Free();
    fs::current_path(old);
}

// What the designer refuses is refused here too, with its message and
// nothing written; a file that cannot be written is reported and fails the
// command.
TEST_F(FigtoolExport, RefusalsAndFailuresExitNonZero) {
    const std::string spaced = EditedDemo("spaced.tav", [](CharacterRecord *r) {
        free(r->name);
        r->name = Str_Dup("a b");
    });
    const std::string blank = EditedDemo("blank.tav", [](CharacterRecord *r) {
        free(r->name);
        r->name = Str_Dup("");
    });
    // Names the designer accepts but the system's encoding (UTF-8) cannot
    // carry: a byte with no character in code page 932.
    const std::string unwritableName = EditedDemo("unwritable_name.tav", [](CharacterRecord *r) {
        free(r->name);
        r->name = Str_Dup("a\x80");
    });
    const std::string unwritableDress = EditedDemo("unwritable_dress.tav", [](CharacterRecord *r) {
        DressRecord *d = static_cast<DressRecord *>(PtrArray_Get(r->dresses, 0));
        free(d->folder);
        d->folder = Str_Dup("d\xFD");
        d->output = 1;
    });
    const std::string unmarked = EditedDemo("unmarked.tav", [](CharacterRecord *r) {
        for (int32_t i = 0; i < PtrArray_Count(r->dresses); i++)
            static_cast<DressRecord *>(PtrArray_Get(r->dresses, i))->output = 0;
    });
    const std::string clash = EditedDemo("clash.tav", [](CharacterRecord *r) {
        // The reader takes folder names that differ only in case.
        const char *folders[] = {"casual", "CASUAL"};
        for (int32_t i = 0; i < 2 && i < PtrArray_Count(r->dresses); i++) {
            DressRecord *d = static_cast<DressRecord *>(PtrArray_Get(r->dresses, i));
            free(d->folder);
            d->folder = Str_Dup(folders[i]);
            d->output = 1;
        }
    });
    const std::string dotCut = EditedDemo("dotcut.tav", [](CharacterRecord *r) {
        free(r->name);
        r->name = Str_Dup((std::string(30, 'a') + ".bcd").c_str());
    });
    const std::string device = EditedDemo("device.tav", [](CharacterRecord *r) {
        free(r->name);
        r->name = Str_Dup("CON");
    });
    const std::string damaged = (dir_ / "damaged.tav").string();
    {
        std::ofstream f(damaged, std::ios::binary);
        f.write("TAV\0\x64\0\0\0\x40", 9);
    }
    const std::string demo = (dir_ / "demo.tav").string();
    const std::string blocked = (dir_ / "blocked").string();
    { std::ofstream f(blocked); }  // a file where the output root should be a folder

    const struct {
        const char *what;
        std::string design;
        std::string out;
        int status;
        const char *says;
    } cases[] = {
        {"name with a space", spaced, (dir_ / "o1").string(), 1, "次の文字は使えません。"},
        {"empty name", blank, (dir_ / "o2").string(), 1, "名前を入力して下さい。"},
        {"no dress marked", unmarked, (dir_ / "o3").string(), 1, "no dress"},
        {"two dresses in one folder", clash, (dir_ / "o9").string(), 1, "同じﾌｫﾙﾀﾞに出力されます"},
        {"name cut ending in a dot", dotCut, (dir_ / "o10").string(), 1, "先頭31ﾊﾞｲﾄ"},
        {"device name", device, (dir_ / "o11").string(), 1, "装置名"},
        {"name without UTF-8 form", unwritableName, (dir_ / "o7").string(), 1, "\"a\\x80\" has no form"},
        {"dress folder without UTF-8 form", unwritableDress, (dir_ / "o8").string(), 1,
         "\"d\\xFD\" has no form"},
        {"damaged design", damaged, (dir_ / "o4").string(), 2, "ﾌｧｲﾙが開けません。"},
        {"missing design", (dir_ / "none.tav").string(), (dir_ / "o5").string(), 2, "ﾌｧｲﾙが開けません。"},
        {"output root is a file", demo, blocked, 1, "個のファイルを出力できませんでした。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string out, err;
        EXPECT_EQ(
            Figtool_Export(c.design.c_str(), dir_.string().c_str(), c.out.c_str(), 0, nullptr, out, err),
            c.status);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        if (c.out != blocked) {
            EXPECT_FALSE(fs::exists(c.out));
        }
    }
    std::string out, err;
    EXPECT_EQ(Figtool_Export(demo.c_str(), (dir_ / "no such folder").string().c_str(),
                             (dir_ / "o6").string().c_str(), 0, nullptr, out, err),
              2);
}

// --data names the folder that holds "data" or the data folder itself, with
// or without a trailing separator: the same pictures either way.
TEST_F(FigtoolExport, DataIsTheDataFolderOrTheFolderThatHoldsIt) {
    const std::string demo = (dir_ / "demo.tav").string();
    std::vector<std::vector<fs::path>> written;
    const std::string givens[] = {dir_.string(), (dir_ / "data").string(), (dir_ / "data").string() + "/"};
    for (const std::string &given : givens) {
        SCOPED_TRACE(given);
        const fs::path out = dir_ / ("by-data-" + std::to_string(written.size()));
        std::string text, err;
        EXPECT_EQ(Figtool_Export(demo.c_str(), given.c_str(), out.string().c_str(), 0, nullptr, text, err), 0)
            << err;
        EXPECT_EQ(err, "");
        std::vector<fs::path> names;
        for (const fs::path &p : Pictures(out)) names.push_back(fs::relative(p, out));
        written.push_back(names);
    }
    ASSERT_EQ(written[0].size(), 16u);
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[2], written[0]);
    for (size_t i = 0; i < written[0].size(); i++) {
        std::ifstream a(dir_ / "by-data-0" / written[0][i], std::ios::binary), b(dir_ / "by-data-1" / written[0][i], std::ios::binary);
        EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)))
            << written[0][i];
    }
}

// Without a part folder, from the working folder or the folder given,
// nothing is written and the command says why.
TEST_F(FigtoolExport, NoPartFolderWritesNothingAndSaysSo) {
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty / "sub");
    const fs::path bare = dir_ / "bare";
    fs::create_directories(bare / "data");  // a data folder without parts
    const std::string demo = (dir_ / "demo.tav").string();
    const struct {
        const char *what;
        fs::path cwd;
        const char *data;
    } cases[] = {
        {"working folder without data", empty, nullptr},
        {"a folder without data", dir_, "empty/sub"},
        {"a data folder without parts", dir_, "bare/data"},
        {"a folder whose data has no parts", dir_, "bare"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = dir_ / "nothing-out";
        fs::path old = fs::current_path();
        fs::current_path(c.cwd);
        std::string text, err;
        EXPECT_EQ(Figtool_Export(demo.c_str(), c.data, out.string().c_str(), 0, nullptr, text, err), 2);
        fs::current_path(old);
        EXPECT_NE(err.find("no part folder"), std::string::npos) << err;
        EXPECT_NE(err.find("./data"), std::string::npos) << err;  // in the system's form
        EXPECT_EQ(text.find("written"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A pack that has only the face pictures of one expression: each dress's
// pictures in the other expressions would show nothing, so the command says
// so and fails, and as a failed export it puts nothing in place.
TEST_F(FigtoolExport, PicturesThatWouldShowNothingAreNotWritten) {
    const fs::path pack = dir_ / "niko-only";
    fs::remove_all(pack);
    fs::create_directories(pack);
    fs::copy(dir_ / "data", pack / "data", fs::copy_options::recursive);
    for (const auto &e : fs::recursive_directory_iterator(pack / "data")) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".png" && name.rfind("niko_", 0) != 0) fs::remove(e.path());
    }
    const fs::path out = dir_ / "niko-out";
    std::string text, err;
    EXPECT_EQ(Figtool_Export((dir_ / "demo.tav").string().c_str(), pack.string().c_str(), out.string().c_str(), 0,
                             nullptr, text, err),
              1);
    EXPECT_NE(err.find("14 pictures would show nothing"), std::string::npos) << err;
    EXPECT_TRUE(Pictures(out).empty());
    EXPECT_NE(text.find("nothing written under " + out.string()), std::string::npos) << text;
}

// A dress's accessory whose three layers are valid 8192 x 8192 pictures:
// that dress's pictures fail with the pictures named and why, nothing of
// the export is put in place (the other dresses' pictures neither), and the
// command needs no more memory than a normal export.
TEST_F(FigtoolExport, PartPicturesTooLargeFailTheirPicturesAndSayWhy) {
    blankpng::HugeLayers huge(dir_ / "data" / "accesary" / "ribbon", "ribbon", 8192);
    const fs::path out = dir_ / "huge_out";
    std::string text, err;
    EXPECT_EQ(Figtool_Export((dir_ / "demo.tav").string().c_str(), dir_.string().c_str(), out.string().c_str(),
                             0, nullptr, text, err),
              1);
    EXPECT_NE(err.find("個のファイルを出力できませんでした。"), std::string::npos) << err;
    EXPECT_EQ(text.find("pictures written"), std::string::npos) << text;
    EXPECT_NE(text.find("nothing written under"), std::string::npos) << text;
    for (const char *role : {"_a", "_b", "_c"})
        EXPECT_NE(err.find(std::string("ribbon") + role + ".png (画像が大きすぎます)"), std::string::npos) << err;
    // The demo's first dress wears the ribbon, the second does not.
    // The character's folder ﾃﾞﾓ, under its UTF-8 name.
    const fs::path character = out / "\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBE\x93";
    EXPECT_FALSE(fs::exists(character / "blazer" / "sumashi.png"));
    EXPECT_FALSE(fs::exists(character / "frill" / "sumashi.png"));
    EXPECT_FALSE(fs::exists(character / "macro.txt"));
}

}  // namespace
