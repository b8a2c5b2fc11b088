// The macro list "macro.txt": one macro per expression of the catalogue,
// named after the character and the expression, whose text is the "&CHAR"
// command naming the same two. The bytes are the same on every build: CR LF
// after every line but the last.
#ifndef FIG_EXPORT_MACRO_LIST_H
#define FIG_EXPORT_MACRO_LIST_H

#include <stdint.h>
#include <string>

// The file's bytes for the character name (whole, not cut to the folder's
// 31 bytes) and the expressions' short names in catalogue order.
std::string MacroList_Format(const char *name, const char *const *expressions, int32_t count);
// Writes those bytes at the path, replacing an older file only once the new
// one is complete. 1 on success.
int MacroList_Write(const char *path, const char *name, const char *const *expressions, int32_t count);

#endif
