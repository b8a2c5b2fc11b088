// libFuzzer target: arbitrary bytes as a design file, read with the
// character reader (header, character, dresses, accessory sets) over a small
// catalogue, so that both found and missing part texts are exercised. A
// record that is read is written again and read back: it must give the same
// bytes a second time.
#include "model/catalogue.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "picbase.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

static void Quiet(const char *) {}

static std::string inPath, outPath, againPath;

static void List(DynArray **list, std::initializer_list<const char *> folders) {
    *list = DynArray_Create(32, 16, sizeof(void *));
    for (const char *f : folders) PtrArray_Append(*list, CatalogueEntry_New(f, f, "", nullptr));
}

static std::string Slurp(const std::string &path) {
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) abort();
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, got);
    fclose(f);
    return out;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/fig_design_fuzz_XXXXXX";
    char *dir = mkdtemp(&pattern[0]);
    if (!dir) abort();
    inPath = std::string(dir) + "/in.tav";
    outPath = std::string(dir) + "/out.tav";
    againPath = std::string(dir) + "/again.tav";
    Debug_SetSink(Quiet);
    List(&catalogue.accessories, {"", "ribbon", "hat"});
    List(&catalogue.eyes, {"basic", "round"});
    List(&catalogue.brows, {"basic"});
    List(&catalogue.cheeks, {"basic"});
    List(&catalogue.mouths, {"basic", "cat"});
    List(&catalogue.hairs, {"bob", "long"});
    List(&catalogue.expressions, {"sumashi", "niko"});
    List(&catalogue.dresses, {"blazer", "frill"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = fopen(inPath.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
    DesignError error = {};
    CharacterRecord *r = Design_ReadFile(inPath.c_str(), &error);
    if (!r) {
        if (!error.what) abort();  // a refusal always says where
        if (error.offset < 0 || error.offset > static_cast<int64_t>(size)) abort();
        return 0;
    }
    if (Design_WriteFile(r, outPath.c_str()) != 1) abort();
    Character_FreeDresses(r);
    Character_Free(r);
    CharacterRecord *back = Design_ReadFile(outPath.c_str());
    if (!back) abort();
    if (Design_WriteFile(back, againPath.c_str()) != 1) abort();
    Character_FreeDresses(back);
    Character_Free(back);
    if (Slurp(outPath) != Slurp(againPath)) abort();
    return 0;
}
