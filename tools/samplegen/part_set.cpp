// The part table and the writing of the data folder: the pictures of every
// part under the file names the designer's pages build, and a tav.inf per
// part folder in code page 932 (this file is compiled with a CP932
// execution charset, so its Japanese literals are Shift-JIS bytes).
#include "part_set.h"

#include "figure.h"
#include "picture_out.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace sg {

namespace fs = std::filesystem;

// Row order matters: WritePartSet numbers the rows as it walks them, and odd and even numbers get
// differently written info files. Rows that share a macro must also share its colour, because
// CommonInfo defines the macro from the first such row while odd-numbered info files write the
// row's own value. The table is a function-local static, so references to its rows stay valid
// after the call and may be handed to worker threads.
const std::vector<PartEntry> &PartTable() {
    static const std::vector<PartEntry> kTable = {
        {kKindEye, 0, "basic", "ふつうの目", "HLS_SKY", 0x9170B4},
        {kKindEye, 2, "round", "まる目", "HLS_VIOLET", 0xBF7896},
        {kKindEye, 1, "sharp", "つり目", "HLS_EMERALD", 0x6A64A0},
        {kKindBrow, 0, "basic", "ふつうの眉", "HLS_BROW", 0x0D5050},
        {kKindBrow, 1, "thick", "太眉", "HLS_BROW", 0x0D5050},
        {kKindBrow, 2, "thin", "細眉", "HLS_BROW", 0x0D5050},
        {kKindMouth, 0, "basic", "ふつうの口", "HLS_ROSE", 0xFB8CB4},
        {kKindMouth, 1, "cat", "ねこ口", "HLS_ROSE", 0xFB8CB4},
        {kKindMouth, 2, "small", "小さい口", "HLS_ROSE", 0xFB8CB4},
        {kKindCheek, 0, "basic", "ほんのり", "HLS_BLUSH", 0xF8C0FF},
        {kKindCheek, 1, "lines", "斜線つき", "HLS_BLUSH", 0xF8C0FF},
        {kKindHair, kHairBob, "bob", "ボブ", "HLS_CHESTNUT", 0x0E606E},
        {kKindHair, kHairLong, "long", "ロング", "HLS_NIGHT", 0xA34050},
        {kKindHair, kHairPony, "pony", "ポニーテール", "HLS_HONEY", 0x1E98B4},
        {kKindHair, kHairTwin, "twin", "ツインテール", "HLS_SAKURA", 0xF4A8C8},
        {kKindDress, kDressBlazer, "blazer", "ブレザー", "HLS_NAVY", 0x9F5078},
        {kKindDress, kDressFrill, "frill", "フリルのワンピース", "HLS_LAVENDER", 0xEA908C},
        {kKindDress, kDressHoodie, "hoodie", "パーカー", "HLS_MINT", 0x787878},
        {kKindAccessory, kAccBadge, "badge", "星のバッジ", "HLS_GOLD", 0x2080DC},
        {kKindAccessory, kAccBeret, "beret", "ベレー帽", "HLS_WINE", 0xF4588C},
        {kKindAccessory, kAccGlasses, "glasses", "めがね", "HLS_FRAME", 0x074860},
        {kKindAccessory, kAccRibbon, "ribbon", "大きなリボン", "HLS_RED", 0xFB80E6},
        {kKindAccessory, kAccWings, "wings", "天使の羽", "HLS_CLOUD", 0x95C878},
    };
    return kTable;
}

const char *KindFolder(PartKind kind) {
    // The strings follow the order of PartKind, since kind is used directly as the index.
    // kKindCount is therefore not a valid argument.
    static const char *const kFolders[kKindCount] = {"eye",  "braw",  "mouth",   "hoho",
                                                     "hair", "dress", "accesary"};
    return kFolders[kind];
}

// Compares folder names byte by byte and keeps the smallest, so table order does not matter: the
// eyes give "basic" ahead of "round" and "sharp". The result is dereferenced without a test, so
// each kind passed in needs at least one row in the table.
const PartEntry &FirstOf(PartKind kind) {
    const PartEntry *best = nullptr;
    for (const PartEntry &e : PartTable())
        if (e.kind == kind && (!best || std::strcmp(e.folder, best->folder) < 0)) best = &e;
    return *best;
}

namespace {

const char *const kCommonFile = "common.inf";

// What each kind is called in the comments of its info files.
const char *KindLabel(PartKind kind) {
    // Indexed by PartKind, so a kind added to the enum needs its label at the same place here.
    static const char *const kLabels[kKindCount] = {"目", "眉", "口", "頬", "髪型", "服装", "アクセサリ"};
    return kLabels[kind];
}

// Binary mode writes the text byte for byte, so the \r\n line ends already in it stay as they are.
bool WriteText(const fs::path &path, const std::string &text) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "samplegen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose may be what flushes the last buffered bytes, so its result counts as well. It stands
    // first in the condition so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "samplegen: cannot write %s\n", path.c_str());
    return ok;
}

std::string Hex(uint32_t v) {
    char buf[16];
    // Pads to six digits so the hue byte keeps its leading zero: 0x0D5050 is written as
    // "0x0D5050", not "0xD5050".
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(v));
    return buf;
}

// The shared definition file: one colour macro per named colour. It holds
// only comments and directives, so including it yields no statement.
std::string CommonInfo() {
    std::string t;
    t += "// 共通の定義: 各パーツの tav.inf から include される\r\n";
    t += "/* 色は 0xHHLLSS の形で書く。\r\n";
    t += " * HH = 色相、LL = 輝度、SS = 彩度 (それぞれ 0-255) */\r\n";
    std::vector<std::string> seen;
    for (const PartEntry &e : PartTable()) {
        bool dup = false;
        // Several rows name the same macro, such as HLS_BROW for the three eyebrow styles.
        // Skipping repeats gives one #define per macro, so the 23 rows yield 18 definitions.
        for (const std::string &s : seen) dup = dup || s == e.macro;
        if (dup) continue;
        seen.push_back(e.macro);
        t += std::string("#define ") + e.macro + " " + Hex(e.color) + "\r\n";
    }
    return t;
}

// A part folder's info file. The files differ a little in how they use the
// language (a macro of their own or the shared one directly, statements on
// one line or several), as hand-written files would.
std::string PartInfo(const PartEntry &e, int index) {
    std::string t;
    t += std::string("// ") + KindLabel(e.kind) + ": " + e.name + "\r\n";
    t += "/* 表示名 (Name)、フォルダ名 (Folder)、既定の色 (Color)\r\n";
    t += "   フォルダ名は画像ファイル名の頭にも使われる */\r\n";
    // Part folders lie two levels below the data folder (eye\basic, for example), so two steps up
    // reach the shared file.
    t += std::string("#include \"..\\..\\") + kCommonFile + "\"\r\n";
    // Row 0 goes through the shared macro (PART_COLOR is HLS_SKY), while row 1 writes its own
    // value (MY_COLOR is 0xBF7896). Both forms must define Name, Folder and Color.
    if (index % 2 == 0) {
        t += std::string("#define PART_COLOR ") + e.macro + "  // 共通の色\r\n";
        t += std::string("Name = \"") + e.name + "\";\r\n";
        t += std::string("Folder = \"") + e.folder + "\";\r\n";
        t += "Color = PART_COLOR;\r\n";
    } else {
        t += std::string("#define MY_COLOR ") + Hex(e.color) + "\r\n";
        t += std::string("Folder = \"") + e.folder + "\"; /* 英数字で */ Name = \"" + e.name + "\";\r\n";
        t += "Color =\r\n    MY_COLOR;\r\n";
    }
    t += "// おわり\r\n";
    return t;
}

bool MakeDir(const fs::path &dir) {
    std::error_code ec;
    // A folder that already exists is not an error here, so the tool can run again over an earlier
    // output.
    fs::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "samplegen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

bool Put(const Image &img, const fs::path &path) { return WritePicture(img, path.string()); }

// Face parts are drawn once per expression, and the expression's folder name, not the part's, is
// the file stem. Testing ok last lets later expressions be written after a failure; within one
// expression the first failed picture skips the others.
bool WriteFacePart(const PartEntry &e, const fs::path &dir) {
    bool ok = true;
    for (int x = 0; x < kExprCount; ++x) {
        Layers l;
        std::string base = (dir / ExprFolder(x)).string();
        switch (e.kind) {
            case kKindEye:
                DrawEyes(e.style, x, &l);
                ok =
                    Put(l.a, base + "_a.png") && Put(l.b, base + "_b.png") && Put(l.h, base + "_h.png") && ok;
                break;
            case kKindBrow:
                DrawBrows(e.style, x, &l);
                ok = Put(l.a, base + "_a.png") && Put(l.b, base + "_b.png") && ok;
                break;
            case kKindMouth:
                DrawMouth(e.style, x, &l);
                ok =
                    Put(l.a, base + "_a.png") && Put(l.b, base + "_b.png") && Put(l.h, base + "_h.png") && ok;
                break;
            // Only cheeks arrive here, because WritePartSet sends hair, dresses and accessories to
            // their own writers. They have a single layer, b.
            default:
                DrawCheeks(e.style, x, &l);
                ok = Put(l.b, base + "_b.png") && ok;
                break;
        }
    }
    return ok;
}

bool WriteHair(const PartEntry &e, const fs::path &dir) {
    bool ok = true;
    for (bool front : {true, false}) {
        // The front half of a hairstyle goes to "before" and the back half to "after";
        // WritePartSet must have created both folders already.
        fs::path sub = dir / (front ? "before" : "after");
        Layers l;
        DrawHair(e.style, front, &l);
        std::string base = (sub / e.folder).string();
        ok = Put(l.h, base + "_h.png") && Put(l.a, base + "_a.png") && Put(l.b, base + "_b.png") && ok;
        // The d layer is written only for styles with a hair accessory; for other styles no _d
        // file is produced.
        if (HairHasAccessory(e.style)) ok = Put(l.d, base + "_d.png") && ok;
    }
    return ok;
}

// Besides its three layers, each dress gets its own sotai.png, a body drawn for that style, next
// to them in the dress folder. The first failure ends the chain.
bool WriteDress(const PartEntry &e, const fs::path &dir) {
    Layers l;
    DrawDress(e.style, &l);
    std::string base = (dir / e.folder).string();
    return Put(l.a, base + "_a.png") && Put(l.b, base + "_b.png") && Put(l.c, base + "_c.png") &&
           Put(DrawDressBody(e.style), dir / "sotai.png");
}

bool WriteAccessory(const PartEntry &e, const fs::path &dir) {
    Layers l;
    DrawAccessory(e.style, &l);
    std::string base = (dir / e.folder).string();
    return Put(l.a, base + "_a.png") && Put(l.b, base + "_b.png") && Put(l.c, base + "_c.png");
}

}  // namespace

// The workers take job numbers from one shared counter, so each job runs once, on whichever thread
// is free. A failed job does not stop the rest. The result is only ANDed into *ok, so a false set
// by the caller survives.
void RunJobs(const std::vector<std::function<bool()>> &jobs, bool *ok) {
    std::atomic<size_t> next{0};
    std::atomic<bool> good{true};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            if (!jobs[i]()) good = false;
    };
    // hardware_concurrency may return 0 when the count is unknown; the outer max then still gives
    // one worker. The upper limit is 16.
    unsigned n = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works too: n = 8 starts seven threads.
    for (unsigned i = 1; i < n; ++i) threads.emplace_back(worker);
    worker();
    // The threads use next, good and jobs by reference, so they must end before this function
    // returns and before good is read for the result.
    for (std::thread &t : threads) t.join();
    *ok = *ok && good;
}

// All folders are created first, on this thread, so the parallel jobs can open their files
// straight away. A folder that cannot be made ends the run at once, while a failed file only makes
// the result false and the rest is still written.
bool WritePartSet(const std::string &dataDir) {
    fs::path root(dataDir);
    if (!MakeDir(root / "body")) return false;
    for (const PartEntry &e : PartTable()) {
        fs::path dir = root / KindFolder(e.kind) / e.folder;
        if (!MakeDir(dir)) return false;
        if (e.kind == kKindHair && !(MakeDir(dir / "before") && MakeDir(dir / "after"))) return false;
    }
    bool ok = WriteText(root / kCommonFile, CommonInfo());
    // Every picture depends only on its own part, so the parts are drawn
    // and encoded in parallel; the bytes do not depend on the order.
    std::vector<std::function<bool()>> jobs;
    jobs.push_back([root] { return Put(DrawBody(true), root / "body" / "sotai.png"); });
    int index = 0;
    for (const PartEntry &e : PartTable()) {
        fs::path dir = root / KindFolder(e.kind) / e.folder;
        // Writing the info files in this loop rather than in the jobs ties index to table order,
        // which fixes the form each file gets.
        if (!WriteText(dir / "tav.inf", PartInfo(e, index++))) ok = false;
        // The row is captured by reference because it lives in the static table. dir is copied,
        // since it is gone at the end of this pass, before RunJobs starts.
        jobs.push_back([&e, dir] {
            switch (e.kind) {
                case kKindHair: return WriteHair(e, dir);
                case kKindDress: return WriteDress(e, dir);
                case kKindAccessory: return WriteAccessory(e, dir);
                default: return WriteFacePart(e, dir);
            }
        });
    }
    RunJobs(jobs, &ok);
    return ok;
}

}  // namespace sg
