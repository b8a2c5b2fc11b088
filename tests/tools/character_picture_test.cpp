// Character pictures composed without a window over the generated sample
// data: the same pixels whichever folder the program runs in, the 32-bit
// picture transparent exactly where the canvas shows its green, and a
// missing data folder giving empty pictures rather than a failure.
#include "model/character_picture.h"

#include "model/catalogue.h"
#include "part_set.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(DIB dib) {
    const uint8_t *p = DIB_Pixels(dib);
    return std::vector<uint8_t>(p, p + DIB_Pitch(dib) * DIB_Height(dib));
}

const CatalogueEntry *At(const DynArray *list, int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

TEST(CharacterPicture, ComposesTheModelOverTheDataFolder) {
    DIB_InitGlobal();
    fs::path dir = fs::temp_directory_path() / ("fig_character_picture_" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(sg::WritePartSet((dir / "data").string()));
    fs::path old = fs::current_path();
    fs::current_path(dir);
    Catalogue_Load();
    const Catalogue *cat = Catalogue_Get();
    ASSERT_GE(PtrArray_Count(cat->hairs), 2);

    CharaModel m;
    CharaModel_Init(&m);
    m.brow = At(cat->brows, 0);
    m.eye = At(cat->eyes, 0);
    m.mouth = At(cat->mouths, 0);
    m.cheek = At(cat->cheeks, 0);
    m.frontHair = At(cat->hairs, 1);
    m.backHair = At(cat->hairs, 0);
    m.expression = At(cat->expressions, 0);
    const HlsColor hair = {170, 100, 200};
    CharaModel_SetColor(&m, 2005, &hair);

    CharacterPicture here, there, smile, empty;
    ASSERT_EQ(CharacterPicture_Compose(&m, nullptr, nullptr, &here), 1);
    ASSERT_EQ(CharacterPicture_Compose(&m, nullptr, At(cat->expressions, 1), &smile), 1);
    fs::current_path(old);
    ASSERT_EQ(CharacterPicture_Compose(&m, dir.string().c_str(), nullptr, &there), 1);
    ASSERT_EQ(CharacterPicture_Compose(&m, (dir / "missing").string().c_str(), nullptr, &empty), 1);

    EXPECT_EQ(DIB_Bits(here.canvas), 24);
    EXPECT_EQ(DIB_Bits(here.picture), 32);
    EXPECT_EQ(DIB_Width(here.canvas), 360);
    EXPECT_EQ(DIB_Height(here.picture), 480);
    EXPECT_TRUE(Bytes(here.canvas) == Bytes(there.canvas));
    EXPECT_TRUE(Bytes(here.picture) == Bytes(there.picture));
    EXPECT_FALSE(Bytes(here.canvas) == Bytes(smile.canvas)) << "the expression changes the face";

    // Transparent exactly where nothing is drawn: the canvas is green there.
    int clear = 0, wrong = 0;
    const uint8_t *px = DIB_Pixels(here.picture), *cv = DIB_Pixels(here.canvas);
    for (int row = 0; row < 480; row++)
        for (int x = 0; x < 360; x++) {
            const uint8_t *p = px + row * DIB_Pitch(here.picture) + x * 4;
            const uint8_t *c = cv + row * DIB_Pitch(here.canvas) + x * 3;
            if (p[3] != 0) continue;
            clear++;
            wrong += p[0] || p[1] || p[2] || c[0] != 0 || c[1] != 255 || c[2] != 0;
        }
    EXPECT_GT(clear, 0);
    EXPECT_LT(clear, 360 * 480);
    EXPECT_EQ(wrong, 0);

    // Without pictures: a green canvas and a transparent picture.
    std::vector<uint8_t> green = Bytes(empty.canvas);
    for (int row = 0; row < 480; row++)
        for (int x = 0; x < 360; x++) {
            const uint8_t *c = green.data() + row * DIB_Pitch(empty.canvas) + x * 3;
            ASSERT_TRUE(c[0] == 0 && c[1] == 255 && c[2] == 0);
        }
    for (uint8_t b : Bytes(empty.picture)) ASSERT_EQ(b, 0);

    // A failed composition clears its record without freeing what it held.
    CharacterPicture_Free(&empty);
    EXPECT_EQ(CharacterPicture_Compose(nullptr, nullptr, nullptr, &empty), 0);
    EXPECT_EQ(empty.canvas, nullptr);
    for (CharacterPicture *p : {&here, &there, &smile, &empty}) CharacterPicture_Free(p);
    Catalogue_Free();
    fs::remove_all(dir);
}

// The dress and its accessories: the dress changes the picture, an
// accessory placed above every layer covers pixels that the same accessory
// below every layer leaves to the character, and a moved accessory changes
// pixels only inside its old and new places.
TEST(CharacterPicture, WearsTheDressAndPlacesTheAccessoriesByDepthAndPosition) {
    DIB_InitGlobal();
    fs::path dir = fs::temp_directory_path() / ("fig_character_dress_" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(sg::WritePartSet((dir / "data").string()));
    fs::path old = fs::current_path();
    fs::current_path(dir);
    Catalogue_Load();
    const Catalogue *cat = Catalogue_Get();
    CharaModel m;
    CharaModel_Init(&m);
    m.brow = At(cat->brows, 0);
    m.eye = At(cat->eyes, 0);
    m.mouth = At(cat->mouths, 0);
    m.cheek = At(cat->cheeks, 0);
    m.frontHair = m.backHair = At(cat->hairs, 0);
    m.expression = At(cat->expressions, 0);
    int32_t ribbon = Catalogue_IndexOfFolder(cat->accessories, "ribbon");
    ASSERT_GT(ribbon, 0);

    struct Case {
        const char *what;
        bool dress;
        int32_t position, x, y;  // position -1: no accessory
    } cases[] = {{"bare", false, -1, 0, 0},
                 {"dress", true, -1, 0, 0},
                 {"ribbon on top", true, 0, 0, 0},
                 {"ribbon below", true, 9, 0, 0},
                 {"ribbon moved", true, 0, 30, 20}};
    std::vector<std::vector<uint8_t>> canvases;
    for (const Case &c : cases) {
        CharaModel worn = m;
        worn.dress = c.dress ? At(cat->dresses, 0) : nullptr;
        worn.dressColor = {20, 100, 200};
        worn.accessoryCount = c.position < 0 ? 0 : 1;
        worn.accessories[0] = {At(cat->accessories, ribbon), {0, 128, 255}, c.position, c.x, c.y, 0};
        CharacterPicture pic;
        ASSERT_EQ(CharacterPicture_Compose(&worn, nullptr, nullptr, &pic), 1) << c.what;
        canvases.push_back(Bytes(pic.canvas));
        CharacterPicture_Free(&pic);
    }
    for (size_t i = 1; i < canvases.size(); i++)
        EXPECT_FALSE(canvases[i] == canvases[i - 1]) << cases[i].what << " looks like " << cases[i - 1].what;

    // The ribbon moved by (30, 20): every changed pixel lies in the ribbon's
    // rectangle at (0, 0) or at (30, 20).
    int w = 0, h = 0;
    for (const char *file : {"ribbon_a.png", "ribbon_b.png", "ribbon_c.png"}) {
        DIB r = DIB_CreateFromFile((std::string(".\\data\\accesary\\ribbon\\") + file).c_str());
        if (!r) continue;
        w = std::max(w, DIB_Width(r));
        h = std::max(h, DIB_Height(r));
        DIB_Delete_(r);
    }
    ASSERT_GT(w, 0);
    RECT at0 = {0, 0, w, h}, at1 = {30, 20, 30 + w, 20 + h};
    int pitch = (360 * 3 + 3) & ~3, outside = 0;
    for (int row = 0; row < 480; row++)
        for (int x = 0; x < 360; x++) {
            if (!memcmp(&canvases[2][row * pitch + x * 3], &canvases[4][row * pitch + x * 3], 3)) continue;
            int y = 479 - row;  // stored bottom-up
            bool in0 = x >= at0.left && x < at0.right && y >= at0.top && y < at0.bottom;
            bool in1 = x >= at1.left && x < at1.right && y >= at1.top && y < at1.bottom;
            outside += !in0 && !in1;
        }
    EXPECT_EQ(outside, 0);
    Catalogue_Free();
    fs::current_path(old);
    fs::remove_all(dir);
}

}  // namespace
