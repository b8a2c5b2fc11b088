// Which picture each CHARA layer gets for a catalogue entry and expression.
#include "model/chara_files.h"

#include "compose/layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected file. The layer field lists ids from the group under the root down to the layer
// that takes the picture. A colorId of 0 marks a picture that belongs to no colour group, such as
// the _b and _h files.
struct Expected {
    std::vector<int32_t> layer;
    int32_t colorId;
    const char *path;
};

// The order of files matters, since the test compares them by index.
struct Case {
    const char *what;
    int part;
    const char *entryPath;
    const char *entryFolder;
    const char *expression;
    std::vector<Expected> files;
};

// Two naming schemes are covered. Face parts join entry path, expression and suffix, as in
// thin\ikari_a.png. Hair adds a before or after folder and uses the entry's folder name, so path
// long with folder longhair gives long\before\longhair_a.png and the expression niko appears
// nowhere. The suffix does not fix the role: _b goes to LAYER_ID_ROLE_C for the eyebrows, to
// LAYER_ID_ROLE_B for the eyes and to the group itself for the cheeks.
const Case kCases[] = {
    {"eyebrows and their shadow",
     CHARA_PART_BROW,
     ".\\data\\braw\\thin",
     "thin",
     "ikari",
     {{{LAYER_ID_BROWS, LAYER_ID_ROLE_A}, LAYER_ID_BROWS, ".\\data\\braw\\thin\\ikari_a.png"},
      {{LAYER_ID_BROWS, LAYER_ID_ROLE_C}, 0, ".\\data\\braw\\thin\\ikari_b.png"}}},
    {"eyes",
     CHARA_PART_EYE,
     ".\\data\\eye\\round",
     "round",
     "niko",
     {{{LAYER_ID_EYES, LAYER_ID_ROLE_A}, LAYER_ID_EYES, ".\\data\\eye\\round\\niko_a.png"},
      {{LAYER_ID_EYES, LAYER_ID_ROLE_B}, 0, ".\\data\\eye\\round\\niko_b.png"},
      {{LAYER_ID_EYES, LAYER_ID_ROLE_H}, 0, ".\\data\\eye\\round\\niko_h.png"}}},
    {"mouth",
     CHARA_PART_MOUTH,
     ".\\data\\mouth\\m1",
     "m1",
     "sumashi",
     {{{LAYER_ID_MOUTH, LAYER_ID_ROLE_A}, LAYER_ID_MOUTH, ".\\data\\mouth\\m1\\sumashi_a.png"},
      {{LAYER_ID_MOUTH, LAYER_ID_ROLE_B}, 0, ".\\data\\mouth\\m1\\sumashi_b.png"},
      {{LAYER_ID_MOUTH, LAYER_ID_ROLE_H}, 0, ".\\data\\mouth\\m1\\sumashi_h.png"}}},
    {"cheeks sit on their group",
     CHARA_PART_CHEEK,
     ".\\data\\hoho\\pink",
     "pink",
     "makka",
     {{{LAYER_ID_CHEEKS}, 0, ".\\data\\hoho\\pink\\makka_b.png"}}},
    {"front hair is named after the entry's folder",
     CHARA_PART_FRONT_HAIR,
     ".\\data\\hair\\long",
     "longhair",
     "niko",
     {{{LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_ROLE_H},
       0,
       ".\\data\\hair\\long\\before\\longhair_h.png"},
      {{LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_ROLE_A},
       LAYER_ID_HAIR,
       ".\\data\\hair\\long\\before\\longhair_a.png"},
      {{LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_ROLE_B},
       0,
       ".\\data\\hair\\long\\before\\longhair_b.png"},
      {{LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_HAIR_ACCESSORY},
       LAYER_ID_HAIR_ACCESSORY_COLOR,
       ".\\data\\hair\\long\\before\\longhair_d.png"}}},
    {"back hair needs no expression",
     CHARA_PART_BACK_HAIR,
     ".\\data\\hair\\bob",
     "bob",
     nullptr,
     {{{LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, LAYER_ID_ROLE_H}, 0, ".\\data\\hair\\bob\\after\\bob_h.png"},
      {{LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, LAYER_ID_ROLE_A},
       LAYER_ID_HAIR,
       ".\\data\\hair\\bob\\after\\bob_a.png"},
      {{LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, LAYER_ID_ROLE_B}, 0, ".\\data\\hair\\bob\\after\\bob_b.png"},
      {{LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, LAYER_ID_HAIR_ACCESSORY},
       LAYER_ID_HAIR_ACCESSORY_COLOR,
       ".\\data\\hair\\bob\\after\\bob_d.png"}}},
    {"a path ending in a separator gets no second one",
     CHARA_PART_CHEEK,
     ".\\data\\hoho\\pink\\",
     "pink",
     "naki",
     {{{LAYER_ID_CHEEKS}, 0, ".\\data\\hoho\\pink\\naki_b.png"}}},
    // 表 is 0x95 0x5C in Shift-JIS: its trail byte is no separator.
    {"a double-byte name ending in 0x5C is no separator",
     CHARA_PART_EYE,
     ".\\data\\eye\\表",
     "x",
     "naki",
     {{{LAYER_ID_EYES, LAYER_ID_ROLE_A}, LAYER_ID_EYES, ".\\data\\eye\\表\\naki_a.png"},
      {{LAYER_ID_EYES, LAYER_ID_ROLE_B}, 0, ".\\data\\eye\\表\\naki_b.png"},
      {{LAYER_ID_EYES, LAYER_ID_ROLE_H}, 0, ".\\data\\eye\\表\\naki_h.png"}}},
};

TEST(CharaFiles, EachPartGetsItsFilesInQueueOrder) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        // The call gets no array size, so the array must have room for CHARA_FILES_MAX entries
        // whatever the part.
        CharaFile out[CHARA_FILES_MAX];
        int n = CharaFiles_For(c.part, c.entryPath, c.entryFolder, c.expression, out);
        // Fatal on a mismatch, because the loop below uses n to index the expected files.
        ASSERT_EQ(n, static_cast<int>(c.files.size()));
        for (int i = 0; i < n; i++) {
            const Expected &e = c.files[i];
            EXPECT_EQ(std::string(out[i].path), e.path);
            EXPECT_EQ(out[i].colorId, e.colorId);
            ASSERT_EQ(out[i].depth, static_cast<int32_t>(e.layer.size()));
            for (int k = 0; k < out[i].depth; k++)
                EXPECT_EQ(out[i].layer[k], e.layer[k]) << "file " << i << " level " << k;
        }
    }
}

TEST(CharaFiles, RefusesWhatCannotNameAFile) {
    CharaFile out[CHARA_FILES_MAX];
    // The other arguments are good here, so only the part number, one below and then one above the
    // range, can cause the refusal.
    EXPECT_EQ(CharaFiles_For(-1, ".\\data\\eye\\a", "a", "niko", out), 0);
    EXPECT_EQ(CharaFiles_For(CHARA_PART_BACK_HAIR + 1, ".\\data\\eye\\a", "a", "niko", out), 0);
    EXPECT_EQ(CharaFiles_For(CHARA_PART_EYE, nullptr, "a", "niko", out), 0);
    // An eye file is named after the expression, so null refuses it, while back hair above gets
    // its files without one.
    EXPECT_EQ(CharaFiles_For(CHARA_PART_EYE, ".\\data\\eye\\a", "a", nullptr, out), 0);
    // Front hair takes its file name from the folder, so a good expression does not make up for a
    // null folder.
    EXPECT_EQ(CharaFiles_For(CHARA_PART_FRONT_HAIR, ".\\data\\hair\\a", nullptr, "niko", out), 0);

    // The base fits the buffer but leaves no room for "_a.png".
    std::string noRoom(FIG_MAX_PATH - 8, 'p');
    // With FIG_MAX_PATH at 260 this is 252 + 5 for \niko = 257 bytes, which fits, but the suffix
    // makes it 263.
    EXPECT_EQ(CharaFiles_For(CHARA_PART_EYE, noRoom.c_str(), "a", "niko", out), 0);
    std::string tooLong(FIG_MAX_PATH + 5, 'p');
    EXPECT_EQ(CharaFiles_For(CHARA_PART_EYE, tooLong.c_str(), "a", "niko", out), 0);
    // Entry + "\niko" + "_a.png" is 259 bytes, the most a path buffer holds;
    // one byte more is refused.
    std::string fits(FIG_MAX_PATH - 12, 'p');
    // 248 + 5 + 6 = 259 bytes, and the closing zero fills the 260th. Fatal, because out[0] is read
    // next.
    ASSERT_EQ(CharaFiles_For(CHARA_PART_EYE, fits.c_str(), "a", "niko", out), 3);
    EXPECT_EQ(std::string(out[0].path), fits + "\\niko_a.png");
    std::string oneMore(FIG_MAX_PATH - 11, 'p');
    // 249 + 11 = 260 bytes would leave no place for the closing zero. The answer is 0, not a
    // shortened path.
    EXPECT_EQ(CharaFiles_For(CHARA_PART_EYE, oneMore.c_str(), "a", "niko", out), 0);
}

}  // namespace
