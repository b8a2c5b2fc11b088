// The command line of figmaker.exe: the design to open at start.
#ifndef FIG_BASE_COMMAND_LINE_H
#define FIG_BASE_COMMAND_LINE_H

#include <stddef.h>

// Copies the first argument of a Windows command line (the program's name
// already removed, as WinMain receives it) into out: a run of bytes up to
// the next space or tab, where a double-quoted part may hold spaces and
// loses its quotes ("C:\my designs\a.tav"). Shift-JIS trail bytes are never
// taken for a quote or a space. Returns 1 with the argument, 0 when the line
// holds none, -1 when it does not fit in size bytes (out is "" for both).
int CommandLine_FirstArgument(const char *line, char *out, size_t size);

#endif
