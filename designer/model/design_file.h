// Design files (*.tav): an 8-byte header, then the character record.
//
// A save never destroys the file it replaces: it goes through
// File_WriteReplacing (replace_file.h), its temporary file the target's path
// with the process id and a counter appended, so two designers saving into
// one folder never share it. A failure at any byte leaves the previous file
// as it was and removes the temporary one; a save killed before its rename
// leaves its temporary file, which the next save into that folder removes.
//
// The record alone (the bytes after the header) is what the design document
// keeps for undo: Design_RecordBytes and Design_ReadRecord put it in memory
// and read it back with the same readers a file goes through.
#ifndef FIG_MODEL_DESIGN_FILE_H
#define FIG_MODEL_DESIGN_FILE_H

#include "model/character.h"
#include "model/record_io.h"

#include <stdint.h>

#include <string>

#define DESIGN_HEADER_SIZE 8
#define DESIGN_VERSION     100
#define DESIGN_FILE_ENDING ".tav"

// What a read found besides the record: the header's version and the bytes
// that follow the last dress (which the designer ignores) and where they
// start.
struct DesignFileInfo {
    int32_t version;
    int64_t trailing;
    int64_t end;
};

// ---- design_file.cpp ----
// "TAV", a zero byte, then the version 100 as a little-endian int32.
void DesignHeader_Init(uint8_t header[DESIGN_HEADER_SIZE]);
// 1 when the first four bytes are "TAV" with its zero and the version is at
// most 100 (signed), else 0.
int DesignHeader_Check(const uint8_t header[DESIGN_HEADER_SIZE]);
// Reads a whole design file. Null when it cannot be opened, the header is
// refused or the record cannot be read; error (may be null) then names the
// offset and the item. info (may be null) is filled for a record read.
CharacterRecord *Design_ReadFile(const char *path, DesignError *error = nullptr,
                                 DesignFileInfo *info = nullptr);
// Writes header and record to path through a temporary file; 1 when the
// whole file is in place, 0 with the previous file untouched otherwise.
int Design_WriteFile(const CharacterRecord *record, const char *path);
// The record's bytes as a file holds them after the header; 0 when it
// cannot be written (memory).
int Design_RecordBytes(const CharacterRecord *record, std::string *bytes);
// Reads a record from such bytes; offsets in error are file offsets (the
// header counted). Null when the bytes are no complete record.
CharacterRecord *Design_ReadRecord(const std::string &bytes, DesignError *error = nullptr);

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
