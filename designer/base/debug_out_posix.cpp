// Traces on POSIX systems: standard error, only while FIG_DEBUG is set
// (non-empty).
#include "debug_out.h"

#include <stdio.h>
#include <stdlib.h>

bool Debug_PlatformListens(void) {
    const char *flag = getenv("FIG_DEBUG");
    return flag && *flag;
}

void Debug_PlatformOut(const char *text) { fputs(text, stderr); }
