// The operating system's form of a designer path, and back. Designer paths
// are Shift-JIS with `\` separators. On Windows they are the system's paths
// already. Elsewhere the system's names are UTF-8 with `/` separators: every
// `\` that is a separator (not the trail byte of a double-byte character)
// becomes `/`, and the text is converted. Used by dirkit and picbase
// wherever they call the system, and by figtool for the paths it is given.
#ifndef FIG_NATIVE_PATH_H
#define FIG_NATIVE_PATH_H

#include "wintypes.h"

#include <stddef.h>

// Bytes that the system form of a path of FIG_MAX_PATH bytes may need: a
// half-width katakana byte becomes three bytes of UTF-8.
#define FIG_NATIVE_MAX_PATH (3 * FIG_MAX_PATH)

// Writes the system form of `in` to `out` (size bytes). Returns 1, or 0 with
// out holding "" (when size > 0) when the result does not fit or a
// character has no form in the system's encoding.
int Path_ToNative(const char *in, char *out, size_t size);
// Writes the designer form of a path the system gave (or a user typed) to
// `out`: `/` becomes `\`. 0 with out "" when it does not fit, is not valid
// in the system's encoding, or a character has no Shift-JIS form.
int Path_FromNative(const char *in, char *out, size_t size);
// One name of a folder listing in the designer's form, on the same terms;
// 0 also for a name holding `\` or `/`, which the designer would take for a
// separator.
int Name_FromNative(const char *in, char *out, size_t size);

#endif
