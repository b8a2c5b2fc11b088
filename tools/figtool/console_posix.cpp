// Text conversion for the terminal on POSIX systems, through iconv.
#include "figtool.h"

#include <iconv.h>
#include <unistd.h>
#include <stdio.h>

#include <string>

// Turns Shift-JIS text into UTF-8 piece by piece, for the terminal and for other callers, and
// tells whether a stream is a terminal. Each pass of the loop resumes where iconv stopped, so long
// texts and bad bytes share one path. When neither converter opens, the bytes are copied
// unchanged.
std::string Text_ToUtf8(const std::string &sjis) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "SHIFT_JIS");
    size_t i = 0;
    while (i < sjis.size()) {
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            out += sjis[i++];
            continue;
        }
        char *in = const_cast<char *>(sjis.data() + i);
        size_t inLeft = sjis.size() - i;
        char buffer[4096];
        char *o = buffer;
        size_t oLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<size_t>(o - buffer));
        i = sjis.size() - inLeft;
        // A full buffer also gives -1, but with few bytes free, and the loop then simply converts
        // on. A lone 0x82 ending a short text leaves plenty free and is written as \x82.
        if (r == static_cast<size_t>(-1) && inLeft > 0 && oLeft >= 16) {
            // Not convertible (or cut off): show the byte and go on after it.
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(sjis[i]));
            out += hex;
            i++;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return out;
}

std::string Text_ToConsole(const std::string &sjis) { return Text_ToUtf8(sjis); }

int Console_IsTerminal(FILE *stream) { return isatty(fileno(stream)); }
