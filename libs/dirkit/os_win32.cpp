// dirkit's folder calls on Windows: FindFirstFileA/FindNextFileA list the
// entries in the order the file system gives them (name order on NTFS).
#include <windows.h>

#include "dirkit.h"
#include "os_dir.h"

void OsDir_ListFolders(const char *pattern, OsDir_ListProc proc, void *context) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !proc(context, entry.cFileName)) break;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

void OsDir_Make(const char *path) { CreateDirectoryA(path, NULL); }

int OsDir_IsFolder(const char *path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
