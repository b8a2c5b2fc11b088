// Growable arrays of fixed-size elements copied byte for byte, the pointer
// array operations over them, and the designer's small helpers.
//
// An array owns its storage, never what a stored pointer points to: records
// are disposed of only through the callbacks callers pass. Arrays are not
// locked; one thread uses an array at a time.
#ifndef FIG_DYNARRAY_H
#define FIG_DYNARRAY_H

#include "wintypes.h"

#include <stddef.h>
#include <stdint.h>

struct DynArray {
    int32_t capacity;   // element slots allocated
    int32_t count;      // elements in use
    int32_t growBy;     // slots added when an append finds the array full
    uint32_t elemSize;  // bytes per element
    uint8_t *items;     // capacity * elemSize bytes, or null
};

// Called with the address of an element.
typedef void (*DynArray_ElemProc)(void *elem);
// Called with a stored pointer.
typedef void (*PtrArray_Proc)(void *ptr);
typedef int (*DynArray_Compare)(const void *a, const void *b);

// Create: null when the record cannot be allocated. Init allocates exactly
// `capacity` slots; when that fails the array is empty with capacity 0 and
// grows by growBy on the next append. An array with growBy 0 never grows:
// appending to it when full returns -1.
DynArray *DynArray_Create(int32_t capacity, int32_t growBy, uint32_t elemSize);
void DynArray_Init(DynArray *a, int32_t capacity, int32_t growBy, uint32_t elemSize);
void DynArray_Release(DynArray *a, DynArray_ElemProc proc);
void DynArray_Free(DynArray *a);
void *DynArray_At(const DynArray *a, int32_t index);
int32_t DynArray_Count(const DynArray *a);
int32_t DynArray_Append(DynArray *a, const void *elem);
// Returns index as passed; with -1 or an index past the end the element is
// appended. -1, the array unchanged, when the array cannot grow or memory
// for moving the element into place runs out.
int32_t DynArray_Insert(DynArray *a, int32_t index, const void *elem);
// An index outside 0..count-1 is ignored.
void DynArray_Remove(DynArray *a, int32_t index, DynArray_ElemProc proc);
// Moves elements first..last in front of the element at `before` (count:
// to the end). 1 when something moved; 0 when nothing needed to or could.
int DynArray_Move(DynArray *a, int32_t first, int32_t last, int32_t before);
void DynArray_Sort(DynArray *a, DynArray_Compare compare);

void *PtrArray_Get(const DynArray *a, int32_t index);
// The element's address; an index out of range writes nothing, gives null.
void *PtrArray_Set(DynArray *a, int32_t index, void *ptr);
int32_t PtrArray_Append(DynArray *a, void *ptr);
int32_t PtrArray_Insert(DynArray *a, int32_t index, void *ptr);
void PtrArray_Remove(DynArray *a, int32_t index, PtrArray_Proc proc);
void *PtrArray_Take(DynArray *a, int32_t index);
void PtrArray_Empty(DynArray *a, PtrArray_Proc proc);
void PtrArray_Destroy(DynArray *a, PtrArray_Proc proc);
int32_t PtrArray_Count(const DynArray *a);
int32_t PtrArray_IndexOf(const DynArray *a, const void *ptr);
int32_t PtrArray_FindString(const DynArray *a, const char *text);

char *Str_Dup(const char *text);
void *Mem_Dup(const void *p, size_t n);
void Mem_Free(void *p);
// Formats into a 512-byte buffer (longer output is cut, never overrun) and
// sends it to the debug output: OutputDebugStringA on Windows; standard error
// on other systems when FIG_DEBUG is set in the environment.
void Debug_Printf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Where Debug_Printf sends each formatted message; null restores the
// platform's debug output. Returns the sink it replaces. Meant for tests.
typedef void (*Debug_Sink)(const char *text);
Debug_Sink Debug_SetSink(Debug_Sink sink);
// Non-zero when a Debug_Printf message would go anywhere now (a sink is set,
// or the platform takes messages): a long run of traces can be skipped.
int Debug_IsOn(void);

void Rect_Set(RECT *r, int l, int t, int rt, int b);
void Rect_Copy(RECT *dst, const RECT *src);
void Rect_Normalize(RECT *r);
int Rect_Width(const RECT *r);
int Rect_Height(const RECT *r);
void Rect_SetSize(RECT *r, int w, int h);
void Rect_Offset(RECT *r, int dx, int dy);
void Rect_MoveTo(RECT *r, int x, int y);
void Rect_CenterH(const RECT *ref, RECT *r);
void Rect_CenterV(const RECT *ref, RECT *r);
void Rect_Center(const RECT *ref, RECT *r);
void Point_Set(POINT *p, int x, int y);
void Point_Copy(POINT *dst, const POINT *src);

#endif
