// Growable arrays of fixed-size elements and the pointer-array operations.
//
// Elements are bytes: they are copied in with memcpy and moved with memmove,
// never constructed or destroyed here. The storage only grows; Remove and
// Empty keep it. Indices that callers must keep valid are checked anyway:
// Remove, Set and Take ignore an index outside the elements, and Move, after
// clamping first and last, moves nothing when the block or `before` still
// lies outside the array.
#include "dynarray.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

// Byte size of n elements, or 0 when it does not fit in size_t.
static size_t ByteSize(int32_t n, uint32_t elemSize) {
    if (n <= 0 || elemSize == 0) return 0;
    if ((uint64_t)(uint32_t)n * elemSize > (uint64_t)SIZE_MAX) return 0;
    return (size_t)n * elemSize;
}

static uint8_t *Slot(const DynArray *a, int32_t index) { return a->items + (size_t)index * a->elemSize; }

// Reallocates the storage to capacity + growBy slots. On failure (no new
// slot, overflow, no memory) the array keeps its storage and capacity.
static int DynArray_Grow(DynArray *a) {
    int64_t wanted = (int64_t)a->capacity + a->growBy;
    if (wanted <= 0 || wanted > INT32_MAX) return 0;
    if (a->items && wanted <= a->capacity) return 0;
    size_t bytes = ByteSize((int32_t)wanted, a->elemSize);
    if (bytes == 0 && a->elemSize != 0) return 0;  // overflow
    if (bytes == 0) bytes = 1;                     // zero-sized elements still get a block
    uint8_t *p = (uint8_t *)realloc(a->items, bytes);
    if (!p) return 0;
    a->items = p;
    a->capacity = (int32_t)wanted;
    return 1;
}

DynArray *DynArray_Create(int32_t capacity, int32_t growBy, uint32_t elemSize) {
    DynArray *a = (DynArray *)malloc(sizeof(DynArray));
    if (!a) return NULL;
    DynArray_Init(a, capacity, growBy, elemSize);
    return a;
}

// growBy is stored only after the first allocation, so that allocation is
// exactly the initial capacity. When it fails the array is left empty with
// capacity 0 and no storage; a later append grows it by growBy.
void DynArray_Init(DynArray *a, int32_t capacity, int32_t growBy, uint32_t elemSize) {
    memset(a, 0, sizeof(*a));
    a->capacity = capacity > 0 ? capacity : 0;
    a->elemSize = elemSize;
    if (a->capacity > 0 && !DynArray_Grow(a)) a->capacity = 0;
    a->growBy = growBy;
}

void DynArray_Release(DynArray *a, DynArray_ElemProc proc) {
    if (proc) {
        for (int32_t i = 0; i < a->count; i++) proc(Slot(a, i));
    }
    free(a->items);
    a->items = NULL;
    a->capacity = 0;
    a->count = 0;
    a->growBy = 0;
}

void DynArray_Free(DynArray *a) {
    if (!a) return;
    free(a->items);
    free(a);
}

void *DynArray_At(const DynArray *a, int32_t index) {
    if (index < 0 || index >= a->count || !a->items) return NULL;
    return Slot(a, index);
}

int32_t DynArray_Count(const DynArray *a) { return a->count; }

// A full array with growBy 0 (or less) cannot grow: the append fails with
// -1 and nothing is written.
int32_t DynArray_Append(DynArray *a, const void *elem) {
    if (a->count >= a->capacity || !a->items) {
        if (a->growBy <= 0 || !DynArray_Grow(a)) return -1;
    }
    memcpy(Slot(a, a->count), elem, a->elemSize);
    return a->count++;
}

// The element is appended and then moved to `index`; for -1, any other
// negative index and indices at or past the end it stays last. The index is
// returned as passed, -1 when the append fails or the move finds no memory
// for its scratch copy (the array is then as it was: an element left at the
// end would stand at another place than the caller asked for).
int32_t DynArray_Insert(DynArray *a, int32_t index, const void *elem) {
    int32_t oldCount = a->count;
    if (DynArray_Append(a, elem) < 0) return -1;
    if (index == -1) return -1;
    if (index >= 0 && index < oldCount && !DynArray_Move(a, a->count - 1, a->count - 1, index)) {
        a->count--;
        return -1;
    }
    return index;
}

void DynArray_Remove(DynArray *a, int32_t index, DynArray_ElemProc proc) {
    if (index < 0 || index >= a->count || a->count <= 0) return;
    if (proc) proc(Slot(a, index));
    int32_t behind = a->count - index - 1;
    if (behind > 0) memmove(Slot(a, index), Slot(a, index + 1), (size_t)behind * a->elemSize);
    a->count--;
}

// The block is copied to a scratch array of exactly n slots (growBy 0), the
// elements between the block and `before` slide over, and the block is
// copied back at its new place. After clamping first and last, a block or a
// `before` outside the array moves nothing.
int DynArray_Move(DynArray *a, int32_t first, int32_t last, int32_t before) {
    if (first > last) first = last;
    if (first < 0) first = 0;
    if (last >= a->count) last = a->count - 1;
    if (first > last || before < 0 || before > a->count) return 0;
    if (first <= before && before <= last + 1) return 0;

    int32_t n = last - first + 1;
    DynArray scratch;
    DynArray_Init(&scratch, n, 0, a->elemSize);
    if (!scratch.items) return 0;
    size_t blockBytes = (size_t)n * a->elemSize;
    memcpy(scratch.items, Slot(a, first), blockBytes);
    if (before < first) {
        memmove(Slot(a, before + n), Slot(a, before), (size_t)(first - before) * a->elemSize);
        memcpy(Slot(a, before), scratch.items, blockBytes);
    } else {
        memmove(Slot(a, first), Slot(a, last + 1), (size_t)(before - last - 1) * a->elemSize);
        memcpy(Slot(a, before - n), scratch.items, blockBytes);
    }
    DynArray_Release(&scratch, NULL);
    return 1;
}

void DynArray_Sort(DynArray *a, DynArray_Compare compare) {
    if (a->count > 1 && a->items) qsort(a->items, (size_t)a->count, a->elemSize, compare);
}

void *PtrArray_Get(const DynArray *a, int32_t index) {
    void **slot = (void **)DynArray_At(a, index);
    return slot ? *slot : NULL;
}

// An index out of range writes nothing and gives null.
void *PtrArray_Set(DynArray *a, int32_t index, void *ptr) {
    void **slot = (void **)DynArray_At(a, index);
    if (slot) *slot = ptr;
    return slot;
}

int32_t PtrArray_Append(DynArray *a, void *ptr) { return DynArray_Append(a, &ptr); }

int32_t PtrArray_Insert(DynArray *a, int32_t index, void *ptr) { return DynArray_Insert(a, index, &ptr); }

void PtrArray_Remove(DynArray *a, int32_t index, PtrArray_Proc proc) {
    void **slot = (void **)DynArray_At(a, index);
    if (!slot) return;
    if (proc) proc(*slot);
    DynArray_Remove(a, index, NULL);
}

void *PtrArray_Take(DynArray *a, int32_t index) {
    void **slot = (void **)DynArray_At(a, index);
    if (!slot) return NULL;
    void *ptr = *slot;
    DynArray_Remove(a, index, NULL);
    return ptr;
}

// Hands each stored pointer to proc, index 0 upwards.
static void PtrArray_DisposeAll(DynArray *a, PtrArray_Proc proc) {
    if (!proc) return;
    for (int32_t i = 0; i < a->count; i++) proc(PtrArray_Get(a, i));
}

void PtrArray_Empty(DynArray *a, PtrArray_Proc proc) {
    if (!a) return;
    PtrArray_DisposeAll(a, proc);
    a->count = 0;
}

void PtrArray_Destroy(DynArray *a, PtrArray_Proc proc) {
    if (!a) return;
    PtrArray_DisposeAll(a, proc);
    DynArray_Free(a);
}

int32_t PtrArray_Count(const DynArray *a) { return a ? a->count : 0; }

int32_t PtrArray_IndexOf(const DynArray *a, const void *ptr) {
    if (!a) return -1;
    for (int32_t i = 0; i < a->count; i++) {
        if (PtrArray_Get(a, i) == ptr) return i;
    }
    return -1;
}

int32_t PtrArray_FindString(const DynArray *a, const char *text) {
    if (!a || !text) return -1;
    for (int32_t i = 0; i < a->count; i++) {
        const char *s = (const char *)PtrArray_Get(a, i);
        if (s && strcmp(s, text) == 0) return i;
    }
    return -1;
}
