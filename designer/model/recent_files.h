// The ﾌｧｲﾙ menu's list of the designs last opened or saved, newest first.
#ifndef FIG_MODEL_RECENT_FILES_H
#define FIG_MODEL_RECENT_FILES_H

#include <stddef.h>

#define RECENT_FILES_MAX  8
#define RECENT_FILES_PATH 260

struct RecentFiles {
    int count;
    char paths[RECENT_FILES_MAX][RECENT_FILES_PATH];
};

// Puts the path at the front; the same path further down (ASCII letters
// compared without case, as Windows compares file names) moves up instead
// of appearing twice, and the oldest falls off past RECENT_FILES_MAX. An
// empty or over-long path changes nothing.
void RecentFiles_Add(RecentFiles *list, const char *path);
// Drops entry index (0 = newest); an index out of range changes nothing.
void RecentFiles_Remove(RecentFiles *list, int index);
// The index of the path in the list (compared as RecentFiles_Add compares
// it), or -1.
int RecentFiles_IndexOf(const RecentFiles *list, const char *path);
// The menu text of entry index: "&N path" (N from 1) with every '&' of the
// path doubled so that it shows as itself; "" for an index out of range or
// a text that does not fit in size bytes.
void RecentFiles_MenuText(const RecentFiles *list, int index, char *out, size_t size);

#endif
