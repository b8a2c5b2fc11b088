// The fast paths against the scalar reference: the kernels over exhaustive
// byte tables, and every fast family over random surfaces, rectangles and
// parameters. A random case is rebuilt from its seed at each level and the
// destination's whole memory (guards and row padding included) must match
// the reference byte for byte; a failure names the seed.
#include "internal.h"
#include "pixel/pixel_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The native build checks every byte triple; the Windows build, run under
// an emulation layer, a spread of weights.
#if defined(_WIN32)
const int kWeightStep = 17;
// Seeds that CheckCase runs through for each random family. Each one costs a scalar run plus a run
// per fast level.
const int kTrials = 60;
#else
// A step of 1 visits all 256 weights. The other build's 17 divides 255, so its weights are 0, 17,
// 34 and so on to 238 and 255: 16 of them, both ends included.
const int kWeightStep = 1;
// A trial number is added to a fixed base to form the seed, so a larger count keeps the earlier
// cases and appends new ones.
const int kTrials = 150;
#endif

// All 65,536 pairs of two bytes, laid out as two parallel streams. Entry 0 is padding and the
// pairs sit at 1 to 65536, so callers pass data() + 1 and check from index 1. For i = 0x1234,
// a[0x1235] is 0x34 and b[0x1235] is 0x12.
struct Pairs {
    std::vector<uint8_t> a, b;
    Pairs() : a(65536 + 1), b(65536 + 1) {
        for (int i = 0; i < 65536; ++i) {
            a[i + 1] = static_cast<uint8_t>(i & 0xFF);  // odd start: unaligned streams
            b[i + 1] = static_cast<uint8_t>(i >> 8);
        }
    }
};

// Calls f with the kernel table of each fast level in turn. It starts at kSimdSse2 because the
// table pointer is dereferenced here and is null at the scalar level. Where the processor offers
// no fast level, f is not called at all.
template <class F>
void ForEachFastLevel(F f) {
    BmpInfo_InitGlobal();
    for (int level = blit::kSimdSse2; level <= blit::BestSimdLevel(); ++level) {
        blit::SetSimdLevel(level);
        SCOPED_TRACE("simd level " + std::to_string(level));
        f(*blit::FastKernels());
    }
    // A failing ASSERT inside f leaves only f, so the loop goes on to the next level and this line
    // still puts the best level back for later tests.
    blit::SetSimdLevel(blit::BestSimdLevel());
}

// Holds the two blending kernels to one formula: lerp reads a weight per byte, lerpConst takes a
// single weight for the row. The expected value is the sum of two separate Mul results, so a
// kernel that scales the whole sum once need not agree with it.
TEST(KernelTables, LerpIsExactForEveryTriple) {
    Pairs p;
    std::vector<uint8_t> out(65536 + 1), w(65536 + 1);
    ForEachFastLevel([&](const blit::Kernels &k) {
        for (int wt = 0; wt < 256; wt += (wt == 255 - kWeightStep + 1 ? 1 : kWeightStep)) {
            // Each pass gives the whole row the same weight, so the passes together meet every
            // pair with each weight, and the same expected values serve lerpConst below.
            std::fill(w.begin(), w.end(), static_cast<uint8_t>(wt));
            k.lerp(out.data() + 1, p.a.data() + 1, p.b.data() + 1, w.data() + 1, 65536);
            for (int i = 1; i <= 65536; ++i)
                ASSERT_EQ(out[i], blit::Mul(p.b[i], wt) + blit::Mul(p.a[i], 255 - wt))
                    << "w " << wt << " i " << i;
            k.lerpConst(out.data() + 1, p.a.data() + 1, p.b.data() + 1, wt, 65536);
            for (int i = 1; i <= 65536; ++i)
                ASSERT_EQ(out[i], blit::Mul(p.b[i], wt) + blit::Mul(p.a[i], 255 - wt))
                    << "w " << wt << " i " << i;
            if (wt == 255) break;
        }
    });
}

// Three kernels share one set of pairs. The shift8 reference equals a * (256 - level) + b * level
// before its shift, so it cannot go negative even where b is below a. Level 255 stops short of b:
// a = 0, b = 255 gives 65025 >> 8 = 254.
TEST(KernelTables, ShiftAndClampAreExact) {
    Pairs p;
    std::vector<uint8_t> out(65536 + 1);
    ForEachFastLevel([&](const blit::Kernels &k) {
        for (int level = 0; level < 256; level += kWeightStep) {
            k.shift8(out.data() + 1, p.a.data() + 1, p.b.data() + 1, level, 65536);
            for (int i = 1; i <= 65536; ++i)
                ASSERT_EQ(out[i], (p.a[i] * 256 + (p.b[i] - p.a[i]) * level) >> 8) << level;
        }
        // Levels of both signs push sums below 0 and above 255. The row of 255 bytes is no
        // multiple of 16 or 32, so a kernel working in such steps also has a remainder to handle.
        for (int level = -255; level <= 255; ++level) {
            k.addClamp(out.data() + 1, p.a.data() + 1, level, 255);
            for (int i = 1; i <= 255; ++i) ASSERT_EQ(out[i], blit::Clamp(p.a[i] + level)) << level;
        }
        std::vector<uint8_t> mask(65536 + 1);
        // Mask bytes are either all ones or all zeros. The pattern FF, 0, 0, FF, 0 repeats every 5
        // bytes, and as 5 shares no factor with 16, each position within a 16-byte step meets both
        // values.
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = (i * 7 % 5) < 2 ? 0xFF : 0;
        k.select(out.data() + 1, p.a.data() + 1, p.b.data() + 1, mask.data() + 1, 65536);
        for (int i = 1; i <= 65536; ++i) ASSERT_EQ(out[i], mask[i] ? p.b[i] : p.a[i]);
    });
}

// Every (d, s, e) of each blend mode through the public blit: destination
// columns hold d, source rows s, and the image for weight e has alpha e.
TEST(KernelTables, BlendModesMatchTheReferenceForEveryTriple) {
    // Adding a mode to this list is enough to have it compared here. The random blend test keeps a
    // list of its own, whose index range must be changed along with it.
    const unsigned modes[] = {0, 2, 3, 4, 6, 7, 8, 9, 10, 11, 17, 18};
    TestSurface src(256, 256, 32), base(256, 256, 24);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The three channels run through the 256 destination values in different orders, by x,
            // 255 - x and x ^ 0x55. Each channel still meets every pair of d and s, and a mix-up
            // of channels changes the result.
            SetPixel(base, x, y, x, 255 - x, x ^ 0x55);
            // No alpha is given here, so SetPixel leaves byte 3 alone; the loop over e writes it
            // before each comparison.
            SetPixel(src, x, y, y, y, 255 - y);
        }
    std::vector<TestSurface *> refs;
    BmpInfo_InitGlobal();
    for (unsigned mode : modes) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        for (int e = 0; e < 256; e += (e == 255 - kWeightStep + 1 ? 1 : kWeightStep)) {
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) src.At(x, y)[3] = static_cast<uint8_t>(e);
            // The blend reads its destination, so the reference and each fast run start from a
            // fresh copy of base. Reusing a drawn surface would feed one result into the next.
            TestSurface ref(256, 256, 24);
            CopyImage(ref, base);
            blit::SetSimdLevel(blit::kSimdScalar);
            BmpInfo24_EffectBmpInfoA24(&ref.info, nullptr, nullptr, &src.info, nullptr, 255, mode);
            for (int level = blit::kSimdSse2; level <= blit::BestSimdLevel(); ++level) {
                blit::SetSimdLevel(level);
                TestSurface fast(256, 256, 24);
                CopyImage(fast, base);
                BmpInfo24_EffectBmpInfoA24(&fast.info, nullptr, nullptr, &src.info, nullptr, 255, mode);
                // Only the image bytes are compared here, not the row padding or guards; the
                // random cases compare the whole memory.
                ASSERT_TRUE(SameImage(ref, fast)) << "e " << e << " level " << level;
            }
            if (e == 255) break;
        }
    }
    blit::SetSimdLevel(blit::BestSimdLevel());
}

// ---- random cases ----

struct Random : Rng {
    using Rng::Rng;
    // Half of the sizes are drawn from 1 to 20, so rows shorter than one vector step, or just past
    // one, come up often. The others reach 300 for rows with many full steps.
    int Size() { return Coin() ? Range(1, 20) : Range(1, 300); }
    // Sources are as often as not exactly as large as their rows.
    TestSurface *Surface(int w, int h, int bpp) {
        // One draw decides both extras, so a surface has either no padding argument and no guard
        // bytes or the full guard with a random padding argument.
        const bool tight = Coin();
        // The caller owns the new surface. C++ leaves open the order in which the draws among
        // these arguments are evaluated, so a seed names the same case only within one build.
        auto *s =
            new TestSurface(w, h, bpp, Coin(), tight ? 0 : Range(0, 9), tight ? 0 : TestSurface::kGuardBytes);
        // The random contents come from the same generator, so a surface's size decides how many
        // draws it uses up and thereby all that is drawn after it.
        FillRandom(*s, *this);
        return s;
    }
    // A random size for callers that need no relation between their surfaces. Heights stay at 24
    // or less to keep a trial cheap.
    TestSurface *Surface(int bpp) { return Surface(Size(), Range(1, 24), bpp); }
    BlitRect Rect(int w, int h) {
        BlitRect rc;
        // The four edges are drawn independently, up to 8 pixels outside the surface on each side.
        // Left may therefore lie beyond right, and top beyond bottom, so empty and reversed
        // rectangles are part of the cases.
        BURT_Set(&rc, Range(-8, w + 8), Range(-8, h + 8), Range(-8, w + 8), Range(-8, h + 8));
        return rc;
    }
    // Positions run from 10 pixels before the surface to exactly its width or height, where
    // nothing of a picture placed there can overlap. The braces evaluate left to right, so x is
    // drawn before y.
    BlitPoint Point(int w, int h) { return BlitPoint{Range(-10, w), Range(-10, h)}; }
    // Gives 0 and 255 about a quarter of the time each. An even draw from 0 to 255 would hit each
    // of these ends only once in 256 cases.
    int Opacity() {
        switch (Range(0, 3)) {
            case 0: return 0;
            case 1: return 255;
            default: return Range(0, 255);
        }
    }
    // Alpha bytes of a 32-bit source: a mix of transparent, opaque and partial.
    void Alphas(TestSurface &s) {
        for (int y = 0; y < s.info.height; ++y)
            for (int x = 0; x < s.info.width; ++x) {
                // Chosen per pixel, so transparent, opaque and partial pixels stand side by side
                // within one vector step. About half of the pixels take a random alpha.
                const int k = Range(0, 3);
                s.At(x, y)[3] = static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 255 : Next());
            }
    }
};

// Builds a case from the seed, runs it at the active level and returns the
// destination's memory.
using Case = std::function<std::vector<uint8_t>(uint64_t seed)>;

// Draws the destination from r after the caller has drawn its sources, then lets draw go on with
// the same generator. This order is part of what a seed means. The memory is returned by value, so
// the result outlives the surface.
template <class Draw>
std::vector<uint8_t> WithDestination(Random &r, int bpp, Draw draw) {
    std::unique_ptr<TestSurface> dst(r.Surface(bpp));
    draw(*dst);
    return dst->Memory();
}

// Runs each seed first at the scalar level for the reference, then again at each fast level. The
// run function must take everything from its seed: state carried from one call to the next would
// look like a difference between levels.
void CheckCase(const char *name, const Case &run) {
    BmpInfo_InitGlobal();
    for (int trial = 0; trial < kTrials; ++trial) {
        // The failure message prints this seed in decimal; passing that number to the case
        // rebuilds it.
        const uint64_t seed = 0x5EED0000u + trial;
        blit::SetSimdLevel(blit::kSimdScalar);
        const std::vector<uint8_t> ref = run(seed);
        for (int level = blit::kSimdSse2; level <= blit::BestSimdLevel(); ++level) {
            blit::SetSimdLevel(level);
            // The case is built anew for this comparison, since drawing has already changed the
            // surfaces of the previous run.
            ASSERT_TRUE(run(seed) == ref) << name << ": seed " << seed << " differs at level " << level;
        }
    }
    blit::SetSimdLevel(blit::BestSimdLevel());
}

TEST(FastPaths, AlphaAndBlendModes) {
    CheckCase("blend", [](uint64_t seed) {
        Random r(seed);
        std::unique_ptr<TestSurface> src(r.Surface(32));
        r.Alphas(*src);
        const unsigned modes[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17, 18};
        // The upper bound is the last index of the 13 modes above and must follow when the list
        // changes.
        const unsigned mode = modes[r.Range(0, 12)];
        const int opacity = r.Opacity();
        return WithDestination(r, 24, [&](TestSurface &dst) {
            BlitRect clip = r.Rect(dst.info.width, dst.info.height),
                     sr = r.Rect(src->info.width, src->info.height);
            BlitPoint at = r.Point(dst.info.width, dst.info.height);
            const bool useClip = r.Coin(), useRect = r.Coin();
            // About one case in six goes to the plain alpha blit, which takes neither opacity nor
            // mode. Both are drawn beforehand in any case.
            if (r.Range(0, 5) == 0)
                BmpInfo24_BltBmpInfoA24(&dst.info, useClip ? &clip : nullptr, &at, &src->info,
                                        useRect ? &sr : nullptr);
            else
                BmpInfo24_EffectBmpInfoA24(&dst.info, useClip ? &clip : nullptr, &at, &src->info,
                                           useRect ? &sr : nullptr, opacity, mode);
        });
    });
}

TEST(FastPaths, ColourKeyAlpha) {
    CheckCase("key alpha", [](uint64_t seed) {
        Random r(seed);
        std::unique_ptr<TestSurface> src(r.Surface(8));
        // 256 entries of 4 bytes. The surface holds only a pointer to this local array, which
        // stays alive because the drawing happens before the lambda returns.
        uint8_t palette[1024];
        for (uint8_t &b : palette) b = static_cast<uint8_t>(r.Next());
        src->info.palette = palette;
        // Three sorts of key: -1, an index the picture may contain, and a number above 255 that no
        // 8-bit pixel can equal. Both random values are drawn whichever entry is picked next.
        const int keys[] = {-1, r.Range(0, 255), r.Range(256, 4000)};
        const int key = keys[r.Range(0, 2)];
        const int opacity = r.Opacity();
        return WithDestination(r, 24, [&](TestSurface &dst) {
            BlitRect sr = r.Rect(src->info.width, src->info.height);
            BlitPoint at = r.Point(dst.info.width, dst.info.height);
            BmpInfo24_BltBmpInfo8_ColorKey_Alpha(&dst.info, nullptr, &at, &src->info,
                                                 r.Coin() ? &sr : nullptr, key, opacity);
        });
    });
}

TEST(FastPaths, CrossFadesAndMaskedTransitions) {
    CheckCase("transitions", [](uint64_t seed) {
        Random r(seed);
        // One size ties the surfaces of a case together. The pictures are made from it with up to
        // 3 spare columns and rows, so that they overlap the destination at most offsets.
        const int w = r.Size(), h = r.Range(1, 24);
        std::unique_ptr<TestSurface> a(r.Surface(w + r.Range(0, 3), h + r.Range(0, 3), 24));
        std::unique_ptr<TestSurface> b(r.Surface(w + r.Range(0, 3), h + r.Range(0, 3), 24));
        // The mask may be one pixel narrower than the destination or up to two wider, so the cases
        // include rows where the mask is the shortest surface.
        std::unique_ptr<TestSurface> mask(r.Surface(w + r.Range(-1, 2), h, 8));
        // Offsets from -1 to 3 start before a picture's edge or use up its spare pixels and more,
        // so the usable part can be smaller than the destination.
        const BlitPoint atA = {r.Range(-1, 3), r.Range(-1, 3)}, atB = {r.Range(-1, 3), r.Range(-1, 3)};
        const int kind = r.Range(0, 5);
        // Each kind gets levels past both ends of its useful range, except the dither, which stays
        // at 0 to 8. For the masked kinds, mask bytes of 0 to 255 are added in the row kernel's
        // terms: -300 gives at most -45, all A, and 340 is above 64, all B.
        const int level = kind == 1 ? r.Range(0, 8) : kind == 0 ? r.Range(-20, 275) : r.Range(-300, 340);
        const int mode = r.Range(0, 1);
        std::unique_ptr<TestSurface> dst(r.Surface(w, h, 24));
        switch (kind) {
            case 0: BmpInfo24_BltOverlapEx(&dst->info, &a->info, &atA, &b->info, &atB, level); break;
            case 1: BmpInfo24_BltOverlapDither(&dst->info, &a->info, &atA, &b->info, &atB, level); break;
            case 2: BmpInfo24_BltAlphaMask(&dst->info, &a->info, &b->info, &mask->info, level, mode); break;
            case 3:
                BmpInfo24_BltAlphaMaskEx(&dst->info, &a->info, &atA, &b->info, &atB, &mask->info, level);
                break;
            default: {
                // the 16-bit and 32-bit members on surfaces of their own depth
                const int bpp = kind == 4 ? 32 : 16;
                // One source may be wider than the destination and the other taller, so neither
                // picture's size alone can stand for the area to draw.
                std::unique_ptr<TestSurface> wa(r.Surface(w + r.Range(0, 2), h, bpp)),
                    wb(r.Surface(w, h + r.Range(0, 2), bpp));
                std::unique_ptr<TestSurface> wd(r.Surface(w, h, bpp));
                if (bpp == 32)
                    BmpInfo32_BltAlphaMask(&wd->info, &wa->info, &wb->info, &mask->info, level);
                else
                    BmpInfoX_BltAlphaMask(&wd->info, &wa->info, &wb->info, &mask->info, level);
                // These kinds leave dst untouched, so the memory to compare is that of wd.
                return wd->Memory();
            }
        }
        return dst->Memory();
    });
}

TEST(FastPaths, FadeGradientAndOverlap) {
    CheckCase("fades", [](uint64_t seed) {
        Random r(seed);
        const int w = r.Size(), h = r.Range(1, 24);
        std::unique_ptr<TestSurface> a(r.Surface(w, h, 24)), b(r.Surface(w, h, 24));
        // The destination can be one row taller than both pictures. That row has no source, and
        // whatever the reference does with it the fast levels must repeat.
        std::unique_ptr<TestSurface> dst(r.Surface(w, h + r.Range(0, 1), 24));
        switch (r.Range(0, 2)) {
            case 0: BmpInfo24_BltFadeIO(&dst->info, &a->info, r.Range(-300, 300)); break;
            case 1: BmpInfo_BltOverLap(&dst->info, &a->info, &b->info, r.Range(-10, 265)); break;
            default: {
                // The rectangle can reach outside the surface or be reversed, so the gradient is
                // also compared where only part of it, or nothing, is visible.
                const BlitRect rc = r.Rect(w, h);
                BmpInfo24_Grade(&dst->info, &rc, r.Next() & 0xFFFFFF, r.Next() & 0xFFFFFF, r.Opacity(),
                                r.Opacity());
            }
        }
        return dst->Memory();
    });
}

}  // namespace

namespace {

// SetSimdLevel returns the level it really put in force, which is what the checks read. Numbers
// outside the range from scalar to best are brought to the nearer end: 99 gives the best level, -3
// the scalar one.
TEST(Dispatch, ForcedLevelsAreClampedToTheProcessor) {
    const int best = blit::BestSimdLevel();
    std::printf("best fast-path level: %d\n", best);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_GE(best, blit::kSimdSse2);  // both builds target SSE2 processors
#endif
    EXPECT_EQ(blit::SetSimdLevel(blit::kSimdScalar), blit::kSimdScalar);
    // The scalar level has no kernel table. This is why ForEachFastLevel, which dereferences the
    // pointer, must not include that level.
    EXPECT_EQ(blit::FastKernels(), nullptr);
    EXPECT_EQ(blit::SetSimdLevel(99), best);
    EXPECT_NE(blit::FastKernels(), nullptr);
    EXPECT_EQ(blit::SetSimdLevel(-3), blit::kSimdScalar);
    // The checks above leave the scalar level active; later tests in the same process expect the
    // best one.
    blit::SetSimdLevel(best);
}

// Run by its own test entries with BLITCORE_SIMD set and FIG_EXPECT_SIMD
// naming the level that must result.
TEST(Dispatch, EnvironmentChoosesTheLevel) {
    // Must run in a process of its own: the other tests here set levels explicitly, which would
    // replace the one chosen from the environment.
    const char *expect = std::getenv("FIG_EXPECT_SIMD");
    if (!expect) GTEST_SKIP() << "run with BLITCORE_SIMD and FIG_EXPECT_SIMD";
    int want = std::atoi(expect);
    // Lowered to what the processor offers, so that an entry asking for a high level also passes
    // on a lesser machine.
    if (want > blit::BestSimdLevel()) want = blit::BestSimdLevel();
    EXPECT_EQ(blit::ActiveSimdLevel(), want);
}

}  // namespace

namespace {

// Destinations with a byte 3 to keep.
void FillPattern2(TestSurface &d32, TestSurface &d16) {
    // The same arguments for reference and fast surfaces, so bytes that a transition leaves alone
    // compare equal.
    d32.FillPattern(77);
    d16.FillPattern(78);
}

// The 32-bit and 5:6:5 masked transitions over every step of the band and
// both sides: each pixel of A and B takes a different value (all 65,536
// words for 5:6:5), the mask is 0, so the level is the step.
TEST(KernelTables, MaskedTransitionsMatchTheReferenceForEveryStep) {
    TestSurface a32(256, 256, 32), b32(256, 256, 32), mask(256, 256, 8), a16(256, 256, 16), b16(256, 256, 16);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Byte 3 is 7 in A and 250 in B. SameImage compares all four bytes, so a fast path
            // that treats byte 3 differently from the reference fails.
            SetPixel(a32, x, y, x, y, x ^ y, 7);
            SetPixel(b32, x, y, y, x, 255 - x, 250);
            // 40503 is odd, so multiplying by it modulo 65536 only reorders the words: B also
            // holds each 5:6:5 value once, paired with a different one of A. For i = 1 and 2, j is
            // 40503 and 15470.
            const unsigned i = static_cast<unsigned>(y * 256 + x), j = (i * 40503u) & 0xFFFFu;
            a16.At(x, y)[0] = static_cast<uint8_t>(i);
            a16.At(x, y)[1] = static_cast<uint8_t>(i >> 8);
            b16.At(x, y)[0] = static_cast<uint8_t>(j);
            b16.At(x, y)[1] = static_cast<uint8_t>(j >> 8);
        }
    // Two steps below 0 and up to 65, so the switch to a pure picture is crossed at both ends of
    // the band.
    for (int level = -2; level <= 65; ++level) {
        SCOPED_TRACE("step " + std::to_string(level));
        blit::SetSimdLevel(blit::kSimdScalar);
        TestSurface r32(256, 256, 32), r16(256, 256, 16);
        FillPattern2(r32, r16);
        BmpInfo32_BltAlphaMask(&r32.info, &a32.info, &b32.info, &mask.info, level);
        BmpInfo16_565_BltAlphaMask(&r16.info, &a16.info, &b16.info, &mask.info, level);
        for (int simd = blit::kSimdSse2; simd <= blit::BestSimdLevel(); ++simd) {
            blit::SetSimdLevel(simd);
            TestSurface f32(256, 256, 32), f16(256, 256, 16);
            FillPattern2(f32, f16);
            BmpInfo32_BltAlphaMask(&f32.info, &a32.info, &b32.info, &mask.info, level);
            BmpInfo16_565_BltAlphaMask(&f16.info, &a16.info, &b16.info, &mask.info, level);
            ASSERT_TRUE(SameImage(r32, f32)) << "32-bit, level " << simd;
            ASSERT_TRUE(SameImage(r16, f16)) << "5:6:5, level " << simd;
        }
    }
    blit::SetSimdLevel(blit::BestSimdLevel());
}

}  // namespace

namespace {

// ---- the row kernels of the fills, the shade, the scaling, the look-ups,
// the conversions and the colour-keyed blend, over exhaustive tables ----

// Output buffers with a guard zone after the bytes a kernel may write.
struct Out {
    // Byte 0 is a guard, the output follows from byte 1, and 32 guard bytes close the buffer. That
    // is room for one 32-byte store beginning right after the output, which then shows up in
    // GuardFrom instead of leaving the vector.
    std::vector<uint8_t> mem;
    explicit Out(size_t bytes) : mem(bytes + 1 + 32, 0xCD) {}
    uint8_t *at() { return mem.data() + 1; }  // odd start: unaligned rows
    // Takes the same byte count as the constructor. A smaller one would count output bytes as
    // guard.
    bool GuardFrom(size_t bytes) const {
        for (size_t i = 1 + bytes; i < mem.size(); ++i)
            if (mem[i] != 0xCD) return false;
        return mem[0] == 0xCD;
    }
};

// The mean is rounded down once, after all four bytes are summed. For 1, 1, 1, 0 it is 3 >> 2 = 0,
// whereas byte averages that round up, applied in two stages, would give 1.
TEST(KernelTables, MeanOfFourIsExactForEveryPairOfTheFirstTwo) {
    Pairs p;
    std::vector<uint8_t> c(65536 + 1), d(65536 + 1), out(65536 + 1);
    ForEachFastLevel([&](const blit::Kernels &k) {
        for (int t = 0; t < 256; t += (t == 255 - kWeightStep + 1 ? 1 : kWeightStep)) {
            for (int i = 1; i <= 65536; ++i) {
                c[i] = static_cast<uint8_t>(t);
                // Derived from the other three, so the fourth byte changes from position to
                // position and the sums take all remainders of 4.
                d[i] = static_cast<uint8_t>(p.a[i] ^ p.b[i] ^ t);
            }
            k.mean4(out.data() + 1, p.a.data() + 1, p.b.data() + 1, c.data() + 1, d.data() + 1, 65536);
            for (int i = 1; i <= 65536; ++i)
                ASSERT_EQ(out[i], (p.a[i] + p.b[i] + c[i] + d[i]) >> 2) << "t " << t << " i " << i;
            if (t == 255) break;
        }
    });
}

// The mean depends on the pairs (a, b) and (c, d) only through their sums,
// in the arithmetic of the kernels too: every pair of sums covers them all.
TEST(KernelTables, MeanOfFourIsExactForEveryPairOfSums) {
    // Two bytes sum to 0 up to 510, which makes 511 sums for each pair and one output byte for
    // each combination.
    const size_t n = 511 * 511;
    std::vector<uint8_t> a(n), b(n), c(n), d(n);
    for (int s1 = 0; s1 <= 510; ++s1)
        for (int s2 = 0; s2 <= 510; ++s2) {
            const size_t i = static_cast<size_t>(s1) * 511 + s2;
            // Splits s1 unevenly and s2 evenly, with all parts within a byte: 300 becomes 255 and
            // 45, while 301 as s2 becomes 150 and 151.
            a[i] = static_cast<uint8_t>(s1 < 255 ? s1 : 255);
            b[i] = static_cast<uint8_t>(s1 - a[i]);
            c[i] = static_cast<uint8_t>(s2 / 2);
            d[i] = static_cast<uint8_t>(s2 - c[i]);
        }
    ForEachFastLevel([&](const blit::Kernels &k) {
        Out out(n);
        k.mean4(out.at(), a.data(), b.data(), c.data(), d.data(), n);
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(out.at()[i], (a[i] + b[i] + c[i] + d[i]) >> 2) << "sums " << i / 511 << ", " << i % 511;
        ASSERT_TRUE(out.GuardFrom(n));
    });
}

// The 24-bit masked transition's row kernel at every step around the band,
// for both ways of reading the mask, over every pair of A and B bytes; then
// mask bytes of every value, and every row length for the row ends.
TEST(KernelTables, MaskedTransition24IsExactForEveryStepAndPair) {
    const size_t n = 65536;
    std::vector<uint8_t> a(3 * n), b(3 * n), m(n);
    for (size_t j = 0; j < n; ++j)
        for (int c = 0; c < 3; ++c) {
            // The offset of 85 per channel only rotates the low byte, so each channel still meets
            // every pair of A and B, while the three channels of a pixel differ in A.
            a[3 * j + c] = static_cast<uint8_t>((j + 85 * c) & 0xFF);
            b[3 * j + c] = static_cast<uint8_t>(j >> 8);
        }
    // Below step 0 the result is all A, from 64 on all B, and between them the weight grows by 4 a
    // step. Step 40 weighs B with 160; step 63 gives 252, so the last step to 255 is a smaller
    // one.
    auto weight = [](int t) { return t < 0 ? 0 : t >= 64 ? 255 : 4 * t; };
    auto expect = [&](size_t i, int t) {
        const int w = weight(t);
        return blit::Mul(b[i], w) + blit::Mul(a[i], 255 - w);
    };
    ForEachFastLevel([&](const blit::Kernels &k) {
        // The kernel reads a mask byte as m ^ flip, so 255 inverts the mask. Filling the mask with
        // flip itself makes it read as 0 either way, and the level alone is then the step.
        for (int flip : {0, 255}) {
            std::fill(m.begin(), m.end(), static_cast<uint8_t>(flip));  // each byte reads as 0
            for (int level = -3; level <= 66; level += (level < 0 || level > 62 ? 1 : kWeightStep)) {
                Out out(3 * n);
                k.mask24(out.at(), a.data(), b.data(), m.data(), level, flip, n);
                for (size_t i = 0; i < 3 * n; ++i)
                    ASSERT_EQ(out.at()[i], expect(i, level))
                        << "step " << level << " flip " << flip << " byte " << i;
                ASSERT_TRUE(out.GuardFrom(3 * n));
            }
            // 37 is odd, so each run of 256 pixels holds every mask value once. The added j >> 8
            // shifts the order from run to run, so a given A byte meets all mask values.
            for (size_t j = 0; j < n; ++j) m[j] = static_cast<uint8_t>(j * 37 + (j >> 8));
            // From levels where no mask byte can reach the band to levels where all are past it.
            // -256 plus 255 is -1, still all A; at -100, bytes read as 101 to 163 give a mixture;
            // 200 and 512 are all B.
            for (int level : {-768, -300, -256, -100, -1, 0, 40, 200, 512}) {
                Out out(3 * n);
                k.mask24(out.at(), a.data(), b.data(), m.data(), level, flip, n);
                for (size_t i = 0; i < 3 * n; ++i)
                    ASSERT_EQ(out.at()[i], expect(i, level + (m[i / 3] ^ flip)))
                        << "level " << level << " byte " << i;
            }
            for (size_t len = 0; len <= 70; ++len) {
                // The short rows are taken from the end of the arrays, so reading past the row
                // also means reading past the vectors. Lengths up to 70 give every remainder of
                // 16-pixel and 32-pixel steps.
                const size_t from = n - len;
                Out out(3 * len);
                // At level -20 the mixture covers bytes read as 21 to 83; lower and higher ones
                // give pure A and pure B within the same short rows.
                k.mask24(out.at(), a.data() + 3 * from, b.data() + 3 * from, m.data() + from, -20, flip, len);
                for (size_t i = 0; i < 3 * len; ++i)
                    ASSERT_EQ(out.at()[i], expect(3 * from + i, -20 + (m[from + i / 3] ^ flip)))
                        << "length " << len;
                ASSERT_TRUE(out.GuardFrom(3 * len)) << "length " << len;
            }
        }
    });
}

// Every pair of horizontal neighbours in the top row, against a bottom row
// that changes with each pass; then every row length for the row ends.
TEST(KernelTables, HalvingIsExactForEveryPairOfNeighbours) {
    const size_t n = 65536;
    std::vector<uint8_t> top(6 * n), bottom(6 * n);
    for (size_t j = 0; j < n; ++j)
        for (int c = 0; c < 3; ++c) {
            // Each output pixel j has two source pixels of its own, at 6 * j and 6 * j + 3: the
            // left one holds the low byte of j and the right one the high byte.
            top[6 * j + c] = static_cast<uint8_t>(j & 0xFF);
            top[6 * j + 3 + c] = static_cast<uint8_t>(j >> 8);
        }
    ForEachFastLevel([&](const blit::Kernels &k) {
        for (int t = 0; t < 256; t += 51) {
            for (size_t i = 0; i < bottom.size(); ++i) bottom[i] = static_cast<uint8_t>(i * 7 + (i >> 9) + t);
            Out out(3 * n);
            k.halve24(out.at(), top.data(), bottom.data(), n);
            for (size_t j = 0; j < n; ++j)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = 6 * j + c;
                    // The four terms are the 2 by 2 block of one channel: i + 3 is the same
                    // channel of the next pixel. They are summed first and rounded down once.
                    ASSERT_EQ(out.at()[3 * j + c], (top[i] + top[i + 3] + bottom[i] + bottom[i + 3]) >> 2)
                        << "pixel " << j << " pass " << t;
                }
            ASSERT_TRUE(out.GuardFrom(3 * n));
        }
        // These rows reuse the bottom values left by the last pass above. Each is copied to a
        // vector of its exact length, so a kernel has no spare bytes to read after the end.
        for (size_t len = 0; len <= 40; ++len) {
            // rows of exactly 2·len source pixels
            const std::vector<uint8_t> t(top.end() - 6 * len, top.end()),
                b(bottom.end() - 6 * len, bottom.end());
            Out out(3 * len);
            k.halve24(out.at(), t.data(), b.data(), len);
            for (size_t i = 0; i < 3 * len; ++i) {
                // Maps an output byte to the left pixel of its block. Output byte 4 is channel 1
                // of pixel 1, so it reads source bytes 7 and 10.
                const size_t s = 6 * (i / 3) + i % 3;
                ASSERT_EQ(out.at()[i], (t[s] + t[s + 3] + b[s] + b[s + 3]) >> 2) << "length " << len;
            }
            ASSERT_TRUE(out.GuardFrom(3 * len)) << "length " << len;
        }
    });
}

TEST(KernelTables, FillWritesTheColourAtEveryLength) {
    const uint32_t colours[] = {0x000000u, 0xFFFFFFu, 0x123456u, 0xFEDCBAu, 0x0000FFu};
    ForEachFastLevel([&](const blit::Kernels &k) {
        for (uint32_t colour : colours) {
            // The colour's high byte comes first in memory: 0x123456 is written as 12 34 56.
            // Colours with three different bytes show a pattern that slips out of phase; black and
            // white could not.
            const uint8_t px[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                   static_cast<uint8_t>(colour)};
            // Three-byte pixels line up with 16-byte steps again only every 16 pixels, or 48
            // bytes. The lengths sit on and beside such points; 10 and 11 pixels are 30 and 33
            // bytes, either side of 32.
            for (size_t len : {0, 1, 2, 5, 10, 11, 15, 16, 31, 32, 33, 63, 64, 65, 100, 129, 300, 1001}) {
                Out out(3 * len);
                k.fill24(out.at(), colour, len);
                for (size_t i = 0; i < 3 * len; ++i)
                    ASSERT_EQ(out.at()[i], px[i % 3]) << "length " << len << " byte " << i;
                ASSERT_TRUE(out.GuardFrom(3 * len)) << "length " << len;
            }
        }
    });
}

TEST(KernelTables, DoublingAndColumnSumsAreExact) {
    Rng rng(11);
    ForEachFastLevel([&](const blit::Kernels &k) {
        // Every length up to 40, then steps of 37 as far as 299 for rows with many full steps.
        for (size_t len = 0; len <= 300; len += len < 40 ? 1 : 37) {
            std::vector<uint8_t> s(3 * len);
            for (uint8_t &b : s) b = static_cast<uint8_t>(rng.Next());
            Out out(6 * len);
            k.double24(out.at(), s.data(), len);
            // Each source pixel fills 6 output bytes, twice the same three. Output bytes 1 and 4
            // both come from source byte 1.
            for (size_t i = 0; i < 6 * len; ++i)
                ASSERT_EQ(out.at()[i], s[3 * (i / 6) + i % 3]) << "length " << len;
            ASSERT_TRUE(out.GuardFrom(6 * len)) << "length " << len;
        }
        // every byte value onto sums across the 16-bit range, at every length
        Pairs p;
        std::vector<uint16_t> acc(65536);
        // The remainder is at most 65280, so adding a byte of up to 255 ends at 65535 or below.
        // The expected sums therefore never wrap round in 16 bits.
        for (size_t i = 0; i < acc.size(); ++i) acc[i] = static_cast<uint16_t>(i * 251 % 65281);
        std::vector<uint16_t> sum = acc;
        k.accumulate16(sum.data(), p.a.data() + 1, 65536);
        for (size_t i = 0; i < 65536; ++i) ASSERT_EQ(sum[i], acc[i] + p.a[i + 1]) << i;
        for (size_t len = 0; len <= 40; ++len) {
            // Eight extra sums, 16 bytes, follow the row and must keep their values, so a kernel
            // that finishes with one whole store too many is caught.
            std::vector<uint16_t> part(acc.begin(), acc.begin() + len + 8);
            k.accumulate16(part.data(), p.b.data() + 1, len);
            for (size_t i = 0; i < len + 8; ++i)
                ASSERT_EQ(part[i], acc[i] + (i < len ? p.b[i + 1] : 0)) << len;
        }
    });
}

// Every index at every position of a 16-index step, with row lengths for the
// row ends.
TEST(KernelTables, LookupsAreExactForEveryIndex) {
    Rng rng(12);
    uint32_t table[256];
    for (uint32_t &e : table) e = rng.Next() ^ rng.Next() << 16;
    std::vector<uint8_t> idx(4096);
    // Shifts the indices by one every 256 bytes. Over the 16 runs of 256, each index value thus
    // lands on each of the 16 positions within a step.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>(i + i / 256);
    ForEachFastLevel([&](const blit::Kernels &k) {
        for (size_t len : {size_t{4096}, size_t{0}, size_t{1}, size_t{7}, size_t{15}, size_t{16}, size_t{17},
                           size_t{31}, size_t{33}, size_t{100}}) {
            const std::vector<uint8_t> in(idx.end() - len, idx.end());
            Out o32(4 * len), o24(3 * len), o16(2 * len);
            k.lookup32(o32.at(), in.data(), table, len);
            k.lookup24(o24.at(), in.data(), table, len);
            k.lookup16(o16.at(), in.data(), table, len);
            for (size_t j = 0; j < len; ++j) {
                const uint32_t e = table[in[j]];
                // All three kernels take the low bytes of an entry first and differ only in how
                // many. An entry 0x44332211 gives 11 22 33 44, then 11 22 33, then 11 22.
                for (int c = 0; c < 4; ++c) ASSERT_EQ(o32.at()[4 * j + c], (e >> (8 * c)) & 0xFF) << j;
                for (int c = 0; c < 3; ++c) ASSERT_EQ(o24.at()[3 * j + c], (e >> (8 * c)) & 0xFF) << j;
                for (int c = 0; c < 2; ++c) ASSERT_EQ(o16.at()[2 * j + c], (e >> (8 * c)) & 0xFF) << j;
            }
            ASSERT_TRUE(o32.GuardFrom(4 * len) && o24.GuardFrom(3 * len) && o16.GuardFrom(2 * len)) << len;
        }
    });
}

// Every 24-bit colour (a spread of them under the emulation layer), then
// every row length up to 40.
TEST(KernelTables, ConversionsAreExactForEveryColour) {
#if defined(_WIN32)
    const uint32_t step = 17;
#else
    const uint32_t step = 1;
#endif
    // With a step of 1 this is 16,777,216 pixels: about 50 million bytes of source, and 67 and 34
    // million for the two outputs.
    const size_t n = (1u << 24) / step;
    std::vector<uint8_t> src(3 * n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = static_cast<uint32_t>(i) * step;
        src[3 * i] = static_cast<uint8_t>(c);
        src[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        src[3 * i + 2] = static_cast<uint8_t>(c >> 16);
    }
    auto check = [](const uint8_t *s, const uint8_t *o32, const uint8_t *o565, size_t i) {
        const uint8_t *p = s + 3 * i;
        // Cuts off low bits without rounding and stores the low byte first. Bytes 0x20, 0x40, 0x80
        // give 4, 16 and 16, the word 0x8204, and so 04 82 in memory.
        const int word = (p[2] >> 3) << 11 | (p[1] >> 2) << 5 | p[0] >> 3;
        return std::memcmp(o32 + 4 * i, p, 3) == 0 && o32[4 * i + 3] == 255 && o565[2 * i] == (word & 0xFF) &&
               o565[2 * i + 1] == word >> 8;
    };
    ForEachFastLevel([&](const blit::Kernels &k) {
        std::vector<uint8_t> o32(4 * n), o565(2 * n);
        k.rgb24to32(o32.data(), src.data(), n);
        k.rgb24to565(o565.data(), src.data(), n);
        for (size_t i = 0; i < n; ++i)
            ASSERT_TRUE(check(src.data(), o32.data(), o565.data(), i)) << "pixel " << i;
        for (size_t len = 0; len <= 40; ++len) {
            // An exact copy of the last pixels, with no bytes after them for a kernel to read by
            // mistake.
            const std::vector<uint8_t> s(src.end() - 3 * len, src.end());
            Out a(4 * len), b(2 * len);
            k.rgb24to32(a.at(), s.data(), len);
            k.rgb24to565(b.at(), s.data(), len);
            for (size_t i = 0; i < len; ++i) ASSERT_TRUE(check(s.data(), a.at(), b.at(), i)) << len;
            ASSERT_TRUE(a.GuardFrom(4 * len) && b.GuardFrom(2 * len)) << len;
        }
    });
}

// Every (palette byte, destination byte) pair at each opacity, index 7 the
// key; then every row length for the row ends.
TEST(KernelTables, ColourKeyBlendIsExactForEveryTriple) {
    const size_t n = 65536;
    std::vector<uint8_t> idx(n), base(3 * n);
    for (size_t j = 0; j < n; ++j) {
        // The index is the low byte of j and the destination the high byte, so each palette index
        // meets each destination value in all three channels.
        idx[j] = static_cast<uint8_t>(j);
        std::memset(&base[3 * j], static_cast<int>(j >> 8), 3);
    }
    ForEachFastLevel([&](const blit::Kernels &k) {
        for (int o = 0; o < 256; o += (o == 255 - kWeightStep + 1 ? 1 : kWeightStep)) {
            uint32_t table[256];
            // Entries are already scaled by the opacity. The top byte tells the key from black: at
            // opacity 0 the other entries are still 0xFF000000, while index 7 is 0.
            for (int v = 0; v < 256; ++v) table[v] = v == 7 ? 0u : blit::Mul(v, o) * 0x010101u | 0xFF000000u;
            auto expect = [&](size_t j, int d) {
                return idx[j] == 7 ? d : blit::Mul(idx[j], o) + blit::Mul(d, 255 - o);
            };
            Out d(3 * n);
            std::memcpy(d.at(), base.data(), base.size());
            // The weight passed is the destination's share, 255 - o, because the palette share is
            // already in the table.
            k.keyAlpha24(d.at(), idx.data(), table, 255 - o, n);
            for (size_t i = 0; i < 3 * n; ++i)
                ASSERT_EQ(d.at()[i], expect(i / 3, base[i])) << "opacity " << o << " byte " << i;
            ASSERT_TRUE(d.GuardFrom(3 * n));
            for (size_t len = 0; len <= 40; ++len) {
                // Indices start at 1000 & 0xFF = 232 and wrap round, so the key, index 7, is the
                // 32nd pixel and appears in rows of 32 or more. The destination pixels from 40000
                // on all hold 156.
                const std::vector<uint8_t> in(idx.begin() + 1000, idx.begin() + 1000 + len);
                Out row(3 * len);
                std::memcpy(row.at(), &base[3 * 40000], 3 * len);
                k.keyAlpha24(row.at(), in.data(), table, 255 - o, len);
                for (size_t i = 0; i < 3 * len; ++i)
                    ASSERT_EQ(row.at()[i], expect(1000 + i / 3, base[3 * 40000 + i])) << "length " << len;
                ASSERT_TRUE(row.GuardFrom(3 * len)) << len;
            }
            if (o == 255) break;
        }
    });
}

// ---- random cases of the families with the new fast paths ----

TEST(FastPaths, FillsWipeAndTiling) {
    CheckCase("fills", [](uint64_t seed) {
        Random r(seed);
        const int kind = r.Range(0, 2);
        if (kind == 2) {
            // a tile of some depth (now and then another than the destination's)
            const int depths[] = {8, 16, 24, 32};
            // About five tiles in six share the destination's depth. The rest draw again from all
            // four depths, so some of those match as well.
            const int bpp = depths[r.Range(0, 3)], tileBpp = r.Range(0, 5) ? bpp : depths[r.Range(0, 3)];
            std::unique_ptr<TestSurface> tile(r.Surface(r.Range(1, 20), r.Range(1, 10), tileBpp));
            BlitRect tr = r.Coin() ? BlitRect{0, 0, tile->info.width, tile->info.height}
                                   : r.Rect(tile->info.width, tile->info.height);
            // Tiles are at most 20 by 10, so origins from -30 to 30 lie more than a whole tile
            // away in both directions.
            const BlitPoint origin = {r.Range(-30, 30), r.Range(-30, 30)};
            return WithDestination(r, bpp, [&](TestSurface &dst) {
                BlitRect clip = r.Rect(dst.info.width, dst.info.height);
                if (r.Range(0, 4) == 0) std::swap(clip.left, clip.right);  // given upside down
                BmpInfo_Fill(&dst.info, r.Coin() ? &clip : nullptr, &tile->info, r.Coin() ? &tr : nullptr,
                             r.Coin() ? &origin : nullptr);
            });
        }
        const uint32_t colour = r.Next() & 0xFFFFFF;
        // Fixed small sizes, one random size that may exceed the destination, and two negative
        // ones. The next line's upper bound, 7, must stay the last index.
        const int cells[] = {1, 2, 3, 7, 16, r.Range(1, 400), -1, -5};
        const int cell = cells[r.Range(0, 7)], threshold = r.Range(-5, 90);
        return WithDestination(r, 24, [&](TestSurface &dst) {
            BlitRect clip = r.Rect(dst.info.width, dst.info.height),
                     rect = r.Rect(dst.info.width, dst.info.height);
            if (kind == 0)
                BmpInfo24_FillRect(&dst.info, r.Coin() ? &clip : nullptr, r.Coin() ? &rect : nullptr, colour);
            else
                BmpInfo_MaskLTtoRB(&dst.info, colour, cell, threshold);
        });
    });
}

TEST(FastPaths, ShadeAndScaling) {
    CheckCase("scaling", [](uint64_t seed) {
        Random r(seed);
        const int kind = r.Range(0, 5);
        std::unique_ptr<TestSurface> src;
        // A 16-bit sum holds at most 257 bytes of 255, since 257 * 255 = 65535. Shrinking up to
        // 600 by 600 pixels onto a small destination makes boxes far larger than that.
        if (kind == 1 && r.Range(0, 5) == 0)
            src.reset(r.Surface(r.Range(1, 600), r.Range(1, 600),
                                24));  // boxes beyond the 16-bit sums now and then
        else
            src.reset(r.Surface(24));
        // Only the two variants with positions use these, but they are drawn for each kind, before
        // the destination.
        const BlitPoint at = r.Point(20, 20), from = r.Point(src->info.width, src->info.height);
        return WithDestination(r, 24, [&](TestSurface &dst) {
            BlitRect clip = r.Rect(dst.info.width, dst.info.height),
                     sr = r.Rect(src->info.width, src->info.height);
            BlitPoint place = r.Point(dst.info.width, dst.info.height);
            switch (kind) {
                case 0:
                    BmpInfo24_BltShade(&dst.info, r.Coin() ? &clip : nullptr, r.Coin() ? &place : nullptr,
                                       &src->info, r.Coin() ? &sr : nullptr);
                    break;
                case 1: BmpInfo24_BltSize(&dst.info, &src->info); break;
                case 2: BmpInfo24_BltSize2(&dst.info, &src->info); break;
                case 3: BmpInfo24_BltSize2Ex(&dst.info, &at, &src->info, &from); break;
                case 4: BmpInfo24_BltSize1_2(&dst.info, &src->info); break;
                default: BmpInfo24_BltSize1_2Ex(&dst.info, &at, &src->info, &from);
            }
        });
    });
}

TEST(FastPaths, PaletteBlitsAndConversions) {
    CheckCase("conversions", [](uint64_t seed) {
        Random r(seed);
        const int kind = r.Range(0, 4);
        // Kinds 0 to 2 draw from an 8-bit picture with a palette, 3 and 4 from a 24-bit one. This
        // test, the depths below and the switch must agree on the numbering.
        std::unique_ptr<TestSurface> src(r.Surface(kind < 3 ? 8 : 24));
        uint8_t palette[1024];
        for (uint8_t &b : palette) b = static_cast<uint8_t>(r.Next());
        src->info.palette = palette;
        const int depths[] = {24, 32, 16, 32, 16};
        return WithDestination(r, depths[kind], [&](TestSurface &dst) {
            // Set before drawing, so that the 16-bit kinds work on 5:6:5 pixels; the 24-bit and
            // 32-bit destinations carry the flag too.
            dst.info.flags |= BMPINFO_RGB565;
            BlitRect clip = r.Rect(dst.info.width, dst.info.height),
                     sr = r.Rect(src->info.width, src->info.height);
            BlitPoint at = r.Point(dst.info.width, dst.info.height);
            BlitRect *c = r.Coin() ? &clip : nullptr, *s = r.Coin() ? &sr : nullptr;
            switch (kind) {
                case 0: BmpInfo24_BltBmpInfo8(&dst.info, c, &at, &src->info, s); break;
                case 1: BmpInfo32_BltBmpInfo8(&dst.info, c, &at, &src->info, s); break;
                case 2: BmpInfoX_BltBmpInfo8(&dst.info, c, &at, &src->info, s); break;
                case 3: BmpInfo32_BltBmpInfo24(&dst.info, c, &at, &src->info, s); break;
                default: BmpInfoX_BltBmpInfo24(&dst.info, c, &at, &src->info, s);
            }
        });
    });
}

// ---- random cases of the fast paths added with the row walks ----

TEST(FastPaths, PatternMask) {
    CheckCase("pattern mask", [](uint64_t seed) {
        Random r(seed);
        // pattern words of every kind: empty, full, partial, above 8 bits
        int pattern[8];
        for (int &p : pattern) {
            const int k = r.Range(0, 4);
            // Kinds 3 and 4 take a full 32-bit draw, so a word may be negative or have bits above
            // the low eight. The reference decides what such bits mean.
            p = k == 0 ? 0 : k == 1 ? 0xFF : k == 2 ? r.Range(1, 254) : static_cast<int>(r.Next());
        }
        const uint32_t colour = r.Next() & 0xFFFFFF;
        return WithDestination(r, 24, [&](TestSurface &dst) { BmpInfo24_Mask(&dst.info, pattern, colour); });
    });
}

TEST(FastPaths, BoxAverageAtExactlyHalf) {
    CheckCase("box average 1/2", [](uint64_t seed) {
        Random r(seed);
        const int w = r.Size(), h = r.Range(1, 24);
        // Random sizes seldom come out at exactly two to one both ways, so this case is built on
        // purpose. The source can be up to 600 pixels wide.
        std::unique_ptr<TestSurface> from(r.Surface(2 * w, 2 * h, 24));
        std::unique_ptr<TestSurface> dst(r.Surface(w, h, 24));
        BmpInfo24_BltSize(&dst->info, &from->info);
        return dst->Memory();
    });
}

// Drawn into A itself, the transitions keep the reference's row order.
TEST(FastPaths, TransitionsIntoTheirFirstImage) {
    CheckCase("transitions in place", [](uint64_t seed) {
        Random r(seed);
        const int w = r.Size(), h = r.Range(1, 24);
        // A is also the destination, so it has exactly the size of the drawn area, while B may
        // have spare columns and rows.
        std::unique_ptr<TestSurface> a(r.Surface(w, h, 24)),
            b(r.Surface(w + r.Range(0, 3), h + r.Range(0, 3), 24));
        std::unique_ptr<TestSurface> mask(r.Surface(w, h, 8));
        const BlitPoint atB = {r.Range(-1, 3), r.Range(-1, 3)};
        // Both calls pass A as destination and first picture. A row of A is overwritten as it is
        // drawn, so a fast path must not read it again later, or its result departs from the
        // reference.
        if (r.Coin())
            BmpInfo24_BltOverlapEx(&a->info, &a->info, nullptr, &b->info, &atB, r.Range(0, 255));
        else
            BmpInfo24_BltAlphaMask(&a->info, &a->info, &b->info, &mask->info, r.Range(-300, 340),
                                   r.Range(0, 1));
        return a->Memory();
    });
}

}  // namespace
