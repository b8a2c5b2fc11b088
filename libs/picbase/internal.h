// Shared internals of picbase: the packed-bitmap layout, the path conversion
// at the operating-system boundary and the PNG codec seam (libspng natively,
// WIC on Windows). Nothing here is part of the library's interface.
#ifndef PICBASE_INTERNAL_H
#define PICBASE_INTERNAL_H

#include "picbase.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace picbase {

// Runs f and gives its result, or `failed` when f throws: the library's
// interface gives results, never exceptions, and its standard containers
// throw when memory runs out (std::bad_alloc, or std::length_error for a
// size beyond any memory).
template <typename R, typename F>
R NoThrow(R failed, F f) {
    try {
        return f();
    } catch (const std::exception &) {
        return failed;
    }
}

// Bytes per stored row of a picture `width` pixels wide at `bits` per pixel.
inline int RowPitch(int bits, int width) { return ((width * bits + 31) / 32) * 4; }

inline DibHeader *Header(DIB dib) { return reinterpret_cast<DibHeader *>(dib); }
inline const DibHeader *Header(const uint8_t *dib) { return reinterpret_cast<const DibHeader *>(dib); }

// Pixel byte (x, y) with y counted from the top of the image.
uint8_t *PixelAt(DIB dib, int x, int y);
// DIB_Create, with the pixel rows left as the allocator gave them unless
// `zeroed`: for a caller that writes every row in full, padding included.
DIB NewDib(int bits, int width, int height, bool zeroed);

// Blends `color` (0x00BBGGRR) with coverage a (0..255) into the pixel of a
// 24-bit picture, or over the pixel of a 32-bit one by straight alpha, where
// the pixel's alpha becomes the joint coverage: how both text halves put a
// glyph's antialiased edge on a picture.
inline void BlendCoverage(uint8_t *p, int bits, uint32_t color, int a) {
    const int c[3] = {int(color >> 16 & 255), int(color >> 8 & 255), int(color & 255)};  // b, g, r
    if (bits == 24) {
        for (int i = 0; i < 3; i++) p[i] = uint8_t((c[i] * a + p[i] * (255 - a) + 127) / 255);
        return;
    }
    int da = p[3];
    int outA = a + da - (a * da + 127) / 255;
    if (outA <= 0) return;
    for (int i = 0; i < 3; i++)
        p[i] = uint8_t((c[i] * a * 255 + p[i] * da * (255 - a) + outA * 255 / 2) / (outA * 255));
    p[3] = uint8_t(outA);
}

// The path as the operating system takes it (Path_ToNative of dirkit):
// natively `\` becomes `/`, stepping over double-byte characters, and the
// text becomes UTF-8. "" for a path with no such form, which no call opens.
std::string NativePath(const char *path);

// A regular file opened for reading, or null; status (may be null) gets a
// FILE_STATUS_* value, size (may be null) the file's size.
FILE *OpenRegular(const char *path, int64_t maxBytes, int *status, int64_t *size);

// What the PNG signature and chunks say before any pixel is decoded.
struct PngFacts {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool interlaced = false;
    bool hasTrns = false;
    // The tRNS key of grey (1 sample) and RGB (3 samples) files.
    unsigned trnsKey[3] = {0, 0, 0};
    // Colour type 4 or 6, or a tRNS chunk: the picture is decoded with alpha.
    bool HasAlpha() const { return colorType == 4 || colorType == 6 || hasTrns; }
};
// Reads the signature, IHDR and the chunk list up to IDAT. False when the
// bytes are not a PNG with a sound header.
bool ScanPng(const uint8_t *bytes, size_t size, PngFacts *facts);

// Largest picture the codecs accept, in pixels per side; bigger headers are
// taken as damaged rather than allocated.
const int kMaxPngSide = 16384;

// The platform codec. Decode fills every stored row of `dib`, made by the
// caller with the facts' size and 32 bits when the file has alpha (else 24),
// padding bytes included: straight (not premultiplied) blue, green, red and
// alpha; 16-bit channels are reduced to 8 bits with Reduce16. The chunks'
// CRCs have been checked by ScanPng. False for damaged data.
bool Codec_Decode(const uint8_t *bytes, size_t size, const PngFacts &facts, DIB dib);
// Encodes top-down rows: 4 bytes per pixel (blue, green, red, alpha) when
// withAlpha, else 3 (blue, green, red).
bool Codec_Encode(const uint8_t *rows, int width, int height, bool withAlpha, std::vector<uint8_t> *png);
void Codec_InitGlobal();

// A 16-bit channel value reduced to 8 bits, rounded to nearest: both codecs
// use it so that 16-bit files give the same bytes everywhere.
inline uint8_t Reduce16(unsigned v) { return static_cast<uint8_t>((v * 255u + 32767u) / 65535u); }


}  // namespace picbase

#endif
