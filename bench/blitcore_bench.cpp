// Times every family of the pixel library at three sizes and prints, in one
// table, megapixels per second of the fast path and its ratios against the
// scalar reference, against pixman's nearest operation and against memcpy
// moving as many bytes as the operation reads and writes. Before anything is
// timed, each fast path's output is compared with the reference's.
#include "blitcore.h"
#include "simd.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Image {
    std::vector<uint8_t> mem;
    BmpInfo info;
    pixman_image_t *pix = nullptr;

    Image(int w, int h, int bpp, pixman_format_code_t format, uint32_t seed, bool bottomUp = false) {
        const int pitch = ((w * bpp / 8) + 3) & ~3;
        mem.resize(static_cast<size_t>(pitch) * h);
        for (size_t i = 0; i < mem.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            mem[i] = static_cast<uint8_t>(seed >> 24);
        }
        BmpInfo_Init(&info);
        info.width = w;
        info.height = h;
        info.bitsPerPixel = bpp;
        info.pitch = pitch;
        info.flags = bottomUp ? BMPINFO_BOTTOMUP : 0;
        info.pixels = mem.data();
        pix = pixman_image_create_bits(format, w, h, reinterpret_cast<uint32_t *>(mem.data()), pitch);
    }
    ~Image() { pixman_image_unref(pix); }
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;
};

pixman_image_t *Solid(int alpha) {
    const pixman_color_t c = {0, 0, 0, static_cast<uint16_t>(alpha * 257)};
    return pixman_image_create_solid_fill(&c);
}

struct Scene {
    int w, h;
    Image src32, a24, b24, dst24, mask8, pal8, dst32, dst565, b565;
    uint8_t palette[1024];
    pixman_indexed_t indexed;
    pixman_image_t *solid200, *solidFull, *solidAdd, *gradient;

    Scene(int width, int height)
        : w(width), h(height),
          src32(w, h, 32, PIXMAN_a8r8g8b8, 1),
          a24(w, h, 24, PIXMAN_r8g8b8, 2),
          b24(w, h, 24, PIXMAN_r8g8b8, 3, true),
          dst24(w, h, 24, PIXMAN_r8g8b8, 4),
          mask8(w, h, 8, PIXMAN_a8, 5),
          pal8(w, h, 8, PIXMAN_c8, 6),
          dst32(w, h, 32, PIXMAN_a8r8g8b8, 7),
          dst565(w, h, 16, PIXMAN_r5g6b5, 8),
          b565(w, h, 16, PIXMAN_r5g6b5, 9) {
        // a third of the source pixels transparent, a third opaque
        for (size_t i = 3; i < src32.mem.size(); i += 4) {
            const int k = static_cast<int>((i * 2654435761u) >> 7) % 3;
            if (k == 0) src32.mem[i] = 0;
            if (k == 1) src32.mem[i] = 255;
        }
        dst565.info.flags = BMPINFO_RGB565;
        uint32_t seed = 99;
        std::memset(&indexed, 0, sizeof indexed);
        for (int v = 0; v < 256; ++v) {
            seed = seed * 1664525u + 1013904223u;
            std::memcpy(palette + 4 * v, &seed, 4);
            indexed.rgba[v] = seed | 0xFF000000u;
        }
        pal8.info.palette = palette;
        pixman_image_set_indexed(pal8.pix, &indexed);
        solid200 = Solid(200);
        solidFull = Solid(255);
        const pixman_color_t grey = {0x2020, 0x2020, 0x2020, 0xFFFF};
        solidAdd = pixman_image_create_solid_fill(&grey);
        pixman_point_fixed_t p1 = {0, 0}, p2 = {0, pixman_int_to_fixed(h)};
        pixman_gradient_stop_t stops[2] = {{0, {0xFFFF, 0, 0, 0x4000}}, {pixman_fixed_1, {0, 0, 0xFFFF, 0xE000}}};
        gradient = pixman_image_create_linear_gradient(&p1, &p2, stops, 2);
    }
    ~Scene() {
        pixman_image_unref(solid200);
        pixman_image_unref(solidFull);
        pixman_image_unref(solidAdd);
        pixman_image_unref(gradient);
    }
};

void Composite(Scene &s, pixman_op_t op, pixman_image_t *src, pixman_image_t *mask, pixman_image_t *dst) {
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, s.w, s.h);
}

struct Family {
    std::string name;
    bool blending;     // held to the 3x-the-reference target
    bool fast;         // has a fast path to compare with the reference
    int bytesTouched;  // per pixel, read plus written
    std::function<void(Scene &)> run;
    Image Scene::*output;
    std::string pixmanName;
    std::function<void(Scene &)> pixman;
};

using RectBlit = int (*)(BmpInfo *, BlitRect *, BlitPoint *, const BmpInfo *, const BlitRect *, int);

Family Mode(const char *name, RectBlit blit, pixman_op_t op, const char *pixmanName) {
    return Family{name, true, true, 10,
                  [blit](Scene &s) { blit(&s.dst24.info, nullptr, nullptr, &s.src32.info, nullptr, 200); },
                  &Scene::dst24, pixmanName ? pixmanName : "",
                  pixmanName ? std::function<void(Scene &)>([op](Scene &s) {
                      Composite(s, op, s.src32.pix, s.solid200, s.dst24.pix);
                  })
                             : nullptr};
}

std::vector<Family> Families() {
    std::vector<Family> f;
    f.push_back({"alpha A24 over 24", true, true, 10,
                 [](Scene &s) { BmpInfo24_BltBmpInfoA24(&s.dst24.info, nullptr, nullptr, &s.src32.info, nullptr); },
                 &Scene::dst24, "OVER 8888 x solid -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.src32.pix, s.solidFull, s.dst24.pix); }});
    f.push_back(Mode("alpha A24 opacity 200", BmpInfo24_BltBmpInfoA24_Alpha, PIXMAN_OP_OVER, "OVER 8888 x solid(200) -> 0888"));
    f.push_back({"colour-key alpha 8 -> 24", true, true, 7,
                 [](Scene &s) {
                     BmpInfo24_BltBmpInfo8_ColorKey_Alpha(&s.dst24.info, nullptr, nullptr, &s.pal8.info, nullptr, 7, 200);
                 },
                 &Scene::dst24, "OVER c8 x solid(200) -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.pal8.pix, s.solid200, s.dst24.pix); }});
    f.push_back(Mode("blend add", BmpInfo24_AddBmpInfoA24_Alpha, PIXMAN_OP_ADD, "ADD 8888 x solid -> 0888"));
    f.push_back(Mode("blend sub", BmpInfo24_SubBmpInfoA24_Alpha, PIXMAN_OP_ADD, nullptr));
    f.push_back(Mode("blend mul", BmpInfo24_MulBmpInfoA24_Alpha, PIXMAN_OP_MULTIPLY, "MULTIPLY"));
    f.push_back(Mode("blend screen", BmpInfo24_ScreenBmpInfoA24_Alpha, PIXMAN_OP_SCREEN, "SCREEN"));
    f.push_back(Mode("blend overlay", BmpInfo24_OverlayBmpInfoA24_Alpha, PIXMAN_OP_OVERLAY, "OVERLAY"));
    f.push_back(Mode("blend softlight", BmpInfo24_SoftlightBmpInfoA24_Alpha, PIXMAN_OP_SOFT_LIGHT, "SOFT_LIGHT"));
    f.push_back(Mode("blend hardlight", BmpInfo24_HardlightBmpInfoA24_Alpha, PIXMAN_OP_HARD_LIGHT, "HARD_LIGHT"));
    f.push_back(Mode("blend colordodge", BmpInfo24_ColordodgeBmpInfoA24_Alpha, PIXMAN_OP_COLOR_DODGE, "COLOR_DODGE"));
    f.push_back(Mode("blend colorburn", BmpInfo24_ColorburnBmpInfoA24_Alpha, PIXMAN_OP_COLOR_BURN, "COLOR_BURN"));
    f.push_back(Mode("blend darken", BmpInfo24_DarkenBmpInfoA24_Alpha, PIXMAN_OP_DARKEN, "DARKEN"));
    f.push_back(Mode("blend lighten", BmpInfo24_LightenBmpInfoA24_Alpha, PIXMAN_OP_LIGHTEN, "LIGHTEN"));
    f.push_back(Mode("blend difference", BmpInfo24_DifferenceBmpInfoA24_Alpha, PIXMAN_OP_DIFFERENCE, "DIFFERENCE"));
    f.push_back({"cross-fade (table)", true, true, 9,
                 [](Scene &s) { BmpInfo24_BltOverlapEx(&s.dst24.info, &s.a24.info, nullptr, &s.b24.info, nullptr, 100); },
                 &Scene::dst24, "OVER 0888 x solid(200) -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.b24.pix, s.solid200, s.dst24.pix); }});
    f.push_back({"cross-fade (shift)", true, true, 9,
                 [](Scene &s) { BmpInfo_BltOverLap(&s.dst24.info, &s.a24.info, &s.b24.info, 100); },
                 &Scene::dst24, "OVER 0888 x solid(200) -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.b24.pix, s.solid200, s.dst24.pix); }});
    f.push_back({"cross-fade (dither)", true, true, 9,
                 [](Scene &s) { BmpInfo24_BltOverlapDither(&s.dst24.info, &s.a24.info, nullptr, &s.b24.info, nullptr, 3); },
                 &Scene::dst24, "", nullptr});
    f.push_back({"masked transition 24", true, true, 10,
                 [](Scene &s) { BmpInfo24_BltAlphaMask(&s.dst24.info, &s.a24.info, &s.b24.info, &s.mask8.info, -100, 0); },
                 &Scene::dst24, "OVER 0888 x a8 -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.b24.pix, s.mask8.pix, s.dst24.pix); }});
    f.push_back({"masked transition 32", true, true, 13,
                 [](Scene &s) { BmpInfo32_BltAlphaMask(&s.dst32.info, &s.src32.info, &s.src32.info, &s.mask8.info, -100); },
                 &Scene::dst32, "OVER 8888 x a8 -> 8888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.src32.pix, s.mask8.pix, s.dst32.pix); }});
    f.push_back({"masked transition 565", true, true, 7,
                 [](Scene &s) { BmpInfo16_565_BltAlphaMask(&s.dst565.info, &s.b565.info, &s.dst565.info, &s.mask8.info, -100); },
                 &Scene::dst565, "OVER 565 x a8 -> 565",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.b565.pix, s.mask8.pix, s.dst565.pix); }});
    f.push_back({"gradient", true, true, 6,
                 [](Scene &s) {
                     const BlitRect rc = {0, 0, s.w, s.h};
                     BmpInfo24_Grade(&s.dst24.info, &rc, 0x0000FF, 0xFF0000, 64, 224);
                 },
                 &Scene::dst24, "OVER linear gradient -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_OVER, s.gradient, nullptr, s.dst24.pix); }});
    f.push_back({"fade", false, true, 6,
                 [](Scene &s) { BmpInfo24_BltFadeIO(&s.dst24.info, &s.a24.info, 32); },
                 &Scene::dst24, "ADD solid -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_ADD, s.solidAdd, nullptr, s.dst24.pix); }});
    f.push_back({"palette 8 -> 24", false, false, 4,
                 [](Scene &s) { BmpInfo24_BltBmpInfo8(&s.dst24.info, nullptr, nullptr, &s.pal8.info, nullptr); },
                 &Scene::dst24, "SRC c8 -> 0888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_SRC, s.pal8.pix, nullptr, s.dst24.pix); }});
    f.push_back({"palette 8 -> 32", false, false, 5,
                 [](Scene &s) { BmpInfo32_BltBmpInfo8(&s.dst32.info, nullptr, nullptr, &s.pal8.info, nullptr); },
                 &Scene::dst32, "SRC c8 -> 8888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_SRC, s.pal8.pix, nullptr, s.dst32.pix); }});
    f.push_back({"palette 8 -> 565", false, false, 3,
                 [](Scene &s) { BmpInfo16_565_BltBmpInfo8(&s.dst565.info, nullptr, nullptr, &s.pal8.info, nullptr); },
                 &Scene::dst565, "SRC c8 -> 565",
                 [](Scene &s) { Composite(s, PIXMAN_OP_SRC, s.pal8.pix, nullptr, s.dst565.pix); }});
    f.push_back({"convert 24 -> 32", false, false, 7,
                 [](Scene &s) { BmpInfo32_BltBmpInfo24(&s.dst32.info, nullptr, nullptr, &s.a24.info, nullptr); },
                 &Scene::dst32, "SRC 0888 -> 8888",
                 [](Scene &s) { Composite(s, PIXMAN_OP_SRC, s.a24.pix, nullptr, s.dst32.pix); }});
    f.push_back({"convert 24 -> 565", false, false, 5,
                 [](Scene &s) { BmpInfo16_565_BltBmpInfo24(&s.dst565.info, nullptr, nullptr, &s.a24.info, nullptr); },
                 &Scene::dst565, "SRC 0888 -> 565",
                 [](Scene &s) { Composite(s, PIXMAN_OP_SRC, s.a24.pix, nullptr, s.dst565.pix); }});
    return f;
}

struct Size {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Size kSizes[] = {{256, 256}, {1024, 768}, {4096, 4096}};

// Seconds per iteration of each benchmark, by name.
class Capture : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, double> seconds;
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override {
        // the best repetition: the machine may be busy with other work
        for (const Run &r : runs) {
            if (r.error_occurred || r.iterations <= 0 || r.run_type != Run::RT_Iteration) continue;
            const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
            auto it = seconds.find(r.run_name.function_name);
            if (it == seconds.end() || t < it->second) seconds[r.run_name.function_name] = t;
        }
    }
};

std::map<std::string, std::unique_ptr<Scene>> g_scenes;
int g_fast = blit::kSimdScalar;  // the level timed as the fast path

Scene &SceneOf(const Size &size) {
    auto &p = g_scenes[size.Name()];
    if (!p) p.reset(new Scene(size.w, size.h));
    return *p;
}

// The fast path and the reference give the same bytes, from the same start.
bool Exact(const Family &f, const Size &size) {
    Scene &s = SceneOf(size);
    Image &out = s.*f.output;
    const std::vector<uint8_t> start = out.mem;
    blit::SetSimdLevel(blit::kSimdScalar);
    f.run(s);
    const std::vector<uint8_t> ref = out.mem;
    out.mem = start;
    blit::SetSimdLevel(g_fast);
    f.run(s);
    const bool same = out.mem == ref;
    out.mem = start;
    return same;
}

void Register(const std::string &name, const Size &size, bool big, std::function<void(Scene &)> body, int level) {
    auto *b = benchmark::RegisterBenchmark(name.c_str(), [size, body, level](benchmark::State &state) {
        Scene &s = SceneOf(size);
        blit::SetSimdLevel(level);
        for (auto _ : state) body(s);
        blit::SetSimdLevel(g_fast);
    });
    b->UseRealTime();
    if (big)
        b->Iterations(level == blit::kSimdScalar ? 1 : 3)->Repetitions(level == blit::kSimdScalar ? 2 : 5);
    else
        b->MinTime(0.02)->Repetitions(4);
    b->ReportAggregatesOnly(false);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    BmpInfo_InitGlobal();
    // the level BLITCORE_SIMD allows, the processor's best by default
    const int best = g_fast = blit::ActiveSimdLevel();
    const char *levelName[] = {"scalar", "sse2", "avx2"};
    std::printf("blitcore_bench: fast paths at level %s\n", levelName[best]);

    const std::vector<Family> families = Families();
    bool allExact = true;
    for (const Family &f : families) {
        if (!f.fast) continue;
        for (const Size &size : {kSizes[0], kSizes[1]}) {
            if (Exact(f, size)) continue;
            std::printf("MISMATCH: %s at %s differs from the reference\n", f.name.c_str(), size.Name().c_str());
            allExact = false;
        }
    }
    std::printf("exactness before timing: %s\n", allExact ? "all fast paths equal the reference" : "FAILED");
    if (!allExact) return 1;

    // memcpy of 5 bytes a pixel (10 bytes touched) per size.
    std::vector<std::vector<uint8_t>> copyFrom, copyTo;
    for (const Size &size : kSizes) {
        const size_t bytes = static_cast<size_t>(size.w) * size.h * 5;
        copyFrom.emplace_back(bytes, 1);
        copyTo.emplace_back(bytes, 0);
        const size_t idx = copyFrom.size() - 1;
        auto *b = benchmark::RegisterBenchmark(("memcpy/" + size.Name()).c_str(), [&, idx, bytes](benchmark::State &state) {
            for (auto _ : state) {
                std::memcpy(copyTo[idx].data(), copyFrom[idx].data(), bytes);
                benchmark::ClobberMemory();
            }
        });
        b->UseRealTime();
        if (size.w == 4096) b->Iterations(3)->Repetitions(5); else b->MinTime(0.02)->Repetitions(4);
    }
    for (const Family &f : families)
        for (const Size &size : kSizes) {
            const bool big = size.w == 4096;
            const std::string key = f.name + "/" + size.Name();
            Register(key + "/fast", size, big, f.run, best);
            if (f.fast) Register(key + "/scalar", size, big, f.run, blit::kSimdScalar);
            // the level of the 32-bit Windows build's processors, beside the best
            if (f.fast && best > blit::kSimdSse2) Register(key + "/sse2", size, big, f.run, blit::kSimdSse2);
            if (f.pixman) Register(key + "/pixman", size, big, f.pixman, best);
        }

    Capture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    auto t = [&](const std::string &k) {
        auto it = capture.seconds.find(k);
        return it == capture.seconds.end() ? 0.0 : it->second;
    };

    std::printf("\n%-26s %-10s %9s %9s %8s %9s %9s %8s %8s  %s\n", "family", "size", "MP/s", "ref MP/s", "x ref",
                "sse2 MP/s", "pixman", "x pixman", "x memcpy", "pixman operation");
        std::vector<std::string> misses;
    double alphaVsPixman = -1, alphaVsMemcpy = -1;  // -1: filtered out
    for (const Family &f : families) {
        for (const Size &size : kSizes) {
            const std::string key = f.name + "/" + size.Name();
            if (t(key + "/fast") <= 0) continue;  // filtered out
            const double mp = static_cast<double>(size.w) * size.h / 1e6;
            const double tf = t(key + "/fast"), ts = t(key + "/scalar"), tp = t(key + "/pixman");
            const double copyRate = static_cast<double>(size.w) * size.h * 5 / t("memcpy/" + size.Name());
            const double tCopy = static_cast<double>(size.w) * size.h * f.bytesTouched / 2 / copyRate;
            char ref[32] = "-", xref[32] = "-", pix[32] = "-", xpix[32] = "-", sse2[32] = "-";
            if (t(key + "/sse2") > 0) std::snprintf(sse2, sizeof sse2, "%.0f", mp / t(key + "/sse2"));
            if (ts > 0) {
                std::snprintf(ref, sizeof ref, "%.0f", mp / ts);
                std::snprintf(xref, sizeof xref, "%.2f", ts / tf);
            }
            if (tp > 0) {
                std::snprintf(pix, sizeof pix, "%.0f", mp / tp);
                std::snprintf(xpix, sizeof xpix, "%.2f", tp / tf);
            }
            std::printf("%-26s %-10s %9.0f %9s %8s %9s %9s %8s %8.2f  %s\n", f.name.c_str(), size.Name().c_str(),
                        mp / tf, ref, xref, sse2, pix, xpix, tCopy / tf, f.pixmanName.c_str());
            if (size.w == 1024 && f.blending && (ts <= 0 || ts / tf < 3))
                misses.push_back(f.name + ": " + (ts > 0 ? std::string(xref) : std::string("no fast path")) +
                                 "x the reference at 1024x768 (target 3x)");
            // the 5x target is against pixman's PDF separable modes; add has
            // pixman's ADD beside it, subtract nothing
            const bool pdfMode = f.name.rfind("blend ", 0) == 0 && f.name != "blend add" && f.name != "blend sub";
            if (size.w == 1024 && pdfMode && tp > 0 && tp / tf < 5)
                misses.push_back(f.name + ": " + xpix + "x pixman (target 5x)");
            if (f.name == "alpha A24 over 24" && size.w == 1024) alphaVsPixman = tp / tf;
            if (f.name == "alpha A24 over 24" && size.w == 4096) alphaVsMemcpy = tCopy / tf;
        }
    }
    if (alphaVsPixman >= 0 && alphaVsPixman < 2) misses.push_back("alpha A24 over 24: " + std::to_string(alphaVsPixman) + "x pixman OVER (target 2x)");
    if (alphaVsMemcpy >= 0 && alphaVsMemcpy < 0.5)
        misses.push_back("alpha A24 over 24 at 4096x4096: " + std::to_string(alphaVsMemcpy) + " of memcpy (target 0.5)");
    std::printf("\nMP/s: the fast path at the active level; sse2 MP/s: the SSE2 level of the same code;\n"
                "x ref: fast path speed over the scalar reference; x pixman: over pixman's operation;\n"
                "x memcpy: memcpy's time for the bytes the operation reads and writes, over the operation's time.\n");
    if (alphaVsPixman >= 0 && alphaVsMemcpy >= 0)
        std::printf("alpha A24 over 24: %.2fx pixman OVER at 1024x768, %.2f of memcpy bandwidth at 4096x4096\n",
                    alphaVsPixman, alphaVsMemcpy);
    if (misses.empty()) {
        std::printf("targets: all met\n");
    } else {
        std::printf("targets missed:\n");
        for (const std::string &m : misses) std::printf("  %s\n", m.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
