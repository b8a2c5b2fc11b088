// Design files: the header, and reading and writing whole files.
#include "model/design_file.h"

#include "dirkit.h"
#include "model/dress.h"
#include "picbase.h"

#include <string.h>

static const char kMagic[4] = {'T', 'A', 'V', '\0'};

void DesignHeader_Init(uint8_t header[DESIGN_HEADER_SIZE]) {
    memcpy(header, kMagic, sizeof kMagic);
    uint32_t v = DESIGN_VERSION;
    // Shifting out one byte at a time fixes the order in the file whatever the machine's own: 100
    // becomes the hex bytes 64 00 00 00.
    for (int i = 0; i < 4; i++) header[4 + i] = static_cast<uint8_t>(v >> (8 * i));
}

int DesignHeader_Check(const uint8_t header[DESIGN_HEADER_SIZE]) {
    if (memcmp(header, kMagic, sizeof kMagic) != 0) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(header[4 + i]) << (8 * i);
    // Older versions pass and go to the same Character_Read as the present one; 101 is refused.
    return static_cast<int32_t>(v) <= DESIGN_VERSION ? 1 : 0;
}

CharacterRecord *Design_ReadFile(const char *path, DesignError *error) {
    int file = FILE_Open(path, "rb");
    if (!file) {
        DesignError_Set(error, 0, "the file cannot be opened");
        return nullptr;
    }
    uint8_t header[DESIGN_HEADER_SIZE];
    CharacterRecord *record = nullptr;
    if (FILE_Read(header, 1, sizeof header, file) != sizeof header)
        DesignError_Set(error, 0, "header cut short");
    else if (!DesignHeader_Check(header))
        DesignError_Set(error, 0, "not a design file, or a newer version");
    else
        record = Character_Read(file, error);
    // Every outcome after a successful open comes through here, and the record is still null
    // unless Character_Read delivered one.
    FILE_Close(file);
    return record;
}

DesignStamp Design_FileStamp(const char *path) {
    // The hash starts at the FNV-1a offset basis, so an empty file gives exists 1, size 0 and this
    // very value. Only exists tells it from a missing file.
    DesignStamp stamp = {0, 0, 0xCBF29CE484222325ull};
    int file = path ? FILE_Open(path, "rb") : 0;
    if (!file) return stamp;
    stamp.exists = 1;
    uint8_t chunk[4096];
    size_t got;
    while ((got = FILE_Read(chunk, 1, sizeof chunk, file)) > 0) {
        // FNV-1a needs the XOR before the multiplication, which wraps modulo 2^64. The hash
        // carries over from chunk to chunk, so the chunk size has no effect on the result.
        for (size_t i = 0; i < got; i++) stamp.hash = (stamp.hash ^ chunk[i]) * 0x100000001B3ull;
        stamp.size += static_cast<int64_t>(got);
    }
    FILE_Close(file);
    return stamp;
}

int Design_ChangedSince(const char *path, const DesignStamp *stamp) {
    DesignStamp now = Design_FileStamp(path);
    // A file that is gone or cannot be opened counts as unchanged, whatever the stamp says. With a
    // file there, a null stamp or one taken while there was none counts as changed.
    if (!now.exists) return 0;
    return !stamp || !stamp->exists || now.size != stamp->size || now.hash != stamp->hash;
}

int Design_WriteFile(const CharacterRecord *record, const char *path) {
    if (!record || !path) return 0;
    // What saves killed before their rename left in this folder goes first.
    char folder[FIG_MAX_PATH];
    if (FilePath_CopyFolder(path, folder)) FILE_RemoveStaleTemps(folder, DESIGN_FILE_ENDING);
    char temp[FIG_MAX_PATH];
    if (!FILE_TempPath(path, temp, sizeof temp)) return 0;
    int file = FILE_Open(temp, "wb");
    if (!file) return 0;
    uint8_t header[DESIGN_HEADER_SIZE];
    DesignHeader_Init(header);
    // The header goes through the primitives' writer too, so that a failure
    // can be made to happen at any byte of the file.
    int ok =
        File_WriteBytes(file, header, sizeof header) && Character_Write(record, file) && FILE_Flush(file);
    // Closed before the rename and the removal, since some platforms refuse both on an open file.
    FILE_Close(file);
    // A failed write and a failed rename share the cleanup below.
    if (ok && FILE_Replace(temp, path)) return 1;
    FILE_Remove(temp);
    return 0;
}
