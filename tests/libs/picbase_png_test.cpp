// PNG decoding and encoding. The fixtures are generated here, one per kind
// of file the designer may meet; both builds (libspng and WIC) must give the
// expected bytes for each.
#if defined(_WIN32)
#include <windows.h>  // declares picbase's Win32 half (DIB_CreateFromResource)
#endif
#include "internal.h"
#include "picbase_png_writer.h"
#include "picbase_test_util.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

using namespace pbtest;
using pngfix::Image;

namespace {

// Expected 8-bit value of a 16-bit sample: rounded to nearest.
int Round16(unsigned v) { return static_cast<int>(floor(v * 255.0 / 65535.0 + 0.5)); }

// Samples on both sides of the points where rounding and cheaper conversions part. 0x0080 is
// 128/257, about 0.498, and gives 0, while 0x0081 gives 1. Taking the high byte would give 0 for
// 0x0081, and adding 0x80 before the shift would give 1 for 0x0080.
const unsigned kWide[] = {0x0000, 0x007F, 0x0080, 0x0081, 0x7F7F, 0x7FFF, 0x8000,
                          0x807F, 0x8080, 0x80FF, 0xFE80, 0xFF7F, 0xFF80, 0xFFFF};
const int kWideCount = sizeof kWide / sizeof kWide[0];

// Wraps round the table, so callers can add an offset per channel without a range check. The index
// must not be negative.
unsigned Wide(int i) { return kWide[i % kWideCount]; }

// One generated file and the picture it must decode to. The image's samples are in file order (red
// first), while expect answers in picture order (blue first), so each fixture has to swap the two.
struct Fixture {
    const char *name;
    Image image;
    // 32 when the file carries alpha or a tRNS chunk, otherwise 24. The length of the vector from
    // expect has to agree, three or four values, because ExpectPixels compares whole vectors.
    int bits;  // expected picture depth
    // Expected blue, green, red (, alpha) of pixel (x, y).
    std::function<std::vector<int>(int x, int y)> expect;
};

// The type is the PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA. The
// samples callback gives raw values at the file's own depth, as many per pixel as the type has
// channels. Palette and transparency stay empty here, and the caller fills them in where the type
// needs them.
Image Make(int w, int h, int type, int depth, bool interlaced,
           std::function<std::vector<unsigned>(int, int)> samples) {
    Image im;
    im.width = w;
    im.height = h;
    im.colorType = type;
    im.bitDepth = depth;
    im.interlaced = interlaced;
    im.samples = samples;
    return im;
}

// Depends on the position alone, not on the image size, so a shorter image holds the same leading
// rows as a taller one. Pixel (1, 1) is 50, 60, 232, 90 in file order.
std::vector<unsigned> Rgba8(int x, int y) {
    return {unsigned(x * 50 % 256), unsigned(y * 60 % 256), unsigned(255 - x * 23 % 256),
            unsigned((x * 3 + y * 7) * 9 % 256)};
}

const uint8_t kPalette[6][3] = {{255, 0, 0},  {0, 255, 0},    {0, 0, 255},
                                {10, 20, 30}, {200, 100, 50}, {1, 2, 3}};
// Shorter than the palette on purpose: PNG treats entries past the end of tRNS as opaque, so
// colours 4 and 5 must come out with alpha 255.
const uint8_t kPaletteAlpha[4] = {0, 128, 255, 7};

// Builds the list anew on each call, and tests pick entries by index. Entry 0 must stay a plain
// file that decodes, since the damaged text chunk test builds on it. Names become test names and
// file names, so they must be unique and hold just letters, digits and underscores. The lambdas
// capture by value because they outlive the blocks that make them.
std::vector<Fixture> Fixtures() {
    std::vector<Fixture> f;
    f.push_back({"rgba8", Make(5, 4, 6, 8, false, Rgba8), 32, [](int x, int y) {
                     auto s = Rgba8(x, y);
                     return std::vector<int>{int(s[2]), int(s[1]), int(s[0]), int(s[3])};
                 }});
    // Larger than one 8 x 8 interlace tile in both directions, so the passes also have to deal
    // with partial tiles at the right and bottom edges.
    f.push_back({"rgba8_interlaced", Make(11, 9, 6, 8, true, Rgba8), 32, [](int x, int y) {
                     auto s = Rgba8(x, y);
                     return std::vector<int>{int(s[2]), int(s[1]), int(s[0]), int(s[3])};
                 }});
    f.push_back({"rgb8",
                 Make(5, 4, 2, 8, false,
                      [](int x, int y) {
                          auto s = Rgba8(x, y);
                          return std::vector<unsigned>{s[0], s[1], s[2]};
                      }),
                 24, [](int x, int y) {
                     auto s = Rgba8(x, y);
                     return std::vector<int>{int(s[2]), int(s[1]), int(s[0])};
                 }});
    {
        // Five columns against six colours: the index runs on from row to row, so the first six
        // pixels already use the whole palette and rows do not repeat their neighbours.
        auto index = [](int x, int y) { return (x + y * 5) % 6; };
        Image im = Make(5, 4, 3, 8, false,
                        [index](int x, int y) { return std::vector<unsigned>{unsigned(index(x, y))}; });
        for (auto &c : kPalette) im.plte.insert(im.plte.end(), c, c + 3);
        // Copied after the palette is filled and before the transparency is set, so the two
        // fixtures differ in the tRNS chunk alone and show that it decides between 24 and 32 bits.
        Image opaque = im;
        im.trns.assign(kPaletteAlpha, kPaletteAlpha + 4);
        f.push_back({"palette8_trns", im, 32, [index](int x, int y) {
                         int i = index(x, y);
                         return std::vector<int>{kPalette[i][2], kPalette[i][1], kPalette[i][0],
                                                 i < 4 ? kPaletteAlpha[i] : 255};
                     }});
        f.push_back({"palette8", opaque, 24, [index](int x, int y) {
                         int i = index(x, y);
                         return std::vector<int>{kPalette[i][2], kPalette[i][1], kPalette[i][0]};
                     }});
    }
    {
        Image im =
            Make(9, 9, 3, 2, true, [](int x, int y) { return std::vector<unsigned>{unsigned(x * y % 4)}; });
        for (int i = 0; i < 4; ++i) im.plte.insert(im.plte.end(), kPalette[i], kPalette[i] + 3);
        // Two alphas for four colours: colour 1 is transparent, and colours 2 and 3 have no entry
        // and so count as opaque.
        im.trns = {255, 0};
        f.push_back(
            {"palette2_interlaced_trns", im, 32, [](int x, int y) {
                 int i = x * y % 4;
                 return std::vector<int>{kPalette[i][2], kPalette[i][1], kPalette[i][0], i == 1 ? 0 : 255};
             }});
    }
    f.push_back(
        {"grey8",
         Make(6, 3, 0, 8, false, [](int x, int y) { return std::vector<unsigned>{unsigned(x * 45 + y)}; }),
         24, [](int x, int y) {
             int g = x * 45 + y;
             return std::vector<int>{g, g, g};
         }});
    for (int depth : {1, 2, 4}) {
        // The largest sample at this depth. 255 divides evenly by 1, 3 and 15, so the scaling
        // below is exact: at depth 2 the samples 0 to 3 become 0, 85, 170 and 255.
        int max = (1 << depth) - 1;
        f.push_back(
            {depth == 1   ? "grey1"
             : depth == 2 ? "grey2"
                          : "grey4",
             Make(7, 3, 0, depth, false,
                  [max](int x, int y) { return std::vector<unsigned>{unsigned((x + y) % (max + 1))}; }),
             24, [max](int x, int y) {
                 int g = (x + y) % (max + 1) * 255 / max;
                 return std::vector<int>{g, g, g};
             }});
    }
    {
        // A checkerboard of the key value 120 and greys from 200 to 204, so no pixel matches the
        // key by accident.
        auto grey = [](int x, int y) { return (x + y) % 2 ? 120u : unsigned(200 + x); };
        Image im =
            Make(5, 3, 0, 8, false, [grey](int x, int y) { return std::vector<unsigned>{grey(x, y)}; });
        // A grey key is one 16-bit big-endian number even when the samples have 8 bits, hence the
        // leading zero byte.
        im.trns = {0, 120};
        f.push_back({"grey8_trns", im, 32, [grey](int x, int y) {
                         int g = int(grey(x, y));
                         return std::vector<int>{g, g, g, g == 120 ? 0 : 255};
                     }});
    }
    {
        // Pixels off the key share its green and blue and differ in red, which takes multiples of
        // 40 and so is never 10. A decoder that left red out of the comparison would clear them
        // too. Pixel (1, 1) expects 30, 20, 10, 0 and pixel (2, 1) expects 30, 20, 80, 255.
        auto key = [](int x, int y) { return (x * y) % 3 == 1; };
        Image im = Make(5, 4, 2, 8, false, [key](int x, int y) {
            return key(x, y) ? std::vector<unsigned>{10, 20, 30}
                             : std::vector<unsigned>{unsigned(x * 40), 20, 30};
        });
        im.trns = {0, 10, 0, 20, 0, 30};
        f.push_back(
            {"rgb8_trns", im, 32, [key](int x, int y) {
                 return key(x, y) ? std::vector<int>{30, 20, 10, 0} : std::vector<int>{30, 20, x * 40, 255};
             }});
    }
    f.push_back({"grey_alpha8",
                 Make(4, 4, 4, 8, false,
                      [](int x, int y) {
                          return std::vector<unsigned>{unsigned(x * 60), unsigned(y * 80)};
                      }),
                 32, [](int x, int y) {
                     return std::vector<int>{x * 60, x * 60, x * 60, y * 80};
                 }});
    f.push_back({"rgba16",
                 Make(7, 4, 6, 16, false,
                      [](int x, int y) {
                          // 28 pixels go through the 14 table values twice, and the uneven offsets
                          // give the channels different values, so swapped channels show. Pixel
                          // (0, 0) has red 0x0000, green 0x0081, blue 0x7FFF and alpha 0x80FF,
                          // which must decode to 127, 1, 0, 128.
                          int i = x + y * 7;
                          return std::vector<unsigned>{Wide(i), Wide(i + 3), Wide(i + 5), Wide(i + 9)};
                      }),
                 32, [](int x, int y) {
                     int i = x + y * 7;
                     return std::vector<int>{Round16(Wide(i + 5)), Round16(Wide(i + 3)), Round16(Wide(i)),
                                             Round16(Wide(i + 9))};
                 }});
    f.push_back({"rgb16_interlaced",
                 Make(7, 6, 2, 16, true,
                      [](int x, int y) {
                          int i = x + y * 7;
                          return std::vector<unsigned>{Wide(i), Wide(i + 1), Wide(i + 2)};
                      }),
                 24, [](int x, int y) {
                     int i = x + y * 7;
                     return std::vector<int>{Round16(Wide(i + 2)), Round16(Wide(i + 1)), Round16(Wide(i))};
                 }});
    f.push_back({"grey16",
                 Make(kWideCount, 1, 0, 16, false, [](int x, int) { return std::vector<unsigned>{Wide(x)}; }),
                 24, [](int x, int) {
                     int g = Round16(Wide(x));
                     return std::vector<int>{g, g, g};
                 }});
    f.push_back({"grey_alpha16",
                 Make(kWideCount, 2, 4, 16, false,
                      [](int x, int y) {
                          return std::vector<unsigned>{Wide(x), Wide(x + 1 + y)};
                      }),
                 32, [](int x, int y) {
                     int g = Round16(Wide(x));
                     return std::vector<int>{g, g, g, Round16(Wide(x + 1 + y))};
                 }});
    {
        // Keys compare at full depth: 0x8080 is transparent, 0x8081 (the
        // same 8-bit value) is not.
        Image im =
            Make(kWideCount, 1, 0, 16, false, [](int x, int) { return std::vector<unsigned>{Wide(x)}; });
        // 0x8000, 0x807F and 0x80FF also round to 128, yet they must stay opaque. Reducing to 8
        // bits before comparing with the key would make them transparent.
        im.trns = {0x80, 0x80};
        f.push_back({"grey16_trns", im, 32, [](int x, int) {
                         int g = Round16(Wide(x));
                         return std::vector<int>{g, g, g, Wide(x) == 0x8080 ? 0 : 255};
                     }});
        // In row 0 red equals green, so the pixel at x = 8 matches the key in full. In row 1 the
        // same red meets green 0x80FF, which has the same 8-bit value but is not the key, so that
        // pixel stays opaque.
        Image rgb = Make(kWideCount, 2, 2, 16, false, [](int x, int y) {
            return std::vector<unsigned>{Wide(x), Wide(x + y), 0x1234};
        });
        rgb.trns = {0x80, 0x80, 0x80, 0x80, 0x12, 0x34};
        f.push_back({"rgb16_trns", rgb, 32, [](int x, int y) {
                         bool key = Wide(x) == 0x8080 && Wide(x + y) == 0x8080;
                         return std::vector<int>{Round16(0x1234), Round16(Wide(x + y)), Round16(Wide(x)),
                                                 key ? 0 : 255};
                     }});
    }
    return f;
}

std::string FixturePath(const std::string &name) { return ScratchPath("fixture_" + name + ".png"); }

// Does not take ownership, so the caller still deletes the picture. A failed ASSERT leaves this
// function but not its caller, which therefore goes on to its clean-up. Null, size and depth are
// checked first so that no pixel is read from a picture of the wrong shape.
void ExpectPixels(DIB dib, int w, int h, int bits, const std::function<std::vector<int>(int, int)> &expect) {
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(DIB_Width(dib), w);
    ASSERT_EQ(DIB_Height(dib), h);
    ASSERT_EQ(DIB_Bits(dib), bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(Px(dib, x, y), expect(x, y)) << "pixel " << x << "," << y;
}

}  // namespace

class PicbasePngDecode : public ::testing::TestWithParam<int> {};

TEST_P(PicbasePngDecode, GivesExpectedPixels) {
    // A copy, because the list is a temporary that is gone after this statement. A reference to
    // one of its elements would dangle.
    Fixture fx = Fixtures()[GetParam()];
    SCOPED_TRACE(fx.name);
    std::string path = FixturePath(fx.name);
    ASSERT_TRUE(WriteBytes(path, pngfix::Encode(fx.image)));
    DIB dib = DIB_CreateFromFile(path.c_str());
    ExpectPixels(dib, fx.image.width, fx.image.height, fx.bits, fx.expect);
    DIB_Delete_(dib);
    // The same bytes in memory.
    const std::vector<uint8_t> png = pngfix::Encode(fx.image);
    dib = DIB_CreateFromPng(png.data(), png.size());
    ExpectPixels(dib, fx.image.width, fx.image.height, fx.bits, fx.expect);
    DIB_Delete_(dib);
}

// The range leaves out its upper end, so the indexes run from 0 to the last fixture, and a fixture
// added to the list gets its own test with no change here.
INSTANTIATE_TEST_SUITE_P(Kinds, PicbasePngDecode, ::testing::Range(0, int(Fixtures().size())),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(Fixtures()[info.param].name);
                         });

// Damaged files give null, whatever part is damaged.
TEST(PicbasePngDamaged, TruncatedFilesGiveNull) {
    Image im = Make(16, 16, 6, 8, false, Rgba8);
    std::vector<uint8_t> good = pngfix::Encode(im);
    std::string path = ScratchPath("truncated.png");
    // Every cut that loses image data: from nothing to one byte short of the
    // end of the IDAT chunk (IEND is the last 12 bytes).
    for (size_t len = 0; len + 12 < good.size(); len += (len < 64 ? 1 : 37)) {
        ASSERT_TRUE(WriteBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + len)));
        DIB dib = DIB_CreateFromFile(path.c_str());
        EXPECT_EQ(dib, nullptr) << "cut at " << len;
        DIB_Delete_(dib);
    }
}

namespace {

// Offset of the first byte of the body of the named chunk.
size_t ChunkBody(const std::vector<uint8_t> &png, const char *type) {
    // Skips the 8-byte signature. From there each step passes a big-endian length, a type, the
    // body and a checksum, which is 12 bytes plus the body.
    size_t at = 8;
    while (at + 8 <= png.size()) {
        uint32_t len = (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) |
                       (uint32_t(png[at + 2]) << 8) | png[at + 3];
        if (memcmp(&png[at + 4], type, 4) == 0) return at + 8;
        at += 12 + len;
    }
    // Zero can stand for "not found" because the earliest possible body starts at offset 16.
    return 0;
}

// Recomputes the checksum after a body has been edited. The CRC covers the 4-byte type and the
// body but not the length field, so it starts 4 bytes before the body. It is stored big-endian
// right behind the body, and len must be the chunk's true body length or the wrong bytes are
// overwritten.
void FixCrc(std::vector<uint8_t> *png, size_t body, size_t len) {
    uint32_t crc = pngfix::Crc32(png->data() + body - 4, len + 4);
    for (int i = 0; i < 4; ++i) (*png)[body + len + i] = uint8_t(crc >> (24 - 8 * i));
}

}  // namespace

TEST(PicbasePngDamaged, CorruptedContentGivesNull) {
    Image im = Make(8, 8, 6, 8, false, Rgba8);
    const std::vector<uint8_t> good = pngfix::Encode(im);
    const size_t ihdr = ChunkBody(good, "IHDR");
    // Both offsets come from the undamaged file. They hold inside the lambdas because each case
    // starts from a fresh copy with the same layout.
    const size_t idat = ChunkBody(good, "IDAT");
    struct Damage {
        const char *what;
        std::function<void(std::vector<uint8_t> *)> apply;
    } damages[] = {
        {"not a png",
         [](std::vector<uint8_t> *p) {
             *p = {'h', 'e', 'l', 'l', 'o'};
         }},
        {"signature", [](std::vector<uint8_t> *p) { (*p)[1] = 'Q'; }},
        {"pixel byte with stale crc", [idat](std::vector<uint8_t> *p) { (*p)[idat + 20] ^= 0x55; }},
        {"zero width",
         [ihdr](std::vector<uint8_t> *p) {
             memset(&(*p)[ihdr], 0, 4);
             // With the checksum made valid again, the zero width itself has to cause the refusal.
             // The header cases below do the same.
             FixCrc(p, ihdr, 13);
         }},
        {"huge size",
         [ihdr](std::vector<uint8_t> *p) {
             (*p)[ihdr + 1] = 0x7F;
             (*p)[ihdr + 5] = 0x7F;
             // Width and height were 8, and setting their second-highest bytes makes both
             // 0x007F0008, or 8323080.
             FixCrc(p, ihdr, 13);
         }},
        {"bad colour type",
         [ihdr](std::vector<uint8_t> *p) {
             (*p)[ihdr + 9] = 5;
             FixCrc(p, ihdr, 13);
         }},
        {"garbage deflate data",
         [idat](std::vector<uint8_t> *p) {
             // Takes the low two bytes of the chunk's length field, which is enough here: the
             // picture has just 8 * (1 + 8 * 4) = 264 bytes before compression.
             size_t len = (size_t((*p)[idat - 6]) << 8) | (*p)[idat - 5];
             // The first byte becomes 7, whose low four bits are not 8, the deflate method in a
             // zlib header. The checksum is then corrected, so the failure has to come from
             // decompression.
             for (size_t i = 0; i < len; ++i) (*p)[idat + i] = uint8_t(i * 131 + 7);
             FixCrc(p, idat, len);
         }},
        {"too little image data",
         [](std::vector<uint8_t> *p) {
             Image small = Make(8, 8, 6, 8, false, Rgba8);
             Image half = small;
             half.height = 4;
             std::vector<uint8_t> shortData = pngfix::Encode(half);
             // The header of the 8-row image with the data of 4 rows.
             size_t hb = ChunkBody(shortData, "IHDR");
             // Last byte of the big-endian height at body offsets 4 to 7, turning 4 rows into 8.
             // The compressed stream is still valid in itself and simply ends after half of the
             // rows.
             shortData[hb + 7] = 8;
             FixCrc(&shortData, hb, 13);
             *p = shortData;
         }},
        {"no image data", [idat](std::vector<uint8_t> *p) { p->resize(idat - 8); }},
    };
    std::string path = ScratchPath("damaged.png");
    for (auto &d : damages) {
        std::vector<uint8_t> bytes = good;
        d.apply(&bytes);
        ASSERT_TRUE(WriteBytes(path, bytes));
        DIB dib = DIB_CreateFromFile(path.c_str());
        EXPECT_EQ(dib, nullptr) << d.what;
        DIB_Delete_(dib);
    }
    EXPECT_EQ(DIB_CreateFromFile(ScratchPath("missing.png").c_str()), nullptr);
    EXPECT_EQ(DIB_CreateFromFile(nullptr), nullptr);
}

namespace {

// The picture the cross-build reference files hold: every alpha class
// (transparent with a colour, partial, opaque) and all channel extremes.
std::vector<int> RefPixel(int x, int y) {
    int a = (x * 37 + y * 91) % 256;
    // The order of these two lines matters: the top row overrides the left column, so (0, 0) is
    // opaque and the rest of column 0 is transparent. Elsewhere the formula stands, as at (3, 1),
    // which is 123, 205, 51 with alpha 202.
    if (x == 0) a = 0;
    if (y == 0) a = 255;
    return {(x * 40 + y * 3) % 256, (255 - y * 50) % 256, (x * y * 17) % 256, a};
}
// The kept reference files hold this very picture, so a change to the size or to RefPixel means
// writing both files again.
const int kRefW = 7, kRefH = 5;

// Takes 32, 24 or 16 bits and gives a picture the caller must delete. At 24 bits the alpha is
// dropped. At 16 bits a pixel is two values, the first colour value as grey and the alpha.
DIB RefPicture(int bits) {
    DIB dib = DIB_Create(bits, kRefW, kRefH);
    for (int y = 0; y < kRefH; ++y)
        for (int x = 0; x < kRefW; ++x) {
            std::vector<int> p = RefPixel(x, y);
            if (bits == 24) p.resize(3);
            if (bits == 16) p = {p[0], p[3]};
            SetPx(dib, x, y, p);
        }
    return dib;
}

#if defined(_WIN32)
const char *kOwnReference = "picbase_written_wic.png";
#else
const char *kOwnReference = "picbase_written_spng.png";
#endif

}  // namespace

// The depth written and the depth expected back. They differ for 16 bits, because grey with alpha
// is expanded to four channels when decoded.
struct RoundTrip {
    int bits;
    int readBits;
};

class PicbasePngWrite : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PicbasePngWrite, ReadsBackTheSamePixels) {
    RoundTrip rt = GetParam();
    DIB dib = RefPicture(rt.bits);
    ASSERT_NE(dib, nullptr);
    std::string path = ScratchPath("written_" + std::to_string(rt.bits) + ".png");
    int f = FILE_Open(path.c_str(), "wb");
    ASSERT_NE(f, 0);
    EXPECT_NE(DIB_WritePNG(dib, f, 0), 0);
    // Closed before the file is read again, since written bytes may still be pending in the
    // handle.
    FILE_Close(f);
    DIB back = DIB_CreateFromFile(path.c_str());
    ExpectPixels(back, kRefW, kRefH, rt.readBits, [&](int x, int y) {
        std::vector<int> p = RefPixel(x, y);
        if (rt.bits == 24) p.resize(3);
        // The single grey value comes back in all three colour channels, so (3, 1) is expected as
        // 123, 123, 123, 202.
        if (rt.bits == 16) p = {p[0], p[0], p[0], p[3]};
        return p;
    });
    DIB_Delete_(back);
    DIB_Delete_(dib);
}

INSTANTIATE_TEST_SUITE_P(Depths, PicbasePngWrite,
                         ::testing::Values(RoundTrip{32, 32}, RoundTrip{24, 24}, RoundTrip{16, 32}),
                         [](const ::testing::TestParamInfo<RoundTrip> &info) {
                             return "bits" + std::to_string(info.param.bits);
                         });

TEST(PicbasePngWrite, RefusesWithoutFile) {
    DIB dib = RefPicture(32);
    // Zero is what a failed FILE_Open returns, so passing on an unchecked handle must end in a
    // plain failure.
    EXPECT_EQ(DIB_WritePNG(dib, 0, 0), 0);
    EXPECT_EQ(DIB_WritePNG(nullptr, 1, 0), 0);
    DIB_Delete_(dib);
}

// Each build writes its reference file into the build folder; copies of both
// builds' files are kept in tests/libs/fixtures/ (copied from there after a
// change of the writer), and each build must decode the other's file to the
// same picture.
TEST(PicbasePngCrossBuild, ReferenceFilesDecodeToThePicture) {
    DIB dib = RefPicture(32);
    // The build folder may be missing from the environment and falls back to the current folder.
    // The source folder below has no fallback, because the kept files cannot be found without it.
    const char *bin = getenv("FIG_BINARY_DIR");
    std::string own = FromHost(bin ? bin : ".") + "\\" + kOwnReference;
    int f = FILE_Open(own.c_str(), "wb");
    ASSERT_NE(f, 0);
    ASSERT_NE(DIB_WritePNG(dib, f, 0), 0);
    FILE_Close(f);
    DIB_Delete_(dib);

    const char *src = getenv("FIG_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    std::string kept = FromHost(src) + "\\tests\\libs\\fixtures\\";
    for (std::string path : {own, kept + "picbase_written_spng.png", kept + "picbase_written_wic.png"}) {
        SCOPED_TRACE(path);
        DIB back = DIB_CreateFromFile(path.c_str());
        // Compares the colour of fully transparent pixels as well: (0, 1) must still be 3, 205, 0
        // with alpha 0. A codec that cleared or premultiplied such colours would fail here.
        ExpectPixels(back, kRefW, kRefH, 32, RefPixel);
        DIB_Delete_(back);
    }
}

#if defined(_WIN32)
// The test program carries the reference picture as resource "PICBASE_REF".
TEST(PicbasePngResource, LoadsFromTheModule) {
    // A null module name stands for the running program itself, which is where the resource is
    // linked in.
    DIB dib = DIB_CreateFromResource(GetModuleHandleA(nullptr), "PICBASE_REF");
    ExpectPixels(dib, kRefW, kRefH, 32, RefPixel);
    DIB_Delete_(dib);
    EXPECT_EQ(DIB_CreateFromResource(GetModuleHandleA(nullptr), "NO_SUCH_PICTURE"), nullptr);
}
#endif

// A text chunk with a wrong checksum is dropped, on both builds alike; the
// pixels are still there.
TEST(PicbasePngDamaged, DamagedAncillaryChunkIsSkipped) {
    Fixture fx = Fixtures()[0];
    std::vector<uint8_t> png = pngfix::Encode(fx.image);
    // Goes back over the type and length fields to the start of the chunk, so that the insertion
    // falls between two chunks and the decoder meets the bad one before the pixels.
    const size_t idat = ChunkBody(png, "IDAT") - 8;
    // Length 7, type tEXt, the keyword "Com" with its terminating zero, the text "xyz", and four
    // bytes in place of the checksum.
    const uint8_t text[] = {0, 0, 0, 7, 't', 'E', 'X', 't', 'C', 'o', 'm', 0, 'x', 'y', 'z', 1, 2, 3, 4};
    png.insert(png.begin() + idat, text, text + sizeof text);
    std::string path = ScratchPath("bad_text_crc.png");
    ASSERT_TRUE(WriteBytes(path, png));
    DIB dib = DIB_CreateFromFile(path.c_str());
    ExpectPixels(dib, fx.image.width, fx.image.height, fx.bits, fx.expect);
    DIB_Delete_(dib);
}

// Random damage anywhere in a file: every decode ends with null or with a
// picture of the header's size, never a crash (the sanitizer build checks
// the memory side).
TEST(PicbasePngDamaged, RandomByteDamageNeverCrashes) {
    std::vector<Fixture> fixtures = Fixtures();
    std::string path = ScratchPath("mutated.png");
    // A fixed seed makes the damage the same on each run, so a failing round can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // callers take a remainder.
        return seed >> 8;
    };
    for (int round = 0; round < 150; ++round) {
        const Fixture &fx = fixtures[round % fixtures.size()];
        std::vector<uint8_t> bytes = pngfix::Encode(fx.image);
        int flips = 1 + next() % 4;
        // The signature is left intact so that the damage gets past the first check. The mask lies
        // between 1 and 255, so each flip changes its byte, though a later flip may hit the same
        // byte again.
        for (int k = 0; k < flips; ++k) bytes[8 + next() % (bytes.size() - 8)] ^= uint8_t(1 + next() % 255);
        ASSERT_TRUE(WriteBytes(path, bytes));
        DIB dib = DIB_CreateFromFile(path.c_str());
        // Null is an equally good outcome, as flips usually break a checksum. Just a picture that
        // was returned is checked further.
        if (dib) {
            EXPECT_GE(DIB_Width(dib), 1);
            EXPECT_GE(DIB_Height(dib), 1);
            EXPECT_TRUE(DIB_Bits(dib) == 24 || DIB_Bits(dib) == 32);
        }
        DIB_Delete_(dib);
    }
}

namespace {

struct ChunkSpan {
    std::string type;
    size_t start;  // offset of the length field
    size_t end;    // one past the CRC
};

// Splits a well-formed file into its chunks in file order, where the end of one is the start of
// the next. Lengths are taken as they stand, so on a damaged file an end could lie past the data.
std::vector<ChunkSpan> Chunks(const std::vector<uint8_t> &png) {
    std::vector<ChunkSpan> out;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        uint32_t len = (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) |
                       (uint32_t(png[at + 2]) << 8) | png[at + 3];
        out.push_back({std::string(reinterpret_cast<const char *>(&png[at + 4]), 4), at, at + 12 + len});
        at += 12 + len;
    }
    return out;
}

// The caller deletes the picture. The write is checked with EXPECT because a fatal ASSERT cannot
// be used in a function that returns a value.
DIB Decode(const std::vector<uint8_t> &bytes, const std::string &name) {
    std::string path = ScratchPath(name);
    EXPECT_TRUE(WriteBytes(path, bytes));
    return DIB_CreateFromFile(path.c_str());
}

}  // namespace

// Every colour type and bit depth the fixtures hold, cut at every chunk
// boundary before the image data is complete, and with the checksum of each
// critical chunk broken: always null, with whichever codec the build has.
TEST(PicbasePngHostile, CutsAtChunkBoundariesAndBadCrcsGiveNull) {
    for (const Fixture &fx : Fixtures()) {
        const std::vector<uint8_t> good = pngfix::Encode(fx.image);
        std::vector<ChunkSpan> chunks = Chunks(good);
        size_t idatEnd = 0;
        for (const ChunkSpan &c : chunks)
            if (c.type == "IDAT") idatEnd = c.end;
        ASSERT_GT(idatEnd, 0u) << fx.name;
        // An empty file, a signature one byte short, the signature alone, and image data whose
        // checksum lacks its last byte or is missing altogether.
        std::vector<size_t> cuts = {0, 7, 8, idatEnd - 1, idatEnd - 4};
        for (const ChunkSpan &c : chunks) {
            if (c.end > idatEnd) continue;
            // After the length, after the type, before the checksum and after the chunk. For the
            // header chunk at 8 to 33 these are 12, 16, 29 and 33.
            for (size_t cut : {c.start + 4, c.start + 8, c.end - 4, c.end}) cuts.push_back(cut);
        }
        for (size_t cut : cuts) {
            // The end of the last IDAT chunk is also in the list, but there the image data is
            // complete and a decoder may accept the file, so that cut is not tested.
            if (cut >= idatEnd) continue;
            DIB dib = Decode(std::vector<uint8_t>(good.begin(), good.begin() + cut), "cut.png");
            EXPECT_EQ(dib, nullptr) << fx.name << " cut at " << cut;
            DIB_Delete_(dib);
        }
        for (const ChunkSpan &c : chunks) {
            // Other chunks are left out because a bad checksum there need not fail the file: a
            // damaged text chunk, for one, is skipped.
            if (c.type != "IHDR" && c.type != "PLTE" && c.type != "IDAT") continue;
            std::vector<uint8_t> bad = good;
            bad[c.end - 1] ^= 0x5A;
            DIB dib = Decode(bad, "crc.png");
            EXPECT_EQ(dib, nullptr) << fx.name << " with a bad " << c.type << " checksum";
            DIB_Delete_(dib);
        }
    }
}

// Headers that declare no pixels, or more than the file could ever hold,
// are refused by the header scan, before either codec allocates rows.
TEST(PicbasePngHostile, ImpossibleDimensionsAreRefusedByTheHeader) {
    const std::vector<uint8_t> good = pngfix::Encode(Make(8, 8, 6, 8, false, Rgba8));
    // 8 bytes of signature, 4 of length and 4 of type come before the header body.
    const size_t ihdr = 16;
    struct {
        const char *what;
        uint32_t width, height;
        int depth, type;
    } cases[] = {
        {"zero width", 0, 8, 8, 6},
        {"zero height", 8, 0, 8, 6},
        {"60000 x 60000", 60000, 60000, 8, 6},
        {"2^31 wide", 0x80000000u, 1, 8, 6},
        {"16384 x 16384 from a few bytes", 16384, 16384, 8, 6},
        {"16384 x 16384 of 1-bit palette", 16384, 16384, 1, 3},
        {"16-bit 10000 x 10000", 10000, 10000, 16, 2},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> png = good;
        // Writes both sizes big-endian, the width at body offsets 0 to 3 and the height at 4 to 7.
        // 60000 becomes 00 00 EA 60.
        for (int i = 0; i < 4; ++i) {
            png[ihdr + i] = uint8_t(c.width >> (24 - 8 * i));
            png[ihdr + 4 + i] = uint8_t(c.height >> (24 - 8 * i));
        }
        png[ihdr + 8] = uint8_t(c.depth);
        png[ihdr + 9] = uint8_t(c.type);
        // Without a valid checksum the file could be refused for that alone, and the sizes would
        // not be tested.
        FixCrc(&png, ihdr, 13);
        picbase::PngFacts facts;
        // The scan is asked directly as well as through the full decode below, because a null
        // picture alone would not show which stage refused the file. At 16384 x 16384 in RGBA the
        // pixels alone would take 1 GiB.
        EXPECT_FALSE(picbase::ScanPng(png.data(), png.size(), &facts)) << c.what;
        DIB dib = Decode(png, "huge.png");
        EXPECT_EQ(dib, nullptr) << c.what;
        DIB_Delete_(dib);
    }
    // The bound never refuses a real picture: 2048 x 2048, written with
    // stored (uncompressed) blocks, passes the scan.
    Image plain = Make(2048, 2048, 0, 8, false, [](int, int) { return std::vector<unsigned>{7}; });
    // Each row is a filter byte and 2048 samples, so the image data is 2048 * 2049 = 4196352 bytes
    // before the block headers.
    std::vector<uint8_t> stored = pngfix::Encode(plain);
    picbase::PngFacts facts;
    EXPECT_TRUE(picbase::ScanPng(stored.data(), stored.size(), &facts));
}
