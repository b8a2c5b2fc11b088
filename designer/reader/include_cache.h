// The files that the preprocessors of one catalogue build include. Every
// part folder's info file may include the same shared file ("common.inf"
// two folders up); the cache reads each such file once, on its first
// include, and keeps its bytes, or the reason it could not be read, until
// the cache is freed. The catalogue build owns its cache (it is no process
// global): files changed on disk are seen by the next build. One thread at
// a time.
//
// A file is known by its path with "." and ".." resolved by the text, the
// way Windows resolves them before the file system sees the path: so
// "data\eye\01\..\..\common.inf" and "data\hair\02\..\..\common.inf" are
// one file, and it is read through the resolved path on every platform.
#ifndef FIG_READER_INCLUDE_CACHE_H
#define FIG_READER_INCLUDE_CACHE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include <vector>

struct IncludeCache;

// One "define" or "undef" line of an included file, as the preprocessor
// took it.
struct IncludeMacroLine {
    bool undef;
    bool named;          // undef: the name was an identifier (else nothing is removed)
    std::string name;    // the macro, or for an undef the text that followed it
    int32_t paramCount;  // define: -1 for an object-like macro
    std::string body;    // define: the encoded body (0x00 index pairs, 0x00 0xFF end)
};

enum {
    INCLUDE_EFFECT_UNKNOWN = 0,  // not yet read to its end by a preprocessor
    INCLUDE_EFFECT_MACROS = 1,   // only "define" and "undef" lines (besides comments and blank lines), no error
    INCLUDE_EFFECT_OTHER = 2,    // anything else: it is read each time it is included
};

// A file of the cache: its bytes and, once a preprocessor has read it to its
// end, what including it does. A file of macro definitions does the same
// whatever includes it (its directives expand nothing, and a definition
// replaces any earlier one of its name), so including it again repeats
// `macros` without reading the text.
struct IncludedFile {
    uint8_t *bytes;  // owned by the cache; null when the file could not be read
    size_t size;
    int status;  // FILE_STATUS_*
    int effect;  // INCLUDE_EFFECT_*
    std::vector<IncludeMacroLine> macros;
    // The definitions left by `macros` applied to an empty table, in table
    // order: what an include at the start of a file adds.
    std::vector<IncludeMacroLine> fromEmpty;
};

// Null when memory runs out.
IncludeCache *IncludeCache_New(void);
void IncludeCache_Free(IncludeCache *cache);
// The file at path, read on the first request (as character input reads,
// at most FILEIN_MAX_BYTES) and kept until the cache is freed; null only
// for a null cache or path.
IncludedFile *IncludeCache_File(IncludeCache *cache, const char *path);

// The path with "." and ".." components resolved and separators single:
// "a\.\b\..\c" is "a\c", "..\x" stays "..\x", a drive ("C:") or a leading
// `\` is kept and ".." never climbs above it. Double-byte characters are
// stepped over, so a trail byte 0x5C is no separator.
std::string IncludeCache_ResolveDots(const char *path);

#endif
