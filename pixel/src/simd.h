// The fast-path dispatch table. Every family keeps a scalar reference that
// reads like its formulas; the instruction-set files (simd_sse2.cpp,
// simd_avx2.cpp) fill a table of byte-stream kernels that compute the same
// values bit for bit. The level is chosen once from the processor's features
// and the BLITCORE_SIMD environment variable (scalar, sse2 or avx2), and can
// be forced by tests and benchmarks.
//
// This header is included by the instruction-set files, which are compiled
// with extra target options: it must not define inline functions, or the
// linker could pick an AVX2 copy for code that runs on any processor.
#ifndef BLITCORE_SIMD_H
#define BLITCORE_SIMD_H

#include <cstddef>
#include <cstdint>

namespace blit {

enum SimdLevel { kSimdScalar = 0, kSimdSse2 = 1, kSimdAvx2 = 2 };

// Per-channel blend functions F(d, s) of the blend modes.
enum BlendOp {
    kOpNormal,
    kOpAdd,
    kOpSub,
    kOpMul,
    kOpScreen,
    kOpOverlay,
    kOpHardlight,
    kOpColordodge,
    kOpColorburn,
    kOpDarken,
    kOpLighten,
    kOpDifference,
    kOpCount
};

// Kernels over n bytes. Every ⌊x·y/255⌋ is the exact truncated quotient, the
// value MulTable holds.
struct Kernels {
    // out = ⌊b·w/255⌋ + ⌊a·(255 − w)/255⌋ with a weight byte per byte; out may be a.
    void (*lerp)(uint8_t *out, const uint8_t *a, const uint8_t *b, const uint8_t *w, size_t n);
    // The same with one weight for all bytes.
    void (*lerpConst)(uint8_t *out, const uint8_t *a, const uint8_t *b, int w, size_t n);
    // d = ⌊F(d, s)·e/255⌋ + ⌊d·(255 − e)/255⌋, one kernel per BlendOp.
    void (*blend[kOpCount])(uint8_t *d, const uint8_t *s, const uint8_t *e, size_t n);
    // The same over a row of n pixels: d 24-bit, s 32-bit with alpha in byte 3
    // and e = ⌊opacity·alpha/255⌋.
    void (*blendA24[kOpCount])(uint8_t *d, const uint8_t *s, int opacity, size_t n);
    // Masked transition rows of n pixels with step t = level + m per mask byte
    // m (level within -512..512): t < 0 copies the A pixel, t >= 64 the B
    // pixel, otherwise w = 4t mixes (B·w + A·(255 − w)) / 256, per byte 0-2
    // of 32-bit pixels (byte 3 of d kept) or per 5:6:5 field.
    void (*mask32)(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, size_t n);
    // The 24-bit masked transition over n pixels: t = level + (m XOR flip)
    // per mask byte m (flip 0 or 255, level within -768..512), weight w = 0
    // for t < 0, 255 for t >= 64, 4t between, and each byte of the pixel
    // becomes ⌊b·w/255⌋ + ⌊a·(255 − w)/255⌋.
    void (*mask24)(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, int flip,
                   size_t n);
    void (*mask565)(uint8_t *d, const uint8_t *a, const uint8_t *b, const uint8_t *m, int level, size_t n);
    // 32-bit words out[j] = table[idx[j]] for n indexes, little-endian.
    void (*lookup32)(uint8_t *out, const uint8_t *idx, const uint32_t *table, size_t n);
    // out = (a·(256 − level) + b·level) >> 8, level 0..255.
    void (*shift8)(uint8_t *out, const uint8_t *a, const uint8_t *b, int level, size_t n);
    // out = clamp(src + level), level −255..255.
    void (*addClamp)(uint8_t *out, const uint8_t *src, int level, size_t n);
    // out = mask ? b : a, mask bytes 0 or 0xFF; out may be a.
    void (*select)(uint8_t *out, const uint8_t *a, const uint8_t *b, const uint8_t *mask, size_t n);
    // n pixels of 3 bytes: blue, green and red from bits 16-23, 8-15 and 0-7
    // of color.
    void (*fill24)(uint8_t *d, uint32_t color, size_t n);
    // out = (a + b + c + d) >> 2 per byte; out is none of the inputs.
    void (*mean4)(uint8_t *out, const uint8_t *a, const uint8_t *b, const uint8_t *c, const uint8_t *d,
                  size_t n);
    // n 24-bit pixels, each the mean of two neighbouring pixel pairs:
    // d[3j + c] = (t[6j + c] + t[6j + 3 + c] + b[6j + c] + b[6j + 3 + c]) >> 2.
    void (*halve24)(uint8_t *d, const uint8_t *t, const uint8_t *b, size_t n);
    // n 24-bit source pixels, each written twice: d[6j + k] = s[3j + k mod 3], 0 <= k < 6.
    void (*double24)(uint8_t *d, const uint8_t *s, size_t n);
    // acc[i] += s[i] for n bytes, in 16-bit sums.
    void (*accumulate16)(uint16_t *acc, const uint8_t *s, size_t n);
    // out[3j + c] = byte c of table[idx[j]], c < 3.
    void (*lookup24)(uint8_t *out, const uint8_t *idx, const uint32_t *table, size_t n);
    // 16-bit words out[j] = low 16 bits of table[idx[j]], little-endian.
    void (*lookup16)(uint8_t *out, const uint8_t *idx, const uint32_t *table, size_t n);
    // 24-bit to 32-bit pixels: out[4j + c] = s[3j + c], out[4j + 3] = 255.
    void (*rgb24to32)(uint8_t *out, const uint8_t *s, size_t n);
    // 24-bit (blue, green, red) to 5:6:5 words (r >> 3) << 11 | (g >> 2) << 5 | b >> 3.
    void (*rgb24to565)(uint8_t *out, const uint8_t *s, size_t n);
    // The colour-keyed palette blend over 24-bit pixels: e = table[idx[j]],
    // whose byte 3 is 0 or 255. A pixel whose e has byte 3 zero is kept, any
    // other becomes d[c] = e[c] + ⌊d[c]·keep/255⌋ (byte c of e, c < 3; every
    // sum fits a byte).
    void (*keyAlpha24)(uint8_t *d, const uint8_t *idx, const uint32_t *table, int keep, size_t n);
};

// The active fast kernels, or nullptr when the scalar reference is to run.
const Kernels *FastKernels();

// Forces a level (clamped to what the processor supports); returns the level
// now active. Not thread-safe: for tests and benchmarks, between calls.
int SetSimdLevel(int level);
int ActiveSimdLevel();
int BestSimdLevel();

// Filled by the instruction-set files.
extern const Kernels kSse2Kernels;
extern const Kernels kAvx2Kernels;

}  // namespace blit

#endif
