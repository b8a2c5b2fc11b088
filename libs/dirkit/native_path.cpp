// Designer paths in the operating system's form and back. The text
// conversion is code page 932's (cp932.cpp); in UTF-8 the byte `\` is only
// ever the character `\`, and in Shift-JIS `/` is never a trail byte, so
// the separators are swapped after converting.
#include "native_path.h"

#include "cp932.h"
#include "dirkit.h"

#include <string.h>

#if defined(_WIN32)

static int Copy(const char *in, char *out, size_t size) {
    size_t length = strlen(in);
    if (length + 1 > size) {
        if (size > 0) out[0] = '\0';
        return 0;
    }
    memmove(out, in, length + 1);
    return 1;
}

#endif

static void Replace(char *text, char from, char to) {
    for (char *p = text; (p = strchr(p, from)) != nullptr; p++) *p = to;
}

#if defined(_WIN32)

int Path_ToNative(const char *in, char *out, size_t size) { return Copy(in, out, size); }

int Path_FromNative(const char *in, char *out, size_t size) {
    if (!Copy(in, out, size)) return 0;
    Replace(out, '/', '\\');
    return 1;
}

int Name_FromNative(const char *in, char *out, size_t size) { return Copy(in, out, size); }

#else

int Path_ToNative(const char *in, char *out, size_t size) {
    if (!Sjis_ToUtf8(in, out, size)) return 0;
    Replace(out, '\\', '/');
    return 1;
}

int Path_FromNative(const char *in, char *out, size_t size) {
    if (!Utf8_ToSjis(in, out, size)) return 0;
    Replace(out, '/', '\\');
    return 1;
}

int Name_FromNative(const char *in, char *out, size_t size) {
    if (strchr(in, '\\') || strchr(in, '/')) {
        if (size > 0) out[0] = '\0';
        return 0;
    }
    return Utf8_ToSjis(in, out, size);
}

#endif
