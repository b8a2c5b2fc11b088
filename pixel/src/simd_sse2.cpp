// SSE2 kernels: 16 bytes per step. Runs on every processor of both builds.
#include "simd.h"

#include <cstring>

#include <emmintrin.h>

namespace blit {
namespace {

struct Sse2 {
    using R = __m128i;
    static constexpr size_t N = 16;
    static R load(const uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
    static void store(uint8_t *p, R v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }
    static R zero() { return _mm_setzero_si128(); }
    static R set16(int x) { return _mm_set1_epi16(static_cast<short>(x)); }
    static R set8(int x) { return _mm_set1_epi8(static_cast<char>(x)); }
    static R lo(R a) { return _mm_and_si128(a, _mm_set1_epi16(0x00FF)); }
    static R hi(R a) { return _mm_srli_epi16(a, 8); }
    static R pack(R l, R h) { return _mm_or_si128(l, _mm_slli_epi16(h, 8)); }
    static R add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    static R mul16(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R mulhi16(R a, R b) { return _mm_mulhi_epu16(a, b); }
    static R srl8(R a) { return _mm_srli_epi16(a, 8); }
    static R min16(R a, R b) { return _mm_min_epi16(a, b); }
    static R max16(R a, R b) { return _mm_max_epi16(a, b); }
    static R gt16(R a, R b) { return _mm_cmpgt_epi16(a, b); }
    static R blend(R a, R b, R m) { return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a)); }
    static R addsat8(R a, R b) { return _mm_adds_epu8(a, b); }
    static R subsat8(R a, R b) { return _mm_subs_epu8(a, b); }
    static R or_(R a, R b) { return _mm_or_si128(a, b); }
    static R and_(R a, R b) { return _mm_and_si128(a, b); }
    static R andnot(R m, R a) { return _mm_andnot_si128(m, a); }
};

#include "simd_kernels.inl"

}  // namespace

const Kernels kSse2Kernels = MakeKernels<Sse2>();

}  // namespace blit
