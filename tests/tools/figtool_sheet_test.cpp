// `figtool sheet`: the grid of a design with two marked dresses and one that
// is not, over the generated sample data. Each cell must hold the exported
// picture of its dress and expression, scaled by DIB_CreateScaled; each
// caption band must show its dress's name on the first line and its
// expression's on the second; the program must write the same sheet.
#include "figtool.h"

#include "export/export_design.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include "part_set.h"
#endif

namespace {

namespace fs = std::filesystem;

const CatalogueEntry *At(const DynArray *list, int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

// Pixel (x, y) from the top as blue, green, red, alpha.
const uint8_t *Px(DIB dib, int x, int y) {
    return DIB_Pixels(dib) + (size_t)DIB_Pitch(dib) * (DIB_Height(dib) - 1 - y) + (size_t)x * 4;
}

bool SameArea(DIB a, int ax, int ay, DIB b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; y++)
        if (memcmp(Px(a, ax, ay + y), Px(b, bx, by + y), (size_t)w * 4) != 0) return false;
    return true;
}

// Pixels of the area that are not the caption band's opaque white.
int Inked(DIB dib, const RECT &r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) {
            const uint8_t *p = Px(dib, x, y);
            n += p[3] == 255 && (p[0] < 200 || p[1] < 200 || p[2] < 200);
        }
    return n;
}

std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FigtoolSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        DIB_InitGlobal();
        work_ = fs::temp_directory_path() /
                ("fig_sheet_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
#if defined(_WIN32)
        const char *sample = getenv("FIG_SAMPLE_DATA");
        ASSERT_TRUE(sample && *sample) << "FIG_SAMPLE_DATA names no generated sample folder";
        data_ = sample;
#else
        data_ = (work_ / "pack").string();
        ASSERT_TRUE(sg::WritePartSet(data_ + "/data"));
#endif
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }

    // Dresses "制服" and "水着" marked, "私服" between them not; hair 1 in
    // its own colour.
    std::string SaveDesign() {
        WorkingFolder here(data_.c_str());
        Catalogue_Load();
        CharacterRecord *r = Character_New("");
        free(r->name);
        r->name = strdup("sheet");
        r->hair = r->backHair = 1;
        r->defaultHairColor = 0;
        r->hairColor = HlsColor{170, 100, 200};
        Character_FreeDresses(r);
        const char *names[] = {"制服", "私服", "水着"};
        for (int i = 0; i < 3; i++) {
            DressRecord *d = Dress_New();
            free(d->name);
            d->name = strdup(names[i]);
            free(d->folder);
            d->folder = strdup(("d" + std::to_string(i)).c_str());
            d->output = i == 1 ? 0 : 1;
            PtrArray_Append(r->dresses, d);
        }
        std::string path = (work_ / "design.tav").string();
        EXPECT_EQ(Design_WriteFile(r, path.c_str()), 1);
        Character_FreeDresses(r);
        Character_Free(r);
        return path;
    }

    // What the export writes for the same choices, composed from a model
    // made here by hand; the catalogue stays loaded for the names.
    void Export(const std::string &root) {
        WorkingFolder here(data_.c_str());
        Catalogue_Load();
        const Catalogue *c = Catalogue_Get();
        CharaModel m;
        CharaModel_Init(&m);
        m.brow = At(c->brows, 0);
        m.eye = At(c->eyes, 0);
        m.mouth = At(c->mouths, 0);
        m.cheek = At(c->cheeks, 0);  // a design keeps the page's first cheek
        m.frontHair = m.backHair = At(c->hairs, 1);
        m.expression = At(c->expressions, 0);
        const HlsColor hair = {170, 100, 200};
        CharaModel_SetColor(&m, 2005, &hair);
        for (int j = 0; j < PtrArray_Count(c->expressions); j++)
            expressions_.push_back(At(c->expressions, j));
        // The dresses as SaveDesign makes them: each worn in its pictures.
        CharacterRecord *r = Character_New("");
        free(r->name);
        r->name = strdup("sheet");
        Character_FreeDresses(r);
        for (int i = 0; i < 3; i++) {
            DressRecord *d = Dress_New();
            free(d->folder);
            d->folder = strdup(("d" + std::to_string(i)).c_str());
            d->output = i == 1 ? 0 : 1;
            PtrArray_Append(r->dresses, d);
        }
        ExportDesign design;
        design.record = r;
        design.catalogue = c;
        design.chara = &m;
        ExportReport report;
        Export_Design(&design, data_.c_str(), root.c_str(), &report);
        EXPECT_EQ(report.failed, 0) << report.firstFailed;
        Character_FreeDresses(r);
        Character_Free(r);
    }

    fs::path work_;
    std::string data_;
    std::vector<const CatalogueEntry *> expressions_;
};

TEST(SheetLayout, SizesAndBounds) {
    struct Case {
        int rows, columns;
        double scale;
        int ok, cellWidth, cellHeight;
    } cases[] = {
        {2, 8, 0.5, 1, 180, 240}, {1, 1, 1.0, 1, 360, 480}, {3, 8, 0.25, 1, 90, 120}, {1, 1, 0.1, 1, 36, 48},
        {1, 1, 2.0, 1, 720, 960}, {1, 1, 0.05, 0, 0, 0},    {1, 1, 2.5, 0, 0, 0},     {1, 1, NAN, 0, 0, 0},
        {0, 8, 0.5, 0, 0, 0},     {1, 0, 0.5, 0, 0, 0},     {200, 8, 0.5, 0, 0, 0},   {1, 100, 0.5, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " at " << c.scale);
        SheetLayout l;
        ASSERT_EQ(Sheet_Layout(c.rows, c.columns, c.scale, &l), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(l.cellWidth, c.cellWidth);
        EXPECT_EQ(l.cellHeight, c.cellHeight);
        EXPECT_GE(l.captionHeight, 2 * 12);
        // Cells tile the sheet with a gap around and between them, never overlapping.
        RECT last = Sheet_CaptionRect(&l, c.rows - 1, c.columns - 1);
        EXPECT_EQ(last.right + l.gap, l.width);
        EXPECT_EQ(last.bottom + l.gap, l.height);
        if (c.columns > 1) {
            EXPECT_EQ(Sheet_PictureRect(&l, 0, 1).left, Sheet_PictureRect(&l, 0, 0).right + l.gap);
        }
        if (c.rows > 1) {
            EXPECT_EQ(Sheet_PictureRect(&l, 1, 0).top, Sheet_CaptionRect(&l, 0, 0).bottom + l.gap);
        }
    }
}

TEST_F(FigtoolSheet, CellsAreTheExportedPicturesScaledAndCaptioned) {
    std::string design = SaveDesign();
    std::string sheetPath = (work_ / "sheet.png").string();
    std::string out, err;
    ASSERT_EQ(Figtool_Sheet(design.c_str(), data_.c_str(), sheetPath.c_str(), 0.5, out, err), 0) << err;
    EXPECT_EQ(out, "2 x 8 pictures, 1476 x 556 pixels\n");
    // After the sheet, which frees its catalogue when done.
    std::string root = (work_ / "out").string();
    Export(root);
    ASSERT_EQ(expressions_.size(), 8u);

    DIB sheet = DIB_CreateFromFile(sheetPath.c_str());
    ASSERT_NE(sheet, nullptr);
    SheetLayout l;
    ASSERT_EQ(Sheet_Layout(2, 8, 0.5, &l), 1);
    ASSERT_EQ(DIB_Width(sheet), l.width);
    ASSERT_EQ(DIB_Height(sheet), l.height);
    ASSERT_EQ(DIB_Bits(sheet), 32);

    const char *folders[] = {"d0", "d2"};  // rows: the marked dresses in list order
    std::vector<DIB> cells;
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 8; col++) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
            std::string png = root + "\\sheet\\" + folders[row] + "\\" + expressions_[col]->folder + ".png";
            DIB exported = DIB_CreateFromFile(png.c_str());
            ASSERT_NE(exported, nullptr) << png;
            DIB want = DIB_CreateScaled(exported, l.cellWidth, l.cellHeight);
            DIB_Delete_(exported);
            RECT cell = Sheet_PictureRect(&l, row, col);
            EXPECT_TRUE(SameArea(sheet, cell.left, cell.top, want, 0, 0, l.cellWidth, l.cellHeight));
            cells.push_back(want);

            // Both caption lines carry text, and nothing spills into the gap.
            RECT band = Sheet_CaptionRect(&l, row, col);
            int mid = band.top + l.captionHeight / 2;
            EXPECT_GT(Inked(sheet, RECT{band.left, band.top, band.right, mid}), 20);
            EXPECT_GT(Inked(sheet, RECT{band.left, mid, band.right, band.bottom}), 20);
            EXPECT_EQ(Px(sheet, band.right, band.top + 5)[3], 0);
            EXPECT_EQ(Px(sheet, band.left, band.bottom)[3], 0);
        }
    // The pictures differ by expression, so a misplaced cell cannot match.
    EXPECT_FALSE(SameArea(cells[0], 0, 0, cells[2], 0, 0, l.cellWidth, l.cellHeight));

    // First line: the dress, the same along a row and different between the
    // rows; second line: the expression, the same down a column.
    RECT b00 = Sheet_CaptionRect(&l, 0, 0), b01 = Sheet_CaptionRect(&l, 0, 1),
         b10 = Sheet_CaptionRect(&l, 1, 0);
    int half = l.captionHeight / 2;
    EXPECT_TRUE(SameArea(sheet, b00.left, b00.top, sheet, b01.left, b01.top, l.cellWidth, half));
    EXPECT_FALSE(SameArea(sheet, b00.left, b00.top, sheet, b10.left, b10.top, l.cellWidth, half));
    EXPECT_TRUE(
        SameArea(sheet, b00.left, b00.top + half, sheet, b10.left, b10.top + half, l.cellWidth, half));
    EXPECT_FALSE(
        SameArea(sheet, b00.left, b00.top + half, sheet, b01.left, b01.top + half, l.cellWidth, half));
    for (DIB d : cells) DIB_Delete_(d);
    DIB_Delete_(sheet);
    Catalogue_Free();
}

// The program as a user runs it: the same sheet as the command's function,
// and the failures a user meets reported by status.
TEST_F(FigtoolSheet, TheProgramWritesTheSameSheet) {
    std::string design = SaveDesign();
    Catalogue_Free();
    std::string mine = (work_ / "lib.png").string(), theirs = (work_ / "tool.png").string();
    std::string out, err;
    ASSERT_EQ(Figtool_Sheet(design.c_str(), data_.c_str(), mine.c_str(), 0.25, out, err), 0) << err;

    std::string tool = FIGTOOL_PROGRAM;
#if defined(_WIN32)
    for (char &c : tool)
        if (c == '/') c = '\\';
    if (tool[0] == '\\') tool = "Z:" + tool;
#endif
    auto run = [&](const std::string &args) {
        std::string command = "\"" + tool + "\" sheet " + args;
#if defined(_WIN32)
        command = "\"" + command + " > NUL 2>&1\"";  // cmd strips the outer quotes
#else
        command += " > /dev/null 2>&1";
#endif
        int status = system(command.c_str());
#if !defined(_WIN32)
        if (WIFEXITED(status)) status = WEXITSTATUS(status);
#endif
        return status;
    };
    std::string q = "\"";
    ASSERT_EQ(run(q + design + q + " --data " + q + data_ + q + " --out " + q + theirs + q + " --scale 0.25"),
              0);
    EXPECT_EQ(Slurp(theirs), Slurp(mine));
    EXPECT_FALSE(Slurp(mine).empty());

    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {q + design + q + " --data " + q + data_ + q, 2},                                // no --out
        {q + design + q + " --data " + q + data_ + q + " --out x.png --scale 9", 2},     // scale too large
        {q + design + q + " --data " + q + data_ + q + " --out x.png --scale half", 2},  // not a number
        {q + (work_ / "missing.tav").string() + q + " --data " + q + data_ + q + " --out x.png", 2},
    };
    for (const Case &c : cases) EXPECT_EQ(run(c.args), c.status) << c.args;
}

// --data may name the data folder itself; a folder without parts gives no
// sheet, and says why.
TEST_F(FigtoolSheet, DataIsTheDataFolderOrTheFolderThatHoldsIt) {
    std::string design = SaveDesign();
    Catalogue_Free();
    const std::string holder = (work_ / "holder.png").string(), itself = (work_ / "itself.png").string();
    std::string out, err;
    ASSERT_EQ(Figtool_Sheet(design.c_str(), data_.c_str(), holder.c_str(), 0.25, out, err), 0) << err;
    const std::string dataFolder = (fs::path(data_) / "data").string();
    ASSERT_EQ(Figtool_Sheet(design.c_str(), dataFolder.c_str(), itself.c_str(), 0.25, out, err), 0) << err;
    EXPECT_FALSE(Slurp(holder).empty());
    EXPECT_EQ(Slurp(itself), Slurp(holder));

    const fs::path empty = work_ / "empty";
    fs::create_directories(empty);
    const std::string none = (work_ / "none.png").string();
    err.clear();
    EXPECT_EQ(Figtool_Sheet(design.c_str(), empty.string().c_str(), none.c_str(), 0.25, out, err), 2);
    EXPECT_NE(err.find("no part folder"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(none));
}

}  // namespace
