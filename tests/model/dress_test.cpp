// Dress records, accessory sets and records, their slots, and the byte
// streams they are written to (a file and memory).
#include "model/dress.h"

#include "model_fixture.h"

#include <stdlib.h>

#include <string>
#include <vector>

using figtest::Bytes;
using figtest::OpenFile;

namespace {

// These tests write a record, compare its bytes with bytes built by hand, read it back and check
// its fields. Written and ReadDress run each conversion twice, once through a file and once
// through memory, so a test that uses them also checks that the two kinds of stream agree. The
// fixture fills the global catalogue before a test and frees it afterwards; dress and accessory
// indexes mean places in that catalogue, while the streams carry its folder texts instead. Records
// are freed by the test that makes or reads them.
class DressTest : public figtest::ModelTest {
  protected:
    // The bytes a writer produces, written to a file; the same writer into
    // memory must give the same bytes.
    template <typename W>
    std::string Written(W write) {
        // The writer runs twice on the same record, so it must leave the record unchanged, or the
        // two results would differ.
        std::string path = Path("out.bin");
        {
            // The inner scope closes the file before Slurp opens it again; without it the last
            // bytes might not have reached the file yet.
            OpenFile f(path, "wb");
            // EXPECT is used because googletest's ASSERT macros return without a value, which does
            // not compile in a function that returns one.
            EXPECT_NE(f.handle, 0);
            ByteStream out = Stream_OfFile(f.handle);
            EXPECT_EQ(write(&out), 1);
        }
        std::string memory;
        ByteStream out = Stream_ToMemory(&memory);
        EXPECT_EQ(write(&out), 1);
        std::string file = Slurp(path);
        EXPECT_EQ(memory, file) << "memory and file streams differ";
        return file;
    }
    // Reads a dress from the bytes in a file; error receives where it
    // stopped. Read from memory the record gives the same result.
    DressRecord *ReadDress(const std::string &bytes, DesignError *error = nullptr, int64_t *end = nullptr) {
        // The returned record comes from the file and belongs to the caller; the one read from
        // memory serves only for comparison and is freed here. Error offsets are compared only
        // when the caller passes error, and end positions only when both reads succeeded.
        std::string path = Write("in.bin", bytes);
        OpenFile f(path);
        ByteStream in = Stream_OfFile(f.handle);
        DressRecord *d = Dress_Read(&in, error);
        if (end) *end = Stream_Tell(&in);
        DesignError memoryError = {};
        // No base is given, so the positions of this stream can be compared directly with those in
        // the file.
        ByteStream mem = Stream_OfMemory(bytes.data(), bytes.size());
        DressRecord *m = Dress_Read(&mem, &memoryError);
        EXPECT_EQ(m != nullptr, d != nullptr);
        if (error) {
            EXPECT_EQ(memoryError.offset, error->offset);
        }
        if (end && m) {
            EXPECT_EQ(Stream_Tell(&mem), *end);
        }
        Dress_Free(m);
        return d;
    }
    // Slot and accessoryText keep what Accessory_New gave them; a test that needs others sets them
    // itself. The caller frees the record or appends it to a set, which then owns it.
    static AccessoryRecord *Acc(int32_t position, int32_t accessory, HlsColor c, int32_t x, int32_t y) {
        AccessoryRecord *r = Accessory_New();
        r->position = position;
        r->accessory = accessory;
        r->color = c;
        r->x = x;
        r->y = y;
        return r;
    }
    // The array holds untyped pointers, hence the cast. The result still belongs to the dress and
    // is gone once the dress is freed.
    static const AccessoryRecord *AccAt(const DressRecord *d, int i) {
        return static_cast<const AccessoryRecord *>(PtrArray_Get(d->accessorySet->records, i));
    }
};

TEST_F(DressTest, NewDressHasTheDefaultsAndItsExactBytes) {
    DressRecord *d = Dress_New();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dress, 0);
    EXPECT_EQ(d->output, 1);
    EXPECT_STREQ(d->name, "ﾃﾞﾌｫﾙﾄ");
    EXPECT_STREQ(d->folder, "default");
    EXPECT_EQ(d->accessorySet->selected, 0);
    EXPECT_EQ(PtrArray_Count(d->accessorySet->records), 0);
    // The stream order is name, folder, dress text, colour, selected accessory, accessory count,
    // output. A text is stored as its length with the closing zero, then its bytes: six one-byte
    // katakana give 7. Dress 0 is stored as its catalogue folder "seifuku", and the colour is the
    // record's own default, not the 10, 20, 30 of that catalogue entry.
    std::string expected = Bytes()
                               .Int(7)
                               .Raw("\xC3\xDE\xCC\xAB\xD9\xC4")  // ﾃﾞﾌｫﾙﾄ in Shift-JIS
                               .Raw(std::string(1, '\0'))
                               .Str("default")
                               .Str("seifuku")
                               .Hls(0x00, 0x80, 0xFF)
                               .Int(0)
                               .Int(0)
                               .Int(1)
                               .s;
    EXPECT_EQ(Written([&](ByteStream *f) { return Dress_Write(d, f); }), expected);
    Dress_Free(d);
    // Freeing null must be harmless: other tests pass the result of a refused read straight to
    // Dress_Free.
    Dress_Free(nullptr);
}

TEST_F(DressTest, NoneAccessoryIsWrittenAsTheEmptyText) {
    AccessoryRecord *r = Acc(3, 0, {0, 128, 255}, 10, -4);
    // Entry 0 of the catalogue has an empty folder text, which is stored as length 1 and a single
    // zero byte. Position, x, y and the colour follow, 20 bytes in all, the smallest size of an
    // accessory record.
    std::string expected =
        Bytes().Int(1).Raw(std::string(1, '\0')).Int(3).Int(10).Int(-4).Hls(0, 0x80, 0xFF).s;
    EXPECT_EQ(Written([&](ByteStream *f) { return Accessory_Write(r, f); }), expected);
    Accessory_Free(r);
}

TEST_F(DressTest, EveryFieldReadsBackAndUnknownTextsAreKept) {
    DressRecord *d = Dress_New();
    // The record owns its texts, so the defaults are freed before new heap copies take their
    // place; Dress_Free releases those later.
    free(d->name);
    free(d->folder);
    d->name = Str_Dup("赤い服");
    d->folder = Str_Dup("red");
    d->dress = 1;
    d->color = {1, 2, 3};
    d->output = 0;
    d->accessorySet->selected = 4;
    // The two records differ in every field and include a negative x, so swapped fields or a lost
    // sign would show up below.
    PtrArray_Append(d->accessorySet->records, Acc(2, 2, {7, 8, 9}, -30, 400));
    PtrArray_Append(d->accessorySet->records, Acc(0, 1, {250, 0, 128}, 5, 6));
    std::string bytes = Written([&](ByteStream *f) { return Dress_Write(d, f); });
    Dress_Free(d);

    int64_t end = 0;
    DressRecord *back = ReadDress(bytes, nullptr, &end);
    ASSERT_NE(back, nullptr);
    // The reader must stop exactly behind the output value, since in a longer stream the next item
    // would start there.
    EXPECT_EQ(end, static_cast<int64_t>(bytes.size()));
    EXPECT_STREQ(back->name, "赤い服");
    EXPECT_STREQ(back->folder, "red");
    EXPECT_EQ(back->dress, 1);
    // The catalogue knows "kimono", so the index alone identifies the dress and no text is kept.
    EXPECT_EQ(back->dressText, nullptr);
    EXPECT_EQ((std::vector<int>{back->color.hue, back->color.luminance, back->color.saturation}),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(back->output, 0);
    EXPECT_EQ(back->accessorySet->selected, 4);
    ASSERT_EQ(PtrArray_Count(back->accessorySet->records), 2);
    const AccessoryRecord *a = AccAt(back, 0), *b = AccAt(back, 1);
    EXPECT_EQ((std::vector<int>{a->position, a->accessory, a->color.hue, a->color.luminance,
                                a->color.saturation, a->x, a->y}),
              (std::vector<int>{2, 2, 7, 8, 9, -30, 400}));
    EXPECT_EQ((std::vector<int>{b->position, b->accessory, b->color.hue, b->x, b->y}),
              (std::vector<int>{0, 1, 250, 5, 6}));
    Dress_Free(back);

    // A dress and an accessory the catalogue lacks: index -1, the text kept
    // and written back unchanged; choosing a part drops the text.
    std::string lost = Bytes()
                           .Str("x")
                           .Str("y")
                           .Str("gone_dress")
                           .Hls(0, 0, 0)
                           .Int(-1)
                           .Int(1)
                           .Str("gone_acc")
                           .Int(0)
                           .Int(1)
                           .Int(2)
                           .Hls(3, 4, 5)
                           .Int(1)
                           .s;
    DressRecord *l = ReadDress(lost);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->dress, -1);
    EXPECT_STREQ(l->dressText, "gone_dress");
    EXPECT_EQ(AccAt(l, 0)->accessory, -1);
    EXPECT_STREQ(AccAt(l, 0)->accessoryText, "gone_acc");
    EXPECT_EQ(Written([&](ByteStream *f) { return Dress_Write(l, f); }), lost);
    Dress_SetDress(l, 1);
    EXPECT_EQ(l->dressText, nullptr);
    // The texts "x" and "y" take 4 + 2 bytes each, so the dress text starts at byte 12; "kimono"
    // takes 4 + 7 = 11 bytes.
    EXPECT_EQ(Written([&](ByteStream *f) { return Dress_Write(l, f); }).substr(12, 11),
              Bytes().Str("kimono").s);
    Dress_Free(l);
}

TEST_F(DressTest, OutputValuesAreKeptAndShownSafely) {
    // {stored value, check image, value after one click}
    const int cases[][3] = {{0, 0, 1}, {1, 1, 0}, {2, 2, 0}, {7, 2, 0}, {-3, 2, 0}};
    DynArray *list = DynArray_Create(8, 8, sizeof(void *));
    int marked = 0;
    for (const auto &c : cases) {
        DressRecord *d = Dress_New();
        d->output = c[0];
        std::string bytes = Written([&](ByteStream *f) { return Dress_Write(d, f); });
        DressRecord *back = ReadDress(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->output, c[0]);
        EXPECT_EQ(Dress_CheckImage(back), c[1]) << c[0];
        // The list takes over the records read back, and PtrArray_Destroy frees them through
        // Dress_FreeProc; d stays outside the list and is freed in the loop.
        PtrArray_Append(list, back);
        // Only the exact value 1 counts as marked, so the values 2, 7 and -3 add nothing and the
        // expected total is 1.
        marked += c[0] == 1;
        Dress_ToggleOutput(d);
        EXPECT_EQ(d->output, c[2]) << c[0];
        Dress_Free(d);
    }
    EXPECT_EQ(Dress_CountMarked(list), marked);
    PtrArray_Destroy(list, Dress_FreeProc);
}

TEST_F(DressTest, CopyIsDeep) {
    DressRecord *d = Dress_New();
    // Dress text, output and selection get values a new dress does not have, so a copy that merely
    // started from the defaults would differ.
    d->dressText = Str_Dup("kept");
    d->output = 2;
    d->accessorySet->selected = -1;
    PtrArray_Append(d->accessorySet->records, Acc(1, 1, {1, 1, 1}, 3, 4));
    DressRecord *c = Dress_Copy(d);
    ASSERT_NE(c, nullptr);
    // Equal bytes show that the contents match; the pointer checks after it show that nothing is
    // shared, without which freeing both records would free the same memory twice.
    EXPECT_EQ(Written([&](ByteStream *f) { return Dress_Write(c, f); }),
              Written([&](ByteStream *f) { return Dress_Write(d, f); }));
    EXPECT_NE(c->name, d->name);
    EXPECT_NE(c->dressText, d->dressText);
    EXPECT_NE(c->accessorySet, d->accessorySet);
    // Changing the copy's accessories leaves the original alone.
    static_cast<AccessoryRecord *>(PtrArray_Get(c->accessorySet->records, 0))->x = 99;
    // Appending to the copy must not lengthen the original's array, which would happen if both
    // sets shared one records array.
    PtrArray_Append(c->accessorySet->records, Acc(0, 2, {}, 0, 0));
    ASSERT_EQ(PtrArray_Count(d->accessorySet->records), 1);
    EXPECT_EQ(AccAt(d, 0)->x, 3);
    Dress_Free(d);
    Dress_Free(c);
    EXPECT_EQ(Dress_Copy(nullptr), nullptr);
}

TEST_F(DressTest, EveryCutOfARecordIsRefused) {
    DressRecord *d = Dress_New();
    PtrArray_Append(d->accessorySet->records, Acc(1, 1, {1, 2, 3}, 3, 4));
    PtrArray_Append(d->accessorySet->records, Acc(0, 0, {1, 2, 3}, 5, 6));
    std::string bytes = Written([&](ByteStream *f) { return Dress_Write(d, f); });
    Dress_Free(d);
    // The complete record has 96 bytes, so the cuts run from 0 to 95 and fall inside lengths,
    // texts, numbers and colours as well as between items. Even the last cut, which lacks one byte
    // of the output value, must fail.
    for (size_t cut = 0; cut < bytes.size(); cut++) {
        DesignError error = {};
        DressRecord *r = ReadDress(bytes.substr(0, cut), &error);
        EXPECT_EQ(r, nullptr) << "cut at " << cut;
        Dress_Free(r);
        // A refusal has to say what was wrong, and its offset may not lie behind the bytes that
        // were there.
        ASSERT_NE(error.what, nullptr) << cut;
        EXPECT_LE(error.offset, static_cast<int64_t>(cut)) << cut;
    }
}

TEST_F(DressTest, ImpossibleLengthsAndCountsAreRefused) {
    // The head takes 6 + 6 + 12 bytes for the texts, 3 for the colour and 4 for the selection, so
    // the accessory count stands at offset 31 and the first accessory at 35. The smallest
    // accessory adds 20 bytes, which puts the output value at 55.
    auto head = [] { return Bytes().Str("n").Str("f").Str("seifuku").Hls(0, 0, 0).Int(0); };
    auto acc = [](Bytes b) { return b.Str("").Int(0).Int(0).Int(0).Hls(0, 0, 0); };
    struct Case {
        const char *what;
        std::string bytes;
        int64_t offset;  // where the reader says it stops
    };
    // The offset is that of the item refused, not of the byte where reading ran out: a bad text is
    // reported at its length. A count of 2 with one record stored is reported at 31, at the count
    // itself; only 24 bytes follow it, while two records need at least 40.
    const Case cases[] = {
        {"name length 0", Bytes().Int(0).Raw("x").s + head().s, 0},
        {"name length negative", Bytes().Int(-5).Raw("abcd").s, 0},
        {"name length beyond the file", Bytes().Int(1000).Raw("abc").s, 0},
        {"name without its zero", Bytes().Int(3).Raw("abc").Str("f").s, 0},
        {"accessory count negative", head().Int(-1).Int(1).s, 31},
        {"accessory count beyond the file", head().Int(0x7FFFFFFF).Int(1).s, 31},
        {"accessory count one more than stored", acc(head().Int(2)).Int(1).s, 31},
        {"accessory text without its zero",
         head().Int(1).Int(2).Raw("ab").Int(0).Int(0).Int(0).Hls(0, 0, 0).s, 35},
        {"output missing", acc(head().Int(1)).s, 55},
    };
    for (const Case &c : cases) {
        DesignError error = {};
        DressRecord *r = ReadDress(c.bytes, &error);
        EXPECT_EQ(r, nullptr) << c.what;
        Dress_Free(r);
        EXPECT_EQ(error.offset, c.offset) << c.what << ": " << (error.what ? error.what : "");
    }
}

TEST_F(DressTest, MoreThanThirtyTwoAccessoriesKeepTheFirstThirtyTwo) {
    // The accessories are numbered through position, x and y, so the test can tell that the first
    // ones were kept and not the last.
    Bytes b = Bytes().Str("n").Str("f").Str("seifuku").Hls(0, 0, 0).Int(0).Int(40);
    for (int i = 0; i < 40; i++) b.Str("ribbon").Int(i).Int(i).Int(-i).Hls(0, 0, 0);
    b.Int(1);
    DressRecord *d = ReadDress(b.s);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(PtrArray_Count(d->accessorySet->records), ACCESSORY_SLOT_COUNT);
    EXPECT_EQ(AccAt(d, 31)->position, 31);
    EXPECT_EQ(d->output, 1);  // the records after the 32nd were stepped over
    // They take the slots 0..31 in order, which leaves none free.
    for (int i = 0; i < ACCESSORY_SLOT_COUNT; i++) EXPECT_EQ(AccAt(d, i)->slot, i);
    EXPECT_EQ(AccessorySet_FreeSlot(d->accessorySet), -1);
    Dress_Free(d);
}

// Each record of a set has its own slot: the lowest free one is the next,
// a slot is found by its record, and a copy keeps the slots and its own
// kept texts.
TEST_F(DressTest, SlotsOfASetFindFreeAndCopy) {
    // A new set has no records, so slot 0 is free and index 0 has nothing to return; a null set
    // counts as empty.
    DressRecord *d = Dress_New();
    AccessorySet *set = d->accessorySet;
    EXPECT_EQ(AccessorySet_FreeSlot(set), 0);
    EXPECT_EQ(AccessorySet_Count(nullptr), 0);
    EXPECT_EQ(AccessorySet_At(set, 0), nullptr);
    // The slots are out of order and leave a gap, so index and slot cannot be confused: slot 3 is
    // at index 2, index 4 holds slot 5, and slot 4 is the lowest one free.
    const int slots[] = {0, 1, 3, 2, 5};
    for (int slot : slots) {
        AccessoryRecord *r = Acc(0, -1, {9, 8, 7}, 11, 12);
        r->accessoryText = Str_Dup("gone");
        // PtrArray_Append only stores the pointer, so the slot has to be set by hand here.
        r->slot = slot;
        PtrArray_Append(set->records, r);
    }
    EXPECT_EQ(AccessorySet_FreeSlot(set), 4);
    EXPECT_EQ(AccessorySet_IndexOfSlot(set, 3), 2);
    EXPECT_EQ(AccessorySet_IndexOfSlot(set, 4), -1);
    EXPECT_EQ(AccessorySet_At(set, 4)->slot, 5);
    AccessorySet *copy = AccessorySet_Copy(set);
    ASSERT_NE(copy, nullptr);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(AccessorySet_At(copy, i)->slot, slots[i]);
        EXPECT_STREQ(AccessorySet_At(copy, i)->accessoryText, "gone");
        EXPECT_NE(AccessorySet_At(copy, i)->accessoryText, AccessorySet_At(set, i)->accessoryText);
    }
    AccessorySet_Free(copy);
    Dress_Free(d);
}

// A memory stream reads what it holds and no more, tells file offsets from
// its base, and a reading stream takes no writes.
TEST_F(DressTest, MemoryStreamsStopAtTheirEnd) {
    const std::string bytes = Bytes().Int(7).Str("ab").s;
    // The base is 8 and the data has 4 + 4 + 3 = 11 bytes, so positions run from 8 to 19. After
    // the first number 7 bytes remain, a count that leaves the base out.
    ByteStream in = Stream_OfMemory(bytes.data(), bytes.size(), 8);
    int32_t v = 0;
    EXPECT_EQ(Stream_Tell(&in), 8);
    ASSERT_EQ(Stream_ReadInt(&in, &v), 1);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(Stream_Remaining(&in), 7);
    char *text = Stream_ReadString(&in);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ab");
    // Stream_ReadString returns heap memory that the caller must free.
    free(text);
    EXPECT_EQ(Stream_Tell(&in), 8 + static_cast<int64_t>(bytes.size()));
    // At the end a read reports 0 instead of going past the buffer.
    EXPECT_EQ(Stream_ReadInt(&in, &v), 0);
    EXPECT_EQ(Stream_WriteInt(&in, 1), 0);
}

}  // namespace
