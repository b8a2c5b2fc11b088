// Text conversion for the terminal on POSIX systems: code page 932 as
// dirkit converts file names.
#include "figtool.h"

#include "cp932.h"

#include <stdio.h>
#include <unistd.h>

#include <string>

std::string Text_ToUtf8(const std::string &sjis) {
    std::string out;
    for (size_t i = 0; i < sjis.size();) {
        long value;
        int n = Sjis_Decode(sjis.c_str() + i, &value);
        if (n == 0) {  // a zero byte inside the text
            out += '\0';
            i++;
        } else if (value >= 0) {
            char bytes[4];
            out.append(bytes, static_cast<size_t>(Utf8_Encode(static_cast<unsigned long>(value), bytes)));
            i += static_cast<size_t>(n);
        } else {
            // Not a character: show the byte and go on after it.
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(sjis[i]));
            out += hex;
            i++;
        }
    }
    return out;
}

std::string Text_ToConsole(const std::string &sjis) { return Text_ToUtf8(sjis); }

int Console_IsTerminal(FILE *stream) { return isatty(fileno(stream)); }
