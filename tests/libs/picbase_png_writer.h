// A small PNG writer for test fixtures: any colour type, bit depth and
// interlace, with optional PLTE and tRNS, written with stored (uncompressed)
// deflate blocks so it needs no compression library and builds everywhere.
#ifndef TESTS_LIBS_PICBASE_PNG_WRITER_H
#define TESTS_LIBS_PICBASE_PNG_WRITER_H

#include <stdint.h>
#include <functional>
#include <string>
#include <vector>

namespace pngfix {

struct Image {
    int width = 0;
    int height = 0;
    int colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> plte;  // RGB triples (colour type 3)
    std::vector<uint8_t> trns;  // tRNS chunk body as stored
    // Samples of pixel (x, y), one per channel in file order, each below
    // 2^bitDepth.
    std::function<std::vector<unsigned>(int x, int y)> samples;
};

std::vector<uint8_t> Encode(const Image &image);
int Channels(int colorType);

// Helpers for the chunk layer of damaged-file tests.
uint32_t Crc32(const uint8_t *data, size_t size);

}  // namespace pngfix

#endif
