// Developer traces. Each message is formatted into a 512-byte buffer with a
// bounded formatter, so a longer message is cut at 511 bytes instead of
// overrunning, and goes to the platform's debug stream: OutputDebugStringA
// on Windows, standard error elsewhere when FIG_DEBUG is set (non-empty).
#include "dynarray.h"

#include <atomic>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#if defined(_WIN32)
#include <debugapi.h>
#endif

static const size_t kDebugBufferSize = 512;

static std::atomic<Debug_Sink> g_sink{nullptr};

// Whether the platform's debug stream takes messages now: on Windows
// always, elsewhere while FIG_DEBUG is set. A message nobody takes is not
// even formatted: the catalogue build traces every folder and macro.
static bool Debug_PlatformListens(void) {
#if defined(_WIN32)
    return true;
#else
    const char *flag = getenv("FIG_DEBUG");
    return flag && *flag;
#endif
}

static void Debug_PlatformOut(const char *text) {
#if defined(_WIN32)
    OutputDebugStringA(text);
#else
    fputs(text, stderr);
#endif
}

Debug_Sink Debug_SetSink(Debug_Sink sink) { return g_sink.exchange(sink); }

int Debug_IsOn(void) { return g_sink.load() || Debug_PlatformListens() ? 1 : 0; }

void Debug_Printf(const char *format, ...) {
    Debug_Sink sink = g_sink.load();
    if (!sink && !Debug_PlatformListens()) return;
    char buffer[kDebugBufferSize];
    buffer[0] = '\0';
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) buffer[0] = '\0';
    buffer[sizeof buffer - 1] = '\0';

    if (sink)
        sink(buffer);
    else
        Debug_PlatformOut(buffer);
}
