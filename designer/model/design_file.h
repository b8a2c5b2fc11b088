// Design files (*.tav): an 8-byte header, then the character record.
//
// A save never destroys the file it replaces: the design is written to a
// temporary file beside the target (FILE_TempPath: its path with the
// process id and a counter appended, so two designers saving into one
// folder never share it), flushed to the disk, and only then renamed over
// the target in one step. A failure at any byte leaves the previous file as
// it was and removes the temporary one; a save killed before its rename
// leaves its temporary file, which the next save into that folder removes.
#ifndef FIG_MODEL_DESIGN_FILE_H
#define FIG_MODEL_DESIGN_FILE_H

#include "model/character.h"
#include "model/record_io.h"

#include <stdint.h>

#define DESIGN_HEADER_SIZE 8
#define DESIGN_VERSION     100
#define DESIGN_FILE_ENDING ".tav"

// ---- design_file.cpp ----
// "TAV", a zero byte, then the version 100 as a little-endian int32.
void DesignHeader_Init(uint8_t header[DESIGN_HEADER_SIZE]);
// 1 when the first four bytes are "TAV" with its zero and the version is at
// most 100 (signed), else 0.
int DesignHeader_Check(const uint8_t header[DESIGN_HEADER_SIZE]);
// Reads a whole design file. Null when it cannot be opened, the header is
// refused or the record cannot be read; error (may be null) then names the
// offset and the item.
CharacterRecord *Design_ReadFile(const char *path, DesignError *error = nullptr);
// Writes header and record to path through a temporary file; 1 when the
// whole file is in place, 0 with the previous file untouched otherwise.
int Design_WriteFile(const CharacterRecord *record, const char *path);

// What a file holds, to tell later whether another program (a second
// designer) has written it since: its size and a hash of its bytes
// (FNV-1a, 64 bits). `exists` is 0 when there is no file to read.
struct DesignStamp {
    int exists;
    int64_t size;
    uint64_t hash;
};
DesignStamp Design_FileStamp(const char *path);
// 1 when the file is there and holds other bytes than the stamp says.
int Design_ChangedSince(const char *path, const DesignStamp *stamp);

#endif
