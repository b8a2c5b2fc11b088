// Writing a file without ever destroying the one it replaces: the bytes go
// to a temporary file beside the target, are flushed to the disk, and only
// then is the temporary file renamed over the target in one step. A failure
// at any byte leaves the target as it was and removes the temporary file.
// The temporary name carries the writer's process id and a counter
// (FILE_TempPath), so two writers into one folder never share it. The
// design file and every file of an export are written this way.
#ifndef FIG_BASE_REPLACE_FILE_H
#define FIG_BASE_REPLACE_FILE_H

#include <stddef.h>

// Writes the whole file into the open handle; 1 when every byte went out.
typedef int (*ReplaceFile_Writer)(int file, void *context);

// Flags of File_WriteReplacing.
#define REPLACE_MAKE_FOLDER    1  // create the target's folder (and those above) when missing
#define REPLACE_TEMP_IN_FOLDER 2  // name the temporary file "~" in the target's folder, not after the target

// 1 when the complete file is in place. Without REPLACE_MAKE_FOLDER a
// missing folder fails; without REPLACE_TEMP_IN_FOLDER the temporary file is
// the target's path with the process id and counter appended, with it "~"
// in the target's folder with them (never much longer than the folder,
// whatever the target's name).
int File_WriteReplacing(const char *path, int flags, ReplaceFile_Writer write, void *context);
// The temporary file File_WriteReplacing takes for the target (FIG_MAX_PATH
// bytes); 0 when it does not fit.
int File_ReplacingTemp(const char *path, int flags, char *out);

#endif
