#include "picbase_png_writer.h"

namespace pngfix {

int Channels(int colorType) {
    switch (colorType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

uint32_t Crc32(const uint8_t *data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

static void Put32(std::vector<uint8_t> *out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<uint8_t>(v >> s));
}

static void Chunk(std::vector<uint8_t> *out, const char *type, const std::vector<uint8_t> &body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), body.begin(), body.end());
    Put32(out, Crc32(out->data() + start, out->size() - start));
}

// Serialised rows of the sub-image of pixels (x0 + k*dx, y0 + m*dy).
static void AppendPass(const Image &im, int x0, int y0, int dx, int dy, std::vector<uint8_t> *raw) {
    const int channels = Channels(im.colorType);
    for (int y = y0; y < im.height; y += dy) {
        if (x0 >= im.width) return;
        raw->push_back(0);  // filter: none
        unsigned acc = 0;
        int accBits = 0;
        for (int x = x0; x < im.width; x += dx) {
            std::vector<unsigned> s = im.samples(x, y);
            for (int c = 0; c < channels; ++c) {
                unsigned v = s[c];
                if (im.bitDepth == 16) {
                    raw->push_back(static_cast<uint8_t>(v >> 8));
                    raw->push_back(static_cast<uint8_t>(v));
                } else if (im.bitDepth == 8) {
                    raw->push_back(static_cast<uint8_t>(v));
                } else {
                    acc = (acc << im.bitDepth) | v;
                    accBits += im.bitDepth;
                    if (accBits == 8) {
                        raw->push_back(static_cast<uint8_t>(acc));
                        acc = 0;
                        accBits = 0;
                    }
                }
            }
        }
        if (accBits) raw->push_back(static_cast<uint8_t>(acc << (8 - accBits)));
    }
}

std::vector<uint8_t> Encode(const Image &im) {
    std::vector<uint8_t> raw;
    if (im.interlaced) {
        static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &p : kPass) AppendPass(im, p[0], p[1], p[2], p[3], &raw);
    } else {
        AppendPass(im, 0, 0, 1, 1, &raw);
    }
    // zlib stream of stored blocks.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(&z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(&ihdr, static_cast<uint32_t>(im.width));
    Put32(&ihdr, static_cast<uint32_t>(im.height));
    ihdr.push_back(static_cast<uint8_t>(im.bitDepth));
    ihdr.push_back(static_cast<uint8_t>(im.colorType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(im.interlaced ? 1 : 0);
    Chunk(&out, "IHDR", ihdr);
    if (!im.plte.empty()) Chunk(&out, "PLTE", im.plte);
    if (!im.trns.empty()) Chunk(&out, "tRNS", im.trns);
    Chunk(&out, "IDAT", z);
    Chunk(&out, "IEND", {});
    return out;
}

}  // namespace pngfix
