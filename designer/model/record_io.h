// The primitives of the design file over a small byte stream: little-endian
// int32 values, the three bytes of an HlsColor, points, and strings stored
// as an int32 length that counts the terminating zero followed by the bytes
// and their zero. A stream is an open file or bytes in memory, so the same
// record readers and writers serve a design file on the disk and a
// snapshot of the design held for undo.
//
// Readers never read past the end of the stream: a string whose length is
// below 1, beyond the bytes left, or whose last byte is not a zero is
// refused. Writers report whether every byte went out, so that a save can
// tell a complete file from a broken one.
#ifndef FIG_MODEL_RECORD_IO_H
#define FIG_MODEL_RECORD_IO_H

#include "hls_color.h"

#include <stddef.h>
#include <stdint.h>

#include <string>

// Where a design file stops making sense: the offset of the item that could
// not be read (from the start of the file) and what that item is.
struct DesignError {
    int64_t offset;
    const char *what;
};

// Records a failure at the given offset; the first one recorded stays.
// error may be null.
void DesignError_Set(DesignError *error, int64_t offset, const char *what);

// An open file (a picbase handle), bytes appended to a string, or bytes read
// from memory. `base` is the offset the stream's first byte has in the file
// it stands for, so that failures are told at file offsets.
struct ByteStream {
    int file = 0;                    // picbase file; 0 for memory
    std::string *sink = nullptr;     // memory to write to
    const uint8_t *bytes = nullptr;  // memory to read from
    size_t size = 0, at = 0;
    int64_t base = 0;
};
ByteStream Stream_OfFile(int file);
ByteStream Stream_ToMemory(std::string *sink);
ByteStream Stream_OfMemory(const void *bytes, size_t size, int64_t base = 0);
// The offset of the next byte, counted from the start of the file.
int64_t Stream_Tell(const ByteStream *s);
// Bytes left to read, 0 for a bad handle or a writing stream.
int64_t Stream_Remaining(const ByteStream *s);

// The smallest stored string: a length of 1 and its zero.
#define FILE_STRING_MIN 5

// ---- reading: 1 when the whole item was there, 0 otherwise ----
int Stream_ReadBytes(ByteStream *s, void *buffer, size_t size);
int Stream_ReadInt(ByteStream *s, int32_t *value);
int Stream_ReadHls(ByteStream *s, HlsColor *color);
int Stream_ReadPoint(ByteStream *s, int32_t *x, int32_t *y);
// The stored text as a new string (Mem_Free), or null for a refused string
// or when memory runs out.
char *Stream_ReadString(ByteStream *s);

// ---- writing: 1 when every byte was written, 0 otherwise ----
int Stream_WriteBytes(ByteStream *s, const void *bytes, size_t size);
int Stream_WriteInt(ByteStream *s, int32_t value);
int Stream_WriteHls(ByteStream *s, const HlsColor *color);
int Stream_WritePoint(ByteStream *s, int32_t x, int32_t y);
// strlen + 1, then the bytes with their zero; null is the empty text.
int Stream_WriteString(ByteStream *s, const char *text);

// Every write to a file stream goes through this procedure (FILE_Write by
// default), so that a test can make a save fail at any byte. Returns the
// bytes written. Null restores FILE_Write; the previous one is returned.
// Streams in memory never go through it.
typedef size_t (*File_WriteProc)(const void *bytes, size_t size, int file);
File_WriteProc File_SetWriteProc(File_WriteProc proc);

#endif
