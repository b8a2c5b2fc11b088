#include "export/fit_path.h"

#include "dirkit.h"

#include <string.h>

// Copies text into out, cutting at a character boundary when it is too long.
static void CopyCut(char *out, size_t size, const char *prefix, const char *text) {
    size_t n = 0;
    for (const char *parts[2] = {prefix, text}, **part = parts; part < parts + 2; part++) {
        for (const char *s = *part; *s;) {
            size_t step = Sjis_IsLead((unsigned char)*s) && s[1] ? 2 : 1;
            if (n + step >= size) {
                out[n] = '\0';
                return;
            }
            memcpy(out + n, s, step);
            n += step;
            s += step;
        }
    }
    out[n] = '\0';
}

void FitPath_Shorten(const char *path, char *out, size_t size, int width, TextWidthFn measure,
                     void *context) {
    if (size == 0) return;
    CopyCut(out, size, "", path);
    size_t len = strlen(path);
    if (len < 3) return;
    char prefix[7] = "x:\\..\\";
    prefix[0] = path[0];
    // Start at the fourth byte, after a drive prefix such as C:\ (a
    // double-byte character across that boundary is stepped over whole).
    size_t p = 0;
    while (p < 3) p += Sjis_IsLead((unsigned char)path[p]) && path[p + 1] ? 2 : 1;
    while (measure(context, out) > width) {
        size_t i = p;
        while (path[i] && path[i] != '\\') i += Sjis_IsLead((unsigned char)path[i]) && path[i + 1] ? 2 : 1;
        if (!path[i]) return;
        CopyCut(out, size, prefix, path + i + 1);
        p = i + 1;
    }
}
