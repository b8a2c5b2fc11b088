// Shift-JIS text as UTF-8, one character at a time: the platform half
// (utf8_posix.cpp through iconv, win_utf8.cpp through the code page 932
// tables of Windows) turns one character into its code point, and this file
// walks the text and writes UTF-8.
#include "internal.h"

#include <string.h>

using namespace picbase;

namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

size_t EncodeUtf8(uint32_t cp, char out[4]) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | cp >> 6);
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | cp >> 12);
        out[1] = char(0x80 | (cp >> 6 & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | cp >> 18);
    out[1] = char(0x80 | (cp >> 12 & 0x3F));
    out[2] = char(0x80 | (cp >> 6 & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

const uint32_t kReplacement = 0xFFFD;

}  // namespace

size_t Text_SjisToUtf8(const char *sjis, char *out, size_t room) {
    size_t n = 0, i = 0, len = strlen(sjis);
    SjisDecoder decoder;
    while (i < len) {
        unsigned char c = static_cast<unsigned char>(sjis[i]);
        uint32_t cp;
        size_t step = 1;
        if (c < 0x80) {
            cp = c;
        } else if (IsLead(c) && i + 1 < len) {
            cp = decoder.Decode(sjis + i, 2);
            step = cp == kNoCodePoint ? 1 : 2;
        } else if (c >= 0xA1 && c <= 0xDF) {
            cp = decoder.Decode(sjis + i, 1);  // half-width katakana
        } else {
            // 0x80, 0xA0 and 0xFD..0xFF start no character; the platforms'
            // tables disagree on them, so neither is asked.
            cp = kNoCodePoint;
        }
        if (cp == kNoCodePoint) cp = kReplacement;
        char bytes[4];
        size_t m = EncodeUtf8(cp, bytes);
        for (size_t k = 0; k < m; k++, n++)
            if (n + 1 < room) out[n] = bytes[k];
        i += step;
    }
    if (room) out[n < room ? n : room - 1] = '\0';
    return n;
}
