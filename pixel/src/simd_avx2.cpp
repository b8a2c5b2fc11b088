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
    static R lo(R a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
    static R hi(R a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
    static R pack(R l, R h) { return _mm256_packus_epi16(l, h); }
    static R add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    static R mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R mulhi16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
    static R srl8(R a) { return _mm256_srli_epi16(a, 8); }
    static R min16(R a, R b) { return _mm256_min_epi16(a, b); }
    static R max16(R a, R b) { return _mm256_max_epi16(a, b); }
    static R gt16(R a, R b) { return _mm256_cmpgt_epi16(a, b); }
    static R blend(R a, R b, R m) { return _mm256_blendv_epi8(a, b, m); }
    static R addsat8(R a, R b) { return _mm256_adds_epu8(a, b); }
    static R subsat8(R a, R b) { return _mm256_subs_epu8(a, b); }
    static R or_(R a, R b) { return _mm256_or_si256(a, b); }
    static R and_(R a, R b) { return _mm256_and_si256(a, b); }
    static R andnot(R m, R a) { return _mm256_andnot_si256(m, a); }
};

#include "simd_kernels.inl"

// The alpha-source blend straight from the rows, eight pixels a step: the
// 24 destination bytes are loaded as two 16-byte halves 12 bytes apart and
// spread to 32-bit pixels in each 128-bit lane, blended with the source in
// 16-bit lanes and packed back into 24 contiguous bytes. The second half's
// load reads four bytes past the eight pixels, so a step needs two more
// pixels in the row; the rest goes pixel by pixel. Nothing is written past
// the step's own pixels (a wider store would also stall the next load).
template <int op>
void BlendA24Direct(uint8_t *d, const uint8_t *s, int opacity, size_t n) {
    using O = Ops<Avx2>;
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i alpha = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                           3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    const __m256i k255 = _mm256_set1_epi16(255), vop = _mm256_set1_epi16(static_cast<short>(opacity));
    size_t j = 0;
    for (; j + 10 <= n; j += 8) {
        uint8_t *dp = d + 3 * j;
        const __m256i dv = _mm256_loadu2_m128i(reinterpret_cast<const __m128i *>(dp + 12),
                                               reinterpret_cast<const __m128i *>(dp));
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 4 * j));
        const __m256i dx = _mm256_shuffle_epi8(dv, spread);
        const __m256i av = _mm256_shuffle_epi8(sv, alpha);
        __m256i el = Avx2::lo(av), eh = Avx2::hi(av);
        if (opacity != 255) {
            el = O::Mul(el, vop);
            eh = O::Mul(eh, vop);
        }
        const __m256i dl = Avx2::lo(dx), dh = Avx2::hi(dx);
        const __m256i fl = O::template F<op>(dl, Avx2::lo(sv));
        const __m256i fh = O::template F<op>(dh, Avx2::hi(sv));
        const __m256i rl = _mm256_add_epi16(O::Mul(fl, el), O::Mul(dl, _mm256_sub_epi16(k255, el)));
        const __m256i rh = _mm256_add_epi16(O::Mul(fh, eh), O::Mul(dh, _mm256_sub_epi16(k255, eh)));
        const __m256i out =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(_mm256_packus_epi16(rl, rh), compact), join);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dp), _mm256_castsi256_si128(out));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dp + 16), _mm256_extracti128_si256(out, 1));
    }
    for (; j < n; ++j) BlendA24Pixel<op>(d + 3 * j, s + 4 * j, opacity);
}

Kernels MakeAvx2Kernels() {
    Kernels k = MakeKernels<Avx2>();
    void (*const direct[kOpCount])(uint8_t *, const uint8_t *, int, size_t) = {
        BlendA24Direct<kOpNormal>, BlendA24Direct<kOpAdd>, BlendA24Direct<kOpSub>,
        BlendA24Direct<kOpMul>, BlendA24Direct<kOpScreen>, BlendA24Direct<kOpOverlay>,
        BlendA24Direct<kOpHardlight>, BlendA24Direct<kOpColordodge>, BlendA24Direct<kOpColorburn>,
        BlendA24Direct<kOpDarken>, BlendA24Direct<kOpLighten>, BlendA24Direct<kOpDifference>};
    for (int op = 0; op < kOpCount; ++op) k.blendA24[op] = direct[op];
    return k;
}

}  // namespace

const Kernels kAvx2Kernels = MakeAvx2Kernels();

}  // namespace blit
