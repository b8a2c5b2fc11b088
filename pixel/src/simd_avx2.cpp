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
    // The alpha-source blend of a row, defined below.
    template <int op>
    static void BlendA24(uint8_t *d, const uint8_t *s, int opacity, size_t n);
    // Eight look-ups a step with the gather instruction.
    static void Lookup32(uint32_t *out, const uint8_t *idx, const uint32_t *table, size_t n) {
        size_t j = 0;
        for (; j + 8 <= n; j += 8) {
            const __m256i i = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(idx + j)));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + j),
                                _mm256_i32gather_epi32(reinterpret_cast<const int *>(table), i, 4));
        }
        for (; j < n; ++j) out[j] = table[idx[j]];
    }
    static R andnot(R m, R a) { return _mm256_andnot_si256(m, a); }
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
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // each pixel's alpha in both of its 16-bit lanes: the weight of its even and of its odd bytes
    const __m256i alpha = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1,
                                           3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    const __m256i k255 = _mm256_set1_epi16(255), vop = _mm256_set1_epi16(static_cast<short>(opacity));
    // The eight blended pixels at j, packed into the low 24 bytes. The upper
    // half of the destination is loaded from byte 12, reading four bytes past
    // the pixels, or, for the last pixels of a row, from byte 8 and shifted.
    auto blend8 = [&](size_t j, bool last) {
        const uint8_t *dp = d + 3 * j;
        const __m128i upper = last ? _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(dp + 8)), 4)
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

}  // namespace

const Kernels kAvx2Kernels = MakeKernels<Avx2>();

}  // namespace blit
