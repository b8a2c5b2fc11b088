// Searching a folder for sub-folders, making folders with their parents, and
// finding the nearest folder of a path that exists.
#include "dirkit.h"
#include "os_dir.h"

#include <string.h>

namespace {

struct FindContext {
    const char *pattern;
    size_t folderLength;  // bytes of the pattern's folder, its `\` included
    FolderFindProc proc;
    void *user;
    int reported;
};

// Reports one sub-folder as the pattern's folder plus the entry name. A path
// that would not fit a FIG_MAX_PATH buffer is left out.
int ReportFolder(void *context, const char *name) {
    FindContext *find = (FindContext *)context;
    size_t nameLength = strlen(name);
    if (find->folderLength + nameLength + 1 > FIG_MAX_PATH) return 1;
    char path[FIG_MAX_PATH];
    memcpy(path, find->pattern, find->folderLength);
    memcpy(path + find->folderLength, name, nameLength + 1);
    find->reported++;
    return find->proc(find->user, path) != 0;
}

}  // namespace

int Folder_FindEx(const char *pattern, int kind, FolderFindProc proc, void *user) {
    if (kind != FOLDER_FIND_FOLDERS || !pattern || !proc || strlen(pattern) + 1 > FIG_MAX_PATH) return 0;
    FindContext find = {pattern, Path_NameOffset(pattern), proc, user, 0};
    OsDir_ListFolders(pattern, ReportFolder, &find);
    return find.reported;
}

static int IsSeparator(char c) { return c == '\\' || c == '/'; }

// Tries to create every folder along the path from the top down; the ones
// that exist already, a drive ("C:") or a network server simply fail. Only
// the final check decides the result.
int FileSys_MakeFolder(const char *path) {
    size_t length = path ? strlen(path) : 0;
    if (length == 0 || length + 1 > FIG_MAX_PATH) return 0;
    char prefix[FIG_MAX_PATH];
    memcpy(prefix, path, length + 1);
    char previous = '\0';  // the last single-byte character, 0 after a double-byte one
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)path[i];
        if (Sjis_IsLead(c) && path[i + 1]) {
            i++;
            previous = '\0';
            continue;
        }
        if (IsSeparator(path[i]) && i > 0 && !IsSeparator(previous) && previous != ':') {
            prefix[i] = '\0';
            OsDir_Make(prefix);
            prefix[i] = path[i];
        }
        previous = path[i];
    }
    OsDir_Make(prefix);
    return OsDir_IsFolder(prefix);
}

// A root keeps its separator: "\" or a drive's "C:\".
static int IsRoot(const char *path, size_t length) {
    return (length == 1 && path[0] == '\\') || (length == 3 && path[1] == ':' && path[2] == '\\');
}

int FileSys_NearestFolder(const char *path, char *out) {
    out[0] = '\0';
    size_t length = path ? strlen(path) : 0;
    if (length == 0 || length + 1 > FIG_MAX_PATH) return 0;
    char folder[FIG_MAX_PATH];
    memcpy(folder, path, length + 1);
    for (;;) {
        // Trailing separators go (a trail byte 0x5C is no separator).
        while (length > 0 && Path_NameOffset(folder) == length && !IsRoot(folder, length))
            folder[--length] = '\0';
        if (length == 0) return 0;
        if (OsDir_IsFolder(folder)) {
            memcpy(out, folder, length + 1);
            return 1;
        }
        size_t name = Path_NameOffset(folder);
        size_t cut = IsRoot(folder, name) ? name : (name > 0 ? name - 1 : 0);
        if (cut == 0 || cut >= length) return 0;
        folder[cut] = '\0';
        length = cut;
    }
}
