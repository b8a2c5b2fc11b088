// Memory running out at every allocation of a load, an open and an export:
// the test program wraps the C heap and replaces operator new, and runs each
// operation again and again with its first, second, third ... allocation
// failing, until a run meets no failure. Each run must end in a result
// (nothing may abort or throw out of the interface), and what it leaves
// must be whole: a composition the design's or none, a design read whole
// or not at all, every exported file the old one or the new one, no
// temporary file left. Under AddressSanitizer a leak on any failure path
// fails the program at its exit.
//
// The sample part set and its demo design, with every picture replaced by a
// small one, keep each run to milliseconds.
#include "compose/character_picture.h"
#include "export/export_design.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/character_model.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "part_set.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

// --- The failing heap ---------------------------------------------------------
// Armed with n, the n-th allocation from then on fails (malloc, calloc and
// realloc give null, operator new throws std::bad_alloc, its nothrow form
// gives null); every later one succeeds again.

namespace {
std::atomic<long> g_countdown{0};  // 0: disarmed
std::atomic<bool> g_failed{false};

bool FailThisOne() {
    if (g_countdown.load(std::memory_order_relaxed) <= 0) return false;
    if (g_countdown.fetch_sub(1) != 1) return false;
    g_failed = true;
    return true;
}

void Arm(long n) {
    g_failed = false;
    g_countdown = n;
}

// True when an allocation was made to fail since Arm.
bool Disarm() {
    g_countdown = 0;
    return g_failed;
}
}  // namespace

extern "C" {
void *__real_malloc(size_t);
void *__real_calloc(size_t, size_t);
void *__real_realloc(void *, size_t);
void *__wrap_malloc(size_t n) { return FailThisOne() ? nullptr : __real_malloc(n); }
void *__wrap_calloc(size_t n, size_t size) { return FailThisOne() ? nullptr : __real_calloc(n, size); }
void *__wrap_realloc(void *p, size_t n) { return FailThisOne() ? nullptr : __real_realloc(p, n); }
}

// operator new takes its blocks from the C heap, so delete gives them back
// there; the compiler cannot see that the two belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(size_t n) {
    void *p = FailThisOne() ? nullptr : __real_malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void *operator new[](size_t n) { return operator new(n); }
void *operator new(size_t n, const std::nothrow_t &) noexcept {
    return FailThisOne() ? nullptr : __real_malloc(n ? n : 1);
}
void *operator new[](size_t n, const std::nothrow_t &t) noexcept { return operator new(n, t); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, size_t) noexcept { free(p); }
void operator delete[](void *p, size_t) noexcept { free(p); }

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// For n = 1, 2, ...: prepare(), then op() with its n-th allocation failing,
// then check() with the heap whole again; until a run of op needs no
// failure. The allocations of op, counted by that last run.
template <typename Prepare, typename Op, typename Check>
long EveryAllocationFails(Prepare prepare, Op op, Check check) {
    for (long n = 1;; n++) {
        prepare();
        Arm(n);
        op();
        bool hit = Disarm();
        check();
        if (!hit) return n - 1;
        if (::testing::Test::HasFailure() || n > 200000) return -1;
    }
}

class OutOfMemory : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DIB_InitGlobal();
        dir_ = fs::temp_directory_path() / ("fig_out_of_memory_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(sg::WritePartSet((dir_ / "data").string()));
        ASSERT_TRUE(sg::WriteDemoDesign((dir_ / "data").string(), (dir_ / "demo.tav").string()));
        // Small pictures of the same kinds (with alpha, each its own colour)
        // in place of the drawn ones.
        int k = 0;
        for (const auto &e : fs::recursive_directory_iterator(dir_ / "data")) {
            if (e.path().extension() != ".png") continue;
            DIB small = DIB_Create(32, 6, 5);
            for (int i = 0; i < 6 * 5 * 4; i += 4) {
                uint8_t *p = DIB_Pixels(small) + i;
                p[0] = uint8_t(k * 37), p[1] = uint8_t(k * 91), p[2] = uint8_t(i), p[3] = i % 8 ? 255 : 128;
            }
            int f = FILE_Open(e.path().string().c_str(), "wb");
            ASSERT_TRUE(f && DIB_WritePNG(small, f, 0));
            FILE_Close(f);
            DIB_Delete_(small);
            k++;
        }
        old_ = fs::current_path();
        fs::current_path(dir_);
        Catalogue_Load();
    }
    static void TearDownTestSuite() {
        Catalogue_Free();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    static fs::path dir_, old_;
};

fs::path OutOfMemory::dir_, OutOfMemory::old_;

// The demo's model in its second expression, composed as the export and the
// preview compose it.
TEST_F(OutOfMemory, ALoadGivesTheDesignsPictureOrNone) {
    CharacterRecord *record = Design_ReadFile("demo.tav");
    ASSERT_TRUE(record);
    CharaModel model;
    CharaModel_FromRecord(&model, record, Catalogue_Get());
    CharaModel_WearDress(&model, static_cast<const DressRecord *>(PtrArray_Get(record->dresses, 0)),
                         Catalogue_Get()->dresses, Catalogue_Get()->accessories);
    const CatalogueEntry *expression = Catalogue_EntryAt(Catalogue_Get()->expressions, 1);
    CharacterPicture want;
    ASSERT_TRUE(CharacterPicture_Compose(&model, nullptr, expression, &want));
    const size_t bytes = DIB_Bytes(want.picture);

    int whole = 0, refused = 0;
    CharacterPicture got = {};
    int ok = 0;
    long total = EveryAllocationFails(
        [] {}, [&] { ok = CharacterPicture_Compose(&model, nullptr, expression, &got); },
        [&] {
            if (!ok) {
                refused++;
                return;
            }
            // A picture given is the design's, byte for byte.
            EXPECT_EQ(DIB_Bytes(got.picture), bytes);
            EXPECT_EQ(memcmp(got.picture, want.picture, bytes), 0);
            whole++;
            CharacterPicture_Free(&got);
        });
    EXPECT_GT(total, 100);
    EXPECT_GT(refused, 0);
    // The last run had no failure; some failures (of a debug line, of a
    // list that need not grow) leave the picture whole.
    EXPECT_GE(whole, 1);
    printf("load: %ld allocations, %d runs refused, %d whole\n", total, refused, whole);
    CharacterPicture_Free(&want);
    Character_FreeDresses(record);
    Character_Free(record);
}

// Reading the demo design: a record equal to the file, or none.
TEST_F(OutOfMemory, AnOpenGivesTheWholeDesignOrNone) {
    const std::string original = Slurp("demo.tav");
    int opened = 0;
    CharacterRecord *record = nullptr;
    CharaModel model;
    long total = EveryAllocationFails(
        [] {},
        [&] {
            record = Design_ReadFile("demo.tav");
            if (record) CharaModel_FromRecord(&model, record, Catalogue_Get());
        },
        [&] {
            if (!record) return;
            // Written back, the record is the file's.
            EXPECT_TRUE(Design_WriteFile(record, "again.tav"));
            EXPECT_EQ(Slurp("again.tav"), original);
            opened++;
            Character_FreeDresses(record);
            Character_Free(record);
        });
    EXPECT_GT(total, 20);
    EXPECT_GE(opened, 1);
    EXPECT_EQ(Slurp("demo.tav"), original);
    printf("open: %ld allocations, %d runs opened\n", total, opened);
}

// The export of the demo's first dress in one expression over an older
// export, by the composer on one thread: every file ends as the old one or
// the new one, the report counts what it did not write, and no temporary
// file stays.
TEST_F(OutOfMemory, AnExportLeavesEachFileOldOrNew) {
    CharacterRecord *record = Design_ReadFile("demo.tav");
    ASSERT_TRUE(record);
    for (int32_t i = 1; i < PtrArray_Count(record->dresses); i++)
        static_cast<DressRecord *>(PtrArray_Get(record->dresses, i))->output = 0;
    // The catalogue with one expression (its entries borrowed).
    Catalogue one = *Catalogue_Get();
    one.expressions = DynArray_Create(1, 1, sizeof(void *));
    PtrArray_Append(one.expressions, PtrArray_Get(Catalogue_Get()->expressions, 2));
    ExportDesign design;
    design.record = record;
    design.catalogue = &one;
    design.threads = 1;
    const fs::path root = dir_ / "out";
    const std::string rootText = root.string();

    // The new export, and an old one made of other bytes.
    ExportReport report;
    Export_Design(&design, nullptr, root.string().c_str(), &report);
    ASSERT_EQ(report.written, 1);
    ASSERT_EQ(report.failed, 0);
    std::map<fs::path, std::string> fresh, old;
    for (const auto &e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) {
            fresh[e.path()] = Slurp(e.path());
            old[e.path()] = "old " + e.path().filename().string();
        }
    ASSERT_EQ(fresh.size(), 2u);  // the picture and macro.txt
    auto putOld = [&] {
        for (const auto &f : old) std::ofstream(f.first, std::ios::binary) << f.second;
    };

    int complete = 0;
    ExportReport r;
    long total = EveryAllocationFails(
        putOld, [&] { Export_Design(&design, nullptr, rootText.c_str(), &r); },
        [&] {
            int written = 0, pictures = 0;
            for (const auto &f : fresh) {
                std::string now = Slurp(f.first);
                EXPECT_TRUE(now == f.second || now == old[f.first]) << f.first;
                written += now == f.second;
                if (f.first.filename() != "macro.txt") pictures += now == f.second;
            }
            // All new or all old: the export is put in place whole, or,
            // with a failure reported, not at all.
            EXPECT_TRUE(written == 2 || written == 0) << written;
            EXPECT_EQ(r.placed, written);
            EXPECT_EQ(r.failed == 0, written == 2) << r.failed;
            EXPECT_EQ(pictures, written / 2);
            for (const auto &e : fs::recursive_directory_iterator(root))
                EXPECT_NE(e.path().extension(), ".tmp") << e.path();
            complete += written == 2;
        });
    EXPECT_GT(total, 100);
    EXPECT_GE(complete, 1);
    printf("export: %ld allocations, %d runs complete\n", total, complete);
    DynArray_Free(one.expressions);
    Character_FreeDresses(record);
    Character_Free(record);
}

}  // namespace
