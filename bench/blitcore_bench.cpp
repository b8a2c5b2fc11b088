// Times every family of the pixel library at five sizes and prints one table:
// megapixels per second at the active level and at SSE2, and the family's
// speed over its scalar reference, over pixman's equivalent operation and
// over memcpy (memset for the fills) moving the bytes the family reads and
// writes. All contenders of a family run in alternating rounds on the same
// buffers, memcpy among them; each figure is the median over the rounds, with
// half the spread between the fastest and the slowest round. Before a size is
// timed, every family's output at every fast level is compared with the
// reference's at that size. A last section times the PNG writer against a
// plain zlib deflate of the same rows.
//
//   blitcore_bench [--rounds N] [--sizes 640x480,4096x4096] [--png FILE]... [WORD]...
//
// WORDs keep the families whose names contain one of them (and the PNG
// writer when one is part of "png"); --png times the writer on the given
// pictures besides the built-in part.
#include "blitcore.h"
#include "picbase.h"
#include "simd.h"

#include <pixman.h>
#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// ---- surfaces ----

struct Image {
    // This vector owns the pixels, while info.pixels and pix hold raw pointers into it, so it must
    // not be reallocated after the constructor. Exact assigns whole vectors back to it; they have
    // the same length, so they fit the existing capacity.
    std::vector<uint8_t> mem;
    BmpInfo info;
    pixman_format_code_t format;
    // One pixman reference, dropped in the destructor. Images returned by View are separate and
    // are not tracked here.
    pixman_image_t *pix = nullptr;

    // The fill depends only on the seed and the byte count, so two images of the same shape and
    // seed hold identical bytes. The bottom-up twins in Scene rely on this: they differ from their
    // partners only in the flag.
    Image(int w, int h, int bpp, pixman_format_code_t fmt, uint32_t seed, bool bottomUp = false)
        : format(fmt) {
        // Rows are padded to a multiple of 4 bytes, which pixman requires of a stride. Five pixels
        // at 24 bits take 15 bytes: 15 + 3 = 18, and clearing the low two bits gives 16.
        const int pitch = ((w * bpp / 8) + 3) & ~3;
        mem.resize(static_cast<size_t>(pitch) * h);
        for (size_t i = 0; i < mem.size(); ++i) {
            // A linear congruential step modulo 2^32. The next line takes the top byte because the
            // low bits of such a generator repeat with short periods.
            seed = seed * 1664525u + 1013904223u;
            mem[i] = static_cast<uint8_t>(seed >> 24);
        }
        BmpInfo_Init(&info);
        info.width = w;
        info.height = h;
        info.bitsPerPixel = bpp;
        info.pitch = pitch;
        info.flags = bottomUp ? BMPINFO_BOTTOMUP : 0;
        info.pixels = mem.data();
        pix = View();
    }
    ~Image() { pixman_image_unref(pix); }
    // A copy would unref the same pix twice, and its info.pixels would still point into the
    // original's buffer.
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;

    // Another pixman image over the same pixels, for transforms and filters.
    // pixman reads rows top-down: a bottom-up surface is seen upside down,
    // which changes nothing in the work done.
    pixman_image_t *View() const {
        // The caller owns the result and must unref it before this Image dies, since it reads mem
        // directly. Transform, filter and repeat settings made on it leave pix untouched. The
        // const_cast is there because pixman takes writable bits even for images used only as
        // sources.
        return pixman_image_create_bits(format, info.width, info.height,
                                        reinterpret_cast<uint32_t *>(const_cast<uint8_t *>(mem.data())),
                                        info.pitch);
    }
};

// Multiplying by 257 stretches 8 bits to 16 exactly: 255 becomes 65535 and 200 becomes 51400.
// pixman colours are premultiplied, so a non-zero grey is only passed together with alpha 255
// here. With grey 0 the result serves as a mask, where the alpha alone counts.
pixman_image_t *Solid(int alpha, int grey = 0) {
    const pixman_color_t c = {static_cast<uint16_t>(grey * 257), static_cast<uint16_t>(grey * 257),
                              static_cast<uint16_t>(grey * 257), static_cast<uint16_t>(alpha * 257)};
    return pixman_image_create_solid_fill(&c);
}

// The pixman transform maps destination coordinates to source coordinates, so the factors are the
// inverse of the visible scaling: 0.5 doubles a picture and 2 halves it. With 0.5, destination
// pixel centres 0.5 and 1.5 land at 0.25 and 0.75, both in source pixel 0. The caller must unref
// the view.
pixman_image_t *Scaled(const Image &im, double sx, double sy, pixman_filter_t filter) {
    pixman_image_t *v = im.View();
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(v, &t);
    pixman_image_set_filter(v, filter, nullptr, 0);
    return v;
}

constexpr int kTileW = 64, kTileH = 48;
// The wipe at one step of its run, the same at every size: it paints the
// pixels whose key exceeds the threshold, nearly all of a large surface.
constexpr int kWipeCell = 16, kWipeThreshold = 24;

// All surfaces, pixman images and memory buffers for one size, built once and shared by the
// families at that size. Families write into the shared dst* and out* images, so the contents at
// any moment depend on what ran before; Exact therefore saves and restores the output it checks.
struct Scene {
    // Declared first because members are initialised in declaration order and the images below
    // take their sizes from these two.
    int w, h;
    // sources
    Image src32, a24, b24, mask8, pal8, a32, b32, a565, b565, tile24, halfSrc24, smallSrc24, ga16;
    // the same pixels as src32, a24, b24, b32 and b565, stored bottom-up
    Image src32Up, a24Up, b24Up, b32Up, b565Up;
    // destinations: dst* are blended into in place, out* are written from sources
    Image dst24, out24, out24Up, dst32, out32, dst565, out565, halfDst24, smallDst24, dstGa16, grey8;
    // pal8.info.palette points here, four bytes per entry; it must stay in place as long as pal8
    // is used.
    uint8_t palette[1024];
    // pixman keeps the pointer given to pixman_image_set_indexed and makes no copy, so this has to
    // live beside pal8.
    pixman_indexed_t indexed;
    // Solid sources and masks named after their alpha, apart from solidAdd and solidFill, which
    // are opaque greys 0x20 and 0x80. They are owned by the scene and released in its destructor.
    pixman_image_t *solid200, *solid155, *solid100, *solidAdd, *solidFill;
    pixman_image_t *tileRepeat, *upView, *doubleView, *halveView, *halveViewUp, *pattern1;
    // The pixels of pattern1, one 32-bit word per row; pattern1 refers to this array directly.
    uint32_t patternBits[8];
    // share of the pixels the wipe paints
    double wipeShare = 0;
    // One premultiplied solid per destination row, since the pixman side of the gradient family
    // composites row by row.
    std::vector<pixman_image_t *> gradeRows;
    // memcpy and memset buffers, large enough for every family
    std::vector<uint8_t> memFrom, memTo;
    // where the next memcpy or memset starts in them (see Measure)
    size_t memAt = 0;

    // Equal seeds pair each bottom-up image with its top-down partner, for example 1 for src32 and
    // src32Up. The half and three-quarter sizes use integer division, so a width of 641 gives 320
    // and 480. Both sides must be large enough for these to stay above zero, which main ensures by
    // refusing anything under 4.
    Scene(int width, int height)
        : w(width),
          h(height),
          src32(w, h, 32, PIXMAN_a8r8g8b8, 1),
          a24(w, h, 24, PIXMAN_r8g8b8, 2),
          b24(w, h, 24, PIXMAN_r8g8b8, 3),
          mask8(w, h, 8, PIXMAN_a8, 5),
          pal8(w, h, 8, PIXMAN_c8, 6),
          a32(w, h, 32, PIXMAN_x8r8g8b8, 10),
          b32(w, h, 32, PIXMAN_x8r8g8b8, 11),
          a565(w, h, 16, PIXMAN_r5g6b5, 12),
          b565(w, h, 16, PIXMAN_r5g6b5, 9),
          tile24(kTileW, kTileH, 24, PIXMAN_r8g8b8, 13),
          halfSrc24(w / 2, h / 2, 24, PIXMAN_r8g8b8, 14),
          smallSrc24(w * 3 / 4, h * 3 / 4, 24, PIXMAN_r8g8b8, 15),
          ga16(w, h, 16, PIXMAN_r5g6b5, 21),
          src32Up(w, h, 32, PIXMAN_a8r8g8b8, 1, true),
          a24Up(w, h, 24, PIXMAN_r8g8b8, 2, true),
          b24Up(w, h, 24, PIXMAN_r8g8b8, 3, true),
          b32Up(w, h, 32, PIXMAN_x8r8g8b8, 11, true),
          b565Up(w, h, 16, PIXMAN_r5g6b5, 9, true),
          dst24(w, h, 24, PIXMAN_r8g8b8, 4),
          out24(w, h, 24, PIXMAN_r8g8b8, 16),
          out24Up(w, h, 24, PIXMAN_r8g8b8, 16, true),
          dst32(w, h, 32, PIXMAN_a8r8g8b8, 7),
          out32(w, h, 32, PIXMAN_x8r8g8b8, 17),
          dst565(w, h, 16, PIXMAN_r5g6b5, 8),
          out565(w, h, 16, PIXMAN_r5g6b5, 18),
          halfDst24(w / 2, h / 2, 24, PIXMAN_r8g8b8, 19),
          smallDst24(w * 3 / 4, h * 3 / 4, 24, PIXMAN_r8g8b8, 20),
          dstGa16(w, h, 16, PIXMAN_r5g6b5, 22),
          grey8(w, h, 8, PIXMAN_a8, 23) {
        // a third of the source pixels transparent, a third opaque
        for (Image *im : {&src32, &src32Up})
            for (size_t i = 3; i < im->mem.size(); i += 4) {
                // k depends on the byte offset alone, so src32 and src32Up get the same alpha
                // pattern and stay comparable.
                const int k = static_cast<int>((i * 2654435761u) >> 7) % 3;
                if (k == 0) im->mem[i] = 0;
                if (k == 1) im->mem[i] = 255;
            }
        dst565.info.flags = out565.info.flags = BMPINFO_RGB565;
        uint32_t seed = 99;
        std::memset(&indexed, 0, sizeof indexed);
        for (int v = 0; v < 256; ++v) {
            seed = seed * 1664525u + 1013904223u;
            // The library and pixman get the same random colours. The pixman entry has its alpha
            // forced to 255 on the next line, so that OVER with an indexed source treats every
            // index as opaque before the mask is applied.
            std::memcpy(palette + 4 * v, &seed, 4);
            indexed.rgba[v] = seed | 0xFF000000u;
        }
        pal8.info.palette = palette;
        pixman_image_set_indexed(pal8.pix, &indexed);
        solid200 = Solid(200);
        solid155 = Solid(155);
        solid100 = Solid(100);
        solidAdd = Solid(255, 0x20);
        solidFill = Solid(255, 0x80);
        // A view of its own, so that the repeat mode does not alter tile24.pix.
        tileRepeat = tile24.View();
        pixman_image_set_repeat(tileRepeat, PIXMAN_REPEAT_NORMAL);
        // the checkerboard of the pattern masks as an 8 x 8 one-bit image
        for (int i = 0; i < 8; ++i) patternBits[i] = i % 2 ? 0x55 : 0xAA;
        // The stride of 4 bytes means one word of patternBits per row. Repeating is set next
        // because the mask is only 8 x 8 and would otherwise cover nothing beyond its own corner
        // of the surface.
        pattern1 = pixman_image_create_bits(PIXMAN_a1, 8, 8, patternBits, 4);
        pixman_image_set_repeat(pattern1, PIXMAN_REPEAT_NORMAL);
        // Counts the pixels whose key exceeds the threshold; the key is quotient plus remainder of
        // i + j by 16. At i + j = 174 it is 10 + 14 = 24, not painted; 175 gives 10 + 15 = 25, the
        // first painted diagonal. At 384 it is 24 + 0 = 24, the last unpainted one. This is why
        // nearly all of a large surface is painted, but little of a small one.
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j)
                wipeShare += (i + j) / kWipeCell + (i + j) % kWipeCell > kWipeThreshold;
        // Turns the count into a fraction, by which Measure scales the bytes of the memset
        // reference.
        wipeShare /= static_cast<double>(w) * h;
        // The ratio is taken from the rounded image sizes rather than a fixed 0.75, so the view
        // still spans the whole destination when w or h is not a multiple of 4.
        upView = Scaled(smallSrc24, static_cast<double>(smallSrc24.info.width) / w,
                        static_cast<double>(smallSrc24.info.height) / h, PIXMAN_FILTER_NEAREST);
        doubleView = Scaled(halfSrc24, 0.5, 0.5, PIXMAN_FILTER_NEAREST);
        // sampled at the corner shared by each 2 x 2 block, bilinear filtering
        // averages the block
        halveView = Scaled(a24, 2, 2, PIXMAN_FILTER_BILINEAR);
        halveViewUp = Scaled(a24Up, 2, 2, PIXMAN_FILTER_BILINEAR);
        // Colours are premultiplied by the row's alpha, as pixman expects. For h = 480 and y =
        // 240, a is 64 + 80 = 144, red is 257 * 127 * 144 / 255 = 18431, blue is 257 * 128 * 144 /
        // 255 = 18576 and alpha is 37008. The alpha runs from 64 towards 224, the two opacities
        // passed to BmpInfo24_Grade.
        for (int y = 0; y < h; ++y) {
            const int a = 64 + 160 * y / h;
            const pixman_color_t c = {static_cast<uint16_t>(257 * (255 * y / h) * a / 255), 0,
                                      static_cast<uint16_t>(257 * (255 - 255 * y / h) * a / 255),
                                      static_cast<uint16_t>(257 * a)};
            gradeRows.push_back(pixman_image_create_solid_fill(&c));
        }
        // Nine bytes per scene pixel is an upper bound for Measure's memBytes. The hungriest
        // full-size family, the 32-bit masked transition, needs (9 + 4) / 2 = 6.5. A new family
        // that needs more than 9 must raise this, or memcpy would run off the buffers.
        const size_t most = static_cast<size_t>(w) * h * 9;
        // Filling both buffers also touches their pages before anything is timed, so that page
        // faults do not count against memcpy.
        memFrom.assign(most, 1);
        memTo.assign(most, 2);
    }
    // Releases the images the scene made itself. The Image members unref their own pix and free
    // their pixels afterwards, because a destructor's body runs before its members are destroyed;
    // the views thus go before the memory they point to. A new pixman image in the scene must be
    // added to this list.
    ~Scene() {
        for (pixman_image_t *p : {solid200, solid155, solid100, solidAdd, solidFill, tileRepeat, upView,
                                  doubleView, halveView, halveViewUp, pattern1})
            pixman_image_unref(p);
        for (pixman_image_t *p : gradeRows) pixman_image_unref(p);
    }
};

// Covers the whole destination from the origin of source and mask. A null mask means none. The
// source must be solid, repeating or at least as large as dst after its transform, because pixman
// reads transparent pixels outside a plain image.
void Composite(pixman_op_t op, pixman_image_t *src, pixman_image_t *mask, const Image &dst) {
    pixman_image_composite32(op, src, mask, dst.pix, 0, 0, 0, 0, 0, 0, dst.info.width, dst.info.height);
}

// ---- families ----

// What a family is held to, as a set of bits.
enum Target : unsigned {
    // Each value is one bit, so a family can carry several targets at once; 0 means it is timed
    // and printed but held to nothing.
    kBlendRef = 1,      // 3x the scalar reference at 1024x768
    kPdfPixman = 2,     // 5x pixman's PDF separable mode at 1024x768
    kOverPixman = 4,    // 2x pixman OVER at 1024x768, 0.5 of memcpy at 4096x4096
    kSlowRef = 8,       // 3x the scalar reference at every level and size
    kFillMemset = 16,   // 0.5 of memset of the same bytes at every size
    kConvert = 32,      // 2x pixman and 3x the scalar reference at every size
    kKeyRef = 64,       // 5x the scalar reference at every size
    kBandwidth = 128,   // 0.9 of memcpy of the same bytes at 4096x4096
    // Mode also uses this bit to decide whether the orientation goes into the family's name.
    kHalfMemory = 256,  // 0.5 of memcpy of the same bytes at 4096x4096, or (bound by
                        // arithmetic) 4x the reference at every level and size
};

// Filled by position in Families, so the order of the fields matters. A family is built once and
// used with a new Scene at each size, which is why its functions take the scene as an argument and
// its surfaces are named by member pointers.
struct Family {
    std::string name;
    unsigned targets;
    // A family that blends in place counts the destination among the bytes read. For 32-bit over
    // 24-bit that is 4 + 3 = 7 read and 3 written. Measure turns these figures into the size of
    // the memcpy reference, so a wrong figure shifts the x mem column directly.
    double readBytes, writeBytes;  // per destination pixel the call touches
    bool memset;                   // compared with memset of the written bytes
    std::function<void(Scene &)> run;
    // The surface run writes to. Exact saves, compares and restores this one only, so run must not
    // leave its result anywhere else.
    Image Scene::*output;
    std::string pixmanName;  // "" when pixman has no equivalent
    // Left empty when there is no equivalent; Measure then adds no such contender and the columns
    // show a dash.
    std::function<void(Scene &)> pixman;
    // destination pixels of one call; the scene's size unless set
    std::function<double(const Scene &)> pixels;
    // the share of those pixels the call reads and writes; all unless set
    std::function<double(const Scene &)> share;
};

double Whole(const Scene &s) { return static_cast<double>(s.w) * s.h; }

// Taken from the real surface, because w / 2 and h / 2 are rounded down for odd sizes.
double Half(const Scene &s) { return static_cast<double>(s.halfDst24.info.width) * s.halfDst24.info.height; }

using RectBlit = int (*)(BmpInfo *, BlitRect *, BlitPoint *, const BmpInfo *, const BlitRect *, int);

// The families that read a source surface run twice: with every surface
// top-down, and with one source stored bottom-up (the others top-down), so
// that the rows of one stream fall in memory while the others rise.
const char *Orient(bool up) { return up ? " [src up]" : " [top-down]"; }

// Builds a family for an RGBA blend at opacity 200 into dst24; the pixman side gets the same
// opacity through the solid200 mask. A null pixmanName leaves the pixman function empty, and op is
// then ignored.
Family Mode(const char *name, RectBlit blit, pixman_op_t op, const char *pixmanName, unsigned extra = 0,
            bool up = false) {
    Image Scene::*src = up ? &Scene::src32Up : &Scene::src32;
    // Only the kHalfMemory blends are added in both orientations, and they need the suffix to be
    // told apart in the table and by the WORD filter. The others keep their bare name.
    Family f{std::string(name) + (extra & kHalfMemory ? Orient(up) : ""),
             kBlendRef | extra,
             7,
             3,
             false,
             [blit, src](Scene &s) { blit(&s.dst24.info, nullptr, nullptr, &(s.*src).info, nullptr, 200); },
             &Scene::dst24,
             pixmanName ? pixmanName : "",
             nullptr,
             Whole,
             nullptr};
    if (pixmanName) f.pixman = [op, src](Scene &s) { Composite(op, (s.*src).pix, s.solid200, s.dst24); };
    return f;
}

// The order of the entries is the order of the printed rows and targets. The lambdas outlive this
// function, so they capture locals by value; a capture by reference would dangle once the vector
// is returned.
std::vector<Family> Families() {
    std::vector<Family> f;
    f.push_back(
        {"alpha A24 over 24", kBlendRef | kOverPixman, 7, 3, false,
         [](Scene &s) { BmpInfo24_BltBmpInfoA24(&s.dst24.info, nullptr, nullptr, &s.src32.info, nullptr); },
         &Scene::dst24, "OVER 8888 -> 0888",
         [](Scene &s) { Composite(PIXMAN_OP_OVER, s.src32.pix, nullptr, s.dst24); }, Whole, nullptr});
    f.push_back(Mode("alpha A24 opacity 200", BmpInfo24_BltBmpInfoA24_Alpha, PIXMAN_OP_OVER,
                     "OVER 8888 x solid(200) -> 0888"));
    // Reads one index byte plus three destination bytes per pixel. The trailing 7 is the key index
    // and 200 the opacity, matched by solid200 on the pixman side, which blends the key's pixels
    // as well.
    f.push_back({"colour-key alpha 8 -> 24", kKeyRef, 4, 3, false,
                 [](Scene &s) {
                     BmpInfo24_BltBmpInfo8_ColorKey_Alpha(&s.dst24.info, nullptr, nullptr, &s.pal8.info,
                                                          nullptr, 7, 200);
                 },
                 &Scene::dst24, "OVER c8 x solid(200) -> 0888 (no key)",
                 [](Scene &s) { Composite(PIXMAN_OP_OVER, s.pal8.pix, s.solid200, s.dst24); }, Whole,
                 nullptr});
    f.push_back(
        Mode("blend add", BmpInfo24_AddBmpInfoA24_Alpha, PIXMAN_OP_ADD, "ADD 8888 x solid(200) -> 0888"));
    // No pixman name is given, so the operator passed here is never used.
    f.push_back(Mode("blend sub", BmpInfo24_SubBmpInfoA24_Alpha, PIXMAN_OP_ADD, nullptr));
    f.push_back(Mode("blend mul", BmpInfo24_MulBmpInfoA24_Alpha, PIXMAN_OP_MULTIPLY, "MULTIPLY", kPdfPixman));
    f.push_back(
        Mode("blend screen", BmpInfo24_ScreenBmpInfoA24_Alpha, PIXMAN_OP_SCREEN, "SCREEN", kPdfPixman));
    for (bool up : {false, true}) {
        f.push_back(Mode("blend overlay", BmpInfo24_OverlayBmpInfoA24_Alpha, PIXMAN_OP_OVERLAY, "OVERLAY",
                         kPdfPixman | kHalfMemory, up));
        // the soft-light export computes the hard-light formula
        f.push_back(Mode("blend softlight", BmpInfo24_SoftlightBmpInfoA24_Alpha, PIXMAN_OP_HARD_LIGHT,
                         "HARD_LIGHT (the export computes hard light)", kPdfPixman | kHalfMemory, up));
        f.push_back(Mode("blend hardlight", BmpInfo24_HardlightBmpInfoA24_Alpha, PIXMAN_OP_HARD_LIGHT,
                         "HARD_LIGHT", kPdfPixman | kHalfMemory, up));
    }
    f.push_back(Mode("blend colordodge", BmpInfo24_ColordodgeBmpInfoA24_Alpha, PIXMAN_OP_COLOR_DODGE,
                     "COLOR_DODGE", kPdfPixman));
    f.push_back(Mode("blend colorburn", BmpInfo24_ColorburnBmpInfoA24_Alpha, PIXMAN_OP_COLOR_BURN,
                     "COLOR_BURN", kPdfPixman));
    f.push_back(
        Mode("blend darken", BmpInfo24_DarkenBmpInfoA24_Alpha, PIXMAN_OP_DARKEN, "DARKEN", kPdfPixman));
    f.push_back(
        Mode("blend lighten", BmpInfo24_LightenBmpInfoA24_Alpha, PIXMAN_OP_LIGHTEN, "LIGHTEN", kPdfPixman));
    f.push_back(Mode("blend difference", BmpInfo24_DifferenceBmpInfoA24_Alpha, PIXMAN_OP_DIFFERENCE,
                     "DIFFERENCE", kPdfPixman));

    for (bool up : {false, true}) {
        // The member pointers are chosen per orientation and captured by value. Only the B source
        // changes direction; A, the mask and the output stay top-down.
        Image Scene::*b24 = up ? &Scene::b24Up : &Scene::b24;
        Image Scene::*b32 = up ? &Scene::b32Up : &Scene::b32;
        Image Scene::*b565 = up ? &Scene::b565Up : &Scene::b565;
        const std::string o = up ? " [B up]" : " [top-down]";
        // A cross-fade into a third surface is two passes for pixman: A
        // copied, then B laid over it at the level's opacity.
        auto pixmanCrossFade = [b24](Scene &s) {
            // The SRC pass must come first: it overwrites what the last call left in out24, so
            // that the OVER pass mixes B with A and not with an old result.
            Composite(PIXMAN_OP_SRC, s.a24.pix, nullptr, s.out24);
            Composite(PIXMAN_OP_OVER, (s.*b24).pix, s.solid100, s.out24);
        };
        const char *crossFadeName = "SRC 0888, OVER 0888 x solid -> 0888 (two passes)";
        f.push_back({"cross-fade (table)" + o, kBlendRef | kBandwidth, 6, 3, false,
                     [b24](Scene &s) {
                         BmpInfo24_BltOverlapEx(&s.out24.info, &s.a24.info, nullptr, &(s.*b24).info, nullptr,
                                                100);
                     },
                     &Scene::out24, crossFadeName, pixmanCrossFade, Whole, nullptr});
        f.push_back({"cross-fade (shift)" + o, kBlendRef | kBandwidth, 6, 3, false,
                     [b24](Scene &s) { BmpInfo_BltOverLap(&s.out24.info, &s.a24.info, &(s.*b24).info, 100); },
                     &Scene::out24, crossFadeName, pixmanCrossFade, Whole, nullptr});
        f.push_back({"cross-fade (dither)" + o, kBlendRef | kBandwidth, 6, 3, false,
                     [b24](Scene &s) {
                         BmpInfo24_BltOverlapDither(&s.out24.info, &s.a24.info, nullptr, &(s.*b24).info,
                                                    nullptr, 3);
                     },
                     &Scene::out24, "", nullptr, Whole, nullptr});
        // The masked transitions mix A and B by a weight per mask byte into a
        // third surface; pixman copies A and lays B over it through the mask.
        auto pixmanMasked = [](Image Scene::*a, Image Scene::*b, Image Scene::*out) {
            // Captures the three member pointers by value, because the enclosing lambda and its
            // arguments are gone by the time the family runs.
            return [a, b, out](Scene &s) {
                Composite(PIXMAN_OP_SRC, (s.*a).pix, nullptr, s.*out);
                Composite(PIXMAN_OP_OVER, (s.*b).pix, s.mask8.pix, s.*out);
            };
        };
        // Seven bytes read: three from A, three from B and one from the mask. The 32-bit and 565
        // versions below count in the same way, 4 + 4 + 1 = 9 and 2 + 2 + 1 = 5.
        f.push_back({"masked transition 24" + o, kBlendRef | kHalfMemory, 7, 3, false,
                     [b24](Scene &s) {
                         BmpInfo24_BltAlphaMask(&s.out24.info, &s.a24.info, &(s.*b24).info, &s.mask8.info,
                                                -100, 0);
                     },
                     &Scene::out24, "SRC 0888, OVER 0888 x a8 -> 0888 (two passes)",
                     pixmanMasked(&Scene::a24, b24, &Scene::out24), Whole, nullptr});
        f.push_back({"masked transition 32" + o, kBlendRef, 9, 4, false,
                     [b32](Scene &s) {
                         BmpInfo32_BltAlphaMask(&s.out32.info, &s.a32.info, &(s.*b32).info, &s.mask8.info,
                                                -100);
                     },
                     &Scene::out32, "SRC x888, OVER x888 x a8 -> x888 (two passes)",
                     pixmanMasked(&Scene::a32, b32, &Scene::out32), Whole, nullptr});
        f.push_back({"masked transition 565" + o, kBlendRef, 5, 2, false,
                     [b565](Scene &s) {
                         BmpInfo16_565_BltAlphaMask(&s.out565.info, &s.a565.info, &(s.*b565).info,
                                                    &s.mask8.info, -100);
                     },
                     &Scene::out565, "SRC 565, OVER 565 x a8 -> 565 (two passes)",
                     pixmanMasked(&Scene::a565, b565, &Scene::out565), Whole, nullptr});
    }
    // One colour and opacity per row, washed over the surface in place.
    f.push_back({"gradient", kBlendRef, 3, 3, false,
                 [](Scene &s) {
                     const BlitRect rc = {0, 0, s.w, s.h};
                     // The end colours and opacities here have to agree with the ones gradeRows is
                     // computed from, or the two contenders would paint different gradients.
                     BmpInfo24_Grade(&s.dst24.info, &rc, 0x0000FF, 0xFF0000, 64, 224);
                 },
                 &Scene::dst24, "OVER solid -> 0888, one call per row",
                 [](Scene &s) {
                     // The destination y moves with the loop while the height stays 1, so each
                     // call paints one row with its own solid.
                     for (int y = 0; y < s.h; ++y)
                         pixman_image_composite32(PIXMAN_OP_OVER, s.gradeRows[y], nullptr, s.dst24.pix, 0, 0,
                                                  0, 0, 0, y, s.w, 1);
                 },
                 Whole, nullptr});
    f.push_back({"fade", kBandwidth, 3, 3, false,
                 [](Scene &s) { BmpInfo24_BltFadeIO(&s.out24.info, &s.a24.info, 32); }, &Scene::out24,
                 "SRC 0888, ADD solid -> 0888 (two passes)",
                 [](Scene &s) {
                     Composite(PIXMAN_OP_SRC, s.a24.pix, nullptr, s.out24);
                     // solidAdd is grey 0x20, which is 32, the same level given to
                     // BmpInfo24_BltFadeIO.
                     Composite(PIXMAN_OP_ADD, s.solidAdd, nullptr, s.out24);
                 },
                 Whole, nullptr});
    f.push_back({"copy 24", kBandwidth, 3, 3, false,
                 [](Scene &s) { BmpInfo_Blt(&s.out24.info, nullptr, nullptr, &s.a24.info, nullptr); },
                 &Scene::out24, "SRC 0888 -> 0888",
                 [](Scene &s) { Composite(PIXMAN_OP_SRC, s.a24.pix, nullptr, s.out24); }, Whole, nullptr});
    // Every destination pixel is copied from the tile, which stays in the
    // cache: only the written bytes move, as for a fill.
    f.push_back({"tiled fill 64x48", kBandwidth, 0, 3, true,
                 [](Scene &s) {
                     const BlitPoint origin = {5, 3};
                     BmpInfo_Fill(&s.out24.info, nullptr, &s.tile24.info, nullptr, &origin);
                 },
                 &Scene::out24, "SRC 0888 repeat -> 0888",
                 [](Scene &s) {
                     // Starting the source at (64 - 5, 48 - 3) = (59, 45) gives the same phase as
                     // the origin (5, 3): destination column 5 reads source column 59 + 5 = 64,
                     // which wraps to 0, and row 3 reads 45 + 3 = 48, also 0.
                     pixman_image_composite32(PIXMAN_OP_SRC, s.tileRepeat, nullptr, s.out24.pix, kTileW - 5,
                                              kTileH - 3, 0, 0, 0, 0, s.w, s.h);
                 },
                 Whole, nullptr});
    f.push_back({"fill rect 24", kFillMemset, 0, 3, true,
                 [](Scene &s) { BmpInfo24_FillRect(&s.out24.info, nullptr, nullptr, 0x00336699u); },
                 &Scene::out24, "SRC solid -> 0888",
                 [](Scene &s) { Composite(PIXMAN_OP_SRC, s.solidFill, nullptr, s.out24); }, Whole, nullptr});
    // The checkerboard pattern: every row is read and written, half its
    // pixels change. pixman stamps the colour through a repeating 8 x 8
    // one-bit mask.
    const int checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    for (bool up : {false, true}) {
        Image Scene::*out = up ? &Scene::out24Up : &Scene::out24;
        f.push_back({std::string("pattern mask (Mask)") + (up ? " [up]" : " [top-down]"), kHalfMemory, 3, 3,
                     false,
                     [out, checker](Scene &s) { BmpInfo24_Mask(&(s.*out).info, checker, 0x00336699u); }, out,
                     "OVER solid x a1 8x8 repeat -> 0888",
                     [out](Scene &s) { Composite(PIXMAN_OP_OVER, s.solidFill, s.pattern1, s.*out); }, Whole,
                     nullptr});
    }
    f.push_back({"pattern mask blit (MaskBlt)", 0, 6, 3, false,
                 [checker](Scene &s) { BmpInfo24_MaskBlt(&s.out24.info, &s.a24.info, checker); },
                 &Scene::out24, "OVER 0888 x a1 8x8 repeat -> 0888",
                 [](Scene &s) { Composite(PIXMAN_OP_OVER, s.a24.pix, s.pattern1, s.out24); }, Whole,
                 nullptr});
    // Only the painted share of the surface counts as written, so the memset reference is cut by
    // wipeShare. The MP/s figure still counts the whole surface.
    f.push_back({"wipe (MaskLTtoRB)", kSlowRef, 0, 3, true,
                 [](Scene &s) { BmpInfo_MaskLTtoRB(&s.out24.info, 0x00102030u, kWipeCell, kWipeThreshold); },
                 &Scene::out24, "", nullptr, Whole, [](const Scene &s) { return s.wipeShare; }});
    // The grey-alpha surfaces carry a 565 pixman format only as a 16-bit container. pixman is
    // never asked to composite them, so its reading of the bits does not matter.
    f.push_back({"grey-alpha darken (GA_BltGA)", 0, 4, 2, false,
                 [](Scene &s) { BmpInfo_GA_BltGA(&s.dstGa16.info, nullptr, nullptr, &s.ga16.info, nullptr); },
                 &Scene::dstGa16, "", nullptr, Whole, nullptr});
    f.push_back({"grey palette 8 (ApplyGrayPalette)", 0, 1, 1, false,
                 [](Scene &s) { BmpInfo_ApplyGrayPalette(&s.grey8.info, s.palette); }, &Scene::grey8, "",
                 nullptr, Whole, nullptr});
    f.push_back({"grey palette 16 (ApplyGrayPalette)", 0, 2, 2, false,
                 [](Scene &s) { BmpInfo_ApplyGrayPalette(&s.dstGa16.info, s.palette); }, &Scene::dstGa16, "",
                 nullptr, Whole, nullptr});
    for (bool up : {false, true}) {
        Image Scene::*src = up ? &Scene::a24Up : &Scene::a24;
        f.push_back({std::string("shade") + Orient(up), kSlowRef | kHalfMemory, 3, 3, false,
                     [src](Scene &s) {
                         BmpInfo24_BltShade(&s.out24.info, nullptr, nullptr, &(s.*src).info, nullptr);
                     },
                     &Scene::out24, "", nullptr, Whole, nullptr});
    }
    // BltSize boxes are averaged exactly; pixman has no box average beside it.
    f.push_back({"resize 3/4 (BltSize)", kSlowRef, 3 * 16.0 / 9, 3, false,
                 [](Scene &s) { BmpInfo24_BltSize(&s.smallDst24.info, &s.a24.info); }, &Scene::smallDst24, "",
                 nullptr,
                 [](const Scene &s) {
                     // The rate is per destination pixel, and this destination is smaller than the
                     // scene, so Whole would overstate it.
                     return static_cast<double>(s.smallDst24.info.width) * s.smallDst24.info.height;
                 },
                 nullptr});
    f.push_back({"resize 4/3 (BltSize)", kSlowRef, 3 * 9.0 / 16, 3, false,
                 [](Scene &s) { BmpInfo24_BltSize(&s.out24.info, &s.smallSrc24.info); }, &Scene::out24,
                 "SRC 0888 scaled, nearest -> 0888",
                 [](Scene &s) { Composite(PIXMAN_OP_SRC, s.upView, nullptr, s.out24); }, Whole, nullptr});
    f.push_back({"double (BltSize2)", kSlowRef, 0.75, 3, false,
                 [](Scene &s) { BmpInfo24_BltSize2(&s.out24.info, &s.halfSrc24.info); }, &Scene::out24,
                 "SRC 0888 scaled 2, nearest -> 0888",
                 [](Scene &s) { Composite(PIXMAN_OP_SRC, s.doubleView, nullptr, s.out24); }, Whole, nullptr});
    // Halving and the box average at exactly 1/2 compute the same pixels.
    for (bool up : {false, true}) {
        Image Scene::*src = up ? &Scene::a24Up : &Scene::a24;
        pixman_image_t *Scene::*view = up ? &Scene::halveViewUp : &Scene::halveView;
        auto pixmanHalve = [view](Scene &s) { Composite(PIXMAN_OP_SRC, s.*view, nullptr, s.halfDst24); };
        const char *halveName = "SRC 0888 scaled 1/2, bilinear -> 0888";
        // Each destination pixel averages a 2 x 2 block: four source pixels of 3 bytes, 12 bytes
        // read.
        f.push_back({std::string("resize 1/2 (BltSize)") + Orient(up), kSlowRef | kHalfMemory, 12, 3, false,
                     [src](Scene &s) { BmpInfo24_BltSize(&s.halfDst24.info, &(s.*src).info); },
                     &Scene::halfDst24, halveName, pixmanHalve, Half, nullptr});
        f.push_back({std::string("halve (BltSize1_2)") + Orient(up), kSlowRef | kHalfMemory, 12, 3, false,
                     [src](Scene &s) { BmpInfo24_BltSize1_2(&s.halfDst24.info, &(s.*src).info); },
                     &Scene::halfDst24, halveName, pixmanHalve, Half, nullptr});
    }
    f.push_back(
        {"palette 8 -> 24", kConvert, 1, 3, false,
         [](Scene &s) { BmpInfo24_BltBmpInfo8(&s.out24.info, nullptr, nullptr, &s.pal8.info, nullptr); },
         &Scene::out24, "SRC c8 -> 0888",
         [](Scene &s) { Composite(PIXMAN_OP_SRC, s.pal8.pix, nullptr, s.out24); }, Whole, nullptr});
    f.push_back(
        {"palette 8 -> 32", kConvert, 1, 4, false,
         [](Scene &s) { BmpInfo32_BltBmpInfo8(&s.dst32.info, nullptr, nullptr, &s.pal8.info, nullptr); },
         &Scene::dst32, "SRC c8 -> 8888",
         [](Scene &s) { Composite(PIXMAN_OP_SRC, s.pal8.pix, nullptr, s.dst32); }, Whole, nullptr});
    f.push_back(
        {"palette 8 -> 565", kConvert, 1, 2, false,
         [](Scene &s) { BmpInfo16_565_BltBmpInfo8(&s.dst565.info, nullptr, nullptr, &s.pal8.info, nullptr); },
         &Scene::dst565, "SRC c8 -> 565",
         [](Scene &s) { Composite(PIXMAN_OP_SRC, s.pal8.pix, nullptr, s.dst565); }, Whole, nullptr});
    // The keyed blits skip the key's pixels (one index in 256) and write the
    // others; pixman has no colour key.
    f.push_back({"palette key 8 -> 24", 0, 4, 3, false,
                 [](Scene &s) {
                     BmpInfo24_BltBmpInfo8_ColorKey(&s.out24.info, nullptr, nullptr, &s.pal8.info, nullptr,
                                                    7);
                 },
                 &Scene::out24, "", nullptr, Whole, nullptr});
    f.push_back({"palette key 8 -> 32", 0, 5, 4, false,
                 [](Scene &s) {
                     BmpInfo32_BltBmpInfo8_ColorKey(&s.dst32.info, nullptr, nullptr, &s.pal8.info, nullptr,
                                                    7);
                 },
                 &Scene::dst32, "", nullptr, Whole, nullptr});
    f.push_back({"palette key 8 -> 565", 0, 3, 2, false,
                 [](Scene &s) {
                     BmpInfo16_565_BltBmpInfo8_ColorKey(&s.dst565.info, nullptr, nullptr, &s.pal8.info,
                                                        nullptr, 7);
                 },
                 &Scene::dst565, "", nullptr, Whole, nullptr});
    f.push_back({"palette key2 8 -> 24", 0, 4, 3, false,
                 [](Scene &s) {
                     BmpInfo24_BltBmpInfo8_ColorKey2(&s.out24.info, nullptr, nullptr, &s.pal8.info, nullptr,
                                                     7, 40, -30, 20);
                 },
                 &Scene::out24, "", nullptr, Whole, nullptr});
    f.push_back({"palette key2 8 -> 32", 0, 5, 4, false,
                 [](Scene &s) {
                     BmpInfo32_BltBmpInfo8_ColorKey2(&s.dst32.info, nullptr, nullptr, &s.pal8.info, nullptr,
                                                     7, 40, -30, 20);
                 },
                 &Scene::dst32, "", nullptr, Whole, nullptr});
    f.push_back({"palette key2 8 -> 565", 0, 3, 2, false,
                 [](Scene &s) {
                     BmpInfo16_565_BltBmpInfo8_ColorKey2(&s.dst565.info, nullptr, nullptr, &s.pal8.info,
                                                         nullptr, 7, 40, -30, 20);
                 },
                 &Scene::dst565, "", nullptr, Whole, nullptr});
    f.push_back({"palette filter (BltFC2)", 0, 4, 3, false,
                 [](Scene &s) { BmpInfo24_BltFC2(&s.dst24.info, nullptr, nullptr, &s.pal8.info, nullptr); },
                 &Scene::dst24, "", nullptr, Whole, nullptr});
    f.push_back(
        {"convert 24 -> 32", kConvert, 3, 4, false,
         [](Scene &s) { BmpInfo32_BltBmpInfo24(&s.dst32.info, nullptr, nullptr, &s.a24.info, nullptr); },
         &Scene::dst32, "SRC 0888 -> 8888",
         [](Scene &s) { Composite(PIXMAN_OP_SRC, s.a24.pix, nullptr, s.dst32); }, Whole, nullptr});
    f.push_back(
        {"convert 24 -> 565", kConvert, 3, 2, false,
         [](Scene &s) { BmpInfo16_565_BltBmpInfo24(&s.dst565.info, nullptr, nullptr, &s.a24.info, nullptr); },
         &Scene::dst565, "SRC 0888 -> 565",
         [](Scene &s) { Composite(PIXMAN_OP_SRC, s.a24.pix, nullptr, s.dst565); }, Whole, nullptr});
    return f;
}

// ---- timing ----

using Clock = std::chrono::steady_clock;

// Takes its argument by value because sorting must not disturb the per-round order that Ratio
// depends on. For an even count the two middle values are averaged: 1, 4, 2, 9 gives (2 + 4) / 2 =
// 3. The vector must not be empty; Summarise checks that.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A figure over the rounds: the median and half the range.
struct Stat {
    double median = 0, spread = 0;
    // Stays false when a contender did not run. Such a figure prints as a dash and is ignored by
    // Check::Take.
    bool valid = false;
};

// For the values 10, 12 and 11 the median is 11 and the spread (12 - 10) / 2 = 1.
Stat Summarise(const std::vector<double> &v) {
    Stat s;
    if (v.empty()) return s;
    s.median = Median(v);
    s.spread = (*std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end())) / 2;
    s.valid = true;
    return s;
}

struct Contender {
    std::string name;
    std::function<void()> call;
    int iterations = 1;
    // Entry r belongs to round r for every contender of a RunRounds call, which is what allows
    // Ratio to divide them pairwise.
    std::vector<double> seconds;  // per call, one entry per round
    Contender(std::string n, std::function<void()> c) : name(std::move(n)), call(std::move(c)) {}
};

// Runs the contenders in rounds, each round in a rotated order, each sample
// long enough to read the clock reliably (at least one call).
void RunRounds(std::vector<Contender> &cs, int rounds, double sampleSeconds) {
    // Calibration: after a warm-up call, one timed call decides how many calls make up a sample.
    // Old samples are cleared, so a contender can be run again.
    for (Contender &c : cs) {
        c.call();  // warm the caches and the code
        const auto t0 = Clock::now();
        c.call();
        const double one = std::chrono::duration<double>(Clock::now() - t0).count();
        // With a sample of 4 ms and a call of 1.5 ms this gives ceil(2.67) = 3 calls. The floor of
        // 1e-9 avoids dividing by zero when the clock shows no time passed, and the outer max
        // keeps at least one call for operations longer than the sample.
        c.iterations = std::max(1, static_cast<int>(std::ceil(sampleSeconds / std::max(one, 1e-9))));
        c.seconds.clear();
    }
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < cs.size(); ++k) {
            // Round r starts at contender r modulo the count, so with four contenders round 1 runs
            // them as 1, 2, 3, 0. No contender is tied to one place in the order or to whatever
            // the first one leaves in the cache.
            Contender &c = cs[(k + r) % cs.size()];
            const auto t0 = Clock::now();
            for (int i = 0; i < c.iterations; ++i) c.call();
            c.seconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count() / c.iterations);
        }
    }
}

// The ratio of two contenders' times, round by round.
Stat Ratio(const Contender *slow, const Contender *fast) {
    // Dividing within a round, and only then taking the median, cancels slow drifts such as clock
    // changes that affect both contenders alike. The result is above 1 when fast takes less time.
    // A null contender gives an invalid Stat.
    std::vector<double> r;
    if (slow && fast)
        for (size_t i = 0; i < slow->seconds.size() && i < fast->seconds.size(); ++i)
            r.push_back(slow->seconds[i] / fast->seconds[i]);
    return Summarise(r);
}

// ---- exactness ----

int g_best = blit::kSimdScalar;  // the level timed as the fast path
// Indexed by the level number, so the order must follow the level constants.
const char *const kLevelName[] = {"scalar", "sse2", "avx2"};

// Every fast level gives the reference's bytes, from the same start.
bool Exact(const Family &f, Scene &s, const std::string &size) {
    Image &out = s.*f.output;
    // Many families blend into their output, so each level has to begin from these same bytes or
    // the results would differ for that reason alone.
    const std::vector<uint8_t> start = out.mem;
    blit::SetSimdLevel(blit::kSimdScalar);
    f.run(s);
    const std::vector<uint8_t> ref = out.mem;
    bool same = true;
    // Empty when g_best is the scalar level, in which case the family counts as exact. A mismatch
    // does not stop the loop, so the higher levels are reported too.
    for (int level = blit::kSimdSse2; level <= g_best; ++level) {
        out.mem = start;
        blit::SetSimdLevel(level);
        f.run(s);
        // Compares the whole buffer, row padding included, so a fast path that writes past the end
        // of a row into the padding differently from the reference also fails.
        if (out.mem != ref) {
            std::printf("MISMATCH: %s at %s differs from the reference at level %s\n", f.name.c_str(),
                        size.c_str(), kLevelName[level]);
            same = false;
        }
    }
    // Puts back the starting contents, so the check leaves no trace for the next family.
    out.mem = start;
    blit::SetSimdLevel(g_best);
    return same;
}

// ---- the table ----

struct Size {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

struct Row {
    // Points into main's families vector and is compared by address in Targets and in the print
    // loop. That vector must therefore not change once rows exist.
    const Family *family = nullptr;
    Size size = {0, 0};
    Stat mpix, mpixSse2, mpixRef, mpixPixman;
    Stat xRef, xRefSse2, xPixman, xMem, xMemSse2;
};

std::string Fmt(const Stat &s, int decimals) {
    if (!s.valid) return "-";
    char b[48];
    std::snprintf(b, sizeof b, "%.*f±%.*f", decimals, s.median, decimals, s.spread);
    return b;
}

std::string Percent(const Stat &s) {
    if (!s.valid) return "-";
    char b[48];
    // The spread is shown relative to the median: 2000 with a spread of 60 prints as 2000 ±3%. A
    // zero median prints 0% instead of dividing by it.
    std::snprintf(b, sizeof b, "%.0f ±%.0f%%", s.median, s.median > 0 ? 100 * s.spread / s.median : 0);
    return b;
}

// Times one family at one size. It gathers the contenders, lets RunRounds alternate them, then
// looks them up by name to fill the row. The scene's contents are left changed, so Exact has to
// run before it.
Row Measure(const Family &f, Scene &s, const Size &size, int rounds) {
    const double pixels = f.pixels(s), moved = pixels * (f.share ? f.share(s) : 1);
    // A memcpy of n bytes reads n and writes n, so it gets half of the family's total. For the
    // 24-bit copy that is (3 + 3) / 2 = 3 bytes per pixel, 2359296 bytes at 1024x768. A memset
    // only writes, so it gets the written bytes in full.
    const size_t memBytes =
        static_cast<size_t>(moved * (f.memset ? f.writeBytes : (f.readBytes + f.writeBytes) / 2));
    std::vector<Contender> cs;
    auto atLevel = [&](int level) {
        // The level is process-wide state and contenders alternate, so it is set inside every call
        // rather than once per contender.
        return [&f, &s, level] {
            blit::SetSimdLevel(level);
            f.run(s);
        };
    };
    cs.push_back({"fast", atLevel(g_best)});
    // When SSE2 is itself the best level, the "fast" contender already measures it and is reused
    // further down.
    if (g_best > blit::kSimdSse2) cs.push_back({"sse2", atLevel(blit::kSimdSse2)});
    cs.push_back({"scalar", atLevel(blit::kSimdScalar)});
    if (f.pixman) cs.push_back({"pixman", [&f, &s] { f.pixman(s); }});
    // At the largest size the reference must leave the cache as the family's
    // surfaces do: calls that move less than kLeaveCache bytes each start
    // where the last one ended, round the buffers.
    constexpr size_t kLeaveCache = size_t{64} << 20;
    // At 4096x4096 the 24-bit copy moves twice 50331648 bytes, over the 64 MiB limit, so its
    // memcpy stays in place. The 8-bit grey palette moves twice 16777216 bytes, half the limit,
    // and rotates. The test is strict: palette 8 -> 24 lands exactly on 67108864 and does not
    // rotate.
    const bool rotate = size.w * size.h >= 4096 * 4096 && 2 * memBytes < kLeaveCache;
    s.memAt = 0;
    auto at = [&s, memBytes, rotate] {
        if (!rotate) return size_t{0};
        // Starts over at 0 when the next block would not fit. memFrom and memTo have the same
        // length, so one offset is valid in both. At 4096x4096 a block of 16777216 bytes fits nine
        // times before it wraps.
        const size_t here = s.memAt + memBytes <= s.memTo.size() ? s.memAt : 0;
        s.memAt = here + memBytes;
        return here;
    };
    if (f.memset)
        cs.push_back({"mem", [&s, memBytes, at] {
                          const size_t o = at();
                          // The fill value is the block's first byte plus one, so consecutive
                          // calls over the same block write different data. memset converts it to
                          // an unsigned char, so 255 is followed by 0.
                          std::memset(s.memTo.data() + o, s.memTo[o] + 1, memBytes);
                      }});
    else
        cs.push_back({"mem", [&s, memBytes, at] {
                          const size_t o = at();
                          std::memcpy(s.memTo.data() + o, s.memFrom.data() + o, memBytes);
                      }});
    // A sample lasts 20 ms at the largest size and 4 ms below it, or one call if that takes
    // longer.
    RunRounds(cs, rounds, size.w * size.h >= 4096 * 4096 ? 0.02 : 0.004);
    // The last contender to run may have left the scalar or SSE2 level active.
    blit::SetSimdLevel(g_best);
    // The pointers returned stay valid because nothing is added to cs after this point. A missing
    // contender gives a null pointer, which rate and Ratio turn into an invalid Stat.
    auto find = [&](const char *name) -> const Contender * {
        for (const Contender &c : cs)
            if (c.name == name) return &c;
        return nullptr;
    };
    auto rate = [&](const Contender *c) {
        // Uses all destination pixels and not the share in moved, so the wipe's rate is per pixel
        // of the surface and not per pixel painted.
        std::vector<double> v;
        if (c)
            for (double t : c->seconds) v.push_back(pixels / t / 1e6);
        return Summarise(v);
    };
    Row row;
    row.family = &f;
    row.size = size;
    const Contender *fast = find("fast"), *sse2 = find("sse2"), *ref = find("scalar"), *pix = find("pixman"),
                    *mem = find("mem");
    // If the best level is SSE2, the fast contender stands in for it; if it is scalar, there is no
    // SSE2 figure at all.
    if (!sse2) sse2 = g_best == blit::kSimdSse2 ? fast : nullptr;
    row.mpix = rate(fast);
    row.mpixSse2 = rate(sse2);
    row.mpixRef = rate(ref);
    row.mpixPixman = rate(pix);
    row.xRef = Ratio(ref, fast);
    row.xRefSse2 = Ratio(ref, sse2);
    row.xPixman = Ratio(pix, fast);
    row.xMem = Ratio(mem, fast);
    row.xMemSse2 = Ratio(mem, sse2);
    return row;
}

void PrintHeader() {
    std::printf("\n%-36s %-10s %13s %9s %9s %12s %12s %9s %12s %11s  %s\n", "family", "size", "MP/s",
                "sse2 MP/s", "ref MP/s", "x ref", "x ref sse2", "pixman", "x pixman", "x mem",
                "pixman operation");
}

// The format string must keep the column widths of PrintHeader's. Contenders that did not run keep
// the dash their buffer starts with.
void PrintRow(const Row &r) {
    char sse2[32] = "-", ref[32] = "-", pix[32] = "-";
    if (r.mpixSse2.valid) std::snprintf(sse2, sizeof sse2, "%.0f", r.mpixSse2.median);
    if (r.mpixRef.valid) std::snprintf(ref, sizeof ref, "%.0f", r.mpixRef.median);
    if (r.mpixPixman.valid) std::snprintf(pix, sizeof pix, "%.0f", r.mpixPixman.median);
    std::printf("%-36s %-10s %13s %9s %9s %12s %12s %9s %12s %11s  %s\n", r.family->name.c_str(),
                r.size.Name().c_str(), Percent(r.mpix).c_str(), sse2, ref, Fmt(r.xRef, 2).c_str(),
                Fmt(r.xRefSse2, 2).c_str(), pix, Fmt(r.xPixman, 2).c_str(), Fmt(r.xMem, 2).c_str(),
                r.family->pixmanName.c_str());
}

// ---- targets ----

struct Check {
    std::string what;
    bool met = true;
    // A value no ratio reaches. While it is unchanged, no figure has been taken, and Targets uses
    // that to leave the check out.
    double worst = 1e300;
    std::string where;
    // Keeps the lowest median and where it occurred, and fails for good once any figure falls
    // below the goal. With a goal of 3, the figures 4.1 and then 2.7 leave worst at 2.7 and met
    // false.
    void Take(const Stat &s, double goal, const std::string &at) {
        if (!s.valid) return;
        if (s.median < worst) {
            worst = s.median;
            where = at;
        }
        if (s.median < goal) met = false;
    }
};

// Turns the target bits of each family into checks over all its rows. Only medians are judged, not
// their spread.
std::vector<Check> Targets(const std::vector<Row> &rows, const std::vector<Family> &families) {
    std::vector<Check> checks;
    for (const Family &f : families) {
        std::vector<const Row *> mine;
        for (const Row &r : rows)
            if (r.family == &f) mine.push_back(&r);
        if (mine.empty()) continue;
        // Feeds each of the family's rows to take, which picks the figures that matter. If no row
        // supplies one, for instance because --sizes left out the size in question, no check is
        // listed, so it counts neither as met nor as missed.
        auto add = [&](const std::string &what, const std::function<void(const Row &, Check &)> &take) {
            Check c;
            c.what = f.name + ": " + what;
            for (const Row *r : mine) take(*r, c);
            if (c.worst < 1e300) checks.push_back(c);
        };
        auto at = [](const Row &r, const char *level) {
            return r.size.Name() + (level ? std::string(" ") + level : "");
        };
        // Only true when SSE2 was measured apart from the best level; otherwise xRefSse2 would
        // repeat xRef under a second label, or be invalid.
        const bool hasSse2 = g_best > blit::kSimdSse2;
        const char *best = kLevelName[g_best];
        if (f.targets & kBlendRef)
            add(">= 3x the reference at 1024x768", [&](const Row &r, Check &c) {
                if (r.size.w == 1024) c.Take(r.xRef, 3, at(r, best));
            });
        if (f.targets & kPdfPixman)
            add(">= 5x pixman at 1024x768", [&](const Row &r, Check &c) {
                if (r.size.w == 1024) c.Take(r.xPixman, 5, at(r, best));
            });
        if (f.targets & kOverPixman) {
            add(">= 2x pixman OVER at 1024x768", [&](const Row &r, Check &c) {
                if (r.size.w == 1024) c.Take(r.xPixman, 2, at(r, best));
            });
            add(">= 0.5 of memcpy at 4096x4096", [&](const Row &r, Check &c) {
                if (r.size.w == 4096) c.Take(r.xMem, 0.5, at(r, best));
            });
        }
        if (f.targets & kSlowRef)
            add(">= 3x the reference at every level and size", [&](const Row &r, Check &c) {
                c.Take(r.xRef, 3, at(r, best));
                if (hasSse2) c.Take(r.xRefSse2, 3, at(r, "sse2"));
            });
        // One check serves both bits, as they differ only in the goal: 5 for the keyed family and
        // 3 for the conversions.
        if (f.targets & (kConvert | kKeyRef)) {
            const double goal = f.targets & kKeyRef ? 5 : 3;
            add(">= " + std::to_string(static_cast<int>(goal)) + "x the reference at every size",
                [&, goal](const Row &r, Check &c) { c.Take(r.xRef, goal, at(r, best)); });
        }
        if (f.targets & kConvert)
            add(">= 2x pixman at every size",
                [&](const Row &r, Check &c) { c.Take(r.xPixman, 2, at(r, best)); });
        if (f.targets & kFillMemset)
            add(">= 0.5 of memset at every size",
                [&](const Row &r, Check &c) { c.Take(r.xMem, 0.5, at(r, best)); });
        if (f.targets & kHalfMemory) {
            // met by the memory's speed, or else by the reference's where
            // the arithmetic bounds the family
            Check c;
            c.what = f.name + ": >= 0.5 of memcpy at 4096x4096, else 4x the reference everywhere";
            // Gathers the fallback over every size and level, while c above looks at 4096x4096 on
            // the best level only.
            Check ref;
            for (const Row *r : mine) {
                if (r->size.w == 4096) c.Take(r->xMem, 0.5, at(*r, best));
                ref.Take(r->xRef, 4, at(*r, best));
                if (hasSse2) ref.Take(r->xRefSse2, 4, at(*r, "sse2"));
            }
            if (c.worst < 1e300) {
                // The fallback matters only when the memory goal was missed. With x mem at 0.42
                // and a lowest reference ratio of 4.60 the check ends as met: the line still shows
                // 0.42 and the text added to where explains the verdict.
                if (!c.met && ref.worst < 1e300) {
                    c.met = ref.met;
                    char b[96];
                    std::snprintf(b, sizeof b, " (x ref %.2f at %s)", ref.worst, ref.where.c_str());
                    c.where += b;
                }
                checks.push_back(c);
            }
        }
        if (f.targets & kBandwidth)
            add(">= 0.9 of memcpy at 4096x4096", [&](const Row &r, Check &c) {
                if (r.size.w == 4096) c.Take(r.xMem, 0.9, at(r, best));
            });
    }
    return checks;
}

// ---- the PNG writer ----

// A part picture like the designer's: a figure on a transparent canvas in flat
// colours with soft shading and an anti-aliased dark outline, straight alpha.
DIB MakePart() {
    // The drawing is computed from distances, so the same picture comes out on every run and the
    // file sizes can be compared between runs. The caller must release the DIB.
    const int w = 360, h = 480;
    DIB dib = DIB_Create(32, w, h);
    auto clamp01 = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    for (int y = 0; y < h; ++y) {
        // The DIB stores its bottom row first, so picture row y lies at h - 1 - y.
        uint8_t *row = DIB_Pixels(dib) + static_cast<size_t>(h - 1 - y) * DIB_Pitch(dib);
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // signed distances in pixels, negative inside
            const double ex = (px - 180) / 84, ey = (py - 190) / 108;
            // The ellipse equation gives 1 on the outline. Subtracting 1 and multiplying by 92, a
            // value between the radii 84 and 108, turns that into an approximate distance in
            // pixels, good enough close to the edge.
            const double head = (std::sqrt(ex * ex + ey * ey) - 1) * 92;
            const double neck = std::max(std::fabs(px - 180) - 22, std::fabs(py - 318) - 40);
            // The body widens by 0.85 pixels per row on each side: half its width is 56 at y = 336
            // and 141 at y = 436. Its upper edge is a parabola, at 336 in the middle and 26 pixels
            // lower 120 pixels to either side, which gives sloping shoulders.
            const double half = 56 + (py - 336) * 0.85;
            const double top = 336 + 26 * ((px - 180) / 120) * ((px - 180) / 120);
            const double body = std::max(std::fabs(px - 180) - half, top - py);
            // The minimum of two signed distances is the distance to the union of the shapes, so
            // neck and head merge without an inner outline.
            const double skinD = std::min(head, neck), d = std::min(skinD, body);
            // Coverage falls over one pixel around the edge: d = -0.5 gives 1, d = 0 gives 0.5 and
            // d = 0.5 gives 0.
            const double cover = clamp01(0.5 - d);
            if (cover <= 0) continue;  // transparent: all four bytes 0
            // The outline lies just inside the shape, centred on d = -1.2. It is full strength
            // from -1.8 to -0.6 and has faded out at -2.8.
            const double line = clamp01(1.6 - std::fabs(d + 1.2));
            double b, g, r;
            // Where the shapes overlap, a point takes the colour of the one it lies deeper in.
            if (body < skinD) {
                const double shade = 10 * std::fabs(px - 180) / 160 + (py > 420 ? (py - 420) / 8 : 0);
                b = 250 - shade;
                g = 244 - shade;
                r = 244 - shade;
            } else {
                const double shade = (py - 190) / 14;
                b = 222 - shade;
                g = 230 - shade;
                r = 253 - shade / 3;
            }
            // Blends towards the outline colour by line. The results must stay within 0 to 255,
            // because the casts below do not clamp.
            b += (110 - b) * line;
            g += (120 - g) * line;
            r += (190 - r) * line;
            uint8_t *p = row + 4 * x;
            p[0] = static_cast<uint8_t>(std::lround(b));
            p[1] = static_cast<uint8_t>(std::lround(g));
            p[2] = static_cast<uint8_t>(std::lround(r));
            p[3] = static_cast<uint8_t>(std::lround(255 * cover));
        }
    }
    return dib;
}

// The picture's rows top-down as the file carries them (RGBA or RGB), each
// after a filter-type byte 0.
std::vector<uint8_t> RawRows(DIB dib, int *channels) {
    // Any depth other than 24 is read as four bytes per pixel, so the DIB has to be 24 or 32 bits
    // deep.
    const int w = DIB_Width(dib), h = DIB_Height(dib), c = DIB_Bits(dib) == 24 ? 3 : 4;
    std::vector<uint8_t> raw;
    // One extra byte per row for the filter type. The built-in part needs (360 * 4 + 1) * 480 =
    // 691680 bytes.
    raw.reserve(static_cast<size_t>(w * c + 1) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t *s = DIB_Pixels(dib) + static_cast<size_t>(h - 1 - y) * DIB_Pitch(dib);
        raw.push_back(0);
        for (int x = 0; x < w; ++x, s += c) {
            // The DIB stores blue first and PNG red first, so the colour bytes are written in
            // reverse order.
            raw.push_back(s[2]);
            raw.push_back(s[1]);
            raw.push_back(s[0]);
            if (c == 4) raw.push_back(s[3]);
        }
    }
    *channels = c;
    return raw;
}

// The writer as it was: libspng with its defaults (every filter tried on
// every row), for the size comparison.
size_t SpngDefaults(const std::vector<uint8_t> &raw, int w, int h, int channels) {
    std::vector<uint8_t> pixels;
    pixels.reserve(raw.size());
    const size_t rowBytes = static_cast<size_t>(w) * channels;
    for (int y = 0; y < h; ++y) {
        // Skips each row's filter byte: libspng takes bare pixels and puts its own filter bytes
        // in.
        const uint8_t *r = raw.data() + y * (rowBytes + 1) + 1;
        pixels.insert(pixels.end(), r, r + rowBytes);
    }
    spng_ctx *ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr = {};
    ihdr.width = static_cast<uint32_t>(w);
    ihdr.height = static_cast<uint32_t>(h);
    ihdr.bit_depth = 8;
    ihdr.color_type = channels == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &ihdr);
    // SPNG_FMT_PNG declares the pixels to be laid out as the header describes, so no conversion
    // takes place. FINALIZE also writes the closing chunk, without which the buffer would not be a
    // complete file.
    spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t len = 0;
    int error = 0;
    // Ownership of the buffer passes to the caller, hence the free; spng_ctx_free does not release
    // it. Only the length is of interest.
    void *png = spng_get_png_buffer(ctx, &len, &error);
    std::free(png);
    spng_ctx_free(ctx);
    return error ? 0 : len;
}

size_t WrittenSize(DIB dib) {
    char path[] = "/tmp/blitcore_bench_XXXXXX";
    // mkstemp creates the file under a unique name. Its descriptor is closed at once because the
    // library opens the path through its own FILE_Open. A size of 0 means that some step failed.
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    close(fd);
    const int f = FILE_Open(path, "wb");
    const int ok = f && DIB_WritePNG(dib, f, 0);
    // Closed before the size is read, so that bytes still buffered are not missed. The stream
    // below opens at the end, where tellg gives the file's length.
    if (f) FILE_Close(f);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const size_t size = ok && in ? static_cast<size_t>(in.tellg()) : 0;
    std::remove(path);
    return size;
}

// Times the DIB writer, a bare deflate and libspng on one picture, prints the figures and returns
// whether the writer met its goals. The order in cs matters, since the results are read by index.
bool BenchPng(DIB dib, const std::string &name, int rounds) {
    int channels = 4;
    const std::vector<uint8_t> raw = RawRows(dib, &channels);
    const int w = DIB_Width(dib), h = DIB_Height(dib);
    std::vector<uint8_t> out(compressBound(raw.size()));
    // Writing to the null device keeps disk speed out of the timing. The actual file size is
    // measured separately by WrittenSize.
    const int devNull = FILE_Open("/dev/null", "wb");
    if (!devNull) return false;
    std::vector<Contender> cs;
    cs.push_back({"DIB_WritePNG", [&] { DIB_WritePNG(dib, devNull, 0); }});
    cs.push_back({"deflate", [&] {
                      // Set anew in each call, because compress2 takes the capacity from it and
                      // overwrites it with the compressed length.
                      uLongf len = out.size();
                      compress2(out.data(), &len, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION);
                  }});
    cs.push_back({"libspng defaults", [&] { SpngDefaults(raw, w, h, channels); }});
    RunRounds(cs, rounds, 0.02);
    FILE_Close(devNull);
    uLongf deflated = out.size();
    compress2(out.data(), &deflated, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION);
    const size_t written = WrittenSize(dib), before = SpngDefaults(raw, w, h, channels);
    // Both ratios put the deflate's time on top, so the printed figure is the inverse: a median of
    // 0.8 means the writer takes 1 / 0.8 = 1.25 times as long as the deflate.
    const Stat ratio = Ratio(&cs[1], &cs[0]), ratioBefore = Ratio(&cs[1], &cs[2]);
    std::printf("%s (%dx%d, %s):\n", name.c_str(), w, h, channels == 4 ? "RGBA" : "RGB");
    std::printf("  zlib deflate of the raw rows: %.2f ms, %zu bytes\n", Summarise(cs[1].seconds).median * 1e3,
                static_cast<size_t>(deflated));
    std::printf("  DIB_WritePNG:                 %.2f ms, %.2f±%.2fx the deflate's time, %zu bytes\n",
                Summarise(cs[0].seconds).median * 1e3, 1 / ratio.median,
                ratio.spread / (ratio.median * ratio.median), written);
    std::printf("  libspng defaults:             %.2f ms, %.2fx the deflate's time, %zu bytes\n",
                Summarise(cs[2].seconds).median * 1e3, 1 / ratioBefore.median, before);
    const double timeGoal = 1.5, sizeGoal = 1.05;
    const bool met = 1 / ratio.median <= timeGoal && written <= sizeGoal * before;
    std::printf("  target <= %.1fx the deflate, file <= %.2fx libspng's: %s (%.2fx, %.3fx)\n", timeGoal,
                sizeGoal, met ? "met" : "MISSED", 1 / ratio.median,
                before ? static_cast<double>(written) / before : 0.0);
    return met;
}

}  // namespace

int main(int argc, char **argv) {
    int rounds = 7;
    std::vector<Size> sizes = {{256, 256}, {640, 480}, {1024, 768}, {1920, 1080}, {4096, 4096}};
    std::vector<std::string> words, pngs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            // Text that is not a number reads as 0 and is raised to one round.
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--sizes" && i + 1 < argc) {
            sizes.clear();
            for (const char *p = argv[++i]; *p;) {
                int w = 0, h = 0, used = 0;
                // %n stores how many characters were consumed and does not count in sscanf's
                // result, so two is a complete match. The lower limit of 4 keeps the half-size
                // surfaces at least 2 pixels wide and high. A bad entry ends the list, but the
                // sizes read before it are kept.
                if (std::sscanf(p, "%dx%d%n", &w, &h, &used) != 2 || w < 4 || h < 4) break;
                sizes.push_back({w, h});
                p += used;
                if (*p == ',') ++p;
            }
        } else if (a == "--png" && i + 1 < argc) {
            pngs.push_back(argv[++i]);
        } else {
            words.push_back(a);
        }
    }
    DIB_InitGlobal();
    BmpInfo_InitGlobal();
    // the level BLITCORE_SIMD allows, the processor's best by default
    g_best = blit::ActiveSimdLevel();
    std::printf("blitcore_bench: fast paths at level %s; %d alternating rounds (5 at 4096x4096)\n",
                kLevelName[g_best], rounds);

    // families is complete before the first Measure call, as the rows keep pointers to its
    // elements.
    std::vector<Family> all = Families(), families;
    for (const Family &f : all) {
        bool keep = words.empty();
        for (const std::string &w : words) keep = keep || f.name.find(w) != std::string::npos;
        if (keep) families.push_back(f);
    }
    bool allExact = true;
    std::vector<Row> rows;
    for (const Size &size : sizes) {
        // The scene lives for one pass of the loop, so only one size is in memory at a time. At
        // 4096x4096 the two memory buffers alone take about 151 MB each.
        std::unique_ptr<Scene> scene(new Scene(size.w, size.h));
        // Exact stands first in the expression so that it runs for every family even after a
        // failure, and all mismatches at this size get reported.
        for (const Family &f : families) allExact = Exact(f, *scene, size.Name()) && allExact;
        if (!allExact) break;
        std::printf("%s: every fast path equals the reference at every level\n", size.Name().c_str());
        std::fflush(stdout);
        // The largest size is capped at five rounds, but a smaller --rounds still applies.
        const int n = size.w * size.h >= 4096 * 4096 ? std::min(rounds, 5) : rounds;
        for (const Family &f : families) rows.push_back(Measure(f, *scene, size, n));
    }
    if (!allExact) {
        std::printf("exactness: FAILED, nothing timed\n");
        return 1;
    }

    PrintHeader();
    // Rows were measured size by size; this order puts all sizes of one family together.
    for (const Family &f : families)
        for (const Row &r : rows)
            if (r.family == &f) PrintRow(r);
    std::printf(
        "\nMP/s: destination megapixels per second at the active level (median of the rounds, ± half their "
        "range);\n"
        "sse2 MP/s, ref MP/s, pixman: the same for the SSE2 level, the scalar reference and pixman's "
        "operation;\n"
        "x ref, x ref sse2, x pixman: the reference's (pixman's) time over the fast path's, round by round;\n"
        "x mem: memcpy's time for the bytes the family reads and writes (half of them each way; memset of "
        "the\n"
        "written bytes for the fills) over the fast path's time. Above 1, faster than memcpy.\n");

    std::printf("\nPNG writer\n");
    bool pngMet = true;
    bool png = words.empty();
    // The search runs the other way round from the family filter: the word has to be part of
    // "png", so "pn" selects the writer and "pngs" does not.
    for (const std::string &w : words) png = png || std::string("png").find(w) != std::string::npos;
    if (png) {
        DIB part = MakePart();
        pngMet = BenchPng(part, "built-in part", 9) && pngMet;
        DIB_Delete_(part);
    }
    // Pictures given with --png are timed whatever the words say. Their results are printed but do
    // not count among the missed targets, as only the built-in part sets pngMet.
    for (const std::string &path : pngs) {
        DIB dib = DIB_CreateFromFile(path.c_str());
        if (!dib) {
            std::printf("%s: cannot read\n", path.c_str());
            continue;
        }
        BenchPng(dib, path, 9);
        DIB_Delete_(dib);
    }

    const std::vector<Check> checks = Targets(rows, families);
    int missed = pngMet ? 0 : 1;
    std::printf("\ntargets (lowest median figure and where):\n");
    for (const Check &c : checks) {
        std::printf("  %-6s %-70s %.2f at %s\n", c.met ? "met" : "MISSED", c.what.c_str(), c.worst,
                    c.where.c_str());
        missed += !c.met;
    }
    if (missed)
        std::printf("targets: %d missed\n", missed);
    else
        std::printf("targets: all met\n");
    // Missed targets are only reported and do not change the exit status; a mismatch with the
    // reference is what makes the program return 1.
    return 0;
}
