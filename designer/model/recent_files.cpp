/*
 * Keeps a fixed array of paths in which entry 0 is the newest and only the first count entries are
 * valid. Adding looks the path up first, so a known path moves to the front and a new one pushes
 * the others down. Removing closes the gap, and the menu text is built afresh from an entry on
 * each call. All state lives in the caller's list.
 */
#include "model/recent_files.h"

#include "dirkit.h"

#include <stdio.h>
#include <string.h>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Byte comparison with ASCII letters folded; a double-byte character's
// trail byte is compared as it is.
bool SamePath(const char *a, const char *b) {
    for (;; a++, b++) {
        // A trail byte can have the value of an ASCII letter, and folding it would make two
        // different characters equal. b[1] is read only once b[0] has matched a lead byte, so b
        // has not ended there.
        if (Sjis_IsLead(static_cast<unsigned char>(*a)) && a[1]) {
            if (a[0] != b[0] || a[1] != b[1]) return false;
            a++;
            b++;
            continue;
        }
        if (Lower(*a) != Lower(*b)) return false;
        if (!*a) return true;
    }
}

}  // namespace

int RecentFiles_IndexOf(const RecentFiles *list, const char *path) {
    if (!path) return -1;
    for (int i = 0; i < list->count; i++)
        if (SamePath(list->paths[i], path)) return i;
    return -1;
}

void RecentFiles_Add(RecentFiles *list, const char *path) {
    if (!path || !*path || strlen(path) >= RECENT_FILES_PATH) return;
    int at = RecentFiles_IndexOf(list, path);
    // In a full list a new path takes position 7: entries 0 to 6 move to 1 to 7 and the old last
    // one is overwritten. A path found at 3 moves only entries 0 to 2, and count stays.
    if (at < 0) at = list->count < RECENT_FILES_MAX ? list->count : RECENT_FILES_MAX - 1;
    if (at == list->count) list->count++;
    memmove(list->paths[1], list->paths[0], static_cast<size_t>(at) * RECENT_FILES_PATH);
    snprintf(list->paths[0], RECENT_FILES_PATH, "%s", path);
}

void RecentFiles_Remove(RecentFiles *list, int index) {
    if (index < 0 || index >= list->count) return;
    memmove(list->paths[index], list->paths[index + 1],
            static_cast<size_t>(list->count - index - 1) * RECENT_FILES_PATH);
    list->count--;
}

void RecentFiles_MenuText(const RecentFiles *list, int index, char *out, size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (index < 0 || index >= list->count) return;
    int n = snprintf(out, size, "&%d ", index + 1);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        out[0] = '\0';
        return;
    }
    size_t o = static_cast<size_t>(n);
    for (const char *p = list->paths[index]; *p; p++) {
        bool lead = Sjis_IsLead(static_cast<unsigned char>(*p)) && p[1];
        size_t need = lead ? 2 : (*p == '&' ? 2 : 1);
        // Using >= keeps one byte for the terminator. For the path "a&b" in entry 0 the text is
        // "&1 a&&b", 7 bytes, so size must be at least 8.
        if (o + need >= size) {
            out[0] = '\0';
            return;
        }
        if (lead) {
            out[o++] = *p++;
            out[o++] = *p;
        } else {
            if (*p == '&') out[o++] = '&';
            out[o++] = *p;
        }
    }
    out[o] = '\0';
}
