// Traces on Windows: the debugger's output (OutputDebugStringA).
#include "debug_out.h"

#include <windows.h>

void Debug_PlatformOut(const char *text) { OutputDebugStringA(text); }
