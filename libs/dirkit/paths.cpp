// Path strings: the last component, appending a component, the folder part.
// Paths are Shift-JIS bytes; every scan steps over double-byte characters so
// that a trail byte equal to `\` is never taken for a separator. Results go
// into FIG_MAX_PATH-byte buffers and are refused when they do not fit.
#include "dirkit.h"
#include "os_dir.h"

#include <string.h>

int Sjis_IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Offset just after the last separator of path, 0 when it has none.
size_t Path_NameOffset(const char *path) {
    size_t name = 0;
    for (size_t i = 0; path[i]; i++) {
        unsigned char c = (unsigned char)path[i];
        if (Sjis_IsLead(c) && path[i + 1])
            i++;
        else if (c == '\\')
            name = i + 1;
    }
    return name;
}

char *FilePath_GetName(const char *path) { return (char *)path + Path_NameOffset(path); }

// An empty path takes the name alone: a leading `\` would make it a path
// from the root of the drive.
int FilePath_SetName(char *path, const char *name) {
    size_t length = strlen(path);
    size_t nameLength = strlen(name);
    int separator = length > 0 && Path_NameOffset(path) != length;
    if (length + separator + nameLength + 1 > FIG_MAX_PATH) return 0;
    if (separator) path[length++] = '\\';
    memmove(path + length, name, nameLength + 1);
    return 1;
}

int FilePath_CopyFolder(const char *path, char *out) {
    size_t folder = Path_NameOffset(path);
    if (folder + 1 > FIG_MAX_PATH) {
        out[0] = '\0';
        return 0;
    }
    memmove(out, path, folder);
    out[folder] = '\0';
    return 1;
}
