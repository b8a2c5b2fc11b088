// Traces on POSIX systems: standard error, only while FIG_DEBUG is set
// (non-empty).
#include "debug_out.h"

#include <stdio.h>
#include <stdlib.h>

void Debug_PlatformOut(const char *text) {
    const char *flag = getenv("FIG_DEBUG");
    if (flag && *flag) fputs(text, stderr);
}
