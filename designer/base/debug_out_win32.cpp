// Traces on Windows: the debugger's output (OutputDebugStringA), always.
#include "debug_out.h"

#include <windows.h>

bool Debug_PlatformListens(void) { return true; }

void Debug_PlatformOut(const char *text) { OutputDebugStringA(text); }
