// The export job with options, over a fake composition: which pictures are
// written where, the first pass of trim "character", the boxes, the
// transparent pictures and the manifest.
#include "export/sprite_export.h"

#include "compose/compose_test_util.h"
#include "dirkit.h"
#include "dynarray.h"
#include "model/dress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cmptest::Px;
using cmptest::ScratchDir;

const char *const kExpressions[] = {"sumashi", "niko", "naki"};
// Parallel to kExpressions, so both must keep the same order; the manifest gives these as the
// names beside the folders.
const char *const kExpressionNames[] = {"Plain", "Smile", "Tears"};

// Draws picture (i, j) as a block whose place and size follow i and j, so
// every picture has its own box; expression `blank` draws nothing.
struct Fake {
    std::string log;  // one letter a call: d(ress), e(xpression), f(ile), c(ompose)
    // An expression index: 1 leaves "niko" undrawn for every dress, and -1 matches none.
    int blank = -1;
};

// Blocks must stay inside the 36 by 48 canvas, since Compose does not clip. The largest indices
// used, (2, 2), give {12, 10, 7, 9}, which ends at 19 both ways.
SpriteBox BlockOf(int32_t i, int32_t j) { return {4 + 3 * i + j, 6 + 2 * j, 5 + i, 7 + j}; }

// The call is logged before the blank test, so an undrawn picture still shows as a 'c'. Only the
// block is written, so the canvas has to arrive cleared; pixels left from another picture would
// widen the measured box.
int Compose(void *c, int32_t i, int32_t j, DIB picture) {
    Fake *f = static_cast<Fake *>(c);
    f->log += 'c';
    if (j == f->blank) return 1;
    const SpriteBox b = BlockOf(i, j);
    // Two channels tell the picture and the third the position, so a swapped or shifted picture
    // fails the comparison. The top row has alpha 128, so a box that counted only opaque pixels
    // would lose it.
    for (int y = b.y; y < b.y + b.h; y++)
        for (int x = b.x; x < b.x + b.w; x++)
            cmptest::SetPx(picture, x, y, {40 * i, 60 * j, x + y, y == b.y ? 128 : 255});
    return 1;
}

// The picture Compose draws, as the export's canvas holds it.
DIB Composed(int32_t i, int32_t j) {
    // A Fake of its own keeps this call out of the tested log and ignores its blank setting. The
    // caller deletes the picture returned.
    Fake f;
    DIB dib = DIB_Create(32, 36, 48);
    Compose(&f, i, j, dib);
    return dib;
}

// The job only points at the root, dresses and options, so these must outlive it. RunJob holds
// them as reference or pointer parameters until the export returns.
ExportJob MakeJob(Fake *f, const std::string &root, const std::vector<ExportDress> &dresses,
                  const ExportOptions *options) {
    ExportJob job = {};
    job.name = "Abc";
    job.root = root.c_str();
    job.dresses = dresses.data();
    job.dressCount = static_cast<int32_t>(dresses.size());
    job.expressions = kExpressions;
    job.expressionNames = kExpressionNames;
    job.expressionCount = 3;
    job.macroExpressions = kExpressions;
    job.macroCount = 3;
    job.width = 36;
    job.height = 48;
    // The hooks append to one log without a lock, and tests compare its exact order, so they have
    // to be called one after another.
    job.hooks.context = f;
    job.hooks.selectDress = [](void *c, int32_t) { static_cast<Fake *>(c)->log += 'd'; };
    job.hooks.selectExpression = [](void *c, int32_t, int32_t) { static_cast<Fake *>(c)->log += 'e'; };
    job.hooks.file = [](void *c, const char *) { static_cast<Fake *>(c)->log += 'f'; };
    job.hooks.compose = Compose;
    job.options = options;
    return job;
}

ExportReport RunJob(Fake *f, const std::string &root, const std::vector<ExportDress> &dresses,
                    const ExportOptions *options) {
    ExportJob job = MakeJob(f, root, dresses, options);
    ExportReport report;
    Export_Execute(&job, &report);
    return report;
}

bool Exists(const std::string &path) { return FILE_Status(path.c_str(), -1) == FILE_STATUS_OK; }

std::string ReadText(const std::string &path) {
    std::vector<uint8_t> bytes = pbtest::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Every pixel of the picture equals the canvas's pixel at the box's offset.
void ExpectPlacedAt(DIB written, DIB whole, const SpriteBox &box) {
    // The size comes first because the loop reads the written picture across the whole box. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(DIB_Width(written), box.w);
    ASSERT_EQ(DIB_Height(written), box.h);
    // The loop covers the whole canvas, not just the box: outside it the canvas must be fully
    // zero, so a box that cuts off drawn pixels fails.
    for (int y = 0; y < DIB_Height(whole); y++)
        for (int x = 0; x < DIB_Width(whole); x++) {
            const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            const std::vector<int> placed =
                inside ? Px(written, x - box.x, y - box.y) : std::vector<int>(4, 0);
            ASSERT_EQ(placed, Px(whole, x, y)) << x << "," << y;
        }
}

TEST(SpriteExportTest, SubsetInTheFlatLayoutWithoutMacroListOrManifest) {
    const std::string root = ScratchDir();
    std::vector<ExportDress> dresses = {{"default", 1}, {"Red", 0}, {"blue", 1}};
    ExportOptions o;
    // The list replaces the marks: "Red" is taken though unmarked, and "default" is left out
    // though marked.
    o.dresses = {"red", "blue"};
    o.expressions = {"naki", "niko"};
    o.layout = EXPORT_LAYOUT_FLAT;
    EXPECT_EQ(SpriteExport_PictureCount(&o, dresses.data(), 3, kExpressions, 3), 4);
    // Null options count as the defaults: two marked dresses times three expressions.
    EXPECT_EQ(SpriteExport_PictureCount(nullptr, dresses.data(), 3, kExpressions, 3), 6);
    Fake f;
    const ExportReport report = RunJob(&f, root, dresses, &o);
    EXPECT_EQ(report.written, 4);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(f.log, "defcefcdefcefc");  // one pass: each dress, then each expression's file
    for (const char *name :
         {"abc red niko.png", "abc red naki.png", "abc blue niko.png", "abc blue naki.png"}) {
        SCOPED_TRACE(name);
        DIB pic = DIB_CreateFromFile((root + "\\" + name).c_str());
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(DIB_Width(pic), 36);
        DIB_Delete_(pic);
    }
    EXPECT_FALSE(Exists(root + "\\abc default niko.png"));
    EXPECT_FALSE(Exists(root + "\\abc red sumashi.png"));
    EXPECT_FALSE(Exists(root + "\\Abc\\macro.txt"));
    EXPECT_FALSE(Exists(root + "\\sprites.json"));
}

TEST(SpriteExportTest, CharacterTrimMeasuresEveryPictureFirstAndCutsAllToTheUnion) {
    const std::string root = ScratchDir();
    DressRecord *everyday = Dress_New();
    // The record owns its name, so the old string is freed and replaced by a heap copy.
    Mem_Free(everyday->name);
    everyday->name = Str_Dup("Everyday");
    // The unmarked dress in the middle makes indices 0 and 2 the exported ones, which catches a
    // mix-up of design index and export position.
    std::vector<ExportDress> dresses = {{"default", 1, everyday}, {"off", 0}, {"red", 1}};
    ExportOptions o;
    o.trim = EXPORT_TRIM_CHARACTER;
    Fake f;
    const ExportReport report = RunJob(&f, root, dresses, &o);
    EXPECT_EQ(report.written, 6);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(report.transparent, 0);
    // The first pass composes every picture written, names none; the second
    // writes them.
    EXPECT_EQ(f.log,
              "dececec"
              "dececec"
              "defcefcefc"
              "defcefcefc");

    // With the empty start box adding nothing, the union runs from (4, 6), the corner of picture
    // (0, 0), to (19, 19), the end of (2, 2): {4, 6, 15, 13}.
    SpriteBox u = {0, 0, 0, 0};
    for (int i : {0, 2})
        for (int j = 0; j < 3; j++) u = SpriteBox_Union(u, BlockOf(i, j));
    for (int i : {0, 2})
        for (int j = 0; j < 3; j++) {
            SCOPED_TRACE(std::to_string(i) + " " + kExpressions[j]);
            DIB pic = DIB_CreateFromFile(
                (root + "\\Abc\\" + dresses[i].folder + "\\" + kExpressions[j] + ".png").c_str());
            ASSERT_NE(pic, nullptr);
            DIB whole = Composed(i, j);
            ExpectPlacedAt(pic, whole, u);
            DIB_Delete_(pic);
            DIB_Delete_(whole);
        }
    const std::string box = "[" + std::to_string(u.x) + ", " + std::to_string(u.y) + ", " +
                            std::to_string(u.w) + ", " + std::to_string(u.h) + "]";
    const std::string manifest = ReadText(root + "\\Abc\\sprites.json");
    EXPECT_NE(manifest.find("\"canvas\": [36, 48],\n  \"scale\": 100,\n  \"trim\": \"character\""),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find(
                  "{\"file\": \"default/sumashi.png\", \"dress\": {\"name\": \"Everyday\", \"folder\": "
                  "\"default\"}, \"expression\": {\"folder\": \"sumashi\", \"name\": \"Plain\"}, \"box\": " +
                  box + ", \"empty\": false}"),
              std::string::npos)
        << manifest;
    // This dress has no record, so its folder name stands in as the name.
    EXPECT_NE(manifest.find("{\"file\": \"red/naki.png\", \"dress\": {\"name\": \"red\""), std::string::npos);
    EXPECT_TRUE(Exists(root + "\\Abc\\macro.txt"));
    // Freed only now because the dress list points at the record while the export runs.
    Dress_Free(everyday);
}

TEST(SpriteExportTest, PictureTrimGivesEachItsBoxAndReportsWhatHasNothingDrawn) {
    const std::string root = ScratchDir();
    std::vector<ExportDress> dresses = {{"default", 1}};
    ExportOptions o;
    o.trim = EXPORT_TRIM_PICTURE;
    Fake f;
    f.blank = 1;
    const ExportReport report = RunJob(&f, root, dresses, &o);
    EXPECT_EQ(f.log, "defcefcefc");  // no first pass
    EXPECT_EQ(report.written, 3);
    // A transparent picture is still written, so it counts in both numbers.
    EXPECT_EQ(report.transparent, 1);
    EXPECT_EQ(std::string(report.firstTransparent), root + "\\Abc\\default\\niko.png");
    for (int j : {0, 2}) {
        DIB pic = DIB_CreateFromFile((root + "\\Abc\\default\\" + kExpressions[j] + ".png").c_str());
        ASSERT_NE(pic, nullptr);
        DIB whole = Composed(0, j);
        // Here the box is the picture's own: {6, 10, 5, 9} for "naki", not a union.
        ExpectPlacedAt(pic, whole, BlockOf(0, j));
        DIB_Delete_(pic);
        DIB_Delete_(whole);
    }
    // With nothing drawn there is no box to cut to, so the file holds a single transparent pixel;
    // "empty" in the manifest tells it from a real picture of that size.
    DIB blank = DIB_CreateFromFile((root + "\\Abc\\default\\niko.png").c_str());
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(DIB_Width(blank), 1);
    EXPECT_EQ(DIB_Height(blank), 1);
    EXPECT_EQ(Px(blank, 0, 0), (std::vector<int>{0, 0, 0, 0}));
    DIB_Delete_(blank);
    const std::string manifest = ReadText(root + "\\Abc\\sprites.json");
    EXPECT_NE(
        manifest.find("\"file\": \"default/niko.png\", \"dress\": {\"name\": \"default\", \"folder\": "
                      "\"default\"}, \"expression\": {\"folder\": \"niko\", \"name\": \"Smile\"}, \"box\": "
                      "[0, 0, 1, 1], \"empty\": true}"),
        std::string::npos)
        << manifest;
}

TEST(SpriteExportTest, ScaledPicturesAndABlockedManifest) {
    const std::string root = ScratchDir();
    std::vector<ExportDress> dresses = {{"default", 1}};
    ExportOptions o;
    o.scale = 50;
    o.expressions = {"sumashi"};
    // A folder where the manifest would go.
    pbtest::MakeDir(root + "\\Abc");
    // What a run before this one put in place (the scratch folder stays).
    for (const char *file : {"default\\sumashi.png", "macro.txt", "sprites.json"})
        FILE_Remove((root + "\\Abc\\" + file).c_str());
    // The folder takes the manifest's path, so that file cannot be put there. Any manifest of an
    // earlier run must be removed first, or it would hold the name.
    pbtest::MakeDir(root + "\\Abc\\sprites.json");
    Fake f;
    const ExportReport report = RunJob(&f, root, dresses, &o);
    // The picture counts as written although it never reaches its place; the failure counted is
    // the manifest's.
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(std::string(report.firstFailed), root + "\\Abc\\sprites.json");
    // Nothing of the failed export is put in place; once the way is clear
    // the same export is.
    EXPECT_FALSE(Exists(root + "\\Abc\\default\\sumashi.png"));
    EXPECT_FALSE(Exists(root + "\\Abc\\macro.txt"));
    ASSERT_TRUE(FILE_RemoveFolder((root + "\\Abc\\sprites.json").c_str()));
    const ExportReport again = RunJob(&f, root, dresses, &o);
    EXPECT_EQ(again.failed, 0) << again.firstFailed;
    // The picture, the macro list and the manifest, which the scale of 50 brings with it.
    EXPECT_EQ(again.placed, 3);
    DIB pic = DIB_CreateFromFile((root + "\\Abc\\default\\sumashi.png").c_str());
    ASSERT_NE(pic, nullptr);
    DIB whole = Composed(0, 0);
    // The expected picture comes from Sprite_Scale itself, so this checks the size and content
    // exported, not the quality of the scaling. Half of 36 by 48 is 18 by 24.
    DIB half = Sprite_Scale(whole, 18, 24);
    ASSERT_NE(half, nullptr);
    ExpectPlacedAt(pic, half, {0, 0, 18, 24});
    for (DIB d : {pic, whole, half}) DIB_Delete_(d);
    EXPECT_TRUE(Exists(root + "\\Abc\\macro.txt"));
}

}  // namespace
