// AVX2 kernels: 32 bytes per step. Compiled with -mavx2 and only called after
// the processor has reported AVX2.
#include "simd.h"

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

}  // namespace

const Kernels kAvx2Kernels = MakeKernels<Avx2>();

}  // namespace blit
