// The design file's primitives over files and memory.
#include "model/record_io.h"

#include "dynarray.h"
#include "picbase.h"

#include <stdlib.h>
#include <string.h>

// The element size is 1, so the result counts bytes and can be compared with size in
// Stream_WriteBytes.
static size_t WriteThroughPicbase(const void *bytes, size_t size, int file) {
    return FILE_Write(bytes, 1, size, file);
}

// Shared by all file streams: a replaced procedure serves every later file write until another is
// set.
static File_WriteProc g_writeProc = WriteThroughPicbase;

File_WriteProc File_SetWriteProc(File_WriteProc proc) {
    File_WriteProc previous = g_writeProc;
    g_writeProc = proc ? proc : WriteThroughPicbase;
    return previous;
}

void DesignError_Set(DesignError *error, int64_t offset, const char *what) {
    // The first failure wins, so a reader nearest the broken item can record it before its callers
    // add theirs. what must be null at the start, or nothing is recorded.
    if (!error || error->what) return;
    error->offset = offset;
    error->what = what;
}

ByteStream Stream_OfFile(int file) {
    ByteStream s;
    s.file = file;
    return s;
}

// The string is borrowed and must outlive the stream. Bytes it already holds stay in front and are
// counted by Stream_Tell.
ByteStream Stream_ToMemory(std::string *sink) {
    ByteStream s;
    s.sink = sink;
    return s;
}

ByteStream Stream_OfMemory(const void *bytes, size_t size, int64_t base) {
    ByteStream s;
    s.bytes = static_cast<const uint8_t *>(bytes);
    // With null bytes the size becomes 0, so a read of one byte or more is refused before the
    // pointer is used. The memory is not copied and must stay valid while the stream is read.
    s.size = bytes ? size : 0;
    s.base = base;
    return s;
}

int64_t Stream_Tell(const ByteStream *s) {
    if (s->file) return FILE_Tell(s->file);
    if (s->sink) return s->base + static_cast<int64_t>(s->sink->size());
    return s->base + static_cast<int64_t>(s->at);
}

int64_t Stream_Remaining(const ByteStream *s) {
    if (s->file) {
        int64_t size = FILE_Size(s->file);
        int64_t pos = FILE_Tell(s->file);
        // A failed size or position query, or a position past the end, counts as nothing left, so
        // Stream_ReadString refuses the string.
        if (size < 0 || pos < 0 || pos > size) return 0;
        return size - pos;
    }
    if (s->sink) return 0;
    return static_cast<int64_t>(s->size - s->at);
}

int Stream_ReadBytes(ByteStream *s, void *buffer, size_t size) {
    if (s->file) return FILE_Read(buffer, 1, size, s->file) == size ? 1 : 0;
    // at never passes size, so the subtraction can't wrap, whereas at + size could for a huge
    // request. A refused read from memory leaves the position where it was.
    if (s->sink || size > s->size - s->at) return 0;
    if (size) memcpy(buffer, s->bytes + s->at, size);
    s->at += size;
    return 1;
}

int Stream_ReadInt(ByteStream *s, int32_t *value) {
    // The bytes 2C 01 00 00 give 300 on any host. Each byte is widened to unsigned before its
    // shift, so the top one can't overflow a signed int.
    uint8_t b[4];
    if (!Stream_ReadBytes(s, b, sizeof b)) return 0;
    *value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                  static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return 1;
}

int Stream_ReadHls(ByteStream *s, HlsColor *color) {
    uint8_t b[3];
    if (!Stream_ReadBytes(s, b, sizeof b)) return 0;
    color->hue = b[0];
    color->luminance = b[1];
    color->saturation = b[2];
    return 1;
}

int Stream_ReadPoint(ByteStream *s, int32_t *x, int32_t *y) {
    // Both values are read before either is stored, so a failure leaves x and y unchanged, though
    // the stream may have moved past the first.
    int32_t px, py;
    if (!Stream_ReadInt(s, &px) || !Stream_ReadInt(s, &py)) return 0;
    *x = px;
    *y = py;
    return 1;
}

char *Stream_ReadString(ByteStream *s) {
    int32_t length;
    if (!Stream_ReadInt(s, &length)) return nullptr;
    // The length is checked against what the stream still holds before
    // anything is allocated, so a hostile length costs nothing.
    if (length < 1 || length > Stream_Remaining(s)) return nullptr;
    // length is at least 1 here, so the test of the last byte stays inside the block.
    char *text = static_cast<char *>(malloc(static_cast<size_t>(length)));
    if (!text) return nullptr;
    if (!Stream_ReadBytes(s, text, static_cast<size_t>(length)) || text[length - 1] != '\0') {
        free(text);
        return nullptr;
    }
    return text;
}

int Stream_WriteBytes(ByteStream *s, const void *bytes, size_t size) {
    // File writes count as done only when the procedure reports the full size; a short write gives
    // 0 and may leave part of the bytes in the file.
    if (s->file) return g_writeProc(bytes, size, s->file) == size;
    if (!s->sink) return 0;
    s->sink->append(static_cast<const char *>(bytes), size);
    return 1;
}

int Stream_WriteInt(ByteStream *s, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    return Stream_WriteBytes(s, b, sizeof b);
}

int Stream_WriteHls(ByteStream *s, const HlsColor *color) {
    uint8_t b[3] = {color->hue, color->luminance, color->saturation};
    return Stream_WriteBytes(s, b, sizeof b);
}

int Stream_WritePoint(ByteStream *s, int32_t x, int32_t y) {
    return Stream_WriteInt(s, x) && Stream_WriteInt(s, y);
}

int Stream_WriteString(ByteStream *s, const char *text) {
    if (!text) text = "";
    size_t length = strlen(text) + 1;
    // The length is stored as an int32, so a longer text is refused before anything is written.
    // "abc" goes out as the length 4 and four bytes, 8 in all.
    if (length > INT32_MAX) return 0;
    return Stream_WriteInt(s, static_cast<int32_t>(length)) && Stream_WriteBytes(s, text, length);
}
