// The export's time per picture beside its lower bound, in one run over the
// generated sample part set: the demo design (two marked dresses) and a
// generated design of 32 marked dresses, each exported on one thread and on
// every core.
//
// The lower bound is what no export can avoid: every distinct part picture
// the export reads decoded once, plus every picture it writes encoded once
// as PNG. Both are timed here on their own, the parts from the list of files
// the export decoded and the pictures from the files it wrote (read back
// untimed), so the export's own work (composing, the temporary files and
// their renaming, the macro list) shows as the difference.
//
// Targets, for the 32-dress design: one thread at most 1.5 x the lower
// bound; every core (on a machine with at least 4) at most 0.35 x one
// thread.
#include "wide_design.h"

#include "export/export_design.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int kRuns = 3;
const int kWideDresses = 32;
const double kOneThreadTarget = 1.5;  // x the lower bound
const double kAllCoresTarget = 0.35;  // x one thread
const int kAllCoresMinimum = 4;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::set<std::string> *g_decoded;

void NoteDecode(const char *text) {
    if (g_decoded && strncmp(text, "decode ", 7) == 0)
        g_decoded->insert(std::string(text + 7, strcspn(text + 7, "\n")));
}

struct Export {
    double seconds;
    ComposerStats stats;
    int32_t written;
};

Export Run(const CharacterRecord *record, int32_t threads, const std::string &root) {
    fs::remove_all(root);
    ExportDesign design;
    design.record = record;
    design.catalogue = Catalogue_Get();
    design.threads = threads;
    Export e = {};
    design.stats = &e.stats;
    ExportReport report;
    Clock::time_point t0 = Clock::now();
    Export_Design(&design, nullptr, root.c_str(), &report);
    e.seconds = Seconds(t0);
    e.written = report.written;
    if (report.failed) {
        fprintf(stderr, "export_bench: %d files not written, first %s\n", report.failed, report.firstFailed);
        exit(1);
    }
    return e;
}

// Every distinct part decoded once.
double DecodeAll(const std::set<std::string> &files) {
    Clock::time_point t0 = Clock::now();
    for (const std::string &path : files) DIB_Delete_(DIB_CreateFromFile(path.c_str()));
    return Seconds(t0);
}

// Every written picture encoded once (read back first, not timed).
double EncodeAll(const std::string &root) {
    std::vector<DIB> pictures;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".png") {
            // The listing gives the system's names (UTF-8 here), so the bytes
            // are read directly rather than through a designer path.
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            DIB p = DIB_CreateFromPng(bytes.data(), bytes.size());
            if (!p) {
                fprintf(stderr, "export_bench: cannot read back %s\n", entry.path().c_str());
                exit(1);
            }
            pictures.push_back(p);
        }
    Clock::time_point t0 = Clock::now();
    for (DIB p : pictures) {
        size_t size = 0;
        free(DIB_EncodePNG(p, &size));
        if (!size) abort();
    }
    double s = Seconds(t0);
    for (DIB p : pictures) DIB_Delete_(p);
    return s;
}

const char *Verdict(double value, double target) { return value <= target ? "met" : "NOT met"; }

void Bench(const char *what, const char *designPath, bool checkTargets) {
    CharacterRecord *record = Design_ReadFile(designPath);
    if (!record) {
        fprintf(stderr, "export_bench: cannot read %s\n", designPath);
        exit(1);
    }
    const int cores = Export_DefaultThreads();
    std::set<std::string> decoded;
    std::vector<double> one, all, decode, encode;
    Export first = {};
    for (int run = 0; run < kRuns; run++) {
        g_decoded = run == 0 ? &decoded : nullptr;
        Export e = Run(record, 1, "out-one");
        g_decoded = nullptr;
        if (run == 0) first = e;
        one.push_back(e.seconds);
        all.push_back(Run(record, 0, "out-all").seconds);
        decode.push_back(DecodeAll(decoded));
        encode.push_back(EncodeAll("out-one"));
    }
    const double n = first.written;
    const double lower = Median(decode) + Median(encode);
    const double oneMs = 1000 * Median(one) / n, allMs = 1000 * Median(all) / n;
    const double lowerMs = 1000 * lower / n;
    printf("%-22s %5d pictures  %5.2f decodes/picture (%zu distinct files)\n", what, first.written,
           first.stats.decodes / n, decoded.size());
    printf("  lower bound           %7.2f ms/picture  (decode %.2f + encode %.2f)\n", lowerMs,
           1000 * Median(decode) / n, 1000 * Median(encode) / n);
    printf("  export, 1 thread      %7.2f ms/picture  %.2f x the lower bound", oneMs, oneMs / lowerMs);
    if (checkTargets)
        printf("  (target <= %.2f: %s)", kOneThreadTarget, Verdict(oneMs / lowerMs, kOneThreadTarget));
    printf("\n  export, %2d threads    %7.2f ms/picture  %.2f x 1 thread", cores, allMs, allMs / oneMs);
    if (checkTargets && cores >= kAllCoresMinimum)
        printf("  (target <= %.2f: %s)", kAllCoresTarget, Verdict(allMs / oneMs, kAllCoresTarget));
    else if (checkTargets)
        printf("  (target needs %d cores)", kAllCoresMinimum);
    printf("\n");
    Character_FreeDresses(record);
    Character_Free(record);
}

}  // namespace

int main() {
    DIB_InitGlobal();
    char dir[] = "/tmp/export_bench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::string cmd = std::string(FIG_SAMPLEGEN) + " " + dir + "/data --no-preview > /dev/null";
    if (system(cmd.c_str()) != 0 || chdir(dir) != 0) return 1;
    Catalogue_Load();
    if (!WideDesign_Write("demo.tav", "wide.tav", kWideDresses)) {
        fprintf(stderr, "export_bench: cannot write the %d-dress design\n", kWideDresses);
        return 1;
    }
    Debug_SetSink(NoteDecode);
    printf("export (medians of %d runs, %d cores)\n", kRuns, Export_DefaultThreads());
    Bench("demo design", "demo.tav", false);
    char wide[64];
    snprintf(wide, sizeof wide, "%d-dress design", kWideDresses);
    Bench(wide, "wide.tav", true);
    Catalogue_Free();
    fs::remove_all(dir);
    return 0;
}
