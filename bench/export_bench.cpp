// The export's time per picture against the time to compose and encode that
// picture, both through the portable export path over the generated sample
// part set, in one run with warm caches. The export's own work (names,
// checks, folders, the temporary file and its rename, the macro list) should
// cost little beside the picture itself: the counter "ratio" is export time
// per picture over compose-and-encode time per picture.
#include "model/character_picture.h"
#include "export/export_design.h"
#include "model/catalogue.h"
#include "model/character_model.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Fixture {
    std::string folder;
    CharaModel model;
    std::vector<const CatalogueEntry *> expressions;
    ExportDress dress = {"default", 1};
};

const CatalogueEntry *First(const DynArray *list) {
    return PtrArray_Count(list) ? static_cast<const CatalogueEntry *>(PtrArray_Get(list, 0)) : nullptr;
}

// The sample part set in a temporary folder, which becomes the working folder.
Fixture *Setup() {
    static Fixture *f = nullptr;
    if (f) return f;
    f = new Fixture;
    char dir[] = "/tmp/export_bench_XXXXXX";
    if (!mkdtemp(dir)) abort();
    f->folder = dir;
    std::string cmd = std::string(FIG_SAMPLEGEN) + " " + f->folder + "/data > /dev/null";
    if (system(cmd.c_str()) != 0) abort();
    if (chdir(dir) != 0) abort();
    DIB_InitGlobal();
    Catalogue_Load();
    const Catalogue *cat = Catalogue_Get();
    CharaModel_Init(&f->model);
    f->model.brow = First(cat->brows);
    f->model.eye = First(cat->eyes);
    f->model.mouth = First(cat->mouths);
    f->model.cheek = First(cat->cheeks);
    f->model.frontHair = f->model.backHair = First(cat->hairs);
    for (int32_t i = 0; i < PtrArray_Count(cat->expressions); i++)
        f->expressions.push_back(static_cast<const CatalogueEntry *>(PtrArray_Get(cat->expressions, i)));
    f->model.expression = f->expressions[0];
    return f;
}

// One picture composed and written as PNG, as the export does it but
// without its naming, checks and renaming.
void ComposeAndEncode(Fixture *f, const CatalogueEntry *expression) {
    CharacterPicture pic;
    if (!CharacterPicture_Compose(&f->model, nullptr, expression, &pic)) abort();
    int file = FILE_Open("plain.png", "wb");
    if (!file || !DIB_WritePNG(pic.picture, file, 0)) abort();
    FILE_Close(file);
    CharacterPicture_Free(&pic);
}

void ExportAll(Fixture *f, ExportReport *report) {
    ExportDesign design = {"bench",
                           &f->model,
                           &f->dress,
                           1,
                           f->expressions.data(),
                           (int32_t)f->expressions.size(),
                           Catalogue_Get()->expressions,
                           nullptr,
                           nullptr};
    Export_Design(&design, nullptr, "out", report);
    if (report->failed) abort();
}

void BM_ComposeAndEncode(benchmark::State &state) {
    Fixture *f = Setup();
    size_t n = 0;
    for (auto _ : state) ComposeAndEncode(f, f->expressions[n++ % f->expressions.size()]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeAndEncode)->Unit(benchmark::kMillisecond);

// The PNG writing of one composed picture alone, to see its share.
void BM_EncodeOnly(benchmark::State &state) {
    Fixture *f = Setup();
    CharacterPicture pic;
    if (!CharacterPicture_Compose(&f->model, nullptr, f->expressions[0], &pic)) abort();
    for (auto _ : state) {
        int file = FILE_Open("plain.png", "wb");
        if (!file || !DIB_WritePNG(pic.picture, file, 0)) abort();
        FILE_Close(file);
    }
    CharacterPicture_Free(&pic);
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond);

// Both in each iteration, so that the ratio compares the same caches.
void BM_ExportPerPicture(benchmark::State &state) {
    Fixture *f = Setup();
    double exportSeconds = 0, plainSeconds = 0;
    size_t pictures = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        auto t0 = Clock::now();
        ExportReport report;
        ExportAll(f, &report);
        auto t1 = Clock::now();
        for (const CatalogueEntry *e : f->expressions) ComposeAndEncode(f, e);
        auto t2 = Clock::now();
        exportSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        pictures += f->expressions.size();
    }
    state.counters["export_ms_per_picture"] = 1000 * exportSeconds / pictures;
    state.counters["compose_encode_ms_per_picture"] = 1000 * plainSeconds / pictures;
    state.counters["ratio"] = exportSeconds / plainSeconds;
}
BENCHMARK(BM_ExportPerPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
