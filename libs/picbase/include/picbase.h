// picbase: pictures (packed DIBs), PNG files, blits, file input and output,
// character input, and on Windows text drawing, device contexts, resources
// and registry strings.
//
// A DIB is a packed Windows bitmap in one heap block: a 40-byte
// BITMAPINFOHEADER, its palette entries (count at header byte 32), then the
// rows, each padded to 4 bytes, stored bottom-up (positive biHeight).
// 16-bit pictures are grey+alpha pairs (byte 0 grey, byte 1 alpha); 32-bit
// pictures are blue, green, red, alpha.
#ifndef FIG_PICBASE_H
#define FIG_PICBASE_H

#include "wintypes.h"
#include "blitcore.h"

#include <stddef.h>
#include <stdint.h>

typedef uint8_t *DIB;

// The BITMAPINFOHEADER layout, for code that reads a DIB's header without
// the platform headers.
struct DibHeader {
    uint32_t size;  // 40
    int32_t width;
    int32_t height;        // positive: rows stored bottom-up
    uint16_t planes;       // 1
    uint16_t bitCount;     // 16, 24 or 32
    uint32_t compression;  // 0
    uint32_t sizeImage;    // bytes of pixel data
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;  // palette entries that follow the header
    uint32_t clrImportant;
};

// Once at start, before any other call: builds the pixel library's tables
// (the blits need them) and, on Windows, sets up COM for the calling thread.
void DIB_InitGlobal(void);

// 16, 24 or 32 bits; pixels start zero (32-bit pictures transparent).
// Null for another depth, a size below 1 or when memory runs out.
DIB DIB_Create(int bits, int width, int height);
// PNG file to a 32-bit picture with straight alpha when the file has an
// alpha channel or a tRNS chunk (palette, grey and RGB keys), 24 bits
// otherwise. 16-bit channels are rounded to 8 bits (v * 255 / 65535, to
// nearest). Null for a missing, damaged or truncated file.
DIB DIB_CreateFromFile(const char *path);
// The same from the bytes of a PNG file in memory (DIB_CreateFromFile is
// FILE_ReadAll, then this).
DIB DIB_CreateFromPng(const void *bytes, size_t size);
// As DIB_CreateFromFile, for a picture of at most maxBytes once decoded
// (DIB_Bytes): a larger one is refused after its header was read and
// before any pixel is allocated. *status (may be null) says why there is no
// picture, *needed (may be null) the bytes a refused picture would take.
#define DIB_LOAD_OK        0
#define DIB_LOAD_FAILED    1  // missing, unreadable, no PNG or damaged
#define DIB_LOAD_TOO_LARGE 2  // beyond maxBytes; nothing decoded
#define DIB_LOAD_NO_MEMORY 3  // memory ran out while decoding
DIB DIB_CreateFromFileWithin(const char *path, size_t maxBytes, int *status, size_t *needed);
// The same from the bytes of a PNG file in memory.
DIB DIB_CreateFromPngWithin(const void *bytes, size_t size, size_t maxBytes, int *status, size_t *needed);
DIB DIB_MakeCopy(DIB dib);
void DIB_Delete_(DIB dib);
// Writes the picture as PNG into a file opened with FILE_Open(path, "wb"):
// 32-bit pictures as RGBA with their alpha, 24-bit ones as RGB, grey+alpha
// ones as RGBA. Non-zero on success.
int DIB_WritePNG(DIB dib, int file, int reserved);
// The same PNG bytes in memory, for callers that encode on one thread and
// write on another: a malloc'ed block of *size bytes that the caller frees
// with free(). Null (and *size 0) on failure. Safe to call from several
// threads at once.
uint8_t *DIB_EncodePNG(DIB dib, size_t *size);
BmpInfo *DIB_GetBmpInfo(DIB dib, BmpInfo *info);
// Turns a rectangle given in top-down rows into the picture's row order.
void DIB_TDtoBU(DIB dib, RECT *rc);

// Bytes of the picture's heap block (header, palette and rows); 0 for null.
size_t DIB_Bytes(DIB dib);
int DIB_Width(DIB dib);
int DIB_Height(DIB dib);
int DIB_Bits(DIB dib);
// First byte of the stored pixel rows and bytes per stored row.
uint8_t *DIB_Pixels(DIB dib);
int DIB_Pitch(DIB dib);

// Blits: destination, clip (null = whole), point (null = origin), source,
// source rectangle (null = whole), clipped and placed as the pixel library's
// rectangle blits are (a supplied clip and point are updated in place). 0
// when clipping leaves nothing or the depths are not the ones named.
//
// Copy: same depths raw; 32 to 24 bits drops the alpha, 24 to 32 bits makes
// the pixels opaque.
int DIB_Blt(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect);
// 32-bit source over a 24-bit destination by the source alpha a:
// d = s*a/255 + d*(255-a)/255, products truncated (the pixel library's A24
// blend).
int DIB24_BltDIBA24(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect);
// 32-bit source over a 32-bit destination, straight-alpha "over": the
// destination alpha becomes the joint coverage a + d - a*d/255 and the colour
// the coverage-weighted mean, so a layer on a transparent picture keeps its
// colour. On an opaque destination the result equals DIB24_BltDIBA24.
int DIBA24_BltDIBA24(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect);
// The destination takes the source colours and keeps its own alpha.
int DIBA24_BltDIBA24_2(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect);
// 32-bit source to a 16-bit grey+alpha destination: grey = (77 R + 150 G +
// 29 B) >> 8 (exact for grey pixels), the source alpha carried over.
int DIBGA8_BltDIBA24(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect);
// Grey+alpha source drawn as palette[grey] (256 entries of blue, green, red,
// unused) with its alpha, onto a 24-bit or a 32-bit destination, blended as
// DIB24_BltDIBA24 and DIBA24_BltDIBA24 blend.
int DIB24_BltPaletteDIBGA8(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect, const uint8_t *palette);
int DIBA24_BltPaletteDIBGA8(DIB dst, RECT *clip, POINT *at, DIB src, RECT *srcRect, const uint8_t *palette);
// 24-bit pictures only. Colours are 0x00BBGGRR. Returns the number of rows
// filled (the pixel library's BmpInfo24_FillRect).
int DIB24_FillRect(DIB dib, RECT *clip, RECT *rc, uint32_t color);
// Left-to-right gradient over the whole width of a 24-bit picture: column x
// of w takes from + (to - from) * x / (w - 1) per channel, so the first
// column is `from` and the last `to`. The clip (null = whole) only limits
// the pixels written; opacity 255 writes, lower values blend; the last
// argument is not used.
void DIB24_GradeH(DIB dib, RECT *clip, uint32_t from, uint32_t to, int opacity, int reserved);

// Box-average resize of a 32-bit picture to width x height, a new picture
// (null for another depth, a size below 1 or when memory runs out). Each
// target pixel averages the source box x*sw/w .. (x+1)*sw/w (at least one
// pixel each way), the box rule of the pixel library's BmpInfo24_BltSize;
// colours are weighted by their alpha, so transparent pixels lend no colour
// to the edge of what they surround.
DIB DIB_CreateScaled(DIB src, int width, int height);

// One line of Shift-JIS text drawn into a 24-bit or 32-bit picture with a
// Japanese font of `pixelHeight` pixels, its top-left corner at rc's
// top-left, nothing outside rc (null = whole picture). A line too wide for rc
// is cut and ends in "...". Antialiased edges blend with what is below; on a
// 32-bit picture the covered pixels gain that coverage as alpha. Colours are
// 0x00BBGGRR. On Windows GDI draws it (font "MS PGothic"); elsewhere
// FreeType with the IPA Gothic font. Non-zero on success; 0 with a reason
// in DIB_TextError() (no font found, bad arguments).
int DIB_DrawTextLine(DIB dib, const RECT *rc, const char *text, int pixelHeight, uint32_t color);
// Why the last DIB_DrawTextLine on this thread failed, "" when it did not.
const char *DIB_TextError(void);

// Byte files. Paths use `\` (turned into `/` natively). Handles are
// non-zero; 0 means failure (also when memory runs out). Safe to use from several threads, one handle
// per thread at a time.
// Opening for reading ("r" without "+") takes regular files only: a folder,
// a FIFO or a device fails as a missing file does, so that nothing read can
// block or never end.
int FILE_Open(const char *path, const char *mode);
void FILE_Close(int file);
size_t FILE_Read(void *buffer, size_t size, size_t count, int file);
size_t FILE_Write(const void *buffer, size_t size, size_t count, int file);
// Size of the open file in bytes and the current position; -1 for a bad
// handle. Pending writes count.
int64_t FILE_Size(int file);
int64_t FILE_Tell(int file);
// Pushes buffered bytes to the operating system and asks it to put them on
// the disk. Non-zero on success.
int FILE_Flush(int file);
// Renames `from` to `to`, replacing an existing `to` in one step, so that
// `to` is either the old file or the new one. Non-zero on success.
int FILE_Replace(const char *from, const char *to);
// Deletes a file. Non-zero on success.
int FILE_Remove(const char *path);
// The temporary file a writer puts beside `path` before FILE_Replace moves it
// there: the path with ".<process id>-<counter>.tmp" appended, a name no
// other process and no other write of this process uses. 0 (out "") when it
// does not fit in size bytes.
int FILE_TempPath(const char *path, char *out, size_t size);
// Non-zero while the process with that id runs (this process included).
int FILE_ProcessRunning(unsigned long pid);
// Removes the leftovers of writers killed in the middle of a write in the
// folder (a designer path; "" for the working folder): the files named
// "<name><ending>.tmp" (the one temporary name of earlier versions) and
// "<name><ending>.<pid>-<counter>.tmp" of FILE_TempPath whose process no
// longer runs. Work in progress of a running writer stays. The number
// removed.
int FILE_RemoveStaleTemps(const char *folder, const char *ending);
// With `name` of the form "<stem>.<pid>-<counter>.tmp" (FILE_TempPath's
// names), the writer's process id in *pid and non-zero; 0 for any other name.
int FILE_TempOwner(const char *name, const char *stem, unsigned long *pid);
// Calls proc with the name of every entry of the folder (a designer path) but
// "." and "..", and whether it is a folder; names without a designer form
// are left out. proc returns 0 to stop. 0 when the folder cannot be listed
// or memory ran out.
typedef int (*FileListProc)(void *user, const char *name, int isFolder);
int FILE_ListFolder(const char *folder, FileListProc proc, void *user);
// Removes an empty folder. Non-zero on success.
int FILE_RemoveFolder(const char *path);

// Why a file can or cannot be read: FILE_Status (path, largest size in
// bytes or -1 for any) opens the file as the readers here do and says what
// it found.
enum {
    FILE_STATUS_OK = 0,
    FILE_STATUS_MISSING = 1,      // no such file (or folder on the way)
    FILE_STATUS_FOLDER = 2,       // a folder
    FILE_STATUS_NOT_REGULAR = 3,  // a FIFO, a device, a socket
    FILE_STATUS_TOO_LARGE = 4,    // a regular file beyond the size given
    FILE_STATUS_UNREADABLE = 5,   // there, but cannot be opened (permissions)
    FILE_STATUS_NO_MEMORY = 6,    // memory ran out before the file could be looked at
};
int FILE_Status(const char *path, int64_t maxBytes);
// The whole of a regular file of at most maxBytes (-1: any size) in one
// piece: natively one open, the fstat that examines it and one read of
// exactly the size it gave (nothing is read past the end). A heap block the
// caller frees with free(), *size bytes long (size may be null); null with
// the FILE_Status reason in *status (may be null) when the file cannot be
// read. An empty file gives a block of size 0.
uint8_t *FILE_ReadAll(const char *path, int64_t maxBytes, size_t *size, int *status);
// The largest definition file the character input opens, and the largest
// picture file DIB_CreateFromFile reads; both are far beyond any real part
// pack and keep a hostile one from exhausting memory.
#define FILEIN_MAX_BYTES       (1 << 20)
#define PICTURE_FILE_MAX_BYTES (64 << 20)
// Character input. Only regular files of at most FILEIN_MAX_BYTES are
// opened; the whole file is read when it is opened (FILE_ReadAll), so no
// file stays open behind a FileIn. FileIn_IsEof is non-zero exactly when no
// byte is left; FileIn_GetChar returns the next byte (0..255), or -1 at the
// end. FileIn_OpenMemory reads bytes the caller keeps until FileIn_Close.
typedef struct FileIn FileIn;
FileIn *FileIn_Open(const char *path);
FileIn *FileIn_OpenMemory(const void *bytes, size_t size);
int FileIn_GetChar(FileIn *in);
int FileIn_IsEof(FileIn *in);
void FileIn_Close(FileIn *in);

// The Win32 half is declared when <windows.h> was included before this
// header, so portable code that includes it never pulls in the platform.
#if defined(_WIN32) && defined(_WINDOWS_)

// Picture from a resource of type "PNG".
DIB DIB_CreateFromResource(HMODULE module, const char *name);

// Text drawing into a 24-bit or 32-bit DIB with GDI (Shift-JIS text; on a
// 32-bit picture the pixels drawn become opaque).
#define TEXTINFO_VCENTER  0x0002u  // one line, centred vertically
#define TEXTINFO_ELLIPSIS 0x0800u  // cut with "..." when too wide
struct TextInfo {
    int32_t flags;       // TEXTINFO_* bits
    int32_t charWidth;   // average character width in pixels (0 = font default)
    int32_t charHeight;  // character height in pixels (12 unless set)
    uint32_t color;      // 0x00BBGGRR
    int32_t weight;      // FW_NORMAL unless set
    char face[32];       // font face, "ＭＳ Ｐゴシック" unless set
};
void TextInfo_Init(TextInfo *info);
// Draws the text left-aligned in rc (null = whole picture), nothing outside
// it. Without TEXTINFO_VCENTER the text wraps at words. Non-zero on success.
int DIB_DrawTextEx(DIB dib, RECT *rc, const char *text, const TextInfo *info);
// Copies srcRect of the picture (null = whole) 1:1 with `rop` to `at`, or,
// without a point, to the clip's top-left corner (0, 0 without a clip);
// nothing outside the clip is drawn. Non-zero when something was drawn.
int HDC_DrawDIB(HDC hdc, RECT *clip, POINT *at, DIB dib, RECT *srcRect, DWORD rop);

// String values under HKEY_CURRENT_USER\<keyPath>. Reg_GetString is non-zero
// when the whole value, terminator included, fitted in the buffer and was
// copied; otherwise the buffer is left as it was. Reg_SetString creates the
// key when needed.
int Reg_GetString(const char *keyPath, const char *valueName, char *buffer, int size);
int Reg_SetString(const char *keyPath, const char *valueName, const char *text);
#endif

#endif
