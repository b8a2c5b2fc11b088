// The folder info file "tav.inf" of a part folder: its display name, short
// name and default colour, read through the preprocessor, and the folder
// search callback that turns each part folder into a catalogue entry.
//
// The file holds statements `Key = value ;` with the keys Name and Folder
// (string literals) and Color (a number whose bits 16-23, 8-15 and 0-7 give
// hue, luminance and saturation). Anything else is skipped up to the next
// ";"; a statement that fails also swallows the token after its ";".
#ifndef FIG_READER_FOLDER_INFO_H
#define FIG_READER_FOLDER_INFO_H

#include "compose/hls.h"
#include "dynarray.h"
#include "reader/preproc.h"

struct FolderInfo {
    char *name;      // the Name value, or null
    char *folder;    // the Folder value, or null
    char *path;      // the folder's path, filled in by FolderInfo_OnFolder
    HlsColor color;  // from Color; (0, 0, 0) without it
};

// The name of the info file inside every part folder.
#define FOLDER_INFO_FILE "tav.inf"

// ---- folder_info.cpp ----
FolderInfo *FolderInfo_Read(PreProc *pp);
void FolderInfo_Free(FolderInfo *info);
// Folder search callback: `list` is the catalogue list (DynArray of
// CatalogueEntry*) being built; a folder whose info file gives no Name (or
// an empty one) adds nothing. Always returns 1.
int FolderInfo_OnFolder(void *list, const char *path);

// A catalogue list being built and the include cache of its build (null:
// every include is read from disk): what FolderInfo_OnFolderShared is given.
struct FolderInfoTarget {
    DynArray *list;
    IncludeCache *includes;
};
// FolderInfo_OnFolder with the target's include cache. Always returns 1.
int FolderInfo_OnFolderShared(void *target, const char *path);

// Reads the info file of one folder (a folder path without trailing
// separator) with its own preprocessor, its includes taken from `includes`
// when that is not null; errors go to `errors` when it is not null. Null
// when the folder has no readable info file or its path is too long.
// FolderInfo_OnFolder uses it with a null list.
FolderInfo *FolderInfo_ReadFolder(const char *path, DynArray *errors, IncludeCache *includes);

#endif
