// PNG files to pictures and back. The header scan and the pixel layout are
// shared; the decoding and encoding themselves are the platform codec's
// (png_spng.cpp natively, png_wic.cpp on Windows).
#include "internal.h"

#include <stdlib.h>
#include <string.h>

namespace picbase {

static uint32_t BigEndian32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

static bool DepthFitsType(int depth, int type) {
    switch (type) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// The CRC-32 of PNG chunks (the zlib polynomial), for the checks below.
// Every image data chunk is checked here, once, so the codecs need not check
// them again; eight bytes at a time through eight tables ("slicing by 8"),
// about as fast as zlib's own.
static uint32_t Crc32(const uint8_t *p, size_t n) {
    static uint32_t table[8][256];
    static bool ready = [] {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int t = 1; t < 8; ++t) table[t][i] = table[0][table[t - 1][i] & 0xFF] ^ (table[t - 1][i] >> 8);
        return true;
    }();
    (void)ready;
    uint32_t c = 0xFFFFFFFFu;
    for (; n >= 8; n -= 8, p += 8) {
        // Little-endian words, read byte by byte so that any host and any
        // alignment gives the same value.
        uint32_t lo = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        uint32_t hi = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
        c = table[7][lo & 0xFF] ^ table[6][(lo >> 8) & 0xFF] ^ table[5][(lo >> 16) & 0xFF] ^ table[4][lo >> 24] ^
            table[3][hi & 0xFF] ^ table[2][(hi >> 8) & 0xFF] ^ table[1][(hi >> 16) & 0xFF] ^ table[0][hi >> 24];
    }
    for (; n > 0; --n) c = table[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A whole chunk at `at` whose CRC is right.
static bool ChunkSound(const uint8_t *bytes, size_t size, size_t at) {
    if (at + 12 > size) return false;
    uint32_t len = BigEndian32(bytes + at);
    if (len > size - at - 12) return false;
    return Crc32(bytes + at + 4, size_t(len) + 4) == BigEndian32(bytes + at + 8 + len);
}

bool ScanPng(const uint8_t *bytes, size_t size, PngFacts *facts) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    *facts = PngFacts();
    if (!bytes || size < 8 + 25 || memcmp(bytes, kSignature, 8) != 0) return false;
    const uint8_t *ihdr = bytes + 8;
    if (BigEndian32(ihdr) != 13 || memcmp(ihdr + 4, "IHDR", 4) != 0 || !ChunkSound(bytes, size, 8))
        return false;
    const uint8_t *d = ihdr + 8;
    uint32_t w = BigEndian32(d), h = BigEndian32(d + 4);
    if (w < 1 || h < 1 || w > uint32_t(kMaxPngSide) || h > uint32_t(kMaxPngSide)) return false;
    facts->width = static_cast<int>(w);
    facts->height = static_cast<int>(h);
    facts->bitDepth = d[8];
    facts->colorType = d[9];
    if (!DepthFitsType(d[8], d[9]) || d[10] != 0 || d[11] != 0 || d[12] > 1) return false;
    facts->interlaced = d[12] == 1;
    // Deflate expands at most 1032 to 1: a header that declares more filtered
    // rows than the whole file could inflate to is damaged or truncated, and
    // is refused before the codec allocates the rows. (Interlacing only adds
    // filter bytes, so the plain row size is a lower bound.)
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    uint64_t rowBytes = (uint64_t(w) * kChannels[facts->colorType] * facts->bitDepth + 7) / 8 + 1;
    if (rowBytes * h > uint64_t(size) * 1032u + 1024u) return false;
    // Walk the chunks before the image data; a tRNS chunk must come before it.
    size_t at = 8 + 25;
    while (at + 8 <= size) {
        uint32_t len = BigEndian32(bytes + at);
        const uint8_t *type = bytes + at + 4;
        if (memcmp(type, "IDAT", 4) == 0) {
            // Every image data chunk must be whole and sound: the decoders
            // differ on a cut or damaged last one (libspng stops reading
            // once the pixels are complete), so it is refused here for both.
            bool any = false;
            while (at + 8 <= size && memcmp(bytes + at + 4, "IDAT", 4) == 0) {
                if (!ChunkSound(bytes, size, at)) return false;
                at += 12 + size_t(BigEndian32(bytes + at));
                any = true;
            }
            return any;
        }
        if (len > size - at - 8) return false;
        if (memcmp(type, "PLTE", 4) == 0 && !ChunkSound(bytes, size, at)) return false;
        if (memcmp(type, "tRNS", 4) == 0) {
            facts->hasTrns = true;
            const uint8_t *t = bytes + at + 8;
            for (uint32_t i = 0; i < 3 && 2 * i + 1 < len; ++i)
                facts->trnsKey[i] = (unsigned(t[2 * i]) << 8) | t[2 * i + 1];
        }
        at += 8 + size_t(len) + 4;
    }
    return false;  // no image data
}

}  // namespace picbase

using namespace picbase;

// The picture of PNG bytes when it takes at most maxBytes once decoded;
// *status says why there is none.
static DIB PngWithin(const uint8_t *png, size_t size, size_t maxBytes, int *status, size_t *needed) {
    *status = DIB_LOAD_FAILED;
    PngFacts facts;
    if (!ScanPng(png, size, &facts)) return nullptr;
    // The picture's size is known from the header: one too large for the
    // caller is refused before any pixel is allocated.
    uint64_t pictureBytes =
        sizeof(DibHeader) + uint64_t(RowPitch(facts.HasAlpha() ? 32 : 24, facts.width)) * uint64_t(facts.height);
    if (pictureBytes > maxBytes) {
        *status = DIB_LOAD_TOO_LARGE;
        if (needed) *needed = pictureBytes > SIZE_MAX ? SIZE_MAX : size_t(pictureBytes);
        return nullptr;
    }
    // Every pixel is written by the codec, so the rows are not cleared first.
    DIB dib = NewDib(facts.HasAlpha() ? 32 : 24, facts.width, facts.height, false);
    if (!dib) {
        *status = DIB_LOAD_NO_MEMORY;
        return nullptr;
    }
    // The codec's rows are standard containers: memory running out there is
    // told as such.
    int decoded = 0;
    try {
        decoded = Codec_Decode(png, size, facts, dib) ? 1 : 0;
    } catch (const std::exception &) {
        decoded = -1;
    }
    if (decoded <= 0) {
        DIB_Delete_(dib);
        if (decoded < 0) *status = DIB_LOAD_NO_MEMORY;
        return nullptr;
    }
    *status = DIB_LOAD_OK;
    return dib;
}

DIB DIB_CreateFromPng(const void *bytes, size_t size) {
    return DIB_CreateFromPngWithin(bytes, size, SIZE_MAX, nullptr, nullptr);
}

DIB DIB_CreateFromPngWithin(const void *bytes, size_t size, size_t maxBytes, int *status, size_t *needed) {
    int ignored;
    if (!status) status = &ignored;
    if (needed) *needed = 0;
    return PngWithin(static_cast<const uint8_t *>(bytes), size, maxBytes, status, needed);
}

DIB DIB_CreateFromFile(const char *path) { return DIB_CreateFromFileWithin(path, SIZE_MAX, nullptr, nullptr); }

DIB DIB_CreateFromFileWithin(const char *path, size_t maxBytes, int *status, size_t *needed) {
    int ignored;
    if (!status) status = &ignored;
    if (needed) *needed = 0;
    size_t size = 0;
    int fileStatus = FILE_STATUS_OK;
    uint8_t *bytes = FILE_ReadAll(path, PICTURE_FILE_MAX_BYTES, &size, &fileStatus);
    if (!bytes) {
        *status = fileStatus == FILE_STATUS_NO_MEMORY ? DIB_LOAD_NO_MEMORY : DIB_LOAD_FAILED;
        return nullptr;
    }
    DIB dib = PngWithin(bytes, size, maxBytes, status, needed);
    free(bytes);
    return dib;
}

// 32-bit pictures are encoded with their alpha, 24-bit ones as RGB, and
// grey+alpha ones as RGBA with the grey in all three colours.
static bool EncodeDib(DIB dib, std::vector<uint8_t> *png) {
    if (!dib) return false;
    int bits = DIB_Bits(dib), w = DIB_Width(dib), h = DIB_Height(dib);
    if (bits != 16 && bits != 24 && bits != 32) return false;
    bool alpha = bits != 24;
    size_t rowBytes = size_t(w) * (alpha ? 4 : 3);
    std::vector<uint8_t> rows(rowBytes * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t *s = PixelAt(dib, 0, y);
        uint8_t *d = rows.data() + rowBytes * y;
        if (bits == 16) {
            for (int x = 0; x < w; ++x, s += 2, d += 4) {
                d[0] = d[1] = d[2] = s[0];
                d[3] = s[1];
            }
        } else {
            memcpy(d, s, rowBytes);
        }
    }
    return Codec_Encode(rows.data(), w, h, alpha, png);
}

// The encoder's rows and stream are standard containers: memory running out
// while they grow is a failure like any other.
int DIB_WritePNG(DIB dib, int file, int reserved) {
    (void)reserved;
    return NoThrow(0, [&] {
        std::vector<uint8_t> png;
        if (!file || !EncodeDib(dib, &png)) return 0;
        return FILE_Write(png.data(), 1, png.size(), file) == png.size() ? 1 : 0;
    });
}

uint8_t *DIB_EncodePNG(DIB dib, size_t *size) {
    if (size) *size = 0;
    return NoThrow<uint8_t *>(nullptr, [&]() -> uint8_t * {
        std::vector<uint8_t> png;
        if (!size || !EncodeDib(dib, &png)) return nullptr;
        uint8_t *bytes = static_cast<uint8_t *>(malloc(png.size()));
        if (!bytes) return nullptr;
        memcpy(bytes, png.data(), png.size());
        *size = png.size();
        return bytes;
    });
}
