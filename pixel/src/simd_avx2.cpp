// AVX2 kernels: 32 bytes per step. Compiled with -mavx2 and only called after
// the processor has reported AVX2.
#include "simd.h"

#include <cstring>

#include <immintrin.h>

namespace blit {
namespace {

struct Avx2 {
    using R = __m256i;
    static constexpr size_t N = 32;
    static R load(const uint8_t *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
    static void store(uint8_t *p, R v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }
    static R zero() { return _mm256_setzero_si256(); }
    static R set16(int x) { return _mm256_set1_epi16(static_cast<short>(x)); }
    static R set8(int x) { return _mm256_set1_epi8(static_cast<char>(x)); }
    static R lo(R a) { return _mm256_and_si256(a, _mm256_set1_epi16(0x00FF)); }
    static R hi(R a) { return _mm256_srli_epi16(a, 8); }
    static R pack(R l, R h) { return _mm256_or_si256(l, _mm256_slli_epi16(h, 8)); }
    static R add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    static R mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R mulhi16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
    static R set32(int x) { return _mm256_set1_epi32(x); }
    static R srl16(R a, int k) { return _mm256_srl_epi16(a, _mm_cvtsi32_si128(k)); }
    static R sll16(R a, int k) { return _mm256_sll_epi16(a, _mm_cvtsi32_si128(k)); }
    // Bytes p[0..7], each in both 16-bit lanes of a 32-bit pixel.
    static R pixelBytes(const uint8_t *p) {
        const R v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
        return _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
    }
    // Bytes p[0..15] in 16-bit lanes.
    static R wordBytes(const uint8_t *p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    }
    static R srl8(R a) { return _mm256_srli_epi16(a, 8); }
    static R min16(R a, R b) { return _mm256_min_epi16(a, b); }
    static R max16(R a, R b) { return _mm256_max_epi16(a, b); }
    static R gt16(R a, R b) { return _mm256_cmpgt_epi16(a, b); }
    static R blend(R a, R b, R m) { return _mm256_blendv_epi8(a, b, m); }
    static R addsat8(R a, R b) { return _mm256_adds_epu8(a, b); }
    static R subsat8(R a, R b) { return _mm256_subs_epu8(a, b); }
    static R or_(R a, R b) { return _mm256_or_si256(a, b); }
    static R and_(R a, R b) { return _mm256_and_si256(a, b); }
    static R avg8(R a, R b) { return _mm256_avg_epu8(a, b); }
    static R sub8(R a, R b) { return _mm256_sub_epi8(a, b); }
    static R xor_(R a, R b) { return _mm256_xor_si256(a, b); }
    // The alpha-source blend of a row, defined below.
    template <int op>
    static void BlendA24(uint8_t *d, const uint8_t *s, int opacity, size_t n);
    // Register k of the colour fill pattern, from pattern word k on.
    static R pattern(const uint32_t w[3], size_t k) {
        return _mm256_setr_epi32(static_cast<int>(w[k % 3]), static_cast<int>(w[(k + 1) % 3]),
                                 static_cast<int>(w[(k + 2) % 3]), static_cast<int>(w[k % 3]),
                                 static_cast<int>(w[(k + 1) % 3]), static_cast<int>(w[(k + 2) % 3]),
                                 static_cast<int>(w[k % 3]), static_cast<int>(w[(k + 1) % 3]));
    }
    static R andnot(R m, R a) { return _mm256_andnot_si256(m, a); }
    // The kernels with a layout of their own, defined below.
    static void Halve24(uint8_t *d, const uint8_t *t, const uint8_t *b, size_t n);
    static void Double24(uint8_t *d, const uint8_t *s, size_t n);
    // Four 32-bit pixels to 12 bytes.
    static __m128i compact24(__m128i pixels) {
        return _mm_shuffle_epi8(pixels,
                                _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
    }
    static void Rgb24to32(uint8_t *out, const uint8_t *s, size_t n);
    static void Rgb24to565(uint8_t *out, const uint8_t *s, size_t n);
    static void KeyAlpha24(uint8_t *d, const uint8_t *idx, const uint32_t *table, int keep, size_t n);
    static void Mask24(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, int flip,
                       size_t n);
};

#include "simd_kernels.inl"

// The alpha-source blend straight from the rows, eight pixels a step: the
// 24 destination bytes are loaded as two 16-byte halves 12 bytes apart and
// spread to 32-bit pixels in each 128-bit lane, blended with the source in
// 16-bit lanes and packed back into 24 contiguous bytes. Nothing is read or
// written outside the row (a wider store would also stall the next load).
template <int op>
void Avx2::BlendA24(uint8_t *d, const uint8_t *s, int opacity, size_t n) {
    using O = Ops<Avx2>;
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1,
                                            3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // each pixel's alpha in both of its 16-bit lanes: the weight of its even and of its odd bytes
    const __m256i alpha = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1,
                                           3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2,
                                             4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    const __m256i k255 = _mm256_set1_epi16(255), vop = _mm256_set1_epi16(static_cast<short>(opacity));
    // The eight blended pixels at j, packed into the low 24 bytes. The upper
    // half of the destination is loaded from byte 12, reading four bytes past
    // the pixels, or, for the last pixels of a row, from byte 8 and shifted.
    auto blend8 = [&](size_t j, bool last) __attribute__((always_inline)) {
        const uint8_t *dp = d + 3 * j;
        const __m128i upper =
            last ? _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(dp + 8)), 4)
                 : _mm_loadu_si128(reinterpret_cast<const __m128i *>(dp + 12));
        const __m256i dv = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(dp))), upper, 1);
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 4 * j));
        const __m256i dx = _mm256_shuffle_epi8(dv, spread);
        __m256i e = _mm256_shuffle_epi8(sv, alpha);
        if (opacity != 255) e = O::Mul(e, vop);
        const __m256i ne = _mm256_sub_epi16(k255, e);
        const __m256i dl = Avx2::lo(dx), dh = Avx2::hi(dx);
        const __m256i fl = O::template F<op>(dl, Avx2::lo(sv));
        const __m256i fh = O::template F<op>(dh, Avx2::hi(sv));
        const __m256i rl = _mm256_add_epi16(O::Mul(fl, e), O::Mul(dl, ne));
        const __m256i rh = _mm256_add_epi16(O::Mul(fh, e), O::Mul(dh, ne));
        return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(Avx2::pack(rl, rh), compact), join);
    };
    auto store8 = [&](size_t j, __m256i out) {
        uint8_t *dp = d + 3 * j;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dp), _mm256_castsi256_si128(out));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dp + 16), _mm256_extracti128_si256(out, 1));
    };
    if (n < 8) {
        for (size_t j = 0; j < n; ++j) BlendA24Pixel<op>(d + 3 * j, s + 4 * j, opacity);
        return;
    }
    // The last eight pixels are blended first, from their old values, and
    // stored at the end over whatever the steps before wrote there.
    const __m256i last = blend8(n - 8, true);
    size_t j = 0;
    for (; j + 18 <= n; j += 16) {
        const __m256i a = blend8(j, false), b = blend8(j + 8, false);
        store8(j, a);
        store8(j + 8, b);
    }
    for (; j + 10 <= n; j += 8) store8(j, blend8(j, false));
    for (; j + 8 < n; ++j) BlendA24Pixel<op>(d + 3 * j, s + 4 * j, opacity);
    store8(n - 8, last);
}

inline __m128i Load16(const uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
inline void Store16(uint8_t *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }

// Two 16-byte loads, at p in the low lane and at p + offset in the high one.
inline __m256i Load2(const uint8_t *p, size_t offset) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(p)), Load16(p + offset), 1);
}

// Eight 32-bit pixels to 24 contiguous bytes, stored as 16 + 8.
inline void Store24(uint8_t *d, __m256i pixels) {
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2,
                                             4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i out = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, compact),
                                                    _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
    Store16(d, _mm256_castsi256_si128(out));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(d + 16), _mm256_extracti128_si256(out, 1));
}

// Eight 24-bit pixels (d and d + 12 loaded, 28 bytes read) as 32-bit pixels
// with byte 3 zero.
inline __m256i Spread8(const uint8_t *s) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1,
                                            3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    return _mm256_shuffle_epi8(Load2(s, 12), spread);
}

// Eight table entries for the index bytes at idx.
inline __m256i Lookup8(const uint8_t *idx, const uint32_t *table) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Lookup4(table, Indexes4(idx))),
                                   Lookup4(table, Indexes4(idx + 4)), 1);
}

// Six pixels a step: each lane takes 16 bytes at 6j (low) or 6j + 18 (high)
// and at 3 bytes further, their byte means hold three pixels in bytes 0-2,
// 6-8 and 12-14, and a shuffle moves them together. The second 16-byte store
// writes 7 bytes past the pixels, which the next step overwrites.
void Avx2::Halve24(uint8_t *d, const uint8_t *t, const uint8_t *b, size_t n) {
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 6, 7, 8, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1, 0, 1,
                                             2, 6, 7, 8, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1);
    size_t j = 0;
    for (; j + 9 <= n; j += 6) {
        const uint8_t *tp = t + 6 * j, *bp = b + 6 * j;
        Prefetch(tp + kAhead);
        Prefetch(bp + kAhead);
        const __m256i m =
            Mean4Bytes<Avx2>(Load2(tp, 18), Load2(tp + 3, 18), Load2(bp, 18), Load2(bp + 3, 18));
        const __m256i out = _mm256_shuffle_epi8(m, compact);
        Store16(d + 3 * j, _mm256_castsi256_si128(out));
        Store16(d + 3 * j + 9, _mm256_extracti128_si256(out, 1));
    }
    for (; j < n; ++j)
        for (int c = 0; c < 3; ++c) {
            const size_t i = 6 * j + c;
            d[3 * j + c] = static_cast<uint8_t>((t[i] + t[i + 3] + b[i] + b[i + 3]) >> 2);
        }
}

// Sixteen source pixels (48 bytes) a step make 96 bytes in three 32-byte
// stores; each 16-byte half of a store is shuffled from 16 source bytes.
void Avx2::Double24(uint8_t *d, const uint8_t *s, size_t n) {
    alignas(32) static const int8_t kShuffle[3][32] = {
        {0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6, 7, 8, 9, 10},
        {2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6, 7, 8, 0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6},
        {1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6, 7, 8, 9, 10, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6, 7, 8}};
    // source offsets of the halves: 3·⌊(first output byte)/6⌋
    static const size_t kFrom[3][2] = {{0, 6}, {15, 24}, {30, 39}};
    __m256i mask[3];
    for (int k = 0; k < 3; ++k) mask[k] = _mm256_load_si256(reinterpret_cast<const __m256i *>(kShuffle[k]));
    size_t j = 0;
    for (; j + 19 <= n; j += 16) {
        const uint8_t *sp = s + 3 * j;
        uint8_t *dp = d + 6 * j;
        for (int k = 0; k < 3; ++k) {
            const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(sp + kFrom[k][0])),
                                                      Load16(sp + kFrom[k][1]), 1);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dp + 32 * k), _mm256_shuffle_epi8(v, mask[k]));
        }
    }
    if (j == n) return;
    for (; j + 1 < n; ++j) {
        uint32_t p;
        std::memcpy(&p, s + 3 * j, 4);
        std::memcpy(d + 6 * j, &p, 4);
        std::memcpy(d + 6 * j + 3, &p, 4);
    }
    std::memcpy(d + 6 * j, s + 3 * j, 3);
    std::memcpy(d + 6 * j + 3, s + 3 * j, 3);
}

void Avx2::Rgb24to32(uint8_t *out, const uint8_t *s, size_t n) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    size_t j = 0;
    for (; j + 10 <= n; j += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 4 * j),
                            _mm256_or_si256(Spread8(s + 3 * j), opaque));
    for (; j < n; ++j) {
        std::memcpy(out + 4 * j, s + 3 * j, 3);
        out[4 * j + 3] = 255;
    }
}

inline __m256i Words565(__m256i p) {
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xF800));
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 5), _mm256_set1_epi32(0x07E0));
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x001F));
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

void Avx2::Rgb24to565(uint8_t *out, const uint8_t *s, size_t n) {
    size_t j = 0;
    for (; j + 18 <= n; j += 16) {
        const __m256i a = Words565(Spread8(s + 3 * j)), b = Words565(Spread8(s + 3 * j + 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 2 * j),
                            _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8));
    }
    for (; j < n; ++j) {
        const uint8_t *p = s + 3 * j;
        const int w = (p[2] >> 3) << 11 | (p[1] >> 2) << 5 | p[0] >> 3;
        out[2 * j] = static_cast<uint8_t>(w);
        out[2 * j + 1] = static_cast<uint8_t>(w >> 8);
    }
}

// Eight pixels a step in 32-bit lanes: the entries looked up, the destination
// spread from 24 bytes, blended and packed back.
void Avx2::KeyAlpha24(uint8_t *d, const uint8_t *idx, const uint32_t *table, int keep, size_t n) {
    using O = Ops<Avx2>;
    const __m256i vk = _mm256_set1_epi16(static_cast<short>(keep));
    size_t j = 0;
    for (; j + 10 <= n; j += 8) {
        const __m256i e = Lookup8(idx + j, table);
        const __m256i dx = Spread8(d + 3 * j);
        const __m256i mixed = _mm256_add_epi8(pack(O::Mul(lo(dx), vk), O::Mul(hi(dx), vk)), e);
        Store24(d + 3 * j, _mm256_blendv_epi8(dx, mixed, _mm256_srai_epi32(e, 31)));
    }
    for (; j < n; ++j) KeyAlphaPixel(d + 3 * j, table[idx[j]], keep);
}

// 32 pixels a step, their weights computed in 16-bit lanes and packed to 32
// bytes in order. Each 16-byte lane of the three 96-byte weight registers is
// shuffled from 16 of those bytes: the lanes repeat the patterns P, Q and R
// below (bytes 0-15, 16-31 and 32-47 of the per-byte layout of 16 pixels).
void Avx2::Mask24(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, int flip,
                  size_t n) {
    using O = Ops<Avx2>;
    const __m128i p = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m128i q = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m128i r = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    const __m256i spread[3] = {_mm256_setr_m128i(p, q), _mm256_setr_m128i(r, p), _mm256_setr_m128i(q, r)};
    const __m256i vl = set16(level), vflip = set8(flip), k255 = set16(255);
    size_t j = 0;
    for (; j + 32 <= n; j += 32) {
        const __m256i mv = _mm256_xor_si256(load(m + j), vflip);
        auto weights = [&](__m128i bytes) {
            const __m256i t = _mm256_add_epi16(_mm256_cvtepu8_epi16(bytes), vl);
            return _mm256_min_epi16(_mm256_slli_epi16(_mm256_max_epi16(t, zero()), 2), k255);
        };
        const __m256i w =
            _mm256_permute4x64_epi64(_mm256_packus_epi16(weights(_mm256_castsi256_si128(mv)),
                                                         weights(_mm256_extracti128_si256(mv, 1))),
                                     0xD8);
        const __m128i first = _mm256_castsi256_si128(w), second = _mm256_extracti128_si256(w, 1);
        const __m256i from[3] = {_mm256_broadcastsi128_si256(first), _mm256_setr_m128i(first, second),
                                 _mm256_broadcastsi128_si256(second)};
        for (int k = 0; k < 3; ++k) {
            const size_t at = 3 * j + 32 * k;
            const __m256i vw = _mm256_shuffle_epi8(from[k], spread[k]);
            const __m256i va = load(a + at), vb = load(b + at);
            const __m256i wl = lo(vw), wh = hi(vw);
            const __m256i rl = add16(O::Mul(lo(vb), wl), O::Mul(lo(va), sub16(k255, wl)));
            const __m256i rh = add16(O::Mul(hi(vb), wh), O::Mul(hi(va), sub16(k255, wh)));
            store(d + at, pack(rl, rh));
        }
    }
    for (; j < n; ++j) Mask24Pixel(d + 3 * j, a + 3 * j, b + 3 * j, m[j], level, flip);
}

}  // namespace

const Kernels kAvx2Kernels = MakeKernels<Avx2>();

}  // namespace blit
