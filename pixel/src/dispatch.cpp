// Chooses the fast kernels once: the best level the processor supports,
// lowered by BLITCORE_SIMD=scalar|sse2|avx2 when that is set.
#include "simd.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace blit {
namespace {

// -1 until the first call chooses; any thread may make that first call, and
// all of them choose the same level.
std::atomic<int> g_level{-1};

int Detect() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return kSimdAvx2;
    if (__builtin_cpu_supports("sse2")) return kSimdSse2;
#endif
    return kSimdScalar;
}

int FromEnvironment(int best) {
    const char *v = std::getenv("BLITCORE_SIMD");
    if (!v) return best;
    int want = best;
    if (!std::strcmp(v, "scalar"))
        want = kSimdScalar;
    else if (!std::strcmp(v, "sse2"))
        want = kSimdSse2;
    else if (!std::strcmp(v, "avx2"))
        want = kSimdAvx2;
    return want < best ? want : best;
}

}  // namespace

int BestSimdLevel() {
    static const int best = Detect();
    return best;
}

int ActiveSimdLevel() {
    int level = g_level.load(std::memory_order_relaxed);
    if (level < 0) {
        level = FromEnvironment(BestSimdLevel());
        g_level.store(level, std::memory_order_relaxed);
    }
    return level;
}

int SetSimdLevel(int level) {
    const int best = BestSimdLevel();
    level = level < kSimdScalar ? kSimdScalar : level > best ? best : level;
    g_level.store(level, std::memory_order_relaxed);
    return level;
}

const Kernels *FastKernels() {
    switch (ActiveSimdLevel()) {
        case kSimdAvx2: return &kAvx2Kernels;
        case kSimdSse2: return &kSse2Kernels;
        default: return nullptr;
    }
}

}  // namespace blit
