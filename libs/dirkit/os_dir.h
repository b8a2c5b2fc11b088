// dirkit's internal seam to the operating system: the few folder calls the
// portable path code needs, one implementation per platform (os_win32.cpp,
// os_posix.cpp). Paths passed here are designer paths (`\` separators).
#ifndef DIRKIT_OS_DIR_H
#define DIRKIT_OS_DIR_H

#include <stddef.h>

// Offset just after the last `\` of path (stepping over double-byte
// characters), 0 when it has none.
size_t Path_NameOffset(const char *path);

// Called with the name of each sub-folder; returns 0 to stop the listing.
typedef int (*OsDir_ListProc)(void *context, const char *name);

// Lists the sub-folders whose names match the wildcard pattern (the last
// component of `pattern`), "." and ".." included, in reporting order.
void OsDir_ListFolders(const char *pattern, OsDir_ListProc proc, void *context);
// Creates one folder (its parent must exist); failures are not reported.
void OsDir_Make(const char *path);
// Non-zero when path names an existing folder.
int OsDir_IsFolder(const char *path);

#endif
