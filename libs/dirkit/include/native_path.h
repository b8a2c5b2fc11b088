// The operating system's form of a designer path. Designer paths use `\`;
// on Windows they are the system's paths already, elsewhere every `\` that
// is a separator (not the trail byte of a double-byte Shift-JIS character)
// becomes `/`. Used by dirkit and picbase wherever they call the system.
#ifndef FIG_NATIVE_PATH_H
#define FIG_NATIVE_PATH_H

#include <stddef.h>

// Writes the system form of `in` to `out` (size bytes). Returns 1, or 0 with
// out holding "" (when size > 0) when the result does not fit.
int Path_ToNative(const char *in, char *out, size_t size);

#endif
