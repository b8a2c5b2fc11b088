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
    static R set32(int x) { return _mm_set1_epi32(x); }
    static R srl16(R a, int k) { return _mm_srl_epi16(a, _mm_cvtsi32_si128(k)); }
    static R sll16(R a, int k) { return _mm_sll_epi16(a, _mm_cvtsi32_si128(k)); }
    // Bytes p[0..3], each in both 16-bit lanes of a 32-bit pixel.
    static R pixelBytes(const uint8_t *p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        const R w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
        return _mm_unpacklo_epi16(w, w);
    }
    // Bytes p[0..7] in 16-bit lanes.
    static R wordBytes(const uint8_t *p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), _mm_setzero_si128());
    }
    static R srl8(R a) { return _mm_srli_epi16(a, 8); }
    static R min16(R a, R b) { return _mm_min_epi16(a, b); }
    static R max16(R a, R b) { return _mm_max_epi16(a, b); }
    static R gt16(R a, R b) { return _mm_cmpgt_epi16(a, b); }
    static R blend(R a, R b, R m) { return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a)); }
    static R addsat8(R a, R b) { return _mm_adds_epu8(a, b); }
    static R subsat8(R a, R b) { return _mm_subs_epu8(a, b); }
    static R or_(R a, R b) { return _mm_or_si128(a, b); }
    static R and_(R a, R b) { return _mm_and_si128(a, b); }
    // The alpha-source blend of a row, defined below.
    template <int op>
    static void BlendA24(uint8_t *d, const uint8_t *s, int opacity, size_t n);
    static void Lookup32(uint32_t *out, const uint8_t *idx, const uint32_t *table, size_t n) {
        for (size_t j = 0; j < n; ++j) out[j] = table[idx[j]];
    }
    static R andnot(R m, R a) { return _mm_andnot_si128(m, a); }
};

#include "simd_kernels.inl"

// The alpha-source blend straight from the rows, four pixels a step. SSE2 has
// no byte shuffle, so the 12 destination bytes are spread to 32-bit pixels by
// shifting the register by 0 to 3 bytes and masking one pixel out of each
// shift, and packed back the same way. The spreading load reads four bytes
// past the pixels; the last four pixels of a row are loaded from 4 bytes
// before them instead, blended first from their old values, and stored last.
inline __m128i Keep(__m128i v, int dword) {
    alignas(16) static const uint32_t kMasks[4][4] = {
        {0x00FFFFFF, 0, 0, 0}, {0, 0x00FFFFFF, 0, 0}, {0, 0, 0x00FFFFFF, 0}, {0, 0, 0, 0x00FFFFFF}};
    return _mm_and_si128(v, _mm_load_si128(reinterpret_cast<const __m128i *>(kMasks[dword])));
}

inline __m128i Spread24(__m128i x) {
    return _mm_or_si128(_mm_or_si128(Keep(x, 0), Keep(_mm_slli_si128(x, 1), 1)),
                        _mm_or_si128(Keep(_mm_slli_si128(x, 2), 2), Keep(_mm_slli_si128(x, 3), 3)));
}

inline __m128i Compact24(__m128i r) {
    return _mm_or_si128(_mm_or_si128(Keep(r, 0), _mm_srli_si128(Keep(r, 1), 1)),
                        _mm_or_si128(_mm_srli_si128(Keep(r, 2), 2), _mm_srli_si128(Keep(r, 3), 3)));
}

template <int op>
void Sse2::BlendA24(uint8_t *d, const uint8_t *s, int opacity, size_t n) {
    using O = Ops<Sse2>;
    const __m128i k255 = _mm_set1_epi16(255), vop = _mm_set1_epi16(static_cast<short>(opacity));
    auto blend4 = [&](size_t j, bool last) {
        const uint8_t *dp = d + 3 * j;
        const __m128i raw = last ? _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(dp - 4)), 4)
                                 : _mm_loadu_si128(reinterpret_cast<const __m128i *>(dp));
        const __m128i dx = Spread24(raw);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 4 * j));
        const __m128i a = _mm_srli_epi32(sv, 24);
        __m128i e = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        if (opacity != 255) e = O::Mul(e, vop);
        const __m128i ne = _mm_sub_epi16(k255, e);
        const __m128i dl = Sse2::lo(dx), dh = Sse2::hi(dx);
        const __m128i fl = O::template F<op>(dl, Sse2::lo(sv));
        const __m128i fh = O::template F<op>(dh, Sse2::hi(sv));
        const __m128i rl = _mm_add_epi16(O::Mul(fl, e), O::Mul(dl, ne));
        const __m128i rh = _mm_add_epi16(O::Mul(fh, e), O::Mul(dh, ne));
        return Compact24(Sse2::pack(rl, rh));
    };
    auto store4 = [&](size_t j, __m128i out) {
        uint8_t *dp = d + 3 * j;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dp), out);
        const int32_t high = _mm_cvtsi128_si32(_mm_srli_si128(out, 8));
        std::memcpy(dp + 8, &high, 4);
    };
    if (n < 6) {
        for (size_t j = 0; j < n; ++j) BlendA24Pixel<op>(d + 3 * j, s + 4 * j, opacity);
        return;
    }
    const __m128i last = blend4(n - 4, true);
    size_t j = 0;
    for (; j + 10 <= n; j += 8) {
        const __m128i a = blend4(j, false), b = blend4(j + 4, false);
        store4(j, a);
        store4(j + 4, b);
    }
    for (; j + 6 <= n; j += 4) store4(j, blend4(j, false));
    for (; j + 4 < n; ++j) BlendA24Pixel<op>(d + 3 * j, s + 4 * j, opacity);
    store4(n - 4, last);
}

}  // namespace

const Kernels kSse2Kernels = MakeKernels<Sse2>();

}  // namespace blit
