// The platform half of Debug_Printf (dynarray.h): whether the platform's
// debug stream takes messages now, and where a formatted trace goes when no
// sink is set. debug_out_posix.cpp writes to standard error while FIG_DEBUG
// is set; debug_out_win32.cpp hands every trace to the debugger.
#ifndef FIG_BASE_DEBUG_OUT_H
#define FIG_BASE_DEBUG_OUT_H

bool Debug_PlatformListens(void);
void Debug_PlatformOut(const char *text);

#endif
