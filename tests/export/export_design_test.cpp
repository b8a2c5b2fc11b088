// A whole export from a design's choices: the pictures are the model's
// composition of the same choices, pixel for pixel, in the job's files.
#include "export/export_design.h"

#include "model/character_picture.h"
#include "compose/compose_test_util.h"

#include <gtest/gtest.h>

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
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 40; x++) SetPx(body, x, y, {x * 6, y * 4, 90, x < 20 ? 255 : 128});
    int f = FILE_Open((folder + "\\data\\body\\sotai.png").c_str(), "wb");
    EXPECT_NE(f, 0);
    EXPECT_NE(DIB_WritePNG(body, f, 0), 0);
    FILE_Close(f);
    DIB_Delete_(body);
    return folder;
}

TEST(ExportDesignTest, PicturesAreTheModelsCompositionOfTheSameChoices) {
    std::string data = MakeDataFolder();
    CharaModel model;
    CharaModel_Init(&model);
    CatalogueEntry *sumashi = CatalogueEntry_New("a", "sumashi", "", nullptr);
    CatalogueEntry *niko = CatalogueEntry_New("b", "niko", "", nullptr);
    const CatalogueEntry *expressions[] = {sumashi, niko};
    DynArray *macro = DynArray_Create(4, 4, sizeof(void *));
    PtrArray_Append(macro, sumashi);
    PtrArray_Append(macro, niko);
    ExportDress dresses[] = {{"default", 1}, {"..", 1}};

    ExportDesign design = {"abc", &model, dresses, 2, expressions, 2, macro, nullptr, nullptr};
    std::string root = data + "\\out";
    ExportReport report;
    Export_Design(&design, data.c_str(), root.c_str(), &report);
    EXPECT_EQ(report.written, 2);
    EXPECT_EQ(report.failed, 2);  // the dress named ".." is refused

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
    PtrArray_Destroy(macro, nullptr);
    CatalogueEntry_Free(sumashi);
    CatalogueEntry_Free(niko);
}

}  // namespace
