// dirkit: paths and folders. Paths are byte strings (Shift-JIS) with `\` as
// the separator, in buffers of FIG_MAX_PATH bytes. Every scan steps over
// double-byte characters, so a trail byte 0x5C is never a separator. The
// native build turns `\` into `/` only where it calls the operating system.
#ifndef FIG_DIRKIT_H
#define FIG_DIRKIT_H

#include "wintypes.h"

// Called once per sub-folder with its path (the pattern's folder plus the
// entry name, no trailing `\`); returns 1 to go on, 0 to stop.
typedef int (*FolderFindProc)(void *user, const char *path);

#define FOLDER_FIND_FOLDERS 2

// Reports the sub-folders matching a wildcard pattern such as
// ".\data\eye\*" ("." and ".." included), in the order the platform lists
// them. kind must be FOLDER_FIND_FOLDERS. Returns the number reported.
int Folder_FindEx(const char *pattern, int kind, FolderFindProc proc, void *user);

// Pointer just after the last `\` (the whole path when there is none).
char *FilePath_GetName(const char *path);
// Appends name as the last component of the path in its FIG_MAX_PATH buffer,
// inserting a `\` unless the path ends with one. 0 (path unchanged) when
// the result would not fit.
int FilePath_SetName(char *path, const char *name);
// The path up to and including its last `\` ("" when there is none) into a
// FIG_MAX_PATH buffer. 0 when it would not fit.
int FilePath_CopyFolder(const char *path, char *out);
// Creates the folder and every missing folder above it. Non-zero when the
// folder exists afterwards.
int FileSys_MakeFolder(const char *path);
// The folder the path names when it exists, else the nearest folder above
// it that does, into a FIG_MAX_PATH buffer without a trailing `\` (except a
// root such as "C:"). 0 (out "") when no folder of the path exists.
int FileSys_NearestFolder(const char *path, char *out);

// Tells whether a byte starts a double-byte Shift-JIS character.
int Sjis_IsLead(unsigned char c);

#if defined(_WIN32) && defined(_WINDOWS_)
// The platform's folder chooser. buffer holds the start folder (one that is
// gone opens at the nearest folder above it) and receives the chosen one;
// non-zero when a folder was chosen.
int FileSys_GetFolderName(HWND owner, char *buffer, int size, const char *title, const char *prompt);
#endif

#endif
