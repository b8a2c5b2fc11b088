// Shift-JIS text scans and filter-list look-ups of the file dialogs.
#include "text_scan.h"

#include "dirkit.h"

#include <string.h>

char *Text_LastDot(char *text) {
    if (!text) return nullptr;
    char *lastDot = nullptr;
    for (char *p = text; *p; p++) {
        // The test of p[1] keeps a lead byte at the very end from carrying p past the terminator.
        if (*p == '.')
            lastDot = p;
        else if (Sjis_IsLead(static_cast<unsigned char>(*p)) && p[1])
            p++;
    }
    return lastDot;
}

const char *FileDlg_FilterPattern(const char *filter, int index) {
    if (!filter || index < 1) return nullptr;
    const char *p = filter;
    // Index 2 skips three strings: the first description, the first pattern and the second
    // description.
    for (int skip = 2 * index - 1; skip > 0; skip--) {
        if (!*p) return nullptr;  // the list ended early
        p += strlen(p) + 1;
    }
    return *p ? p : nullptr;
}

const char *FileDlg_FilterExt(const char *filter, int index) {
    const char *pattern = FileDlg_FilterPattern(filter, index);
    if (!pattern) return "";
    const char *dot = strchr(pattern, '.');
    return dot ? dot + 1 : "";
}

int FileDlg_SetNameExt(char *name, size_t size, const char *ext) {
    if (!name || !ext || !size) return 0;
    size_t length = strnlen(name, size);
    // Text_LastDot stops only at a zero byte, so a full buffer without one must not reach it.
    if (length == size) return 0;  // not a terminated text
    char *lastDot = Text_LastDot(name);
    size_t keep = lastDot ? static_cast<size_t>(lastDot - name) : length;
    size_t extLength = strlen(ext);
    // With "a.txt" and ".tav", keep is 1 and extLength 4; the terminator makes six bytes, so a
    // size of 5 is refused.
    if (keep + extLength >= size) return 0;
    memmove(name + keep, ext, extLength + 1);
    return 1;
}
