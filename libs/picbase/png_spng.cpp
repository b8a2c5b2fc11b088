// The native PNG codec: decoding on libspng, encoding on zlib.
#include "internal.h"

#include <spng.h>
#include <stdlib.h>
#include <zlib.h>

#include <memory>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace picbase {

namespace {
struct Ctx {
    spng_ctx *ctx;
    explicit Ctx(int flags) : ctx(spng_ctx_new(flags)) {}
    ~Ctx() { spng_ctx_free(ctx); }
};
}  // namespace

void Codec_InitGlobal() {}

namespace {

// One decoded row (RGBA8, or host-endian RGBA16 when `wide`) into row y of
// the picture: blue, green, red and alpha, or without alpha on a 24-bit one.
void StoreRow(DIB dib, int y, const uint8_t *row, int width, bool wide) {
    uint8_t *d = PixelAt(dib, 0, y);
    const bool alpha = DIB_Bits(dib) == 32;
    if (wide) {
        const uint16_t *s = reinterpret_cast<const uint16_t *>(row);
        for (int x = 0; x < width; ++x, s += 4) {
            *d++ = Reduce16(s[2]);
            *d++ = Reduce16(s[1]);
            *d++ = Reduce16(s[0]);
            if (alpha) *d++ = Reduce16(s[3]);
        }
    } else if (alpha) {
        int x = 0;
#if defined(__SSE2__)
        // Red and blue swap places in each 32-bit pixel.
        const __m128i ga = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
        for (; x + 4 <= width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + 4 * x));
            const __m128i rb = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                            _mm_slli_epi32(_mm_and_si128(v, low), 16));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 4 * x), _mm_or_si128(_mm_and_si128(v, ga), rb));
        }
#endif
        for (; x < width; ++x) {
            d[4 * x] = row[4 * x + 2];
            d[4 * x + 1] = row[4 * x + 1];
            d[4 * x + 2] = row[4 * x];
            d[4 * x + 3] = row[4 * x + 3];
        }
        return;
    } else {
        for (int x = 0; x < width; ++x, row += 4, d += 3) {
            d[0] = row[2];
            d[1] = row[1];
            d[2] = row[0];
        }
    }
    // The padding of a 24-bit row (a 32-bit row has none).
    const uint8_t *end = PixelAt(dib, 0, y) + DIB_Pitch(dib);
    while (d < end) *d++ = 0;
}

}  // namespace

// The rows are decoded one at a time into a buffer that stays in the cache
// and stored straight into the picture; an interlaced file is decoded whole
// first, since its passes fill every row several times. The chunk CRCs of
// the header, palette and image data were checked by ScanPng, so libspng is
// told not to compute them a second time.
bool Codec_Decode(const uint8_t *bytes, size_t size, const PngFacts &facts, DIB dib) {
    Ctx c(0);
    if (!c.ctx) return false;
    // A damaged ancillary chunk is dropped, as the Windows codec does.
    spng_set_crc_action(c.ctx, SPNG_CRC_USE, SPNG_CRC_DISCARD);
    spng_set_image_limits(c.ctx, kMaxPngSide, kMaxPngSide);
    spng_set_chunk_limits(c.ctx, 1u << 26, 1u << 28);
    if (spng_set_png_buffer(c.ctx, bytes, size)) return false;
    const bool wide = facts.bitDepth == 16;
    const int fmt = wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    size_t outSize = 0;
    if (spng_decoded_image_size(c.ctx, fmt, &outSize)) return false;
    const size_t rowBytes = size_t(facts.width) * (wide ? 8 : 4);
    if (outSize != rowBytes * facts.height) return false;
    if (facts.interlaced) {
        std::vector<uint8_t> image(outSize);
        if (spng_decode_image(c.ctx, image.data(), outSize, fmt, SPNG_DECODE_TRNS)) return false;
        for (int y = 0; y < facts.height; ++y) StoreRow(dib, y, image.data() + rowBytes * y, facts.width, wide);
        return true;
    }
    if (spng_decode_image(c.ctx, nullptr, 0, fmt, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)) return false;
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < facts.height; ++y) {
        // SPNG_EOI comes with the last row.
        const int r = spng_decode_row(c.ctx, row.data(), rowBytes);
        if (r != 0 && !(r == SPNG_EOI && y == facts.height - 1)) return false;
        StoreRow(dib, y, row.data(), facts.width, wide);
    }
    return true;
}

// ---- the encoder: zlib directly, with libspng's filter choice ----
//
// Each row is filtered the five PNG ways and the one with the least sum of
// |byte| (bytes read as signed) is kept, the lowest filter number on a tie,
// as libspng chooses by default; the filters and their sums are computed
// together, 16 bytes at a time. The rows go through one deflate stream cut
// into 8192-byte IDAT chunks, at libspng's level 6 and Z_FILTERED but with
// the match search cut from 128 candidates to 32: on the sample parts that
// deflates a quarter faster for files about 1% larger (3.3% at most).

namespace {

void Put32(std::vector<uint8_t> *out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t> *out, const char *type, const uint8_t *body, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), body, body + size);
    Put32(out, static_cast<uint32_t>(crc32(0, out->data() + start, static_cast<uInt>(out->size() - start))));
}

inline int Paeth(int a, int b, int c) {
    const int pa = abs(b - c), pb = abs(a - c), pc = abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// |x| of a byte read as signed, 128 for 128.
inline unsigned Weight(uint8_t x) { return x < 128 ? x : 256u - x; }

// The four filtered forms of byte i (a the byte bpp to the left, b above, c
// above a), added to the sums.
inline void FilterByte(const uint8_t *x, const uint8_t *up, size_t i, size_t bpp, uint8_t *out[5], unsigned sum[5]) {
    const int a = i >= bpp ? x[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
    const uint8_t v[4] = {static_cast<uint8_t>(x[i] - a), static_cast<uint8_t>(x[i] - b),
                          static_cast<uint8_t>(x[i] - ((a + b) >> 1)), static_cast<uint8_t>(x[i] - Paeth(a, b, c))};
    sum[0] += Weight(x[i]);
    for (int f = 0; f < 4; ++f) {
        out[f + 1][i] = v[f];
        sum[f + 1] += Weight(v[f]);
    }
}

#if defined(__SSE2__)
inline __m128i Load(const uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }

// Sum of |byte| over a register (bytes read as signed).
inline unsigned WeightSum(__m128i v) {
    const __m128i w = _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
    const __m128i s = _mm_sad_epu8(w, _mm_setzero_si128());
    return static_cast<unsigned>(_mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
}

// The Paeth predictor of 16-bit lanes: a when |b − c| is the least distance,
// else b when |a − c| is at most |a + b − 2c|, else c.
inline __m128i Paeth16(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i db = _mm_sub_epi16(b, c), da = _mm_sub_epi16(a, c);
    auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    const __m128i pa = abs16(db), pb = abs16(da), pc = abs16(_mm_add_epi16(da, db));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i useC = _mm_cmpgt_epi16(pb, pc);
    const __m128i bc = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, b));
    return _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a));
}
#endif

// Filters row x (above it up) into out[1..4] and sums each form; out[0] is
// not written (the unfiltered row is x itself).
void FilterRow(const uint8_t *x, const uint8_t *up, size_t n, size_t bpp, uint8_t *out[5], unsigned sum[5]) {
    for (int f = 0; f < 5; ++f) sum[f] = 0;
    size_t i = 0;
    for (; i < bpp && i < n; ++i) FilterByte(x, up, i, bpp, out, sum);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), low7 = _mm_set1_epi8(0x7F);
    for (; i + 16 <= n; i += 16) {
        const __m128i vx = Load(x + i), a = Load(x + i - bpp), b = Load(up + i), c = Load(up + i - bpp);
        const __m128i sub = _mm_sub_epi8(vx, a), upf = _mm_sub_epi8(vx, b);
        // ⌊(a + b)/2⌋ = (a & b) + ((a ^ b) >> 1)
        const __m128i ab = _mm_xor_si128(a, b);
        const __m128i avg = _mm_add_epi8(_mm_and_si128(a, b), _mm_and_si128(_mm_srli_epi16(ab, 1), low7));
        const __m128i pl = Paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i ph = Paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
        const __m128i avgf = _mm_sub_epi8(vx, avg), paeth = _mm_sub_epi8(vx, _mm_packus_epi16(pl, ph));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out[1] + i), sub);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out[2] + i), upf);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out[3] + i), avgf);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out[4] + i), paeth);
        sum[0] += WeightSum(vx);
        sum[1] += WeightSum(sub);
        sum[2] += WeightSum(upf);
        sum[3] += WeightSum(avgf);
        sum[4] += WeightSum(paeth);
    }
#endif
    for (; i < n; ++i) FilterByte(x, up, i, bpp, out, sum);
}

// Blue, green, red (alpha) to red, green, blue (alpha).
void ToRgb(const uint8_t *s, uint8_t *d, int width, int channels) {
    for (int x = 0; x < width; ++x, s += channels, d += channels) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        if (channels == 4) d[3] = s[3];
    }
}

// One deflate stream into a buffer sized once for the worst case. The buffer
// is left uninitialised: only the pages the stream fills are ever touched.
struct Deflater {
    z_stream z = {};
    bool ready = false;
    std::unique_ptr<uint8_t[]> out;
    size_t size = 0;  // bytes of the finished stream
    explicit Deflater(size_t input) {
        ready = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) == Z_OK;
        if (!ready) return;
        deflateTune(&z, 8, 16, 128, 32);  // level 6 but for max_chain, 128 there
        const uLong bound = deflateBound(&z, static_cast<uLong>(input));
        // Not a throwing new: a constructor that throws runs no destructor,
        // and the stream would never be ended.
        out.reset(new (std::nothrow) uint8_t[bound]);
        if (!out) {
            deflateEnd(&z);
            ready = false;
            return;
        }
        z.next_out = out.get();
        z.avail_out = static_cast<uInt>(bound);
    }
    ~Deflater() {
        if (ready) deflateEnd(&z);
    }
    // flush Z_FINISH ends the stream.
    bool Add(const uint8_t *bytes, size_t count, int flush) {
        z.next_in = const_cast<Bytef *>(bytes);
        z.avail_in = static_cast<uInt>(count);
        const int r = deflate(&z, flush);
        if (flush == Z_FINISH) {
            size = z.total_out;
            return r == Z_STREAM_END;
        }
        return r == Z_OK && z.avail_in == 0;
    }
};

}  // namespace

bool Codec_Encode(const uint8_t *rows, int width, int height, bool withAlpha, std::vector<uint8_t> *png) {
    if (width < 1 || height < 1) return false;
    const int channels = withAlpha ? 4 : 3;
    const size_t n = size_t(width) * channels;
    Deflater deflater((n + 1) * height);
    if (!deflater.ready) return false;
    // rows: the current and the previous one in file order, and the four
    // filtered forms, each after its filter-type byte
    std::vector<uint8_t> buffers(6 * (n + 1), 0);
    uint8_t *cur = buffers.data() + 1, *prev = cur + (n + 1);
    uint8_t *forms[5] = {nullptr};
    for (int f = 1; f < 5; ++f) forms[f] = buffers.data() + (f + 1) * (n + 1) + 1;
    for (int y = 0; y < height; ++y) {
        ToRgb(rows + n * y, cur, width, channels);
        unsigned sum[5];
        FilterRow(cur, prev, n, size_t(channels), forms, sum);
        int best = 0;
        for (int f = 1; f < 5; ++f)
            if (sum[f] < sum[best]) best = f;
        uint8_t *row = best ? forms[best] : cur;
        row[-1] = static_cast<uint8_t>(best);
        if (!deflater.Add(row - 1, n + 1, y + 1 == height ? Z_FINISH : Z_NO_FLUSH)) return false;
        std::swap(cur, prev);
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png->assign(kSignature, kSignature + 8);
    uint8_t ihdr[13];
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = static_cast<uint8_t>(uint32_t(width) >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<uint8_t>(uint32_t(height) >> (24 - 8 * i));
    }
    ihdr[8] = 8;
    ihdr[9] = withAlpha ? 6 : 2;
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    Chunk(png, "IHDR", ihdr, sizeof ihdr);
    const uint8_t *stream = deflater.out.get();
    const size_t kIdat = 8192;
    for (size_t at = 0; at < deflater.size; at += kIdat)
        Chunk(png, "IDAT", stream + at, deflater.size - at < kIdat ? deflater.size - at : kIdat);
    Chunk(png, "IEND", nullptr, 0);
    return true;
}

}  // namespace picbase
