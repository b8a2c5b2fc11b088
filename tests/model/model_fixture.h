// A small catalogue put straight into the program's lists, the bytes of
// design-file items, and files in a temporary folder, for the record tests.
#ifndef FIG_TESTS_MODEL_FIXTURE_H
#define FIG_TESTS_MODEL_FIXTURE_H

#include "model/catalogue.h"
#include "picbase.h"
#include "reader/reader_fixture.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace figtest {

// Design-file bytes built item by item.
struct Bytes {
    std::string s;
    Bytes &Int(int32_t v) {
        for (int i = 0; i < 4; i++) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes &Str(const std::string &text) {
        Int(static_cast<int32_t>(text.size() + 1));
        s += text;
        s += '\0';
        return *this;
    }
    Bytes &Hls(uint8_t h, uint8_t l, uint8_t sat) {
        s += static_cast<char>(h);
        s += static_cast<char>(l);
        s += static_cast<char>(sat);
        return *this;
    }
    Bytes &Raw(const std::string &raw) {
        s += raw;
        return *this;
    }
};

// A temporary folder with a catalogue of a few entries per list:
//   accessories "" (なし), "ribbon", "hat";  brows "mayu";  eyes "me";
//   mouths "kuchi";  hairs "long" (colour 40,100,200), "short";
//   expressions "sumashi", "warai";  dresses "seifuku" (colour 10,20,30), "kimono".
class ModelTest : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        Catalogue_Free();
        HlsColor hair = {40, 100, 200}, dress = {10, 20, 30};
        Fill(&catalogue.accessories,
             {{"なし", "", nullptr}, {"リボン", "ribbon", nullptr}, {"帽子", "hat", nullptr}});
        Fill(&catalogue.eyes, {{"目", "me", nullptr}});
        Fill(&catalogue.brows, {{"眉", "mayu", nullptr}});
        Fill(&catalogue.cheeks, {});
        Fill(&catalogue.mouths, {{"口", "kuchi", nullptr}});
        Fill(&catalogue.hairs, {{"ロング", "long", &hair}, {"ショート", "short", nullptr}});
        Fill(&catalogue.expressions, {{"すまし", "sumashi", nullptr}, {"笑い", "warai", nullptr}});
        Fill(&catalogue.dresses, {{"制服", "seifuku", &dress}, {"着物", "kimono", nullptr}});
    }
    void TearDown() override {
        Catalogue_Free();
        TempFolder::TearDown();
    }

    struct Entry {
        const char *name, *folder;
        const HlsColor *color;
    };
    static void Fill(DynArray **list, std::initializer_list<Entry> entries) {
        *list = DynArray_Create(32, 16, sizeof(void *));
        for (const Entry &e : entries)
            PtrArray_Append(*list, CatalogueEntry_New(e.name, e.folder, "", e.color));
    }

    // The whole file at a designer path.
    static std::string Slurp(const std::string &path) {
        int f = FILE_Open(path.c_str(), "rb");
        if (!f) return "<missing>";
        std::string out;
        char buf[4096];
        size_t got;
        while ((got = FILE_Read(buf, 1, sizeof buf, f)) > 0) out.append(buf, got);
        FILE_Close(f);
        return out;
    }
    static bool Exists(const std::string &path) {
        int f = FILE_Open(path.c_str(), "rb");
        if (f) FILE_Close(f);
        return f != 0;
    }
    // The names of the folder's temporary files (*.tmp), sorted.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Opens a file for reading for the length of a scope.
struct OpenFile {
    int handle;
    explicit OpenFile(const std::string &path, const char *mode = "rb")
        : handle(FILE_Open(path.c_str(), mode)) {}
    ~OpenFile() {
        if (handle) FILE_Close(handle);
    }
};

}  // namespace figtest

#endif
