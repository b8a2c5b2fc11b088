// A valid PNG of any size whose pixels are all transparent black, made
// without a compression library: every byte of the image data is zero, so
// the deflate stream is one literal zero and then copies of 258 bytes at
// distance 1 in a fixed-Huffman block (13 bits per 258 bytes). An 8192 x
// 8192 picture, 256 MB once decoded, is a file of 1.7 MB, written in a few
// milliseconds.
#ifndef TESTS_COMPOSE_BLANK_PNG_H
#define TESTS_COMPOSE_BLANK_PNG_H

#include <stdint.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace blankpng {

// Bits into bytes, first bit in the lowest place, as deflate writes them.
struct BitWriter {
    std::vector<uint8_t> out;
    int used = 8;
    void Bit(unsigned b) {
        if (used == 8) {
            out.push_back(0);
            used = 0;
        }
        out.back() |= static_cast<uint8_t>((b & 1) << used++);
    }
    // A Huffman code, most significant bit first.
    void Code(unsigned code, int bits) {
        for (int i = bits - 1; i >= 0; i--) Bit(code >> i);
    }
};

inline uint32_t Crc(const uint8_t *p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c;
}

inline void Put32(std::vector<uint8_t> *v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v->push_back(static_cast<uint8_t>(x >> s));
}

inline void Chunk(std::vector<uint8_t> *png, const char *type, const std::vector<uint8_t> &body) {
    Put32(png, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png->insert(png->end(), typed.begin(), typed.end());
    Put32(png, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

// The PNG bytes: 8-bit RGBA, width x height, all zero.
inline std::vector<uint8_t> Make(int width, int height) {
    const uint64_t raw = uint64_t(height) * (1 + uint64_t(width) * 4);  // a filter byte per row
    BitWriter bits;
    bits.Bit(1);  // the last block
    bits.Bit(1);  // BTYPE 01, fixed Huffman codes, low bit first
    bits.Bit(0);
    const unsigned kLiteralZero = 0x30, kLength258 = 0xC5;  // 8-bit codes
    bits.Code(kLiteralZero, 8);
    uint64_t left = raw - 1;
    for (; left >= 258; left -= 258) {
        bits.Code(kLength258, 8);
        bits.Code(0, 5);  // distance 1
    }
    for (; left > 0; left--) bits.Code(kLiteralZero, 8);
    bits.Code(0, 7);  // end of block
    std::vector<uint8_t> zlib = {0x78, 0x01};
    zlib.insert(zlib.end(), bits.out.begin(), bits.out.end());
    // Adler-32 of zero bytes: a stays 1, b adds it once per byte.
    Put32(&zlib, static_cast<uint32_t>((raw % 65521) << 16 | 1));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(&ihdr, static_cast<uint32_t>(width));
    Put32(&ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    Chunk(&png, "IHDR", ihdr);
    Chunk(&png, "IDAT", zlib);
    Chunk(&png, "IEND", {});
    return png;
}

// For its lifetime, the three layer pictures <folder>/<stem>_a.png, _b and _c
// of a part are blank ones of side x side pixels; then the old bytes are
// put back.
class HugeLayers {
  public:
    HugeLayers(const std::filesystem::path &folder, const std::string &stem, int side) {
        const std::vector<uint8_t> png = Make(side, side);
        for (const char *role : {"_a", "_b", "_c"}) {
            std::filesystem::path p = folder / (stem + role + ".png");
            std::ifstream in(p, std::ios::binary);
            kept_.push_back({p, std::string(std::istreambuf_iterator<char>(in), {})});
            std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
        }
    }
    ~HugeLayers() {
        for (const auto &k : kept_) std::ofstream(k.first, std::ios::binary) << k.second;
    }

  private:
    std::vector<std::pair<std::filesystem::path, std::string>> kept_;
};

}  // namespace blankpng

#endif
