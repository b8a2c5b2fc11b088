// An export is put in place whole or not at all: a writer stopped (killed,
// natively by a forked child) or failing at a spread of byte offsets, or
// stopped before any rename of its commit, leaves exactly the previous
// export or exactly the new one, the user's own files untouched, and
// debris the next export removes.
#include "export/export_job.h"
#include "export/export_options.h"
#include "export/export_staging.h"

#include "compose/compose_test_util.h"
#include "dirkit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdint.h>
#include <stdio.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using cmptest::ScratchDir;

const char *const kExpressions[] = {"sumashi", "niko", "naki"};

// Paints the picture in the export's colour, a little different per picture.
int ComposeInColour(void *c, int32_t i, int32_t j, DIB picture) {
    int colour = *static_cast<int *>(c);
    for (int y = 0; y < DIB_Height(picture); y++)
        for (int x = 0; x < DIB_Width(picture); x++)
            cmptest::SetPx(picture, x, y, {colour, 40 * i + 10 * j, (x * y) & 255, 255});
    return 1;
}

struct Layout {
    const char *what;
    ExportOptions options;
};

std::vector<Layout> Layouts() {
    Layout host = {"host layout with manifest", {}};
    host.options.manifest = 1;
    Layout flat = {"flat layout with manifest", {}};
    flat.options.layout = EXPORT_LAYOUT_FLAT;
    flat.options.manifest = 1;
    return {host, flat};
}

void RunExport(const std::string &root, int *colour, const ExportOptions *options, ExportReport *report) {
    static const std::vector<ExportDress> dresses = {{"default", 1}, {"red", 1}};
    ExportJob job = {};
    job.name = "Abc";
    job.root = root.c_str();
    job.dresses = dresses.data();
    job.dressCount = static_cast<int32_t>(dresses.size());
    job.expressions = kExpressions;
    job.expressionCount = 3;
    job.macroExpressions = kExpressions;
    job.macroCount = 3;
    job.width = 24;
    job.height = 32;
    job.hooks = {colour, nullptr, nullptr, nullptr, ComposeInColour, nullptr};
    job.threads = 1;
    job.options = options;
    Export_Execute(&job, report);
}

std::string Slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsDebrisName(const std::string &name) {
    return name.rfind("~stage.", 0) == 0 || name.rfind("~aside.", 0) == 0;
}

// Every file under the root by its relative path, the staging and aside
// folders left out.
std::map<std::string, std::string> Snapshot(const std::string &root) {
    std::map<std::string, std::string> files;
    const fs::path base = pbtest::HostPath(root);
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), base).generic_string();
        if (it.depth() == 0 && IsDebrisName(it->path().filename().string())) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files[rel] = Slurp(it->path());
    }
    return files;
}

std::vector<std::string> Debris(const std::string &root) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(pbtest::HostPath(root))) {
        std::string name = e.path().filename().string();
        if (IsDebrisName(name) || name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    return names;
}

// A root of its own for every case (the scratch folder is kept between runs).
std::string FreshRoot(const std::string &label) {
    static int n = 0;
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string root = ScratchDir() + "\\" + label + "-" + std::to_string(stamp) + "-" + std::to_string(++n);
    pbtest::MakeDir(root);
    return root;
}

// The previous export (colour 60) with the user's own files beside it.
std::string OldExport(const char *label, const ExportOptions *options) {
    std::string root = FreshRoot(label);
    int colour = 60;
    ExportReport report;
    RunExport(root, &colour, options, &report);
    EXPECT_EQ(report.failed, 0) << report.firstFailed;
    EXPECT_TRUE(pbtest::WriteBytes(root + "\\notes.txt", {'m', 'i', 'n', 'e'}));
    pbtest::MakeDir(root + "\\Abc");
    EXPECT_TRUE(pbtest::WriteBytes(root + "\\Abc\\sketch.png", {1, 2, 3}));
    return root;
}

// The seam's state: bytes and renames so far, and where the writer stops.
size_t g_bytes = 0, g_stopAt = SIZE_MAX;
int g_renames = 0, g_stopAtRename = -1;
bool g_crash = false;  // stop the process; otherwise fail the write

size_t SeamWrite(const void *bytes, size_t size, int file) {
    if (g_bytes + size <= g_stopAt) {
        g_bytes += size;
        return FILE_Write(bytes, 1, size, file);
    }
    size_t part = g_stopAt - g_bytes;
    size_t done = FILE_Write(bytes, 1, part, file);
    g_bytes += done;
#if !defined(_WIN32)
    if (g_crash) {
        FILE_Flush(file);
        _exit(0);
    }
#endif
    return done;
}

void SeamRename(const char *, const char *) {
#if !defined(_WIN32)
    if (g_crash && g_renames == g_stopAtRename) _exit(0);
#endif
    g_renames++;
}

const ExportFaultSeam kSeam = {SeamWrite, SeamRename};

void ResetSeam(size_t stopAt, int stopAtRename, bool crash) {
    g_bytes = 0;
    g_stopAt = stopAt;
    g_renames = 0;
    g_stopAtRename = stopAtRename;
    g_crash = crash;
}

// What a complete new export (colour 200) writes, by relative path, and
// how many bytes and renames it takes.
struct NewExport {
    std::map<std::string, std::string> files;
    size_t bytes = 0;
    int renames = 0;
};

NewExport Measure(const ExportOptions *options) {
    // Into a root that holds an old export, so that the commit moves old
    // files aside as it will in the cases.
    std::string root = OldExport("measure", options);
    std::map<std::string, std::string> before = Snapshot(root);
    ResetSeam(SIZE_MAX, -1, false);
    Export_SetFaultSeam(&kSeam);
    int colour = 200;
    ExportReport report;
    RunExport(root, &colour, options, &report);
    Export_SetFaultSeam(nullptr);
    EXPECT_EQ(report.failed, 0) << report.firstFailed;
    NewExport e;
    e.bytes = g_bytes;
    e.renames = g_renames;
    // The files it writes, as an export into an empty folder has them.
    std::string empty = FreshRoot("reference");
    RunExport(empty, &colour, options, &report);
    EXPECT_EQ(report.failed, 0) << report.firstFailed;
    e.files = Snapshot(empty);
    EXPECT_NE(Snapshot(root), before);
    return e;
}

// The state is exactly the old export or exactly the new one, and the
// user's files are as they were.
void ExpectOldOrNew(const std::map<std::string, std::string> &now, const std::map<std::string, std::string> &old,
                    const NewExport &fresh, bool *isNew) {
    std::map<std::string, std::string> whole = old;
    for (const auto &f : fresh.files) whole[f.first] = f.second;
    EXPECT_TRUE(now == old || now == whole) << now.size() << " files";
    *isNew = now == whole && now != old;
    EXPECT_EQ(now.at("notes.txt"), "mine");
    EXPECT_EQ(now.at("Abc/sketch.png"), std::string("\x01\x02\x03", 3));
}

std::vector<size_t> Offsets(size_t total) {
    return {0, 1, 7, 33, 100, total / 5, total / 3, total / 2, 2 * total / 3, total - 100, total - 1, total};
}

TEST(ExportStagingTest, AFailedWriteAtAnyByteKeepsThePreviousExportAndLeavesNoDebris) {
    for (const Layout &layout : Layouts()) {
        SCOPED_TRACE(layout.what);
        const NewExport fresh = Measure(&layout.options);
        ASSERT_GT(fresh.bytes, 1000u);
        ASSERT_EQ(fresh.files.size(), layout.options.layout == EXPORT_LAYOUT_HOST ? 8u : 7u);
        for (size_t offset : Offsets(fresh.bytes)) {
            SCOPED_TRACE(offset);
            std::string root = OldExport("fail", &layout.options);
            const auto old = Snapshot(root);
            ResetSeam(offset, -1, false);
            Export_SetFaultSeam(&kSeam);
            int colour = 200;
            ExportReport report;
            RunExport(root, &colour, &layout.options, &report);
            Export_SetFaultSeam(nullptr);
            bool isNew = false;
            ExpectOldOrNew(Snapshot(root), old, fresh, &isNew);
            // Only an export whose every byte went out is put in place.
            EXPECT_EQ(isNew, offset == fresh.bytes);
            EXPECT_EQ(report.failed == 0, offset == fresh.bytes) << report.failed;
            EXPECT_EQ(Debris(root), std::vector<std::string>{});
        }
    }
}

#if !defined(_WIN32)
// Runs the new export in a child process that stops at the byte offset or
// before the rename; the parent then checks what the folder holds, lets the
// next export's tidying run, and checks again.
void CrashCase(const Layout &layout, const NewExport &fresh, size_t offset, int rename) {
    std::string root = OldExport("crash", &layout.options);
    const auto old = Snapshot(root);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ResetSeam(offset, rename, true);
        Export_SetFaultSeam(&kSeam);
        int colour = 200;
        ExportReport report;
        RunExport(root, &colour, &layout.options, &report);
        _exit(report.failed ? 2 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 0: stopped by the seam; 1: it ran to the end (the offset was past it).
    const bool stopped = WEXITSTATUS(status) == 0;
    EXPECT_TRUE(stopped || offset >= fresh.bytes) << WEXITSTATUS(status);
    bool isNew = false;
    if (rename < 0) {
        // Stopped while writing: nothing of the new export is in place yet.
        ExpectOldOrNew(Snapshot(root), old, fresh, &isNew);
        EXPECT_EQ(isNew, !stopped);
    }
    EXPECT_EQ(Debris(root).empty(), !stopped);
    // The next export into the folder finishes or removes what is left.
    ExportStaging_RemoveDebris(root.c_str());
    EXPECT_EQ(Debris(root), std::vector<std::string>{});
    ExpectOldOrNew(Snapshot(root), old, fresh, &isNew);
    // Stopped after the mark of a complete stage: the new export, finished.
    if (rename >= 0) EXPECT_TRUE(isNew);
    if (rename < 0) EXPECT_EQ(isNew, !stopped);
}

TEST(ExportStagingTest, AWriterKilledAtAnyByteOrRenameLeavesTheOldExportOrTheNewOne) {
    for (const Layout &layout : Layouts()) {
        SCOPED_TRACE(layout.what);
        const NewExport fresh = Measure(&layout.options);
        for (size_t offset : Offsets(fresh.bytes)) {
            SCOPED_TRACE("byte " + std::to_string(offset));
            if (offset == fresh.bytes) continue;  // the child stops at no byte: a rename case
            CrashCase(layout, fresh, offset, -1);
        }
        // The commit: stopped before its first, a middle and its last rename.
        ASSERT_GT(fresh.renames, 4);
        for (int rename : {0, 1, fresh.renames / 2, fresh.renames - 1}) {
            SCOPED_TRACE("rename " + std::to_string(rename));
            CrashCase(layout, fresh, SIZE_MAX, rename);
        }
    }
}
#endif

// The next export into the folder removes debris only of writers that are
// gone: a staging folder of this running process stays.
TEST(ExportStagingTest, DebrisOfARunningWriterStays) {
    std::string root = FreshRoot("running");
    char stem[FIG_MAX_PATH], mine[FIG_MAX_PATH];
    snprintf(stem, sizeof stem, "%s\\~stage", root.c_str());
    ASSERT_TRUE(FILE_TempPath(stem, mine, sizeof mine));
    pbtest::MakeDir(mine);
    pbtest::MakeDir(root + "\\~stage.0-1.tmp");  // process 0 never runs a writer
    EXPECT_EQ(ExportStaging_RemoveDebris(root.c_str()), 1);
    EXPECT_EQ(Debris(root), std::vector<std::string>{FilePath_GetName(mine)});
}

}  // namespace
