// libFuzzer target: arbitrary bytes through the PNG decoder behind
// DIB_CreateFromFile (the header scan, then libspng), as a picture file in
// a part folder would reach it.
//
// The first byte chooses the reading: with its low bit set, every chunk's
// CRC is made right before decoding, so that mutations reach the chunk and
// pixel decoding instead of dying at the checksums; otherwise the bytes go
// in as they are. A picture that decodes must have a size the decoders
// take and rows that can be read to the end; one that does not must fail
// cleanly.
#include "internal.h"

#include <stdint.h>
#include <string.h>
#include <zlib.h>

#include <vector>

static uint32_t Get32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

static void FixCrcs(std::vector<uint8_t> &png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        uint32_t len = Get32(&png[at]);
        if (len > png.size() - at - 12) return;
        uint32_t crc = uint32_t(crc32(0, &png[at + 4], uInt(len + 4)));
        uint8_t *c = &png[at + 8 + len];
        c[0] = uint8_t(crc >> 24);
        c[1] = uint8_t(crc >> 16);
        c[2] = uint8_t(crc >> 8);
        c[3] = uint8_t(crc);
        at += 12 + size_t(len);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> png(data + 1, data + size);
    if (data[0] & 1) FixCrcs(png);
    DIB dib = DIB_CreateFromPng(png.data(), png.size());
    if (!dib) return 0;
    int w = DIB_Width(dib), h = DIB_Height(dib), bits = DIB_Bits(dib);
    if (w < 1 || h < 1 || w > picbase::kMaxPngSide || h > picbase::kMaxPngSide || (bits != 24 && bits != 32))
        __builtin_trap();
    // Touch the first and the last byte of every row: a short buffer shows
    // under AddressSanitizer.
    volatile uint8_t sum = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t *row = picbase::PixelAt(dib, 0, y);
        sum = sum + row[0] + row[size_t(w) * (bits / 8) - 1];
    }
    (void)sum;
    DIB_Delete_(dib);
    return 0;
}
