// The primitives of the design file: little-endian int32 values, the three
// bytes of an HlsColor, points, and strings stored as an int32 length that
// counts the terminating zero followed by the bytes and their zero.
//
// Readers never read past the end of the file: a string whose length is
// below 1, beyond the bytes left in the file, or whose last byte is not a
// zero is refused. Writers report whether every byte went out, so that a
// save can tell a complete file from a broken one.
#ifndef FIG_MODEL_RECORD_IO_H
#define FIG_MODEL_RECORD_IO_H

#include "compose/hls.h"

#include <stddef.h>
#include <stdint.h>

// Where a design file stops making sense: the offset of the item that could
// not be read (from the start of the file) and what that item is.
struct DesignError {
    int64_t offset;
    const char *what;
};

// Records a failure at the file's current offset; the first one recorded
// stays. error may be null.
void DesignError_Set(DesignError *error, int64_t offset, const char *what);

// The smallest stored string: a length of 1 and its zero.
#define FILE_STRING_MIN 5

// Bytes left between the current position and the end of the file, 0 for a
// bad handle.
int64_t File_Remaining(int file);

// ---- reading: 1 when the whole item was there, 0 otherwise ----
int File_ReadInt(int file, int32_t *value);
int File_ReadHls(int file, HlsColor *color);
int File_ReadPoint(int file, int32_t *x, int32_t *y);
// The stored text as a new string (Mem_Free), or null for a refused string
// or when memory runs out.
char *File_ReadString(int file);

// ---- writing: 1 when every byte was written, 0 otherwise ----
int File_WriteBytes(int file, const void *bytes, size_t size);
int File_WriteInt(int file, int32_t value);
int File_WriteHls(int file, const HlsColor *color);
int File_WritePoint(int file, int32_t x, int32_t y);
// strlen + 1, then the bytes with their zero; null is the empty text.
int File_WriteString(int file, const char *text);

// Every write of the primitives goes through this procedure (FILE_Write by
// default), so that a test can make a write fail at any byte. Returns the
// bytes written. Null restores FILE_Write; the previous one is returned.
typedef size_t (*File_WriteProc)(const void *bytes, size_t size, int file);
File_WriteProc File_SetWriteProc(File_WriteProc proc);

#endif
