// Where the export puts its files: R\N\F\X.png per picture and R\N\macro.txt,
// with R the output root, N the character's folder, F a dress's output
// folder and X an expression's short name.
//
// N, F and X come from a design file or the pages and can hold any text, so
// each is checked as one folder name (Text_IsSafeFolderName) before it is
// joined: a path built here never leaves R. Every path fits a FIG_MAX_PATH
// buffer or is refused.
#ifndef FIG_EXPORT_PATHS_H
#define FIG_EXPORT_PATHS_H

#include "model/name_checks.h"
#include "wintypes.h"

#include <stddef.h>

// Bytes of the character name that name its export folder (the name field
// read into a 32-byte buffer).
#define EXPORT_CHARA_FOLDER_MAX NAME_CHARA_FOLDER_MAX

// The character's folder: the first EXPORT_CHARA_FOLDER_MAX bytes of the
// name, never ending inside a double-byte character (Name_CharaFolder).
void ExportPath_CharaFolder(const char *name, char out[EXPORT_CHARA_FOLDER_MAX + 1]);

// R\N\F\X.png into out. 0 (out "") when N, F or X is not a safe folder name
// or the path does not fit.
int ExportPath_Picture(const char *root, const char *chara, const char *dress, const char *expression,
                       char out[FIG_MAX_PATH]);
// R with `tail` appended as its last component (FilePath_SetName); 0 (out
// "") when it does not fit. The tail's parts are the caller's to check.
int ExportPath_Join(const char *root, const char *tail, char out[FIG_MAX_PATH]);
// R\N\macro.txt into out, on the same terms.
int ExportPath_Macro(const char *root, const char *chara, char out[FIG_MAX_PATH]);

// The path a failure report names when a path could not be built: the same
// parts joined as they are, cut to fit. For messages only, never opened.
void ExportPath_Describe(const char *root, const char *chara, const char *dress, const char *expression,
                         char out[FIG_MAX_PATH]);

#endif
