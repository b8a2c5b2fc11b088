// Helpers of the pixel family tests: running a check at every fast-path level,
// a seeded generator and random surfaces.
#ifndef TESTS_PIXEL_PIXEL_TEST_UTIL_H
#define TESTS_PIXEL_PIXEL_TEST_UTIL_H

#include "pixel/surface_fixture.h"
#include "simd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Runs f once per level the processor supports (scalar reference first), then
// restores the best level.
template <class F>
void ForEachLevel(F f) {
    BmpInfo_InitGlobal();
    for (int level = blit::kSimdScalar; level <= blit::BestSimdLevel(); ++level) {
        blit::SetSimdLevel(level);
        SCOPED_TRACE("simd level " + std::to_string(level));
        f();
    }
    blit::SetSimdLevel(blit::BestSimdLevel());
}

struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
    bool Coin() { return Next() & 1; }
};

inline void FillRandom(TestSurface &s, Rng &rng) {
    const int rowBytes = (s.info.width * s.info.bitsPerPixel + 7) / 8;
    for (int y = 0; y < s.info.height; ++y)
        for (int i = 0; i < rowBytes; ++i) s.Row(y)[i] = static_cast<uint8_t>(rng.Next());
}

// The 0x00BBGGRR value of a 24-bit or 32-bit pixel.
inline uint32_t Bgr(TestSurface &s, int x, int y) {
    const uint8_t *p = s.At(x, y);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

inline void SetPixel(TestSurface &s, int x, int y, int b, int g, int r, int a = -1) {
    uint8_t *p = s.At(x, y);
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
    if (a >= 0) p[3] = static_cast<uint8_t>(a);
}

// Every image byte of two surfaces of the same shape are equal.
inline bool SameImage(TestSurface &a, TestSurface &b) {
    const int rowBytes = (a.info.width * a.info.bitsPerPixel + 7) / 8;
    for (int y = 0; y < a.info.height; ++y)
        if (std::memcmp(a.Row(y), b.Row(y), rowBytes)) return false;
    return true;
}

inline void CopyImage(TestSurface &to, TestSurface &from) {
    const int rowBytes = (to.info.width * to.info.bitsPerPixel + 7) / 8;
    for (int y = 0; y < to.info.height; ++y) std::memcpy(to.Row(y), from.Row(y), rowBytes);
}

#endif
