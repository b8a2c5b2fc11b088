/*
 * Scans the line once, toggling a quoted state at each double quote and copying the other
 * characters until an unquoted blank or the end.
 */
#include "command_line.h"

#include "dirkit.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int CommandLine_FirstArgument(const char *line, char *out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!line) return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(line);
    while (IsBlank(static_cast<char>(*p))) p++;
    size_t n = 0;
    bool quoted = false;
    for (; *p && (quoted || !IsBlank(static_cast<char>(*p))); p++) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        // A lead byte that ends the line counts as one byte, so the terminator is not skipped.
        int bytes = Sjis_IsLead(*p) && p[1] ? 2 : 1;
        if (n + bytes >= size) {
            out[0] = '\0';
            return -1;
        }
        for (int i = 0; i < bytes; i++) out[n++] = static_cast<char>(*p++);
        // Offsets the loop's own p++.
        p--;
    }
    out[n] = '\0';
    return n > 0;
}
