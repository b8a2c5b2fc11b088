// Output folders two dresses must not share. Windows compares file names
// with ASCII letters folded, so the dresses of one character whose output
// folder names differ only in case (casual, CASUAL) would write into one
// folder, the second dress over the first. Such a design is refused before
// anything is written, with a message naming both dresses.
#ifndef FIG_EXPORT_FOLDERS_H
#define FIG_EXPORT_FOLDERS_H

#include "export/export_job.h"

#include <stddef.h>
#include <stdint.h>

// The message naming both dresses (printf format: the first dress's name and
// folder, then the second's).
extern const char kExportClashFormat[];

// The first two marked dresses, in list order, whose output folders are one
// folder on Windows: 1 with their indices in *first < *second, 0 when every
// marked dress has a folder of its own. Folder names the path checks refuse
// (Text_IsSafeFolderName: trailing dots and spaces, device names) are left
// to those checks, which fail their pictures before any meeting on disk.
int ExportFolders_FindClash(const ExportDress *dresses, int32_t count, int32_t *first, int32_t *second);

// kExportClashFormat filled in for the two dresses: each by its display
// name (the record's; without a record its place in the list) and its
// output folder name. Cut to fit size bytes.
void ExportFolders_ClashMessage(const ExportDress *dresses, int32_t first, int32_t second, char *out,
                                size_t size);

#endif
