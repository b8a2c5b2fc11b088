// The export's composer over the generated sample data and its demo design:
// whatever it was told before, each picture is the fresh composition of the
// same choices (as the preview composes them), a change of expression or
// dress queues only the layers it changes, and each part is decoded once.
#include "export/composer.h"

#include "compose/blank_png.h"
#include "compose/character_picture.h"
#include "compose/layer_image.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "part_set.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ComposerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DIB_InitGlobal();
        dir_ = fs::temp_directory_path() / ("fig_composer_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(sg::WritePartSet((dir_ / "data").string()));
        ASSERT_TRUE(sg::WriteDemoDesign((dir_ / "data").string(), (dir_ / "demo.tav").string()));
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        old_ = fs::current_path();
        fs::current_path(dir_);
        Catalogue_Load();
        cat_ = Catalogue_Get();
        record_ = Design_ReadFile("demo.tav");
        ASSERT_TRUE(record_);
        ASSERT_EQ(PtrArray_Count(record_->dresses), 3);
        CharaModel_FromRecord(&model_, record_, cat_);
        picture_ = DIB_Create(32, 360, 480);
    }
    void TearDown() override {
        DIB_Delete_(picture_);
        Character_FreeDresses(record_);
        Character_Free(record_);
        Catalogue_Free();
        fs::current_path(old_);
    }

    const DressRecord *Dress(int i) const {
        return i < 0 ? nullptr : static_cast<const DressRecord *>(PtrArray_Get(record_->dresses, i));
    }
    const CatalogueEntry *Expression(int j) const { return Catalogue_EntryAt(cat_->expressions, j); }

    // The picture of the model wearing dress i (-1: none) in expression j,
    // composed afresh.
    std::vector<uint8_t> Fresh(int i, int j) {
        CharaModel worn = model_;
        CharaModel_WearDress(&worn, Dress(i), cat_->dresses, cat_->accessories);
        CharacterPicture pic;
        EXPECT_EQ(CharacterPicture_Compose(&worn, nullptr, Expression(j), &pic), 1);
        std::vector<uint8_t> bytes(DIB_Pixels(pic.picture),
                                   DIB_Pixels(pic.picture) + (size_t)DIB_Pitch(pic.picture) * 480);
        CharacterPicture_Free(&pic);
        return bytes;
    }
    std::vector<uint8_t> Drawn(Composer *c) {
        EXPECT_EQ(Composer_Draw(c, picture_), 1);
        return std::vector<uint8_t>(DIB_Pixels(picture_),
                                    DIB_Pixels(picture_) + (size_t)DIB_Pitch(picture_) * 480);
    }

    static fs::path dir_;
    fs::path old_;
    const Catalogue *cat_ = nullptr;
    CharacterRecord *record_ = nullptr;
    CharaModel model_;
    DIB picture_ = nullptr;
};

fs::path ComposerTest::dir_;

// Steps of a run: wear dress `dress` (-2: keep the one worn), then take
// expression `expression` (-1: keep it), then draw.
struct Step {
    int dress, expression;
};
const Step kSteps[] = {
    {0, 0}, {-2, 1}, {-2, 7}, {1, -1}, {-2, 3}, {2, 3}, {-1, -1}, {-2, 5}, {0, 5}, {0, 2}, {1, 0},
};

TEST_F(ComposerTest, EveryPictureIsTheFreshCompositionOfTheSameChoices) {
    const struct {
        const char *what;
        size_t cacheBytes;
        int32_t threads;
    } runs[] = {
        {"cache kept", kComposerCacheBytes, 1},
        {"every unshown picture let go", 0, 1},
        {"decoding on four threads", kComposerCacheBytes, 4},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.what);
        Composer *c = Composer_New(&model_, cat_, nullptr);
        ASSERT_TRUE(c);
        Composer_SetCacheBytes(c, run.cacheBytes);
        Composer_SetThreads(c, run.threads);
        int dress = -1, expression = 0;
        for (int32_t j = 0; j < PtrArray_Count(cat_->expressions); j++)
            if (Expression(j) == model_.expression) expression = j;
        for (const Step &s : kSteps) {
            if (s.dress != -2) Composer_WearDress(c, Dress(dress = s.dress));
            if (s.expression >= 0) Composer_SetExpression(c, Expression(expression = s.expression));
            SCOPED_TRACE(testing::Message() << "dress " << dress << ", expression " << expression);
            std::vector<uint8_t> want = Fresh(dress, expression);
            EXPECT_TRUE(Drawn(c) == want);
            int opaque = 0;
            for (size_t k = 3; k < want.size(); k += 4) opaque += want[k] == 255;
            EXPECT_GT(opaque, 1000) << "the character is drawn";
        }
        Composer_Free(c);
    }
}

// The face groups hold 9 image layers (eyebrow and its shadow, the eyes'
// three, the mouth's three, the cheeks); a dress fills the body and the
// dress group's three, and 3 more per accessory.
TEST_F(ComposerTest, ChangesQueueOnlyTheLayersTheyChangeAndEachPartIsDecodedOnce) {
    Composer *c = Composer_New(&model_, cat_, nullptr);
    ASSERT_TRUE(c);
    Composer_WearDress(c, Dress(0));
    Composer_SetExpression(c, Expression(0));
    Drawn(c);
    ComposerStats before = Composer_Stats(c);
    ASSERT_GT(before.decodes, 0);

    const int accessories0 = PtrArray_Count(Dress(0)->accessorySet->records);
    const int accessories1 = PtrArray_Count(Dress(1)->accessorySet->records);
    ASSERT_GT(accessories1, 0);
    const struct {
        const char *what;
        int dress;       // -2: keep
        int expression;  // -1: keep
        int requests;
    } cases[] = {
        {"nothing changed", -2, -1, 0},
        {"expression", -2, 1, 9},
        {"dress", 1, -1, 4 + 3 * accessories1},
        {"both", 0, 2, 9 + 4 + 3 * accessories0},
        {"no dress", -1, -1, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        ComposerStats was = Composer_Stats(c);
        if (k.dress != -2) Composer_WearDress(c, Dress(k.dress));
        if (k.expression >= 0) Composer_SetExpression(c, Expression(k.expression));
        Drawn(c);
        EXPECT_EQ(Composer_Stats(c).requests - was.requests, k.requests);
    }

    // Every dress in every expression, twice: the second round decodes
    // nothing.
    int32_t decodes[2];
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < 3; i++) {
            Composer_WearDress(c, Dress(i));
            for (int32_t j = 0; j < PtrArray_Count(cat_->expressions); j++) {
                Composer_SetExpression(c, Expression(j));
                Drawn(c);
            }
        }
        decodes[round] = Composer_Stats(c).decodes;
    }
    EXPECT_EQ(decodes[1], decodes[0]);
    // Far fewer than one per layer fill: each file once.
    EXPECT_LT(decodes[0], Composer_Stats(c).requests / 4);
    Composer_Free(c);
}

// The demo's first dress wears the ribbon: with its three layers valid
// 8192 x 8192 pictures (256 MB each once decoded, beyond the budget alone),
// every drawing of that dress fails and the pictures are named with the
// reason, on one thread or four; the other dresses still draw as ever.
TEST_F(ComposerTest, PartPicturesBeyondTheBudgetFailTheirDrawingsAndAreNamed) {
    blankpng::HugeLayers huge(dir_ / "data" / "accesary" / "ribbon", "ribbon", 8192);
    for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        Composer *c = Composer_New(&model_, cat_, nullptr);
        ASSERT_TRUE(c);
        Composer_SetThreads(c, threads);
        Composer_WearDress(c, Dress(1));
        Composer_SetExpression(c, Expression(0));
        EXPECT_TRUE(Drawn(c) == Fresh(1, 0));
        Composer_WearDress(c, Dress(0));
        EXPECT_EQ(Composer_Draw(c, picture_), 0);
        Composer_SetExpression(c, Expression(1));
        EXPECT_EQ(Composer_Draw(c, picture_), 0) << "the dress still lacks the ribbon";
        char names[1024];
        Composer_TakeRefused(c, names, sizeof names);
        std::string expected;
        for (const char *role : {"_a", "_b", "_c"})
            expected += (expected.empty() ? "" : "\n") + std::string(".\\data\\accesary\\ribbon\\ribbon") + role +
                        ".png" + kPictureTooLargeNote;
        EXPECT_EQ(std::string(names), expected);
        // Taking the dress off the ribbon's wearer: the next drawing is whole.
        Composer_WearDress(c, Dress(2));
        EXPECT_TRUE(Drawn(c) == Fresh(2, 1));
        Composer_Free(c);
    }
}

}  // namespace
