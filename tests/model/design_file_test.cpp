// The character record and design files: the bytes of a new design, header
// checks, read-back, refusals of damaged files and interrupted saves.
#include "model/design_file.h"

#include "model/dress.h"
#include "model_fixture.h"

#include <string>
#include <vector>

using figtest::Bytes;

namespace {

// Fixture for the file tests. Records from Rich and Load belong to the test, which releases them
// with FreeAll.
class DesignFileTest : public figtest::ModelTest {
  protected:
    // Saves and returns the file's bytes.
    std::string Saved(const CharacterRecord *r, const std::string &name = "d.tav") {
        EXPECT_EQ(Design_WriteFile(r, Path(name).c_str()), 1);
        return Slurp(Path(name));
    }
    // Goes through a real file, so the reader sees the bytes just as given. The caller frees the
    // result, which is null when the file is refused.
    CharacterRecord *Load(const std::string &bytes, DesignError *error = nullptr) {
        return Design_ReadFile(Write("in.tav", bytes).c_str(), error);
    }
    // Also called with null after a refused load. The dresses are released first, while the record
    // that holds them still exists.
    static void FreeAll(CharacterRecord *r) {
        Character_FreeDresses(r);
        Character_Free(r);
    }
    // A design with every field away from its default: two dresses, one
    // with accessories, an empty name, a second hairstyle.
    CharacterRecord *Rich() {
        CharacterRecord *r = Character_New("C:\\out\\名前");
        // The record owns its name as heap memory, so the old one is freed before a new copy
        // replaces it.
        free(r->name);
        r->name = Str_Dup("");
        r->useChosenFolder = 0;
        r->browColor = {1, 2, 3};
        r->eyeColor = {4, 5, 6};
        r->mouthColor = {7, 8, 9};
        // Front and back hair get different catalogue entries, so mixing the two up would change
        // the file.
        r->hair = 1;
        r->hairColor = {10, 11, 12};
        r->backHair = 0;
        r->separateBackHair = 1;
        r->defaultHairColor = 0;
        r->expression = 1;
        DressRecord *d = Dress_New();
        Dress_SetDress(d, 1);
        d->output = 2;
        d->accessorySet->selected = 2;
        AccessoryRecord *a = Accessory_New();
        a->position = 1;
        a->accessory = 2;
        // A negative value and one above 255 show that the coordinates need more than an unsigned
        // byte in the file.
        a->x = -7;
        a->y = 300;
        PtrArray_Append(d->accessorySet->records, a);
        PtrArray_Append(r->dresses, d);
        return r;
    }
};

TEST_F(DesignFileTest, NewDesignIsWrittenByteForByte) {
    CharacterRecord *r = Character_New("C:\\work");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(PtrArray_Count(r->dresses), 1);
    // The dress takes the default colour of the catalogue's first dress.
    const DressRecord *dress = static_cast<const DressRecord *>(PtrArray_Get(r->dresses, 0));
    EXPECT_EQ((std::vector<int>{dress->color.hue, dress->color.luminance, dress->color.saturation}),
              (std::vector<int>{10, 20, 30}));
    // The record holds (0, 128, 255) for the hair: the CHARA page puts the
    // hairstyle's own colour in when the defaults are applied to it.
    std::string expected = Bytes()
                               .Raw(std::string("TAV\0", 4))
                               .Int(100)
                               .Str("NEW")
                               .Str("C:\\work")
                               .Int(1)
                               .Str("mayu")
                               .Hls(0, 0x80, 0xFF)
                               .Str("me")
                               .Hls(0, 0x80, 0xFF)
                               .Str("kuchi")
                               .Hls(0, 0x80, 0xFF)
                               .Str("long")
                               .Hls(0, 0x80, 0xFF)
                               .Str("long")
                               .Int(0)
                               .Int(1)
                               .Str("sumashi")
                               .Int(1)
                               .Int(7)
                               .Raw("\xC3\xDE\xCC\xAB\xD9\xC4")
                               .Raw(std::string(1, '\0'))
                               .Str("default")
                               .Str("seifuku")
                               .Hls(10, 20, 30)
                               .Int(0)
                               .Int(0)
                               .Int(1)
                               .s;
    EXPECT_EQ(Saved(r), expected);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
    FreeAll(r);
    Character_Free(nullptr);

    // Without any dress in the catalogue the dress keeps (0, 128, 255).
    PtrArray_Empty(catalogue.dresses, CatalogueEntry_Free);
    r = Character_New(nullptr);
    dress = static_cast<const DressRecord *>(PtrArray_Get(r->dresses, 0));
    EXPECT_EQ(dress->color.saturation, 255);
    EXPECT_STREQ(r->outputFolder, "");
    FreeAll(r);
}

TEST_F(DesignFileTest, HeaderVersionsAndMagic) {
    uint8_t header[DESIGN_HEADER_SIZE];
    DesignHeader_Init(header);
    // The length is given because the text contains zero bytes. 100 is 0x64, stored with the low
    // byte first.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(header), 8), std::string("TAV\0\x64\0\0\0", 8));
    struct Case {
        const char *magic;
        int32_t version;
        int accepted;
    };
    // Versions up to 100 are read, even a negative one, since the number is signed; 101 is
    // refused. The magic is compared as four bytes, so TAVX and lower case tav fail.
    const Case cases[] = {{"TAV", 100, 1},  {"TAV", 99, 1},  {"TAV", -5, 1},    {"TAV", 101, 0},
                          {"TAVX", 100, 0}, {"tav", 100, 0}, {"TA\0\0", 100, 0}};
    CharacterRecord *sample = Character_New("x");
    // Cuts off the sample's own 8-byte header, so a good body can follow each header under test.
    std::string body = Saved(sample).substr(8);
    FreeAll(sample);
    for (const Case &c : cases) {
        std::string head = Bytes().Raw(std::string(c.magic, 4)).Int(c.version).s;
        EXPECT_EQ(DesignHeader_Check(reinterpret_cast<const uint8_t *>(head.data())), c.accepted)
            << c.magic << " " << c.version;
        DesignError error = {};
        CharacterRecord *r = Load(head + body, &error);
        EXPECT_EQ(r != nullptr, c.accepted == 1) << c.magic << " " << c.version;
        if (!r) {
            // A refused header is reported at offset 0, even when the version at byte 4 is the
            // cause.
            EXPECT_EQ(error.offset, 0);
        }
        FreeAll(r);
    }
}

TEST_F(DesignFileTest, SaveLoadSaveGivesTheSameBytesAndEveryField) {
    CharacterRecord *r = Rich();
    std::string first = Saved(r);
    FreeAll(r);
    CharacterRecord *back = Load(first);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "");
    EXPECT_STREQ(back->outputFolder, "C:\\out\\名前");
    // One channel from each colour is read here; the byte comparison of the second save covers the
    // rest.
    EXPECT_EQ((std::vector<int>{back->useChosenFolder, back->brow, back->browColor.hue, back->eye,
                                back->eyeColor.luminance, back->mouth, back->mouthColor.saturation,
                                back->hair, back->hairColor.hue, back->backHair, back->separateBackHair,
                                back->defaultHairColor, back->expression}),
              (std::vector<int>{0, 0, 1, 0, 5, 0, 9, 1, 10, 0, 1, 0, 1}));
    ASSERT_EQ(PtrArray_Count(back->dresses), 2);
    EXPECT_STREQ(static_cast<const DressRecord *>(PtrArray_Get(back->dresses, 0))->folder, "default");
    const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(back->dresses, 1));
    EXPECT_EQ(d->dress, 1);
    EXPECT_EQ(d->output, 2);
    EXPECT_EQ(d->accessorySet->selected, 2);
    const AccessoryRecord *a =
        static_cast<const AccessoryRecord *>(PtrArray_Get(d->accessorySet->records, 0));
    EXPECT_EQ((std::vector<int>{a->position, a->accessory, a->x, a->y}), (std::vector<int>{1, 2, -7, 300}));
    EXPECT_EQ(Saved(back, "again.tav"), first);
    FreeAll(back);
}

TEST_F(DesignFileTest, MissingPartFoldersReadAsNoChoiceAndAreWrittenBack) {
    CharacterRecord *r = Rich();
    std::string bytes = Saved(r);
    FreeAll(r);
    // The front hair "short" and the expression "warai" are removed.
    PtrArray_Remove(catalogue.hairs, 1, CatalogueEntry_Free);
    PtrArray_Remove(catalogue.expressions, 1, CatalogueEntry_Free);
    CharacterRecord *back = Load(bytes);
    ASSERT_NE(back, nullptr);
    // -1 means no choice. The folder name read from the file is kept beside it, and the second
    // save writes that text, so the bytes stay the same while the catalogue lacks the entry.
    EXPECT_EQ(back->hair, -1);
    EXPECT_STREQ(back->hairText, "short");
    EXPECT_EQ(back->expression, -1);
    EXPECT_STREQ(back->expressionText, "warai");
    EXPECT_EQ(back->backHair, 0);  // the other parts are found as before
    EXPECT_EQ(back->eye, 0);
    EXPECT_EQ(Saved(back, "again.tav"), bytes);
    FreeAll(back);
}

TEST_F(DesignFileTest, EveryTruncationIsRefusedWithItsOffset) {
    CharacterRecord *r = Rich();
    // With this third dress, some cuts fall after a complete accessory set.
    PtrArray_Append(r->dresses, Dress_New());
    std::string bytes = Saved(r);
    FreeAll(r);
    for (size_t cut = 0; cut < bytes.size(); cut++) {
        DesignError error = {};
        CharacterRecord *back = Load(bytes.substr(0, cut), &error);
        EXPECT_EQ(back, nullptr) << "cut at " << cut;
        FreeAll(back);
        ASSERT_NE(error.what, nullptr) << cut;
        // The offset counts from the start of the file and may not point past the bytes that are
        // there.
        EXPECT_LE(error.offset, static_cast<int64_t>(cut)) << cut;
    }
    // The uncut bytes must load, or the refusals above would prove nothing about the cuts.
    CharacterRecord *whole = Load(bytes);
    EXPECT_NE(whole, nullptr);
    FreeAll(whole);
}

TEST_F(DesignFileTest, DamagedStringsAndCountsAreRefused) {
    std::string head = Bytes().Raw(std::string("TAV\0", 4)).Int(100).s;
    auto body = [](int32_t dressCount) {
        return Bytes()
            .Str("a")
            .Str("b")
            .Int(1)
            .Str("mayu")
            .Hls(0, 0, 0)
            .Str("me")
            .Hls(0, 0, 0)
            .Str("kuchi")
            .Hls(0, 0, 0)
            .Str("long")
            .Hls(0, 0, 0)
            .Str("long")
            .Int(0)
            .Int(1)
            .Str("sumashi")
            .Int(dressCount);
    };
    // The dress count is the last 4 bytes of the body, and the header adds 8 in front.
    const int64_t countAt = 8 + static_cast<int64_t>(body(0).s.size()) - 4;
    struct Case {
        const char *what;
        std::string bytes;
        int64_t offset;
    };
    // Str("a") takes 6 bytes, a 4-byte length plus the letter and its zero, so substr(6) removes
    // the good name and the row puts a bad one in its place. Bad names are reported at 8, where
    // the length starts right after the header; bad counts are reported at the count itself.
    // body(1) promises a dress but ends after the count.
    const Case cases[] = {
        {"name length 0", Bytes().Int(0).s + body(0).s.substr(6), 8},
        {"name without its zero", Bytes().Int(1).Raw("a").s + body(0).s.substr(6), 8},
        {"name length negative", Bytes().Int(-1).s + body(0).s, 8},
        {"name length past the end", Bytes().Int(0x7FFFFFF0).s + body(0).s, 8},
        {"dress count negative", body(-1).s, countAt},
        {"dress count huge", body(0x40000000).s, countAt},
        {"dress count one more than stored", body(1).s, countAt},
        {"\"TAV\" without its zero", "TAV!" + Bytes().Int(100).s + body(0).s, 0},
    };
    for (const Case &c : cases) {
        DesignError error = {};
        std::string file = c.bytes.compare(0, 4, "TAV!") == 0 ? c.bytes : head + c.bytes;
        CharacterRecord *r = Load(file, &error);
        EXPECT_EQ(r, nullptr) << c.what;
        FreeAll(r);
        EXPECT_EQ(error.offset, c.offset) << c.what;
    }
    // A design without dresses is valid, which also shows that the body used above is sound.
    CharacterRecord *ok = Load(head + body(0).s);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(PtrArray_Count(ok->dresses), 0);
    FreeAll(ok);
}

// The write fails once `limit` bytes have gone out: a full disk at any byte.
size_t g_limit, g_written;
// Passes on only as much as still fits and returns the short count, as a full disk would. With a
// limit of 10 and 8 bytes out, a write of 4 sends 2. The state is global because the callback has
// no context argument.
size_t LimitedWrite(const void *bytes, size_t size, int file) {
    size_t room = g_written < g_limit ? g_limit - g_written : 0;
    size_t n = FILE_Write(bytes, 1, size < room ? size : room, file);
    g_written += n;
    return n;
}

TEST_F(DesignFileTest, AnInterruptedSaveLeavesThePreviousFileIntact) {
    CharacterRecord *old = Rich();
    std::string previous = Saved(old, "keep.tav");
    FreeAll(old);
    CharacterRecord *r = Character_New("C:\\new");
    std::string complete = Saved(r, "size.tav");
    for (size_t limit = 0; limit < complete.size(); limit++) {
        g_limit = limit;
        g_written = 0;
        File_WriteProc before = File_SetWriteProc(LimitedWrite);
        int ok = Design_WriteFile(r, Path("keep.tav").c_str());
        File_SetWriteProc(before);
        EXPECT_EQ(ok, 0) << "failed at byte " << limit;
        EXPECT_EQ(Slurp(Path("keep.tav")), previous) << "failed at byte " << limit;
        EXPECT_EQ(TempFiles(), std::vector<std::string>{}) << limit;
    }
    // With room for every byte the save goes through.
    EXPECT_EQ(Saved(r, "keep.tav"), complete);
    // A folder that does not exist cannot take the file; nothing is created.
    EXPECT_EQ(Design_WriteFile(r, Path("no\\such\\d.tav").c_str()), 0);
    FreeAll(r);
}

// Saves killed before their rename leave their temporary files; the next
// save into the folder removes those whose writer is gone and leaves the
// work of a designer still saving, and everything that is not a design's.
TEST_F(DesignFileTest, ASaveRemovesTheDebrisOfKilledSaves) {
    // No process has the id 999999999 (above every pid limit, and odd,
    // which no Windows process id is).
    const std::string running = std::to_string(static_cast<unsigned long>(getpid()));
    const struct {
        const char *name;
        bool stays;
    } files[] = {
        {"hero.tav.tmp", false},                  // the single name of earlier saves
        {"\x96\xBC.tav.tmp", false},              // a Shift-JIS name
        {"other.tav.999999999-3.tmp", false},     // a killed designer's
        {"mine.tav.RUNNING-1.tmp", true},         // a save in progress
        {"picture.png.999999999-1.tmp", true},    // no design's
        {"~.999999999-1.tmp", true},              // an export's
        {"odd.tav.12x-1.tmp", true},              // not a temporary name of ours
        {"hero.tav", true},
    };
    for (const auto &f : files) {
        std::string name = f.name;
        size_t at = name.find("RUNNING");
        if (at != std::string::npos) name.replace(at, 7, running);
        // Through picbase, so that the Shift-JIS name is the system's form.
        int file = FILE_Open(Path(name).c_str(), "wb");
        ASSERT_TRUE(file) << name;
        FILE_Write("debris", 1, 6, file);
        FILE_Close(file);
    }
    CharacterRecord *r = Character_New("C:\\work");
    EXPECT_EQ(Design_WriteFile(r, Path("new.tav").c_str()), 1);
    FreeAll(r);
    for (const auto &f : files) {
        std::string name = f.name;
        size_t at = name.find("RUNNING");
        if (at != std::string::npos) name.replace(at, 7, running);
        EXPECT_EQ(Exists(Path(name)), f.stays) << name;
    }
    EXPECT_TRUE(Exists(Path("new.tav")));
}

}  // namespace
