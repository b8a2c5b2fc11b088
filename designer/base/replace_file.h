// Writing a file without ever destroying the one it replaces: the bytes go
// to a temporary file beside the target ("~.tmp" in the target's folder, a
// name never longer than the target's own path), are flushed to the disk,
// and only then is the temporary file renamed over the target in one step.
// A failure at any byte leaves the target as it was and removes the
// temporary file. The design file and every file of an export are written
// this way.
#ifndef FIG_BASE_REPLACE_FILE_H
#define FIG_BASE_REPLACE_FILE_H

#include <stddef.h>

// Writes the whole file into the open handle; 1 when every byte went out.
typedef int (*ReplaceFile_Writer)(int file, void *context);

// With makeFolder the target's folder is created when it is missing, with
// every missing folder above it; without it a missing folder fails.
// 1 when the complete file is in place.
int File_WriteReplacing(const char *path, int makeFolder, ReplaceFile_Writer write, void *context);
// The same for bytes held in memory.
int File_WriteBytesReplacing(const char *path, int makeFolder, const void *bytes, size_t size);
// The temporary file File_WriteReplacing uses for the target (FIG_MAX_PATH
// bytes); 0 when the target has no folder part that fits.
int File_ReplacingTemp(const char *path, char *out);

#endif
