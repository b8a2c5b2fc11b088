// A whole export from a design record: the pictures are a fresh composition
// of the same choices, pixel for pixel, in the job's files, whether they are
// encoded on the job's thread or on workers.
#include "export/export_design.h"

#include "compose/character_picture.h"
#include "compose/compose_test_util.h"
#include "model/character.h"
#include "model/dress.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

using cmptest::MakeDir;
using cmptest::ScratchDir;
using cmptest::SetPx;

// A data folder holding only a body picture: a half-transparent block.
std::string MakeDataFolder() {
    std::string folder = ScratchDir();
    MakeDir(folder + "\\data");
    MakeDir(folder + "\\data\\body");
    DIB body = DIB_Create(32, 40, 60);
    // The products stay within a byte, at most 39 * 6 = 234 and 59 * 4 = 236. Columns 0 to 19 are
    // opaque and 20 to 39 half transparent, so both kinds of alpha pass through composition and
    // PNG writing.
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 40; x++) SetPx(body, x, y, {x * 6, y * 4, 90, x < 20 ? 255 : 128});
    // GoogleTest's ASSERT macros need a function returning void, so the checks in this helper are
    // EXPECTs.
    int f = FILE_Open((folder + "\\data\\body\\sotai.png").c_str(), "wb");
    EXPECT_NE(f, 0);
    EXPECT_NE(DIB_WritePNG(body, f, 0), 0);
    FILE_Close(f);
    DIB_Delete_(body);
    return folder;
}

TEST(ExportDesignTest, PicturesAreTheModelsCompositionOfTheSameChoices) {
    std::string data = MakeDataFolder();
    // A catalogue of two expressions and nothing else: every dress index
    // names no dress, so the character wears the bare body.
    CatalogueEntry *sumashi = CatalogueEntry_New("a", "sumashi", "", nullptr);
    CatalogueEntry *niko = CatalogueEntry_New("b", "niko", "", nullptr);
    const CatalogueEntry *expressions[] = {sumashi, niko};
    Catalogue cat = {};
    DynArray *lists[CATALOGUE_LIST_COUNT];
    for (DynArray *&l : lists) l = DynArray_Create(4, 4, sizeof(void *));
    cat.accessories = lists[0];
    cat.eyes = lists[1];
    cat.brows = lists[2];
    cat.cheeks = lists[3];
    cat.mouths = lists[4];
    cat.hairs = lists[5];
    cat.expressions = lists[6];
    cat.dresses = lists[7];
    PtrArray_Append(cat.expressions, sumashi);
    PtrArray_Append(cat.expressions, niko);

    // The record of a new design (every choice 0, which this catalogue
    // lacks) with a second dress whose folder the export refuses.
    CharacterRecord *record = static_cast<CharacterRecord *>(calloc(1, sizeof(CharacterRecord)));
    record->name = Str_Dup("abc");
    record->dresses = DynArray_Create(4, 4, sizeof(void *));
    PtrArray_Append(record->dresses, Dress_New());
    DressRecord *refused = Dress_New();
    Mem_Free(refused->folder);
    refused->folder = Str_Dup("..");
    PtrArray_Append(record->dresses, refused);

    for (int32_t threads : {1, 3}) {
        SCOPED_TRACE(threads);
        ExportDesign design;
        design.record = record;
        design.catalogue = &cat;
        design.threads = threads;
        EXPECT_EQ(ExportDesign_PictureCount(&design), 4);
        std::string root = data + "\\out" + std::to_string(threads);
        // A run before this one left its export there (the scratch folder stays).
        for (const CatalogueEntry *e : expressions)
            FILE_Remove((root + "\\abc\\default\\" + e->folder + ".png").c_str());
        FILE_Remove((root + "\\abc\\macro.txt").c_str());
        ExportReport report;
        Export_Design(&design, data.c_str(), root.c_str(), &report);
        EXPECT_EQ(report.written, 2);
        EXPECT_EQ(report.failed, 2);  // the dress named ".." is refused
        // An export with a failure puts nothing in place.
        EXPECT_EQ(report.placed, 0);
        EXPECT_EQ(FILE_Status((root + "\\abc\\default\\sumashi.png").c_str(), -1), FILE_STATUS_MISSING);
        // Without the refused dress the same export is put in place whole.
        refused->output = 0;
        Export_Design(&design, data.c_str(), root.c_str(), &report);
        refused->output = 1;
        EXPECT_EQ(report.written, 2);
        EXPECT_EQ(report.failed, 0);
        EXPECT_EQ(report.placed, 3);  // the pictures and macro.txt

        CharaModel model;
        CharaModel_Init(&model);
        for (const CatalogueEntry *e : expressions) {
            SCOPED_TRACE(e->folder);
            CharacterPicture want;
            ASSERT_EQ(CharacterPicture_Compose(&model, data.c_str(), e, &want), 1);
            DIB got = DIB_CreateFromFile((root + "\\abc\\default\\" + e->folder + ".png").c_str());
            ASSERT_NE(got, nullptr);
            ASSERT_EQ(DIB_Bits(got), 32);
            ASSERT_EQ(DIB_Width(got), DIB_Width(want.picture));
            ASSERT_EQ(DIB_Height(got), DIB_Height(want.picture));
            size_t bytes = (size_t)DIB_Pitch(got) * DIB_Height(got);
            EXPECT_EQ(memcmp(DIB_Pixels(got), DIB_Pixels(want.picture), bytes), 0);
            int opaque = 0;
            for (size_t i = 3; i < bytes; i += 4) opaque += DIB_Pixels(got)[i] != 0;
            EXPECT_EQ(opaque, 40 * 60) << "the body and nothing else is drawn";
            DIB_Delete_(got);
            CharacterPicture_Free(&want);
        }
    }
    Character_FreeDresses(record);
    Character_Free(record);
    for (DynArray *l : lists) PtrArray_Destroy(l, nullptr);
    CatalogueEntry_Free(sumashi);
    CatalogueEntry_Free(niko);
}

}  // namespace
