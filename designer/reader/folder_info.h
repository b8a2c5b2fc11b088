// The folder info file "tav.inf" of a part folder: its display name, short
// name and default colour, read through the preprocessor. The catalogue
// (model/catalogue.h) reads one for each part folder it finds.
//
// The file holds statements `Key = value ;` with the keys Name and Folder
// (string literals) and Color (a number whose bits 16-23, 8-15 and 0-7 give
// hue, luminance and saturation). Anything else is skipped up to the next
// ";"; a statement that fails also swallows the token after its ";".
#ifndef FIG_READER_FOLDER_INFO_H
#define FIG_READER_FOLDER_INFO_H

#include "hls_color.h"
#include "dynarray.h"
#include "reader/preproc.h"

struct FolderInfo {
    char *name;      // the Name value, or null
    char *folder;    // the Folder value, or null
    char *path;      // the folder's path, filled in by FolderInfo_ReadFolder
    HlsColor color;  // from Color; (0, 0, 0) without it
};

// The name of the info file inside every part folder.
#define FOLDER_INFO_FILE "tav.inf"

// ---- folder_info.cpp ----
FolderInfo *FolderInfo_Read(PreProc *pp);
void FolderInfo_Free(FolderInfo *info);
// Reads the info file of one folder (a folder path without trailing
// separator) with its own preprocessor, its includes taken from `includes`
// when that is not null; errors go to `errors` when it is not null. Null
// when the folder has no readable info file or its path is too long.
FolderInfo *FolderInfo_ReadFolder(const char *path, DynArray *errors, IncludeCache *includes);

#endif
