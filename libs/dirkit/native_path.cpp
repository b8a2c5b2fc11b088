// Designer paths in the operating system's form.
#include "native_path.h"

#include "dirkit.h"

#include <string.h>

// Copies the path, then swaps separators in place; the length stays the same, so one size check
// suffices.
int Path_ToNative(const char *in, char *out, size_t size) {
    size_t length = strlen(in);
    if (length + 1 > size) {
        if (size > 0) out[0] = '\0';
        return 0;
    }
    memmove(out, in, length + 1);
#if !defined(_WIN32)
    for (size_t i = 0; out[i]; i++) {
        unsigned char c = (unsigned char)out[i];
        // 0x83 0x5C stays whole; a lead byte just before the terminator must not skip it.
        if (Sjis_IsLead(c) && out[i + 1])
            i++;
        else if (c == '\\')
            out[i] = '/';
    }
#endif
    return 1;
}
