// Reading the data folder at the speed of the file system, side by side in
// one run:
//
// - the catalogue: `figtool catalogue` over 1,000 and 10,000 generated part
//   folders beside `find` over the same tree, both as child processes with
//   their output thrown away (target: at most 1.2x find's time), with the
//   in-process catalogue build alone for reference and, when strace is on
//   the PATH, the system calls each needs per part folder;
// - PNG decode: DIB_CreateFromFile of the larger sample parts beside
//   libspng's own decode of the same files (the file read into memory in
//   one piece, then spng_decode_image to RGBA8 with libspng's defaults;
//   target: at most 1.0x libspng's time).
//
// Contenders run in alternating rounds; each figure is the median over the
// rounds and each ratio the median of the round-by-round ratios.
//
//   catalogue_bench [--rounds N] [--folders 1000,10000]
#include "model/catalogue.h"
#include "picbase.h"

#include <spng.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Contender {
    std::string name;
    std::function<bool()> call;
    std::vector<double> seconds;  // one entry per round
};

// Runs every contender once to warm the caches, then `rounds` rounds, each
// in a rotated order. False when a call failed.
bool RunRounds(std::vector<Contender> &cs, int rounds) {
    for (Contender &c : cs) {
        c.seconds.clear();
        if (!c.call()) {
            std::printf("  %s: failed\n", c.name.c_str());
            return false;
        }
    }
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < cs.size(); ++k) {
            Contender &c = cs[(k + r) % cs.size()];
            const auto t0 = Clock::now();
            if (!c.call()) return false;
            c.seconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
    }
    return true;
}

// The median of a's time over b's, round by round.
double Ratio(const Contender &a, const Contender &b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.seconds.size() && i < b.seconds.size(); ++i) r.push_back(a.seconds[i] / b.seconds[i]);
    return Median(r);
}

bool WriteText(const fs::path &path, const std::string &text) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// Runs argv with stdout and stderr thrown away (or stderr into errPath);
// true when it exited with one of the codes allowed.
bool Run(const std::vector<std::string> &args, int allowedExit = 0, const char *errPath = "/dev/null") {
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return false;
    return WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == allowedExit;
}

// ---- the catalogue ----

// A data folder of `count` part folders spread over the seven kinds, each
// with a tav.inf written as the sample part set writes them: comments, an
// include of the shared "common.inf" two folders up, a macro and the three
// statements. The part folders hold nothing else, so find has no more to
// list than the catalogue has to read.
bool MakeTree(const fs::path &root, int count) {
    static const char *const kKinds[] = {"accesary", "eye", "braw", "hoho", "mouth", "hair", "dress"};
    std::error_code ec;
    fs::create_directories(root / "data", ec);
    if (ec) return false;
    std::string common = "// shared definitions, included by every tav.inf\r\n/* colours are 0xHHLLSS */\r\n";
    for (int i = 0; i < 24; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "#define COLOR_%02d 0x%06X\r\n", i, (i * 0x0B1F37) & 0xFFFFFF);
        common += line;
    }
    if (!WriteText(root / "data" / "common.inf", common)) return false;
    for (int i = 0; i < count; ++i) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "p%05d", i);
        fs::path dir = root / "data" / kKinds[i % 7] / folder;
        fs::create_directories(dir, ec);
        if (ec) return false;
        char text[512];
        // "パーツ" in Shift-JIS, then the number.
        std::snprintf(text, sizeof text,
                      "// part %d\r\n/* Name, Folder and Color */\r\n#include \"..\\..\\common.inf\"\r\n"
                      "#define PART_COLOR COLOR_%02d\r\n"
                      "Name = \"\x83\x70\x81\x5B\x83\x63 %d\";\r\nFolder = \"%s\";\r\nColor = PART_COLOR;\r\n",
                      i, i % 24, i, folder);
        if (!WriteText(dir / "tav.inf", text)) return false;
    }
    return true;
}

// The in-process catalogue build in `dir`; false when it found no part.
bool LoadCatalogueIn(const fs::path &dir) {
    fs::path old = fs::current_path();
    if (chdir(dir.c_str()) != 0) return false;
    Catalogue_Load();
    bool ok = PtrArray_Count(Catalogue_Get()->hairs) > 0;
    Catalogue_Free();
    return chdir(old.c_str()) == 0 && ok;
}

struct SyscallCount {
    long total = -1;
    std::vector<std::pair<std::string, long>> calls;  // by name, most first
};

// strace -f -c of one run; total -1 when strace is not there or failed.
SyscallCount CountSyscalls(const std::vector<std::string> &args, const fs::path &work) {
    SyscallCount count;
    fs::path out = work / "strace.txt";
    std::vector<std::string> traced = {"strace", "-f", "-c", "-o", out.string()};
    traced.insert(traced.end(), args.begin(), args.end());
    if (!Run(traced)) return count;
    FILE *f = std::fopen(out.c_str(), "r");
    if (!f) return count;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        // "% time seconds usecs/call calls errors syscall"; errors may be empty.
        double pct, secs;
        long usecs, calls, errors;
        char name[64];
        if (std::sscanf(line, "%lf %lf %ld %ld %ld %63s", &pct, &secs, &usecs, &calls, &errors, name) == 6 ||
            std::sscanf(line, "%lf %lf %ld %ld %63s", &pct, &secs, &usecs, &calls, name) == 5) {
            if (std::strcmp(name, "total") == 0)
                count.total = calls;
            else
                count.calls.push_back({name, calls});
        }
    }
    std::fclose(f);
    std::sort(count.calls.begin(), count.calls.end(),
              [](const auto &a, const auto &b) { return a.second > b.second; });
    return count;
}

bool OnPath(const char *tool) {
    return Run({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"});
}

bool BenchCatalogue(const fs::path &work, const std::vector<int> &folders, int rounds) {
    const double goal = 1.2;
    bool met = true;
    const bool strace = OnPath("strace");
    std::printf("\nCatalogue: figtool catalogue beside find over the same tree (%d rounds)\n", rounds);
    std::printf("  %8s  %12s  %10s  %14s  %12s  %s\n", "folders", "figtool ms", "find ms", "figtool/find",
                "build ms", "target");
    std::vector<std::string> straced;
    for (int n : folders) {
        fs::path root = work / ("tree" + std::to_string(n));
        if (!MakeTree(root, n)) {
            std::printf("  %8d  cannot write the tree\n", n);
            return false;
        }
        const std::vector<std::string> figtool = {FIG_FIGTOOL, "catalogue", root.string()};
        const std::vector<std::string> find = {"find", root.string()};
        std::vector<Contender> cs;
        cs.push_back({"figtool catalogue", [&] { return Run(figtool); }, {}});
        cs.push_back({"find", [&] { return Run(find); }, {}});
        cs.push_back({"catalogue build", [&] { return LoadCatalogueIn(root); }, {}});
        if (!RunRounds(cs, rounds)) return false;
        const double ratio = Ratio(cs[0], cs[1]);
        const bool ok = ratio <= goal;
        met = met && ok;
        std::printf("  %8d  %12.2f  %10.2f  %13.2fx  %12.2f  <= %.1fx %s\n", n, Median(cs[0].seconds) * 1e3,
                    Median(cs[1].seconds) * 1e3, ratio, Median(cs[2].seconds) * 1e3, goal,
                    ok ? "met" : "MISSED");
        std::fflush(stdout);
        if (strace) {
            SyscallCount a = CountSyscalls(figtool, work), b = CountSyscalls(find, work);
            if (a.total < 0 || b.total < 0) continue;
            char line[256];
            std::snprintf(line, sizeof line, "  %8d  figtool %.2f, find %.2f system calls per folder; figtool's:", n,
                          double(a.total) / n, double(b.total) / n);
            std::string text = line;
            for (size_t i = 0; i < a.calls.size() && i < 6; ++i) {
                std::snprintf(line, sizeof line, " %s %.2f", a.calls[i].first.c_str(), double(a.calls[i].second) / n);
                text += line;
            }
            straced.push_back(text);
        }
    }
    std::printf("  figtool, find: wall time of the whole process, output to /dev/null; build: Catalogue_Load\n"
                "  in this process.\n");
    for (const std::string &s : straced) std::printf("%s\n", s.c_str());
    if (!strace) std::printf("  (strace is not on the PATH: no system call counts)\n");
    return met;
}

// ---- PNG decode ----

bool ReadFile(const std::string &path, std::vector<uint8_t> *bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok) {
        bytes->resize(size_t(st.st_size));
        ok = read(fd, bytes->data(), bytes->size()) == ssize_t(bytes->size());
    }
    close(fd);
    return ok;
}

// libspng's decode of a file as its own documentation shows it: the file in
// memory, a decoder context with its defaults, RGBA8 into a buffer of the
// size it asks for.
bool SpngDecode(const std::string &path) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, &bytes)) return false;
    spng_ctx *ctx = spng_ctx_new(0);
    if (!ctx) return false;
    size_t size = 0;
    bool ok = spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 &&
              spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    void *out = ok ? std::malloc(size) : nullptr;
    ok = out && spng_decode_image(ctx, out, size, SPNG_FMT_RGBA8, 0) == 0;
    std::free(out);
    spng_ctx_free(ctx);
    return ok;
}

bool DibDecode(const std::string &path) {
    DIB dib = DIB_CreateFromFile(path.c_str());
    DIB_Delete_(dib);
    return dib != nullptr;
}

// The sample part set's pictures, largest first.
std::vector<std::string> SamplePictures(const fs::path &work) {
    std::vector<std::pair<uintmax_t, std::string>> found;
    fs::path data = work / "sample" / "data";
    if (!Run({FIG_SAMPLEGEN, data.string(), "--no-preview"})) return {};
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(data))
        if (e.is_regular_file() && e.path().extension() == ".png") found.push_back({e.file_size(), e.path().string()});
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<std::string> paths;
    for (const auto &f : found) paths.push_back(f.second);
    return paths;
}

bool BenchPngDecode(const fs::path &work, int rounds) {
    const double goal = 1.0;
    std::vector<std::string> all = SamplePictures(work);
    std::printf("\nPNG decode: DIB_CreateFromFile beside libspng's own decode of the same files (%d rounds)\n",
                rounds);
    if (all.size() < 12) {
        std::printf("  no sample part set (samplegen failed)\n");
        return false;
    }
    struct Set {
        const char *name;
        std::vector<std::string> files;
        bool targeted;
    };
    const Set sets[] = {{"12 largest parts", std::vector<std::string>(all.begin(), all.begin() + 12), true},
                        {"every sample part", all, false}};
    std::printf("  %-18s  %6s  %14s  %14s  %9s  %s\n", "files", "count", "picbase ms", "libspng ms", "ratio",
                "target");
    bool met = true;
    for (const Set &s : sets) {
        auto each = [&](bool (*decode)(const std::string &)) {
            return [&s, decode] {
                for (const std::string &p : s.files)
                    if (!decode(p)) return false;
                return true;
            };
        };
        std::vector<Contender> cs;
        cs.push_back({"DIB_CreateFromFile", each(DibDecode), {}});
        cs.push_back({"libspng", each(SpngDecode), {}});
        if (!RunRounds(cs, rounds)) return false;
        const double ratio = Ratio(cs[0], cs[1]);
        const bool ok = ratio <= goal;
        if (s.targeted) met = met && ok;
        char target[32] = "(for reference)";
        if (s.targeted) std::snprintf(target, sizeof target, "<= %.1fx %s", goal, ok ? "met" : "MISSED");
        std::printf("  %-18s  %6zu  %14.3f  %14.3f  %8.3fx  %s\n", s.name, s.files.size(),
                    Median(cs[0].seconds) * 1e3, Median(cs[1].seconds) * 1e3, ratio, target);
    }
    std::printf("  ms: all files of the set decoded once, file reading included.\n");
    return met;
}

}  // namespace

int main(int argc, char **argv) {
    int rounds = 11;
    std::vector<int> folders = {1000, 10000};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--folders" && i + 1 < argc) {
            folders.clear();
            for (const char *p = argv[++i]; *p;) {
                char *end;
                long n = std::strtol(p, &end, 10);
                if (end == p || n < 1) break;
                folders.push_back(static_cast<int>(n));
                p = *end == ',' ? end + 1 : end;
            }
        } else {
            std::fprintf(stderr, "usage: catalogue_bench [--rounds N] [--folders 1000,10000]\n");
            return 2;
        }
    }
    DIB_InitGlobal();
    char dir[] = "/tmp/catalogue_bench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const fs::path work = dir;
    const bool catalogueMet = BenchCatalogue(work, folders, rounds);
    const bool pngMet = BenchPngDecode(work, rounds);
    std::error_code ec;
    fs::remove_all(work, ec);
    std::printf("\ntargets: catalogue <= 1.2x find: %s; PNG decode <= 1.0x libspng: %s\n",
                catalogueMet ? "met" : "MISSED", pngMet ? "met" : "MISSED");
    return 0;
}
