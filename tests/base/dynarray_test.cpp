// DynArray and the pointer-array operations: growth, insertion, block moves,
// removal with callbacks and the null-array answers.
#include "dynarray.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

// Under AddressSanitizer an impossible allocation must return null as it
// does without it, rather than end the test.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// A one-byte-element array holding the letters of text.
DynArray *Letters(const char *text, int32_t capacity = 8, int32_t growBy = 4) {
    // The default capacity of 8 holds the five letters used at most by the callers that keep it,
    // so those cases never grow.
    DynArray *a = DynArray_Create(capacity, growBy, 1);
    // p - text is both the letter's offset and the index Append must return, so a misplaced letter
    // is reported here, before the case under test runs.
    for (const char *p = text; *p; p++) EXPECT_EQ(DynArray_Append(a, p), p - text);
    return a;
}

// Stops at the count, so spare slots between count and capacity never show up in the string.
std::string Contents(const DynArray *a) {
    std::string s;
    for (int32_t i = 0; i < DynArray_Count(a); i++) s += *(const char *)DynArray_At(a, i);
    return s;
}

TEST(DynArray, InitAllocatesExactlyTheCapacityAndStoresGrowBy) {
    DynArray a;
    // The fill plays the part of an uninitialised stack variable: Init has to set every field
    // itself and cannot count on zeroes.
    memset(&a, 0xAB, sizeof a);
    DynArray_Init(&a, 32, 16, 12);
    EXPECT_EQ(a.capacity, 32);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.growBy, 16);
    EXPECT_EQ(a.elemSize, 12u);
    ASSERT_NE(a.items, nullptr);
    memset(a.items, 0, 32 * 12);  // the whole storage is ours (ASan checks)
    DynArray_Release(&a, NULL);

    // A capacity of zero allocates nothing, but growBy is still stored, since the first append
    // needs it to make room.
    DynArray_Init(&a, 0, 4, 8);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.growBy, 4);
    DynArray_Release(&a, NULL);
}

// (capacity, growBy, appends) -> capacity afterwards and the last index.
struct GrowthCase {
    int32_t capacity, growBy, appends;
    int32_t capacityAfter, lastIndex;
};

TEST(DynArray, AppendGrowsByGrowByWhenFull) {
    // Growth adds growBy once, when an append finds the array full. From 32+16, append 33 raises
    // the capacity to 48 and lands at index 32; append 48 still fits, and append 49 raises it to
    // 64. The row {1, 1, 5} has to grow four times, and {0, 16, 1} gets its first storage from the
    // append itself.
    const GrowthCase cases[] = {
        {32, 16, 33, 48, 32}, {32, 16, 48, 48, 47}, {32, 16, 49, 64, 48}, {8, 4, 9, 12, 8},
        {32, 32, 33, 64, 32}, {0, 16, 1, 16, 0},    {1, 1, 5, 5, 4},
    };
    for (const GrowthCase &c : cases) {
        DynArray *a = DynArray_Create(c.capacity, c.growBy, sizeof(int32_t));
        ASSERT_NE(a, nullptr);
        // -2 is neither an index nor the -1 of a refused append, so a stale value cannot pass for
        // a result.
        int32_t last = -2;
        for (int32_t i = 0; i < c.appends; i++) last = DynArray_Append(a, &i);
        EXPECT_EQ(last, c.lastIndex) << c.capacity << "+" << c.growBy;
        EXPECT_EQ(a->capacity, c.capacityAfter) << c.capacity << "+" << c.growBy;
        EXPECT_EQ(a->count, c.appends);
        // Reading back every element shows that the old contents survived each change of storage.
        for (int32_t i = 0; i < c.appends; i++) EXPECT_EQ(*(int32_t *)DynArray_At(a, i), i);
        DynArray_Free(a);
    }
}

TEST(DynArray, AppendCopiesTheElementBytes) {
    struct Record {
        int32_t a;
        char text[8];
    };
    DynArray *list = DynArray_Create(2, 2, sizeof(Record));
    Record r = {7, "abc"};
    ASSERT_EQ(DynArray_Append(list, &r), 0);
    // The same local is changed and appended again. If the array kept its address instead of its
    // bytes, element 0 would now read 9 and "xyz".
    r.a = 9;
    strcpy(r.text, "xyz");
    ASSERT_EQ(DynArray_Append(list, &r), 1);
    const Record *first = (const Record *)DynArray_At(list, 0);
    EXPECT_EQ(first->a, 7);
    EXPECT_STREQ(first->text, "abc");
    EXPECT_EQ(((const Record *)DynArray_At(list, 1))->a, 9);
    DynArray_Free(list);
}

// growBy 0 makes a fixed-size array. A refusal must leave the count, capacity, storage address and
// contents as they were.
TEST(DynArray, FullArrayWithGrowByZeroRefusesAppend) {
    DynArray *a = DynArray_Create(2, 0, 1);
    EXPECT_EQ(DynArray_Append(a, "x"), 0);
    EXPECT_EQ(DynArray_Append(a, "y"), 1);
    uint8_t *items = a->items;
    EXPECT_EQ(DynArray_Append(a, "z"), -1);
    // Insert has to find out that there is no room before it shifts anything; otherwise "xy" would
    // be damaged by a call that reports failure.
    EXPECT_EQ(DynArray_Insert(a, 0, "z"), -1);
    EXPECT_EQ(a->capacity, 2);
    EXPECT_EQ(a->items, items);
    EXPECT_EQ(Contents(a), "xy");
    DynArray_Free(a);

    // With capacity and growBy both 0 the array can never hold an element, so even the first
    // append is refused.
    DynArray empty;
    DynArray_Init(&empty, 0, 0, 4);
    int32_t v = 1;
    EXPECT_EQ(DynArray_Append(&empty, &v), -1);
    EXPECT_EQ(empty.items, nullptr);
    DynArray_Release(&empty, NULL);
}

TEST(DynArray, ImpossibleFirstAllocationLeavesAnEmptyArrayThatCanGrow) {
    // 0x7FFFFFFF elements of 0x10000 bytes never fit in memory (on 32 bits
    // the size does not even fit in size_t).
    DynArray a;
    // The request is about 2^47 bytes. After the failure capacity must read 0, not the requested
    // number, or a later append would take the missing storage for free room.
    DynArray_Init(&a, 0x7FFFFFFF, 2, 0x10000);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.growBy, 2);
    EXPECT_EQ(DynArray_At(&a, 0), nullptr);

    // One element is 64 KiB. Offset 0xFFFF is its last byte, so finding 0x5A there shows that the
    // copy reached the end of the element.
    std::vector<uint8_t> element(0x10000, 0x5A);
    EXPECT_EQ(DynArray_Append(&a, element.data()), 0);
    EXPECT_EQ(a.capacity, 2);
    EXPECT_EQ(((uint8_t *)DynArray_At(&a, 0))[0xFFFF], 0x5A);
    DynArray_Release(&a, NULL);
}

TEST(DynArray, AtAnswersNullOutsideTheElements) {
    DynArray a;
    DynArray_Init(&a, 0, 16, 4);
    EXPECT_EQ(DynArray_At(&a, 0), nullptr);  // items is null
    DynArray_Release(&a, NULL);

    // Three letters sit in a capacity of 8, so index 3 lies inside the storage but outside the
    // elements: the bound is count, not capacity.
    DynArray *b = Letters("ABC");
    EXPECT_EQ(DynArray_At(b, -1), nullptr);
    EXPECT_EQ(DynArray_At(b, 3), nullptr);
    EXPECT_EQ(DynArray_At(b, INT32_MIN), nullptr);
    EXPECT_EQ(DynArray_At(b, 2), b->items + 2);
    DynArray_Free(b);
}

struct InsertCase {
    // Positions 0 to count - 1 shift the later elements up; count itself, anything larger and
    // anything negative append instead.
    int32_t index;
    const char *after;
    // On success Insert returns the index it was given, not where the element ended up: index 7
    // yields "ABCX" and 7, although X sits at 3. Index -1 therefore returns -1 on success too, the
    // same value as a refusal.
    int32_t result;
};

TEST(DynArray, InsertPlacesTheElementOrAppendsIt) {
    const InsertCase cases[] = {
        {0, "XABC", 0}, {1, "AXBC", 1},   {2, "ABXC", 2},   {3, "ABCX", 3},
        {7, "ABCX", 7}, {-1, "ABCX", -1}, {-5, "ABCX", -5},
    };
    for (const InsertCase &c : cases) {
        DynArray *a = Letters("ABC");
        EXPECT_EQ(DynArray_Insert(a, c.index, "X"), c.result) << c.index;
        EXPECT_EQ(Contents(a), c.after) << c.index;
        DynArray_Free(a);
    }
}

// The full array grows from 4 to 6 before B, C and D move up one slot to let X in at index 1.
TEST(DynArray, InsertIntoAFullArrayGrowsItFirst) {
    DynArray *a = Letters("ABCD", 4, 2);
    ASSERT_EQ(a->capacity, 4);
    EXPECT_EQ(DynArray_Insert(a, 1, "X"), 1);
    EXPECT_EQ(Contents(a), "AXBCD");
    EXPECT_EQ(a->capacity, 6);
    DynArray_Free(a);
}

struct MoveCase {
    // The block runs from first to last inclusive, and before is an index into the array as it was
    // before the move. For {0, 1, 4}, AB goes in front of E, which was at 4, giving "CDABE".
    int32_t first, last, before;
    // 1 when the order changed, otherwise 0. A target inside the block or directly behind it
    // changes nothing: moving 1..2 before 1, 2 or 3 returns 0.
    int result;
    const char *after;
};

TEST(DynArray, MoveShiftsABlockInFrontOfAnElement) {
    // Clamping does not pull in a block that lies wholly outside the array: 7..9 and -4..-2 move
    // nothing, while 3..9 is cut to 3..4 and -3..0 to 0..0.
    const MoveCase cases[] = {
        {3, 3, 1, 1, "ADBCE"},
        {0, 1, 4, 1, "CDABE"},
        {1, 2, 2, 0, "ABCDE"},
        {1, 2, 3, 0, "ABCDE"},
        {1, 2, 1, 0, "ABCDE"},
        {0, 0, 5, 1, "BCDEA"},  // before = count: to the end
        {3, 4, 0, 1, "DEABC"},
        {4, 4, 0, 1, "EABCD"},
        {0, 4, 5, 0, "ABCDE"},
        {2, 1, 4, 1, "ACDBE"},   // first > last: first becomes last
        {-3, 0, 3, 1, "BCADE"},  // negative first becomes 0
        {3, 9, 0, 1, "DEABC"},   // last past the end becomes count - 1
        // invalid after clamping: nothing moves
        {0, 1, -1, 0, "ABCDE"},
        {0, 1, 6, 0, "ABCDE"},
        {7, 9, 0, 0, "ABCDE"},
        {-4, -2, 3, 0, "ABCDE"},
    };
    for (const MoveCase &c : cases) {
        DynArray *a = Letters("ABCDE");
        EXPECT_EQ(DynArray_Move(a, c.first, c.last, c.before), c.result)
            << c.first << ".." << c.last << " before " << c.before;
        EXPECT_EQ(Contents(a), c.after) << c.first << ".." << c.last << " before " << c.before;
        EXPECT_EQ(a->count, 5);
        DynArray_Free(a);
    }
}

// Target 0 equals the count and would be a valid end position, but there is no block to move.
TEST(DynArray, MoveOnAnEmptyArrayDoesNothing) {
    DynArray *a = Letters("");
    EXPECT_EQ(DynArray_Move(a, 0, 0, 0), 0);
    EXPECT_EQ(a->count, 0);
    DynArray_Free(a);
}

// Callbacks receive nothing but the element pointer, so they report through this global. Each test
// that reads it clears it first.
std::vector<std::string> g_seen;

// Copies the letter out, because Remove overwrites the slot once the callback has returned.
void Record(void *elem) { g_seen.push_back(std::string(1, *(char *)elem)); }

TEST(DynArray, RemoveCallsBackMovesDownAndKeepsStorage) {
    DynArray *a = Letters("ABCD");
    int32_t capacity = a->capacity;
    g_seen.clear();
    // The callback has to run before the later elements move down; after the move, slot 1 would
    // hold C and g_seen would say so.
    DynArray_Remove(a, 1, Record);
    EXPECT_EQ(Contents(a), "ACD");
    EXPECT_EQ(g_seen, std::vector<std::string>{"B"});
    DynArray_Remove(a, 2, NULL);
    EXPECT_EQ(Contents(a), "AC");
    EXPECT_EQ(a->capacity, capacity);

    // Two elements are left, so 2 is the first index past the end. None of these indexes may reach
    // the callback, which the size check below confirms.
    for (int32_t bad : {2, 3, -1, INT32_MIN}) {
        DynArray_Remove(a, bad, Record);
        EXPECT_EQ(Contents(a), "AC") << bad;
    }
    EXPECT_EQ(g_seen.size(), 1u);
    DynArray_Free(a);
}

// Lets the callback turn an element pointer back into an index; it must be set before Release
// runs.
DynArray *g_releasing;

// Removes the following element as it goes: Release re-reads count.
void RecordAndDropNext(void *elem) {
    Record(elem);
    // The byte distance equals the index only because these elements are one byte in size.
    int32_t index = (int32_t)((uint8_t *)elem - g_releasing->items);
    if (index + 1 < g_releasing->count) DynArray_Remove(g_releasing, index + 1, NULL);
}

TEST(DynArray, ReleaseCallsBackInOrderAndEmptiesTheRecord) {
    DynArray a;
    DynArray_Init(&a, 2, 2, 1);
    for (const char *p = "ABCDE"; *p; p++) DynArray_Append(&a, p);
    g_seen.clear();
    g_releasing = &a;
    // A drops B, leaving ACDE; C at index 1 drops D, leaving ACE; E at index 2 has no follower. A
    // loop that fixed its end at five beforehand would go on into slots that are no longer
    // elements.
    DynArray_Release(&a, RecordAndDropNext);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"A", "C", "E"}));
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.count, 0);
    // With capacity and growBy both 0, a released array refuses appends until Init is called
    // again; elemSize alone is kept.
    EXPECT_EQ(a.growBy, 0);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.elemSize, 1u);
    DynArray_Free(NULL);
}

int CompareInts(const void *a, const void *b) {
    int32_t x = *(const int32_t *)a, y = *(const int32_t *)b;
    // Yields -1, 0 or 1 without subtracting the values, which could overflow when they are far
    // apart.
    return (x > y) - (x < y);
}

TEST(DynArray, SortOrdersTheCountedElementsOnly) {
    DynArray *a = DynArray_Create(8, 8, sizeof(int32_t));
    for (int32_t v : {5, -2, 9, 0, 3}) DynArray_Append(a, &v);
    int32_t sentinel = -100;
    // Written behind the array's back: count stays 5. As -100 is below every real value, a sort
    // over the capacity would bring it to the front.
    memcpy(a->items + 5 * sizeof(int32_t), &sentinel, sizeof sentinel);  // spare slot
    DynArray_Sort(a, CompareInts);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < a->count; i++) got.push_back(*(int32_t *)DynArray_At(a, i));
    EXPECT_EQ(got, (std::vector<int32_t>{-2, 0, 3, 5, 9}));
    int32_t spare;
    memcpy(&spare, a->items + 5 * sizeof(int32_t), sizeof spare);
    EXPECT_EQ(spare, -100);
    DynArray_Free(a);
}

int g_freed;

// Counts and really frees, so the tests can tell how many records were disposed of while the
// memory is still given back.
void CountingFree(void *p) {
    g_freed++;
    Mem_Free(p);
}

TEST(PtrArray, TakeHandsOverTheRecordRemoveFreesIt) {
    DynArray *a = DynArray_Create(32, 16, sizeof(void *));
    char *one = Str_Dup("one");
    char *two = Str_Dup("two");
    char *three = Str_Dup("three");
    EXPECT_EQ(PtrArray_Append(a, one), 0);
    EXPECT_EQ(PtrArray_Append(a, two), 1);
    EXPECT_EQ(PtrArray_Insert(a, 0, three), 0);
    EXPECT_EQ(PtrArray_Get(a, 0), three);

    g_freed = 0;
    // The array holds three, one, two at this point. Take closes the gap without calling a free
    // function, which leaves index 2 past the end.
    EXPECT_EQ(PtrArray_Take(a, 1), one);
    EXPECT_EQ(g_freed, 0);
    EXPECT_STREQ(one, "one");  // still alive: the caller owns it now
    EXPECT_EQ(PtrArray_Count(a), 2);
    EXPECT_EQ(PtrArray_Take(a, 2), nullptr);

    PtrArray_Remove(a, 1, CountingFree);
    EXPECT_EQ(g_freed, 1);
    EXPECT_EQ(PtrArray_Count(a), 1);
    EXPECT_EQ(PtrArray_Get(a, 0), three);
    PtrArray_Remove(a, 5, CountingFree);
    EXPECT_EQ(g_freed, 1);

    // Only "three" is left for Destroy to free. "one" left the array through Take, so the test has
    // to free it itself.
    PtrArray_Destroy(a, CountingFree);
    EXPECT_EQ(g_freed, 2);
    Mem_Free(one);
}

TEST(PtrArray, GetSetAndSearch) {
    DynArray *a = DynArray_Create(2, 2, sizeof(void *));
    // apple and apple2 have equal text at different addresses: IndexOf compares pointers and finds
    // apple2 at 2, while FindString compares text and stops at 0.
    char apple[] = "apple", pear[] = "pear", apple2[] = "apple";
    PtrArray_Append(a, apple);
    PtrArray_Append(a, pear);
    PtrArray_Append(a, apple2);
    EXPECT_EQ(PtrArray_Get(a, -1), nullptr);
    EXPECT_EQ(PtrArray_Get(a, 3), nullptr);
    EXPECT_EQ(PtrArray_IndexOf(a, apple2), 2);
    EXPECT_EQ(PtrArray_IndexOf(a, "x"), -1);
    EXPECT_EQ(PtrArray_FindString(a, "apple"), 0);
    EXPECT_EQ(PtrArray_FindString(a, "pear"), 1);
    EXPECT_EQ(PtrArray_FindString(a, "pea"), -1);
    EXPECT_EQ(PtrArray_FindString(a, "Apple"), -1);

    // Set returns the address of the slot, not the pointer it replaced. That old pointer is not
    // handed back, so a caller who owns it must fetch it first.
    void *slot = PtrArray_Set(a, 1, apple2);
    EXPECT_EQ(slot, DynArray_At(a, 1));
    EXPECT_EQ(PtrArray_Get(a, 1), apple2);
    EXPECT_EQ(PtrArray_IndexOf(a, apple2), 1);
    // Index 3 equals the count: Set replaces existing entries and does not append. The search for
    // pear below shows that neither refused call stored it.
    EXPECT_EQ(PtrArray_Set(a, 3, pear), nullptr);
    EXPECT_EQ(PtrArray_Set(a, -1, pear), nullptr);
    EXPECT_EQ(PtrArray_IndexOf(a, pear), -1);
    // No free function here, because the strings are local arrays and not heap blocks.
    PtrArray_Destroy(a, NULL);
}

TEST(PtrArray, NullArraysAnswerEmpty) {
    EXPECT_EQ(PtrArray_IndexOf(NULL, "x"), -1);
    EXPECT_EQ(PtrArray_FindString(NULL, "x"), -1);
    EXPECT_EQ(PtrArray_Count(NULL), 0);
    PtrArray_Empty(NULL, CountingFree);
    PtrArray_Destroy(NULL, CountingFree);
}

TEST(PtrArray, EmptyDisposesEveryRecordAndKeepsStorage) {
    DynArray *a = DynArray_Create(4, 4, sizeof(void *));
    // Six appends to a capacity of 4 force one growth, so the storage compared below is the grown
    // one.
    for (int i = 0; i < 6; i++) PtrArray_Append(a, Mem_Dup(&i, sizeof i));
    uint8_t *items = a->items;
    int32_t capacity = a->capacity;
    g_freed = 0;
    PtrArray_Empty(a, CountingFree);
    EXPECT_EQ(g_freed, 6);
    EXPECT_EQ(PtrArray_Count(a), 0);
    EXPECT_EQ(a->items, items);
    EXPECT_EQ(a->capacity, capacity);
    // A null pointer is an ordinary entry; index 0 shows that counting starts again after Empty.
    EXPECT_EQ(PtrArray_Append(a, NULL), 0);
    PtrArray_Destroy(a, NULL);
}

}  // namespace
