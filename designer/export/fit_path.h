// Shortening a path to the width of a label: leading folders after the drive
// give way to "x:\..\" one at a time, so C:\game\Data\abc\niko.png becomes
// C:\..\Data\abc\niko.png, then C:\..\abc\niko.png, until the text fits or
// only the last component is left after the prefix.
#ifndef FIG_EXPORT_FIT_PATH_H
#define FIG_EXPORT_FIT_PATH_H

#include <stddef.h>

// The width of a text when drawn, in the caller's units.
typedef int (*TextWidthFn)(void *context, const char *text);

// Writes the shortened path to out (size bytes, always terminated; a text
// that would not fit is cut at a character boundary).
void FitPath_Shorten(const char *path, char *out, size_t size, int width, TextWidthFn measure, void *context);

#endif
