/*
 * Encode builds a PNG in memory: AppendPass turns pixels into filter-prefixed rows, those rows are
 * wrapped in a zlib stream of stored blocks, and Chunk frames the result with lengths and CRCs.
 * The tests further down exercise DIB_WritePNG instead. They paint a picture whose pixels
 * KindPixel can recompute, write it to a scratch file, and compare what comes back. Outside
 * Windows a second test encodes the same picture with libspng, and Split unpacks both files so
 * their headers and filtered rows can be compared.
 */
#include "picbase_png_writer.h"

namespace pngfix {

// Grey (0) and palette (3) share the default of one channel; an unknown colour type also gets 1
// rather than an error.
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
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG integers are big-endian, so the top byte goes out first.
static void Put32(std::vector<uint8_t> *out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<uint8_t>(v >> s));
}

// The length counts only the body, while the CRC covers type and body. type must point to at least
// four characters. start is kept as an index because the inserts may reallocate the buffer.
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
        // A pass with no columns must not emit even filter bytes. With width 4, the interlace pass
        // starting at x = 4 adds nothing; a pass starting below the image never enters the loop.
        if (x0 >= im.width) return;
        raw->push_back(0);  // filter: none
        unsigned acc = 0;
        int accBits = 0;
        for (int x = x0; x < im.width; x += dx) {
            // The callback must return at least as many values as there are channels, since they
            // are indexed unchecked.
            std::vector<unsigned> s = im.samples(x, y);
            for (int c = 0; c < channels; ++c) {
                unsigned v = s[c];
                if (im.bitDepth == 16) {
                    raw->push_back(static_cast<uint8_t>(v >> 8));
                    raw->push_back(static_cast<uint8_t>(v));
                } else if (im.bitDepth == 8) {
                    raw->push_back(static_cast<uint8_t>(v));
                } else {
                    // Earlier samples end up in the higher bits. A value of 2^bitDepth or more
                    // would spill into its neighbour. Depths 1, 2 and 4 divide 8, so accBits lands
                    // exactly on 8.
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
        // Rows start on a byte boundary, so a partial byte is padded with low zero bits: at depth
        // 1 and width 10, two bits remain and are shifted left by 6.
        if (accBits) raw->push_back(static_cast<uint8_t>(acc << (8 - accBits)));
    }
}

std::vector<uint8_t> Encode(const Image &im) {
    std::vector<uint8_t> raw;
    if (im.interlaced) {
        // The Adam7 passes as x0, y0, dx, dy. Decoders expect the rows in this pass order.
        static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &p : kPass) AppendPass(im, p[0], p[1], p[2], p[3], &raw);
    } else {
        AppendPass(im, 0, 0, 1, 1, &raw);
    }
    // zlib stream of stored blocks.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so even empty raw data gets the final block that a deflate
    // stream needs.
    do {
        // A stored block's length field has 16 bits. 70000 bytes become a block of 65535 with flag
        // 0, then one of 4465 with flag 1.
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length is followed by its one's complement, which decoders check.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, as the zlib trailer requires. Reducing at each step
    // keeps both sums below 65521, so they fit in 16 bits each.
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
    // PNG requires PLTE before tRNS and both before IDAT.
    if (!im.plte.empty()) Chunk(&out, "PLTE", im.plte);
    if (!im.trns.empty()) Chunk(&out, "tRNS", im.trns);
    Chunk(&out, "IDAT", z);
    Chunk(&out, "IEND", {});
    return out;
}

}  // namespace pngfix

// ---- DIB_WritePNG itself: rows that favour each filter, read back, and
// natively the very bytes libspng writes with its defaults ----

#include "picbase_test_util.h"

#include <gtest/gtest.h>
#include <string.h>
#if !defined(_WIN32)
#include <spng.h>
#include <stdlib.h>
#include <zlib.h>
#endif

namespace {

using namespace pbtest;

// Row y of a picture is one of five kinds, so that each filter wins some
// rows: flat colour, a left-to-right ramp, a top-to-bottom ramp, a diagonal
// mix, and noise; every other pixel of the flat rows is transparent.
std::vector<int> KindPixel(int x, int y, int bytes) {
    // The noise depends only on x and y, so a test can recompute the expected pixel instead of
    // storing it. Unsigned arithmetic makes the overflow well defined.
    uint32_t h = static_cast<uint32_t>(x * 73856093u ^ y * 19349663u);
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    int b, g, r, a;
    switch (y % 5) {
    case 0: b = 40, g = 90, r = 200, a = x % 2 ? 0 : 255; break;
    case 1: b = x * 7 % 256, g = x * 3 % 256, r = 255 - x % 256, a = 255; break;
    case 2: b = y * 11 % 256, g = 128, r = y * 5 % 256, a = 200; break;
    case 3: b = (x + y) * 9 % 256, g = (x * 2 + y) % 256, r = (3 * x + 2 * y) % 256, a = (x * 5 + y) % 256; break;
    default: b = h & 0xFF, g = h >> 8 & 0xFF, r = h >> 16 & 0xFF, a = h >> 24;
    }
    if (bytes == 2) return {g, a};  // grey and alpha
    if (bytes == 3) return {b, g, r};
    return {b, g, r, a};
}

DIB KindPicture(int bits, int w, int h) {
    DIB dib = DIB_Create(bits, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPx(dib, x, y, KindPixel(x, y, bits / 8));
    return dib;
}

struct Shape {
    int w, h;
};
// Heights below 5 reach only the first row kinds: 1x1 has just the flat row, and 5x3 stops after
// the top-to-bottom ramp.
const Shape kShapes[] = {{1, 1}, {1, 7}, {2, 5}, {5, 3}, {16, 10}, {17, 10}, {37, 11}, {100, 6}};

TEST(PicbasePngWriter, RowsOfEveryKindReadBack) {
    for (int bits : {32, 24, 16}) {
        for (const Shape &s : kShapes) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(s.w) + "x" + std::to_string(s.h));
            DIB dib = KindPicture(bits, s.w, s.h);
            const std::string path = ScratchPath("writer_kinds.png");
            const int f = FILE_Open(path.c_str(), "wb");
            ASSERT_NE(f, 0);
            EXPECT_NE(DIB_WritePNG(dib, f, 0), 0);
            FILE_Close(f);
            DIB back = DIB_CreateFromFile(path.c_str());
            ASSERT_NE(back, nullptr);
            // Only 24-bit pictures keep their depth; 16-bit grey and alpha is expected back as
            // 32-bit.
            ASSERT_EQ(DIB_Bits(back), bits == 24 ? 24 : 32);
            ASSERT_EQ(DIB_Width(back), s.w);
            ASSERT_EQ(DIB_Height(back), s.h);
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    std::vector<int> want = KindPixel(x, y, bits / 8);
                    // Grey is repeated over the three colour channels: {90, 255} is expected as
                    // {90, 90, 90, 255}. Colour under zero alpha is compared too, so it has to
                    // survive.
                    if (bits == 16) want = {want[0], want[0], want[0], want[1]};
                    ASSERT_EQ(Px(back, x, y), want) << x << "," << y;
                }
            DIB_Delete_(back);
            DIB_Delete_(dib);
        }
    }
}

#if !defined(_WIN32)
// The native writer keeps libspng's filter choice, so the inflated image data
// (each row's filter byte and filtered bytes) is libspng's, and its deflate
// settings keep the file within 5% of libspng's.
std::vector<uint8_t> LibspngDefaults(DIB dib) {
    const int w = DIB_Width(dib), h = DIB_Height(dib), c = DIB_Bits(dib) == 24 ? 3 : 4;
    std::vector<uint8_t> rows;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::vector<int> p = Px(dib, x, y);
            const int grey = DIB_Bits(dib) == 16;
            // Pixels are stored blue first and PNG wants red first: {40, 90, 200, 255} is pushed
            // as 200, 90, 40, 255. Grey pixels push p[0] three times, then their alpha.
            rows.push_back(static_cast<uint8_t>(grey ? p[0] : p[2]));
            rows.push_back(static_cast<uint8_t>(p[grey ? 0 : 1]));
            rows.push_back(static_cast<uint8_t>(p[0]));
            if (c == 4) rows.push_back(static_cast<uint8_t>(grey ? p[1] : p[3]));
        }
    spng_ctx *ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr = {};
    ihdr.width = static_cast<uint32_t>(w);
    ihdr.height = static_cast<uint32_t>(h);
    ihdr.bit_depth = 8;
    ihdr.color_type = c == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &ihdr);
    std::vector<uint8_t> png;
    if (spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        size_t len = 0;
        int error = 0;
        // The buffer now belongs to the caller, hence the free below once it is copied. Any
        // failure leaves png empty, which the test asserts against.
        void *buffer = spng_get_png_buffer(ctx, &len, &error);
        if (buffer && !error) png.assign(static_cast<uint8_t *>(buffer), static_cast<uint8_t *>(buffer) + len);
        free(buffer);
    }
    spng_ctx_free(ctx);
    return png;
}

// The IHDR body, and the image data inflated from the IDAT chunks.
struct Parts {
    std::vector<uint8_t> ihdr, data;
};

Parts Split(const std::vector<uint8_t> &png, size_t dataSize) {
    Parts parts;
    std::vector<uint8_t> idat;
    // Starts after the 8-byte signature; 12 is the length, type and CRC around each body. A body
    // running past the end stops the walk, and CRCs are not checked.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t len = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        if (at + 12 + len > png.size()) break;
        const uint8_t *type = &png[at + 4], *body = &png[at + 8];
        if (!memcmp(type, "IHDR", 4)) parts.ihdr.assign(body, body + len);
        // One zlib stream may be split over several IDAT chunks, so the bodies are joined before
        // inflating.
        if (!memcmp(type, "IDAT", 4)) idat.insert(idat.end(), body, body + len);
        at += 12 + len;
    }
    // The spare byte exposes overlong data: one extra byte yields dataSize + 1, and more makes
    // uncompress fail, giving size 0. Either way the caller's size check fails.
    parts.data.resize(dataSize + 1);
    uLongf size = static_cast<uLongf>(parts.data.size());
    if (uncompress(parts.data.data(), &size, idat.data(), static_cast<uLong>(idat.size())) != Z_OK) size = 0;
    parts.data.resize(size);
    return parts;
}

TEST(PicbasePngWriter, KeepsLibspngsFiltersWithinFivePercentOfItsSize) {
    for (int bits : {32, 24, 16}) {
        for (const Shape &s : {Shape{17, 10}, Shape{100, 6}, Shape{360, 48}}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(s.w) + "x" + std::to_string(s.h));
            DIB dib = KindPicture(bits, s.w, s.h);
            const std::string path = ScratchPath("writer_filters.png");
            const int f = FILE_Open(path.c_str(), "wb");
            ASSERT_NE(f, 0);
            EXPECT_NE(DIB_WritePNG(dib, f, 0), 0);
            FILE_Close(f);
            const std::vector<uint8_t> mine = ReadBytes(path), theirs = LibspngDefaults(dib);
            ASSERT_FALSE(theirs.empty());
            // One filter byte plus the pixels per row: 17x10 at 32 bits gives 10 * (17 * 4 + 1) =
            // 690.
            const size_t dataSize = size_t(s.h) * (size_t(s.w) * (bits == 24 ? 3 : 4) + 1);
            const Parts a = Split(mine, dataSize), b = Split(theirs, dataSize);
            EXPECT_EQ(a.ihdr, b.ihdr);
            ASSERT_EQ(a.data.size(), dataSize);
            EXPECT_TRUE(a.data == b.data);
            // The limit is one-sided, so a smaller file passes, and integer division rounds it
            // down.
            EXPECT_LE(mine.size(), theirs.size() * 105 / 100);
            DIB_Delete_(dib);
        }
    }
}
#endif

}  // namespace
