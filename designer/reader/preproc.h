// The preprocessor of the definition files: turns one file, with the files
// it includes, into a stream of tokens for the folder info reader.
//
// It knows the directives "define" (object-like and function-like macros),
// "undef" and "include" (relative to the including file), expands macros by
// pushing their text back into the current reader, hides line feeds,
// converts escape sequences in string literals and joins runs of
// double-byte characters into one token. Errors name the file and line.
#ifndef FIG_READER_PREPROC_H
#define FIG_READER_PREPROC_H

#include "dynarray.h"
#include "reader/include_cache.h"
#include "reader/lexer.h"

#include <stdint.h>

// The include stack: two slots per open include. (Every limit here may be
// set smaller on the command line, as the fuzz build does to keep deep
// self-inclusion cheap; the code depends on none of the values.)
#ifndef PREPROC_INCLUDE_SLOTS
#define PREPROC_INCLUDE_SLOTS 1024
#endif
// includeTop when no include is open.
#define PREPROC_INCLUDE_NONE (PREPROC_INCLUDE_SLOTS - 1)
// An encoded body holds at most this many bytes, end mark included.
#define MACRO_BODY_MAX   1020
#define MACRO_PARAMS_MAX 127

// One macro, stored by value in PreProc::macros. The body is the
// replacement text in which 0x00 followed by an index stands for a
// parameter; it ends with 0x00 0xFF. The name is stored after the body in
// the one heap block that `body` points to.
struct Macro {
    char *name;
    int32_t paramCount;  // -1 for an object-like macro
    uint8_t *body;
};

// One error, owned by the caller's error list.
struct PreProcError {
    char *file;
    int32_t line;
    char *message;
};

// A macro expansion still being read: text pushed back into `in` whose
// bytes lie below stack index `mark`. Names it produces are not expanded
// again, so a macro that reaches itself ends.
struct PreProcExpansion {
    TokenIn *in;
    int32_t mark;
    char *name;
};

struct PreProc {
    DynArray *macros;                           // Macro records
    TokenIn *in;                                // reader of the current file
    Token look;                                 // the next token to be handled
    char *fileName;                             // path of the current file
    void *includeStack[PREPROC_INCLUDE_SLOTS];  // TokenIn*, file name pairs
    int32_t includeTop;
    int32_t failed;
    DynArray *errors;  // PreProcError*, the caller's, or null

    DynArray *active;        // PreProcExpansion records, newest last
    int32_t expandedBytes;   // all expansion text pushed back so far
    int32_t includesOpened;  // every include opened so far
    int32_t limitReported;   // the expansion limit has been reported
    IncludeCache *includes;  // where included files come from, or null (opened each time); not owned
    struct PreProcRecording *recording;  // the first reading of a cached include, or null
};

// ---- preproc.cpp ----
PreProc *PreProc_New(const char *path, DynArray *errors);
// As PreProc_New, with the files it includes taken from (and kept in) a
// cache that other preprocessors share; the cache must outlive it.
PreProc *PreProc_NewShared(const char *path, DynArray *errors, IncludeCache *includes);
void PreProc_GetToken(PreProc *pp, Token *out);
int PreProc_IsEof(PreProc *pp);
void PreProc_Free(PreProc *pp);
// Reports a fault of the text being read at the current line, as the
// preprocessor reports its own (the folder info reader reports its values
// through it).
void PreProc_Error(PreProc *pp, const char *message);

// Frees one record of an error list (for PtrArray_Destroy and the like).
void PreProcError_Free(void *error);

int32_t Macro_Find(const DynArray *macros, const char *name);

// Safety limits that keep any input finite: expansion text pushed back per
// preprocessor, and include files opened per preprocessor.
#ifndef PREPROC_EXPANSION_BUDGET
#define PREPROC_EXPANSION_BUDGET (1 << 18)
#endif
#ifndef PREPROC_INCLUDE_BUDGET
#define PREPROC_INCLUDE_BUDGET 600
#endif

#endif
