// Scans over Shift-JIS texts and the file dialogs' filter lists. Byte work
// only: a double-byte character is stepped over with the same lead-byte test
// the definition-file reader uses, so the result does not depend on the
// platform's code page.
#ifndef FIG_BASE_TEXT_SCAN_H
#define FIG_BASE_TEXT_SCAN_H

#include <stddef.h>

// The last "." of a Shift-JIS text that is no byte of a double-byte
// character, or null. A lead byte at the very end is taken as one byte.
char *Text_LastDot(char *text);

// The pattern of the index-th filter (from 1) of a filter list of
// zero-terminated strings (description, pattern, description, pattern, ...,
// then an empty string): 2 * index - 1 strings are skipped. Null for a null
// list, an index below 1, or a list that ends before that pattern.
const char *FileDlg_FilterPattern(const char *filter, int index);
// The text after the first "." of that pattern ("tav" for "*.tav"); "" when
// the list has no such pattern or the pattern has no ".".
const char *FileDlg_FilterExt(const char *filter, int index);
// Gives the file name in name (a buffer of size bytes) the extension ext
// (".tav"): everything from the name's last "." on is replaced by it, or it
// is appended when the name has no ".". Returns 1 when the name was
// rewritten, 0 when the result would not fit (name is left as it was).
int FileDlg_SetNameExt(char *name, size_t size, const char *ext);

#endif
