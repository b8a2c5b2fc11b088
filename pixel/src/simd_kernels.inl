// Byte-stream kernels written once over a vector traits type V (128-bit SSE2
// or 256-bit AVX2 registers) and included by each instruction-set file inside
// an anonymous namespace. The even and the odd bytes of a register are each
// widened to 16-bit lanes (a mask and a shift, no shuffles), computed there and
// merged back; every result fits a byte, so the merge is a shift and an or.
// Every kernel ends with a byte loop for the last n mod V::N bytes that
// computes the same formula.
//
// The kernels that read two rows at once (halving) ask for their bytes this
// far ahead: the processor's own prefetching starts late on each new row.
constexpr size_t kAhead = 1024;
inline void Prefetch(const uint8_t *p) { _mm_prefetch(reinterpret_cast<const char *>(p), _MM_HINT_T0); }

// Exact ⌊t/255⌋ for 0 <= t <= 65025: the high half of (t + 1)·257 in the
// vector lanes, (t + 1 + (t >> 8)) >> 8 in the byte loops; both equal the
// quotient for every product of two bytes.

template <class V>
struct Ops {
    using R = typename V::R;

    static R Div255(R t) { return V::mulhi16(V::add16(t, V::set16(1)), V::set16(257)); }
    // ⌊a·b/255⌋ on 16-bit lanes holding bytes.
    static R Mul(R a, R b) { return Div255(V::mul16(a, b)); }

    // F(d, s) on 16-bit lanes.
    template <int op>
    static R F(R d, R s) {
        const R k255 = V::set16(255);
        switch (op) {
            case kOpNormal: return s;
            case kOpAdd: return V::min16(V::add16(d, s), k255);
            case kOpSub: return V::max16(V::sub16(d, s), V::zero());
            case kOpMul: return Mul(d, s);
            case kOpScreen: return V::sub16(k255, Mul(V::sub16(k255, d), V::sub16(k255, s)));
            // The upper branches are the lower ones on 255 − d and 255 − s,
            // mirrored: for bytes 255 − x is x XOR 255, so one product with
            // its factors and result flipped by u (255 in the upper branch)
            // serves both.
            case kOpOverlay: {
                const R u = V::and_(V::gt16(d, V::set16(127)), k255);
                const R x = V::xor_(d, u);
                return V::xor_(Mul(V::add16(x, x), V::xor_(s, u)), u);
            }
            case kOpHardlight: {
                const R u = V::and_(V::gt16(s, V::set16(127)), k255);
                const R y = V::xor_(s, u);
                return V::xor_(Mul(V::xor_(d, u), V::add16(y, y)), u);
            }
            case kOpColordodge: {
                const R m = Mul(d, s);
                return V::min16(V::add16(d, V::add16(m, m)), k255);
            }
            case kOpColorburn: {
                const R u = V::and_(V::gt16(d, V::set16(127)), k255);
                const R x = V::xor_(d, u);
                return V::min16(V::add16(d, V::xor_(Mul(V::add16(x, x), s), u)), k255);
            }
            case kOpDarken: return V::min16(d, s);
            case kOpLighten: return V::max16(d, s);
            default: return V::max16(V::sub16(d, s), V::sub16(s, d));
        }
    }
};

inline int ByteDiv255(int t) { return (t + 1 + (t >> 8)) >> 8; }

template <int op>
int ByteF(int d, int s) {
    switch (op) {
        case kOpNormal: return s;
        case kOpAdd: return d + s > 255 ? 255 : d + s;
        case kOpSub: return d > s ? d - s : 0;
        case kOpMul: return ByteDiv255(d * s);
        case kOpScreen: return 255 - ByteDiv255((255 - d) * (255 - s));
        case kOpOverlay: return d < 128 ? ByteDiv255(2 * d * s) : 255 - ByteDiv255(2 * (255 - d) * (255 - s));
        case kOpHardlight:
            return s < 128 ? ByteDiv255(d * 2 * s) : 255 - ByteDiv255((255 - d) * 2 * (255 - s));
        case kOpColordodge: {
            const int v = d + 2 * ByteDiv255(d * s);
            return v > 255 ? 255 : v;
        }
        case kOpColorburn: {
            const int x = d < 128 ? ByteDiv255(2 * d * s) : 255 - ByteDiv255(2 * (255 - d) * s);
            return d + x > 255 ? 255 : d + x;
        }
        case kOpDarken: return d < s ? d : s;
        case kOpLighten: return d > s ? d : s;
        default: return d > s ? d - s : s - d;
    }
}

template <class V>
void Lerp(uint8_t *out, const uint8_t *a, const uint8_t *b, const uint8_t *w, size_t n) {
    using O = Ops<V>;
    const typename V::R k255 = V::set16(255);
    size_t i = 0;
    for (; i + V::N <= n; i += V::N) {
        const auto va = V::load(a + i), vb = V::load(b + i), vw = V::load(w + i);
        const auto wl = V::lo(vw), wh = V::hi(vw);
        const auto rl = V::add16(O::Mul(V::lo(vb), wl), O::Mul(V::lo(va), V::sub16(k255, wl)));
        const auto rh = V::add16(O::Mul(V::hi(vb), wh), O::Mul(V::hi(va), V::sub16(k255, wh)));
        V::store(out + i, V::pack(rl, rh));
    }
    for (; i < n; ++i)
        out[i] = static_cast<uint8_t>(ByteDiv255(b[i] * w[i]) + ByteDiv255(a[i] * (255 - w[i])));
}

template <class V>
void LerpConst(uint8_t *out, const uint8_t *a, const uint8_t *b, int w, size_t n) {
    using O = Ops<V>;
    const auto vw = V::set16(w), vn = V::set16(255 - w);
    size_t i = 0;
    for (; i + V::N <= n; i += V::N) {
        const auto va = V::load(a + i), vb = V::load(b + i);
        const auto rl = V::add16(O::Mul(V::lo(vb), vw), O::Mul(V::lo(va), vn));
        const auto rh = V::add16(O::Mul(V::hi(vb), vw), O::Mul(V::hi(va), vn));
        V::store(out + i, V::pack(rl, rh));
    }
    for (; i < n; ++i) out[i] = static_cast<uint8_t>(ByteDiv255(b[i] * w) + ByteDiv255(a[i] * (255 - w)));
}

template <class V, int op>
void Blend(uint8_t *d, const uint8_t *s, const uint8_t *e, size_t n) {
    using O = Ops<V>;
    const typename V::R k255 = V::set16(255);
    size_t i = 0;
    for (; i + V::N <= n; i += V::N) {
        const auto vd = V::load(d + i), vs = V::load(s + i), ve = V::load(e + i);
        const auto dl = V::lo(vd), dh = V::hi(vd), el = V::lo(ve), eh = V::hi(ve);
        const auto fl = O::template F<op>(dl, V::lo(vs));
        const auto fh = O::template F<op>(dh, V::hi(vs));
        const auto rl = V::add16(O::Mul(fl, el), O::Mul(dl, V::sub16(k255, el)));
        const auto rh = V::add16(O::Mul(fh, eh), O::Mul(dh, V::sub16(k255, eh)));
        V::store(d + i, V::pack(rl, rh));
    }
    for (; i < n; ++i) {
        const int f = ByteF<op>(d[i], s[i]);
        d[i] = static_cast<uint8_t>(ByteDiv255(f * e[i]) + ByteDiv255(d[i] * (255 - e[i])));
    }
}

// One pixel of the alpha-source blend, for row tails.
template <int op>
void BlendA24Pixel(uint8_t *d, const uint8_t *s, int opacity) {
    const int e = opacity == 255 ? s[3] : ByteDiv255(opacity * s[3]);
    for (int c = 0; c < 3; ++c) {
        const int f = ByteF<op>(d[c], s[c]);
        d[c] = static_cast<uint8_t>(ByteDiv255(f * e) + ByteDiv255(d[c] * (255 - e)));
    }
}

template <class V>
void Mask32(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, size_t n) {
    const auto vl = V::set16(level), k63 = V::set16(63), k255 = V::set16(255);
    const auto byte3 = V::set32(static_cast<int>(0xFF000000u));
    size_t j = 0;
    for (; j + V::N / 4 <= n; j += V::N / 4) {
        const auto t = V::add16(V::pixelBytes(m + j), vl);
        const auto w = V::max16(V::min16(t, k63), V::zero());
        const auto w4 = V::add16(V::add16(w, w), V::add16(w, w));
        const auto nw = V::sub16(k255, w4);
        const auto va = V::load(a + 4 * j), vb = V::load(b + 4 * j), vd = V::load(d + 4 * j);
        const auto rl = V::srl8(V::add16(V::mul16(V::lo(vb), w4), V::mul16(V::lo(va), nw)));
        const auto rh = V::srl8(V::add16(V::mul16(V::hi(vb), w4), V::mul16(V::hi(va), nw)));
        const auto band = V::blend(V::pack(rl, rh), vd, byte3);
        const auto toA = V::gt16(V::zero(), t), toB = V::gt16(t, k63);
        V::store(d + 4 * j, V::blend(V::blend(band, va, toA), vb, toB));
    }
    for (; j < n; ++j) {
        const int t = level + m[j];
        if (t < 0) {
            std::memcpy(d + 4 * j, a + 4 * j, 4);
        } else if (t >= 64) {
            std::memcpy(d + 4 * j, b + 4 * j, 4);
        } else {
            const int w = 4 * t;
            for (int c = 0; c < 3; ++c)
                d[4 * j + c] = static_cast<uint8_t>((b[4 * j + c] * w + a[4 * j + c] * (255 - w)) >> 8);
        }
    }
}

inline int MaskWeight24(int t) {
    const int u = 4 * (t < 0 ? 0 : t);
    return u > 255 ? 255 : u;
}

// The 24-bit masked transition by a row of weights laid out per byte, a
// chunk at a time: the weights of whole registers of mask bytes are computed
// in 16-bit lanes, those of the last bytes one by one, each then spread over
// its pixel's three bytes; the interpolation kernel runs over them.
template <class V>
void Mask24ByWeights(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, int flip,
                     size_t n) {
    constexpr size_t kPixels = 256;
    alignas(32) uint8_t weight[3 * kPixels + 4], bytes[kPixels];
    const auto vl = V::set16(level), vflip = V::set8(flip), k255 = V::set16(255);
    auto weights = [&](typename V::R t) {
        return V::min16(V::sll16(V::max16(V::add16(t, vl), V::zero()), 2), k255);
    };
    for (size_t j0 = 0; j0 < n; j0 += kPixels) {
        const size_t c = n - j0 < kPixels ? n - j0 : kPixels;
        size_t j = 0;
        for (; j + V::N <= c; j += V::N) {
            const auto mv = V::xor_(V::load(m + j0 + j), vflip);
            V::store(bytes + j, V::pack(weights(V::lo(mv)), weights(V::hi(mv))));
        }
        for (; j < c; ++j) bytes[j] = static_cast<uint8_t>(MaskWeight24(level + (m[j0 + j] ^ flip)));
        for (j = 0; j < c; ++j) {
            const uint32_t w = bytes[j] * 0x01010101u;
            std::memcpy(weight + 3 * j, &w, 4);
        }
        Lerp<V>(d + 3 * j0, a + 3 * j0, b + 3 * j0, weight, 3 * c);
    }
}

// One pixel of it, for row tails.
inline void Mask24Pixel(uint8_t *d, const uint8_t *a, const uint8_t *b, int m, int level, int flip) {
    const int w = MaskWeight24(level + (m ^ flip));
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(ByteDiv255(b[c] * w) + ByteDiv255(a[c] * (255 - w)));
}

template <class V>
void Mask565(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, size_t n) {
    const auto vl = V::set16(level), k63 = V::set16(63), k255 = V::set16(255);
    const auto k31 = V::set16(31);
    size_t j = 0;
    for (; j + V::N / 2 <= n; j += V::N / 2) {
        const auto t = V::add16(V::wordBytes(m + j), vl);
        const auto w = V::max16(V::min16(t, k63), V::zero());
        const auto w4 = V::add16(V::add16(w, w), V::add16(w, w));
        const auto nw = V::sub16(k255, w4);
        const auto va = V::load(a + 2 * j), vb = V::load(b + 2 * j);
        auto field = [&](int shift, typename V::R mask) {
            const auto fa = V::and_(V::srl16(va, shift), mask), fb = V::and_(V::srl16(vb, shift), mask);
            return V::sll16(V::srl8(V::add16(V::mul16(fb, w4), V::mul16(fa, nw))), shift);
        };
        const auto band = V::or_(V::or_(field(11, k31), field(5, k63)), field(0, k31));
        const auto toA = V::gt16(V::zero(), t), toB = V::gt16(t, k63);
        V::store(d + 2 * j, V::blend(V::blend(band, va, toA), vb, toB));
    }
    for (; j < n; ++j) {
        const int t = level + m[j];
        if (t < 0) {
            std::memcpy(d + 2 * j, a + 2 * j, 2);
        } else if (t >= 64) {
            std::memcpy(d + 2 * j, b + 2 * j, 2);
        } else {
            const int w = 4 * t;
            const int wa = a[2 * j] | a[2 * j + 1] << 8, wb = b[2 * j] | b[2 * j + 1] << 8;
            int r = 0;
            const int shifts[3] = {11, 5, 0};
            for (const int shift : shifts) {
                const int mask = shift == 5 ? 63 : 31;
                r |= ((((wb >> shift) & mask) * w + ((wa >> shift) & mask) * (255 - w)) >> 8) << shift;
            }
            d[2 * j] = static_cast<uint8_t>(r);
            d[2 * j + 1] = static_cast<uint8_t>(r >> 8);
        }
    }
}

template <class V>
void Shift8(uint8_t *out, const uint8_t *a, const uint8_t *b, int level, size_t n) {
    const auto vl = V::set16(level), vn = V::set16(256 - level);
    size_t i = 0;
    for (; i + V::N <= n; i += V::N) {
        const auto va = V::load(a + i), vb = V::load(b + i);
        const auto rl = V::srl8(V::add16(V::mul16(V::lo(va), vn), V::mul16(V::lo(vb), vl)));
        const auto rh = V::srl8(V::add16(V::mul16(V::hi(va), vn), V::mul16(V::hi(vb), vl)));
        V::store(out + i, V::pack(rl, rh));
    }
    for (; i < n; ++i) out[i] = static_cast<uint8_t>((a[i] * (256 - level) + b[i] * level) >> 8);
}

template <class V>
void AddClamp(uint8_t *out, const uint8_t *src, int level, size_t n) {
    const bool up = level >= 0;
    const auto vl = V::set8(up ? level : -level);
    size_t i = 0;
    for (; i + V::N <= n; i += V::N) {
        const auto v = V::load(src + i);
        V::store(out + i, up ? V::addsat8(v, vl) : V::subsat8(v, vl));
    }
    for (; i < n; ++i) {
        const int v = src[i] + level;
        out[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

template <class V>
void Select(uint8_t *out, const uint8_t *a, const uint8_t *b, const uint8_t *mask, size_t n) {
    size_t i = 0;
    for (; i + V::N <= n; i += V::N) {
        const auto m = V::load(mask + i);
        V::store(out + i, V::or_(V::and_(m, V::load(b + i)), V::andnot(m, V::load(a + i))));
    }
    for (; i < n; ++i) out[i] = mask[i] ? b[i] : a[i];
}

// The colour pattern b g r b g r ... as the three 32-bit words that repeat:
// word k holds the pattern's bytes 4k to 4k + 3 (pattern phase k mod 3).
inline void PatternWords(uint32_t color, uint32_t w[3]) {
    const uint32_t c = (color >> 16 & 0xFF) | (color & 0xFF00) | (color & 0xFF) << 16;
    w[0] = c | c << 24;
    w[1] = c >> 8 | c << 16;
    w[2] = c >> 16 | c << 8;
}

// Three registers of the pattern repeat every 3·V::N bytes; the last partial
// period is copied from the registers stored in order.
template <class V>
void Fill24(uint8_t *d, uint32_t color, size_t n) {
    uint32_t w[3];
    PatternWords(color, w);
    const auto p0 = V::pattern(w, 0), p1 = V::pattern(w, V::N / 4), p2 = V::pattern(w, V::N / 2);
    const size_t bytes = 3 * n;
    size_t i = 0;
    for (; i + 3 * V::N <= bytes; i += 3 * V::N) {
        V::store(d + i, p0);
        V::store(d + i + V::N, p1);
        V::store(d + i + 2 * V::N, p2);
    }
    if (i == bytes) return;
    alignas(32) uint8_t tail[3 * V::N];
    V::store(tail, p0);
    V::store(tail + V::N, p1);
    V::store(tail + 2 * V::N, p2);
    std::memcpy(d + i, tail, bytes - i);
}

// Four table entries for the index bytes of x, the low byte's first.
inline __m128i Lookup4(const uint32_t *table, uint32_t x) {
    const __m128i a = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(table[x & 0xFF])),
                                         _mm_cvtsi32_si128(static_cast<int>(table[(x >> 8) & 0xFF])));
    const __m128i b = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(table[(x >> 16) & 0xFF])),
                                         _mm_cvtsi32_si128(static_cast<int>(table[x >> 24])));
    return _mm_unpacklo_epi64(a, b);
}

// The same with each index byte loaded on its own.
inline __m128i Lookup4(const uint32_t *table, const uint8_t *idx) {
    const __m128i a = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(table[idx[0]])),
                                         _mm_cvtsi32_si128(static_cast<int>(table[idx[1]])));
    const __m128i b = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(table[idx[2]])),
                                         _mm_cvtsi32_si128(static_cast<int>(table[idx[3]])));
    return _mm_unpacklo_epi64(a, b);
}

inline uint32_t Indexes4(const uint8_t *idx) {
    uint32_t x;
    std::memcpy(&x, idx, 4);
    return x;
}

// Sixteen table entries in four registers, by scalar loads moved into the
// registers (faster than the gather instruction on the processors measured).
// Half the indexes come from one 32-bit load by shifts and half are loaded
// one by one, which keeps the arithmetic and the load units both busy.
// put(k, entries) takes the registers in order, k = 0 to 3.
template <class Put>
inline void Lookup16(const uint32_t *table, const uint8_t *idx, Put put) {
    put(0, Lookup4(table, idx));
    put(1, Lookup4(table, Indexes4(idx + 4)));
    put(2, Lookup4(table, idx + 8));
    put(3, Lookup4(table, Indexes4(idx + 12)));
}

inline void Lookup32Rows(uint8_t *out, const uint8_t *idx, const uint32_t *table, size_t n) {
    size_t j = 0;
    for (; j + 16 <= n; j += 16) {
        uint8_t *o = out + 4 * j;
        Lookup16(table, idx + j,
                 [o](int k, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 16 * k), v); });
    }
    for (; j < n; ++j) std::memcpy(out + 4 * j, &table[idx[j]], 4);
}

inline __m128i SignExtend16(__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); }

inline void Lookup16Rows(uint8_t *out, const uint8_t *idx, const uint32_t *table, size_t n) {
    size_t j = 0;
    for (; j + 16 <= n; j += 16) {
        uint8_t *o = out + 2 * j;
        __m128i even = _mm_setzero_si128();
        Lookup16(table, idx + j, [o, &even](int k, __m128i v) {
            if (k % 2 == 0) {
                even = SignExtend16(v);
                return;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8 * (k - 1)),
                             _mm_packs_epi32(even, SignExtend16(v)));
        });
    }
    for (; j < n; ++j) std::memcpy(out + 2 * j, &table[idx[j]], 2);
}

// 24-bit pixels from the first three bytes of each entry; each 16-byte store
// writes four bytes past its 12, which the next store overwrites.
template <class V>
void Lookup24(uint8_t *out, const uint8_t *idx, const uint32_t *table, size_t n) {
    size_t j = 0;
    for (; j + 18 <= n; j += 16) {
        uint8_t *o = out + 3 * j;
        Lookup16(table, idx + j, [o](int k, __m128i v) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 12 * k), V::compact24(v));
        });
    }
    for (; j < n; ++j) std::memcpy(out + 3 * j, &table[idx[j]], 3);
}

template <class V>
void Accumulate16(uint16_t *acc, const uint8_t *s, size_t n) {
    size_t i = 0;
    for (; i + V::N / 2 <= n; i += V::N / 2) {
        uint8_t *p = reinterpret_cast<uint8_t *>(acc + i);
        V::store(p, V::add16(V::load(p), V::wordBytes(s + i)));
    }
    for (; i < n; ++i) acc[i] = static_cast<uint16_t>(acc[i] + s[i]);
}

// One pixel of the colour-keyed palette blend, for row tails.
inline void KeyAlphaPixel(uint8_t *d, uint32_t e, int keep) {
    if (!(e >> 24)) return;
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(((e >> (8 * c)) & 0xFF) + ByteDiv255(d[c] * keep));
}

// ⌊(a + b + c + d) / 4⌋ of four byte registers, in bytes: with h = ⌊(a + b)/2⌋,
// l = (a + b) mod 2 and h', l' the same of c and d, the mean is
// ⌊(h + h' + (l AND l'))/2⌋. The rounding-up byte average of x and y is
// ⌊(x + y)/2⌋ + ((x XOR y) AND 1), which gives each floor.
template <class V>
typename V::R Mean4Bytes(typename V::R a, typename V::R b, typename V::R c, typename V::R d) {
    const auto one = V::set8(1);
    const auto l1 = V::and_(V::xor_(a, b), one), l2 = V::and_(V::xor_(c, d), one);
    const auto h1 = V::sub8(V::avg8(a, b), l1), h2 = V::sub8(V::avg8(c, d), l2);
    const auto odd = V::and_(V::xor_(h1, h2), one);
    return V::sub8(V::avg8(h1, h2), V::andnot(V::and_(l1, l2), odd));
}

template <class V>
void Mean4(uint8_t *out, const uint8_t *a, const uint8_t *b, const uint8_t *c, const uint8_t *d, size_t n) {
    size_t i = 0;
    for (; i + V::N <= n; i += V::N)
        V::store(out + i, Mean4Bytes<V>(V::load(a + i), V::load(b + i), V::load(c + i), V::load(d + i)));
    for (; i < n; ++i) out[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i]) >> 2);
}

template <class V>
Kernels MakeKernels() {
    return Kernels{
        Lerp<V>,
        LerpConst<V>,
        {Blend<V, kOpNormal>, Blend<V, kOpAdd>, Blend<V, kOpSub>, Blend<V, kOpMul>, Blend<V, kOpScreen>,
         Blend<V, kOpOverlay>, Blend<V, kOpHardlight>, Blend<V, kOpColordodge>, Blend<V, kOpColorburn>,
         Blend<V, kOpDarken>, Blend<V, kOpLighten>, Blend<V, kOpDifference>},
        // each instruction-set file reads the rows of the alpha-source blend its own way
        {V::template BlendA24<kOpNormal>, V::template BlendA24<kOpAdd>, V::template BlendA24<kOpSub>,
         V::template BlendA24<kOpMul>, V::template BlendA24<kOpScreen>, V::template BlendA24<kOpOverlay>,
         V::template BlendA24<kOpHardlight>, V::template BlendA24<kOpColordodge>,
         V::template BlendA24<kOpColorburn>, V::template BlendA24<kOpDarken>,
         V::template BlendA24<kOpLighten>, V::template BlendA24<kOpDifference>},
        Mask32<V>,
        V::Mask24,
        Mask565<V>,
        Lookup32Rows,
        Shift8<V>,
        AddClamp<V>,
        Select<V>,
        Fill24<V>,
        Mean4<V>,
        V::Halve24,
        V::Double24,
        Accumulate16<V>,
        Lookup24<V>,
        Lookup16Rows,
        V::Rgb24to32,
        V::Rgb24to565,
        V::KeyAlpha24,
    };
}
