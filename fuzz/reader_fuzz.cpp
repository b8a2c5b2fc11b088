// libFuzzer target: arbitrary bytes through the lexer, the preprocessor and
// the folder info reader.
//
// The first byte chooses one of three readings; the rest is cut at the first
// two "\0\0" pairs into up to three files of a
// part folder "d" inside a private temporary folder: "tav.inf" and
// the two files it may include, "a.inf" and "b.inf" (any of them may include
// any other, or itself). The readings: the raw reader with push-backs, the
// preprocessor with an error list, and the folder search callback that builds
// a catalogue entry when the file names one. One reading per input keeps inputs that include
// themselves 511 levels deep affordable.
#include "model/catalogue.h"
#include "reader/folder_info.h"
#include "reader/lexer.h"
#include "reader/preproc.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

static void Quiet(const char *) {}

// The part folder: its native path (for writing) and its designer path.
static std::string nativeDir;
static std::string folder;

static void WriteFile(const char *path, const uint8_t *data, size_t size) {
    FILE *f = fopen(path, "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/fig_reader_fuzz_XXXXXX";
    char *dir = mkdtemp(&pattern[0]);
    if (!dir) abort();
    nativeDir = std::string(dir) + "/d";
    if (mkdir(nativeDir.c_str(), 0700) != 0) abort();
    folder = std::string(dir) + "\\d";
    Debug_SetSink(Quiet);
    return 0;
}

static void ReadRawWithPushBack(void) {
    TokenIn *t = TokenIn_New((folder + "\\tav.inf").c_str());
    if (!t) abort();
    Token tok;
    for (unsigned n = 0; !TokenIn_IsEof(t); n++) {
        if (n % 7 == 3) {
            TokenIn_Read(t, &tok);
            TokenIn_PutToken(t, &tok);
            TokenIn_ReadRaw(t, &tok);
        } else {
            TokenIn_ReadRaw(t, &tok);
        }
        if (strlen(tok.text) >= TOKEN_TEXT_SIZE) abort();
    }
    TokenIn_Free(t);
}

static void Preprocess(void) {
    DynArray *errors = DynArray_Create(8, 8, sizeof(void *));
    PreProc *pp = PreProc_New((folder + "\\tav.inf").c_str(), errors);
    if (!pp) abort();
    Token tok;
    do {
        PreProc_GetToken(pp, &tok);
        if (strlen(tok.text) >= TOKEN_TEXT_SIZE) abort();
    } while (tok.type != TOKEN_END || tok.text[0] != 0);
    PreProc_Free(pp);
    PtrArray_Destroy(errors, PreProcError_Free);
}

// A readable info file makes one entry exactly when it gives a name.
static void ReadFolderInfo(void) {
    FolderInfo *info = FolderInfo_ReadFolder(folder.c_str(), nullptr, nullptr);
    if (!info) abort();
    int32_t expected = info->name && info->name[0] ? 1 : 0;
    FolderInfo_Free(info);
    DynArray *list = DynArray_Create(32, 16, sizeof(void *));
    FolderInfo_OnFolder(list, folder.c_str());
    if (PtrArray_Count(list) != expected) abort();
    PtrArray_Destroy(list, CatalogueEntry_Free);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    int reading = data[0] % 3;
    data++;
    size--;
    static const char *const names[3] = {"/tav.inf", "/a.inf", "/b.inf"};
    size_t start = 0;
    for (int part = 0; part < 3; part++) {
        size_t end = size;
        if (part < 2) {
            for (size_t i = start; i + 1 < size; i++) {
                if (data[i] == 0 && data[i + 1] == 0) {
                    end = i;
                    break;
                }
            }
        }
        if (start > size) start = size;
        WriteFile((nativeDir + names[part]).c_str(), data + start, end - start);
        start = end + 2;
    }
    if (reading == 0)
        ReadRawWithPushBack();
    else if (reading == 1)
        Preprocess();
    else
        ReadFolderInfo();
    return 0;
}
