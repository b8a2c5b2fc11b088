// The design file's primitives over picbase's byte files.
#include "model/record_io.h"

#include "dynarray.h"
#include "picbase.h"

#include <stdlib.h>
#include <string.h>

// An element size of 1 makes the count a number of bytes, which File_WriteBytes compares with the
// requested size.
static size_t WriteThroughPicbase(const void *bytes, size_t size, int file) {
    return FILE_Write(bytes, 1, size, file);
}

// Shared by the writes to every file and never null, because File_SetWriteProc replaces null with
// the default; File_WriteBytes calls it unchecked.
static File_WriteProc g_writeProc = WriteThroughPicbase;

File_WriteProc File_SetWriteProc(File_WriteProc proc) {
    File_WriteProc previous = g_writeProc;
    g_writeProc = proc ? proc : WriteThroughPicbase;
    return previous;
}

void DesignError_Set(DesignError *error, int64_t offset, const char *what) {
    // A non-null what marks the error as taken, so it must be null before the first use. Only the
    // pointer is kept, so the text has to outlive the error.
    if (!error || error->what) return;
    error->offset = offset;
    error->what = what;
}

int64_t File_Remaining(int file) {
    int64_t size = FILE_Size(file);
    int64_t pos = FILE_Tell(file);
    // Returning 0 here makes File_ReadString refuse the string, since its length must be at least
    // 1.
    if (size < 0 || pos < 0 || pos > size) return 0;
    return size - pos;
}

static int ReadExactly(int file, void *buffer, size_t size) {
    return FILE_Read(buffer, 1, size, file) == size ? 1 : 0;
}

int File_ReadInt(int file, int32_t *value) {
    // Assembling single bytes makes the result independent of the machine's byte order: 2C 01 00
    // 00 gives 300. A short read leaves *value untouched.
    uint8_t b[4];
    if (!ReadExactly(file, b, sizeof b)) return 0;
    *value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                  static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return 1;
}

int File_ReadHls(int file, HlsColor *color) {
    uint8_t b[3];
    if (!ReadExactly(file, b, sizeof b)) return 0;
    color->hue = b[0];
    color->luminance = b[1];
    color->saturation = b[2];
    return 1;
}

int File_ReadPoint(int file, int32_t *x, int32_t *y) {
    // Both halves go into locals first, so a failure on y does not leave the caller with a changed
    // x.
    int32_t px, py;
    if (!File_ReadInt(file, &px) || !File_ReadInt(file, &py)) return 0;
    *x = px;
    *y = py;
    return 1;
}

char *File_ReadString(int file) {
    int32_t length;
    if (!File_ReadInt(file, &length)) return nullptr;
    // The length is checked against what the file still holds before
    // anything is allocated, so a hostile length costs nothing.
    if (length < 1 || length > File_Remaining(file)) return nullptr;
    char *text = static_cast<char *>(malloc(static_cast<size_t>(length)));
    if (!text) return nullptr;
    // The last byte must be zero so that callers can use the text as a C string. An earlier zero
    // is accepted and merely ends the visible text sooner.
    if (!ReadExactly(file, text, static_cast<size_t>(length)) || text[length - 1] != '\0') {
        free(text);
        return nullptr;
    }
    return text;
}

int File_WriteBytes(int file, const void *bytes, size_t size) {
    return g_writeProc(bytes, size, file) == size;
}

static int WriteExactly(int file, const void *bytes, size_t size) {
    return File_WriteBytes(file, bytes, size);
}

int File_WriteInt(int file, int32_t value) {
    // Going through unsigned keeps the shifts well defined for negative values: -2 is written as
    // FE FF FF FF.
    uint32_t v = static_cast<uint32_t>(value);
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    return WriteExactly(file, b, sizeof b);
}

int File_WriteHls(int file, const HlsColor *color) {
    uint8_t b[3] = {color->hue, color->luminance, color->saturation};
    return WriteExactly(file, b, sizeof b);
}

int File_WritePoint(int file, int32_t x, int32_t y) {
    // If x fails, y is not attempted; bytes already written stay in the file.
    return File_WriteInt(file, x) && File_WriteInt(file, y);
}

int File_WriteString(int file, const char *text) {
    if (!text) text = "";
    size_t length = strlen(text) + 1;
    // The stored length is an int32, so a larger one is refused before anything is written. "abc"
    // becomes 4 and then 61 62 63 00, eight bytes in all.
    if (length > INT32_MAX) return 0;
    return File_WriteInt(file, static_cast<int32_t>(length)) && WriteExactly(file, text, length);
}
