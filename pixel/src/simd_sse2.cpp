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
    static R avg8(R a, R b) { return _mm_avg_epu8(a, b); }
    static R sub8(R a, R b) { return _mm_sub_epi8(a, b); }
    static R xor_(R a, R b) { return _mm_xor_si128(a, b); }
    // The alpha-source blend of a row, defined below.
    template <int op>
    static void BlendA24(uint8_t *d, const uint8_t *s, int opacity, size_t n);
    // Register k of the colour fill pattern, from pattern word k on.
    static R pattern(const uint32_t w[3], size_t k) {
        return _mm_setr_epi32(static_cast<int>(w[k % 3]), static_cast<int>(w[(k + 1) % 3]),
                              static_cast<int>(w[(k + 2) % 3]), static_cast<int>(w[k % 3]));
    }
    static R andnot(R m, R a) { return _mm_andnot_si128(m, a); }
    // The kernels with a layout of their own, defined below.
    static void Halve24(uint8_t *d, const uint8_t *t, const uint8_t *b, size_t n);
    static void Double24(uint8_t *d, const uint8_t *s, size_t n);
    // Four 32-bit pixels to 12 bytes, defined below.
    static __m128i compact24(__m128i pixels);
    static void Rgb24to32(uint8_t *out, const uint8_t *s, size_t n);
    static void Rgb24to565(uint8_t *out, const uint8_t *s, size_t n);
    static void KeyAlpha24(uint8_t *d, const uint8_t *idx, const uint32_t *table, int keep, size_t n);
    static void Mask24(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, int flip,
                       size_t n);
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
    auto blend4 = [&](size_t j, bool last) __attribute__((always_inline)) {
        const uint8_t *dp = d + 3 * j;
        const __m128i raw =
            last ? _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(dp - 4)), 4)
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

// Three pixels from 16 bytes at 6j and at 6j + 3 of both rows: their byte
// means hold the pixels in bytes 0-2, 6-8 and 12-14, which shifts move
// together. The 16-byte store writes 7 bytes past them, which the next store
// overwrites; the last pixels of a row are made one by one.
void Sse2::Halve24(uint8_t *d, const uint8_t *t, const uint8_t *b, size_t n) {
    const __m128i keep0 = _mm_setr_epi8(-1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i keep6 = _mm_slli_si128(keep0, 6), keep12 = _mm_slli_si128(keep0, 12);
    size_t j = 0;
    auto three = [&](const uint8_t *tp, const uint8_t *bp) {
        const __m128i m = Mean4Bytes<Sse2>(load(tp), load(tp + 3), load(bp), load(bp + 3));
        return _mm_or_si128(_mm_and_si128(m, keep0),
                            _mm_or_si128(_mm_srli_si128(_mm_and_si128(m, keep6), 3),
                                         _mm_srli_si128(_mm_and_si128(m, keep12), 6)));
    };
    for (; j + 9 <= n; j += 6) {
        const uint8_t *tp = t + 6 * j, *bp = b + 6 * j;
        Prefetch(tp + kAhead);
        Prefetch(bp + kAhead);
        const __m128i first = three(tp, bp), second = three(tp + 18, bp + 18);
        store(d + 3 * j, first);
        store(d + 3 * j + 9, second);
    }
    for (; j + 6 <= n; j += 3) store(d + 3 * j, three(t + 6 * j, b + 6 * j));
    for (; j < n; ++j)
        for (int c = 0; c < 3; ++c) {
            const size_t i = 6 * j + c;
            d[3 * j + c] = static_cast<uint8_t>((t[i] + t[i + 3] + b[i] + b[i + 3]) >> 2);
        }
}

// Four-byte copies: each overlapping store's fourth byte is overwritten by
// the next one, and the last pixel is copied in its three bytes.
void Sse2::Double24(uint8_t *d, const uint8_t *s, size_t n) {
    if (!n) return;
    size_t j = 0;
    for (; j + 1 < n; ++j) {
        uint32_t p;
        std::memcpy(&p, s + 3 * j, 4);
        std::memcpy(d + 6 * j, &p, 4);
        std::memcpy(d + 6 * j + 3, &p, 4);
    }
    std::memcpy(d + 6 * j, s + 3 * j, 3);
    std::memcpy(d + 6 * j + 3, s + 3 * j, 3);
}

__m128i Sse2::compact24(__m128i pixels) { return Compact24(pixels); }

void Sse2::Rgb24to32(uint8_t *out, const uint8_t *s, size_t n) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    size_t j = 0;
    for (; j + 6 <= n; j += 4) store(out + 4 * j, _mm_or_si128(Spread24(load(s + 3 * j)), opaque));
    for (; j < n; ++j) {
        std::memcpy(out + 4 * j, s + 3 * j, 3);
        out[4 * j + 3] = 255;
    }
}

// 5:6:5 words of four 32-bit pixels (blue, green, red, any), sign-extended
// in 32-bit lanes so that the signed pack keeps them.
inline __m128i Words565(__m128i p) {
    const __m128i r = _mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xF800));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(p, 5), _mm_set1_epi32(0x07E0));
    const __m128i b = _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x001F));
    return _mm_srai_epi32(_mm_slli_epi32(_mm_or_si128(_mm_or_si128(r, g), b), 16), 16);
}

void Sse2::Rgb24to565(uint8_t *out, const uint8_t *s, size_t n) {
    size_t j = 0;
    for (; j + 10 <= n; j += 8) {
        const __m128i w0 = Words565(Spread24(load(s + 3 * j))), w1 = Words565(Spread24(load(s + 3 * j + 12)));
        store(out + 2 * j, _mm_packs_epi32(w0, w1));
    }
    for (; j < n; ++j) {
        const uint8_t *p = s + 3 * j;
        const int w = (p[2] >> 3) << 11 | (p[1] >> 2) << 5 | p[0] >> 3;
        out[2 * j] = static_cast<uint8_t>(w);
        out[2 * j + 1] = static_cast<uint8_t>(w >> 8);
    }
}

// The entries of a chunk are laid out in the pixels' own 3-byte layout, with
// a byte mask of the pixels to blend, and the blend runs over the bytes.
void Sse2::KeyAlpha24(uint8_t *d, const uint8_t *idx, const uint32_t *table, int keep, size_t n) {
    constexpr size_t kPixels = 256;
    alignas(16) uint8_t colour[3 * kPixels + 4], mask[3 * kPixels + 4];
    using O = Ops<Sse2>;
    const __m128i vk = _mm_set1_epi16(static_cast<short>(keep));
    for (size_t j0 = 0; j0 < n; j0 += kPixels) {
        const size_t m = n - j0 < kPixels ? n - j0 : kPixels;
        for (size_t j = 0; j < m; ++j) {
            const uint32_t e = table[idx[j0 + j]], blend = 0u - (e >> 31);
            std::memcpy(colour + 3 * j, &e, 4);
            std::memcpy(mask + 3 * j, &blend, 4);
        }
        uint8_t *p = d + 3 * j0;
        const size_t bytes = 3 * m;
        size_t i = 0;
        for (; i + 16 <= bytes; i += 16) {
            const __m128i vd = load(p + i), vm = load(mask + i);
            const __m128i mixed =
                _mm_add_epi8(pack(O::Mul(lo(vd), vk), O::Mul(hi(vd), vk)), load(colour + i));
            store(p + i, blend(vd, mixed, vm));
        }
        for (; i < bytes; ++i)
            if (mask[i]) p[i] = static_cast<uint8_t>(colour[i] + ByteDiv255(p[i] * keep));
    }
}

// Without a byte shuffle the weights are laid out per byte in memory first.
void Sse2::Mask24(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, int flip,
                  size_t n) {
    Mask24ByWeights<Sse2>(d, a, b, m, level, flip, n);
}

}  // namespace

const Kernels kSse2Kernels = MakeKernels<Sse2>();

}  // namespace blit
