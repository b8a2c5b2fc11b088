// dirkit's folder calls on POSIX systems. Designer paths are turned into the
// system's form (`/`, UTF-8) here, and the names of a listing back into the
// designer's (Shift-JIS): a name that has no designer form (bytes that are
// not UTF-8, a character without a Shift-JIS code, a `\`) is left out, as
// the designer could neither show nor open it; `figtool check` names it.
//
// Listing order: "." and ".." first, then the other sub-folders in byte
// order of their Shift-JIS names. readdir's own order depends on the file system
// (hash order on many), so sorting keeps every run and every machine alike;
// Windows lists NTFS folders in name order as well.
//
// Wildcards follow the Windows rules that matter here rather than fnmatch:
// `*` and `?` only, ASCII letters compared without case, a double-byte
// character matched as one character (its trail byte may be `\` or `[`),
// and a trailing ".*" also matching a name without an extension.
#include "dirkit.h"
#include "native_path.h"
#include "os_dir.h"

#include <algorithm>
#include <dirent.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

static size_t CharLength(const char *s) { return Sjis_IsLead((unsigned char)s[0]) && s[1] ? 2 : 1; }

static int FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

static bool WildcardMatch(const char *pattern, const char *name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') {
        for (const char *rest = name;; rest += CharLength(rest)) {
            if (WildcardMatch(pattern + 1, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    if (*name == '\0') return strcmp(pattern, ".*") == 0;
    size_t nameChar = CharLength(name);
    if (*pattern == '?') return WildcardMatch(pattern + 1, name + nameChar);
    size_t patternChar = CharLength(pattern);
    if (patternChar != nameChar) return false;
    if (patternChar == 2) {
        if (memcmp(pattern, name, 2) != 0) return false;
    } else if (FoldAscii((unsigned char)*pattern) != FoldAscii((unsigned char)*name)) {
        return false;
    }
    return WildcardMatch(pattern + patternChar, name + nameChar);
}

static bool NativeIsFolder(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry's type as the listing gives it; only an entry whose type the
// file system does not report, or a symbolic link (which counts by what it
// points to), costs a stat.
static bool IsFolderEntry(const std::string &base, const struct dirent &entry) {
#if defined(DT_DIR)
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
#endif
    return NativeIsFolder(base + entry.d_name);
}

void OsDir_ListFolders(const char *pattern, OsDir_ListProc proc, void *context) {
    size_t nameOffset = Path_NameOffset(pattern);
    const char *wildcard = pattern + nameOffset;
    if (*wildcard == '\0') return;
    char folder[FIG_MAX_PATH];
    memcpy(folder, pattern, nameOffset);
    folder[nameOffset] = '\0';
    char native[FIG_NATIVE_MAX_PATH];
    if (!Path_ToNative(nameOffset ? folder : ".", native, sizeof native)) return;
    std::string base = native;
    if (base.empty() || base.back() != '/') base += '/';
    if (!NativeIsFolder(base)) return;

    std::vector<std::string> names;
    if (DIR *dir = opendir(base.c_str())) {
        while (struct dirent *entry = readdir(dir)) {
            const char *name = entry->d_name;
            if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
            char designer[FIG_NATIVE_MAX_PATH];
            if (!Name_FromNative(name, designer, sizeof designer)) continue;
            if (WildcardMatch(wildcard, designer) && IsFolderEntry(base, *entry)) names.push_back(designer);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return strcmp(a.c_str(), b.c_str()) < 0; });
    // Some file systems leave the two out of readdir; they are reported anyway.
    for (const char *dot : {"..", "."}) {
        if (WildcardMatch(wildcard, dot)) names.insert(names.begin(), dot);
    }

    for (const std::string &name : names) {
        if (!proc(context, name.c_str())) return;
    }
}

void OsDir_Make(const char *path) {
    char native[FIG_NATIVE_MAX_PATH];
    if (Path_ToNative(path, native, sizeof native)) mkdir(native, 0777);
}

int OsDir_IsFolder(const char *path) {
    char native[FIG_NATIVE_MAX_PATH];
    return Path_ToNative(path, native, sizeof native) && NativeIsFolder(native);
}
