// The "temporary file, then replace" writer.
#include "replace_file.h"

#include "dirkit.h"
#include "picbase.h"

#include <string.h>

#include <exception>

// The folder part of a path ends at its last separator: `\`, or `/` in a
// path given in the system's own form (a native tool's argument).
static size_t FolderLength(const char *path) {
    size_t folder = 0;
    for (size_t i = 0; path[i]; i++) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (Sjis_IsLead(c) && path[i + 1])
            i++;
        else if (c == '\\' || c == '/')
            folder = i + 1;
    }
    return folder;
}

int File_ReplacingTemp(const char *path, int flags, char *out) {
    if (!path) return 0;
    if (!(flags & REPLACE_TEMP_IN_FOLDER)) return FILE_TempPath(path, out, FIG_MAX_PATH);
    char stem[FIG_MAX_PATH];
    size_t folder = FolderLength(path);
    if (folder + 2 > sizeof stem) return 0;
    memcpy(stem, path, folder);
    stem[folder] = '~';
    stem[folder + 1] = '\0';
    return FILE_TempPath(stem, out, FIG_MAX_PATH);
}

static int OpenTemp(const char *temp, int flags) {
    int file = FILE_Open(temp, "wb");
    if (file || !(flags & REPLACE_MAKE_FOLDER)) return file;
    char folder[FIG_MAX_PATH];
    if (!FilePath_CopyFolder(temp, folder) || !folder[0]) return 0;
    // dirkit's native half builds strings, which may throw.
    try {
        FileSys_MakeFolder(folder);
    } catch (const std::exception &) {
        return 0;
    }
    return FILE_Open(temp, "wb");
}

int File_WriteReplacing(const char *path, int flags, ReplaceFile_Writer write, void *context) {
    char temp[FIG_MAX_PATH];
    if (!write || !File_ReplacingTemp(path, flags, temp)) return 0;
    int file = OpenTemp(temp, flags);
    if (!file) return 0;
    // A full disk may only show when the buffered bytes go out.
    int ok = write(file, context) && FILE_Flush(file);
    FILE_Close(file);
    if (ok && FILE_Replace(temp, path)) return 1;
    FILE_Remove(temp);
    return 0;
}
