// The platform half of Debug_Printf (dynarray.h): where a formatted trace
// goes when no sink is set. debug_out_posix.cpp writes it to standard error
// while FIG_DEBUG is set; debug_out_win32.cpp hands it to the debugger.
#ifndef FIG_BASE_DEBUG_OUT_H
#define FIG_BASE_DEBUG_OUT_H

void Debug_PlatformOut(const char *text);

#endif
