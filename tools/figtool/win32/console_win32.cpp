// Text conversion for the console on Windows: Shift-JIS (code page 932)
// through UTF-16 to the console's output code page.
#include <windows.h>

#include "figtool.h"

#include <io.h>
#include <stdio.h>

#include <string>

// Converts one character (one or two bytes) at a time when the whole text
// does not convert, so that a bad byte shows as \xNN and the rest survives.
static std::wstring Widen(const std::string &sjis) {
    std::wstring wide;
    int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis.data(), static_cast<int>(sjis.size()),
                                nullptr, 0);
    if (n > 0 || sjis.empty()) {
        wide.resize(static_cast<size_t>(n));
        MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis.data(), static_cast<int>(sjis.size()), &wide[0],
                            n);
        return wide;
    }
    for (size_t i = 0; i < sjis.size();) {
        unsigned char c = static_cast<unsigned char>(sjis[i]);
        int len = (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < sjis.size()) ? 2 : 1;
        wchar_t w[4];
        int m = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis.data() + i, len, w, 4);
        if (m > 0) {
            wide.append(w, static_cast<size_t>(m));
            i += static_cast<size_t>(len);
        } else {
            wchar_t hex[8];
            swprintf(hex, 8, L"\\x%02X", c);
            wide += hex;
            i++;
        }
    }
    return wide;
}

static std::string Narrow(const std::wstring &wide, UINT codePage) {
    if (wide.empty()) return std::string();
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr,
                            nullptr);
    return out;
}

std::string Text_ToUtf8(const std::string &sjis) { return Narrow(Widen(sjis), CP_UTF8); }

std::string Text_ToConsole(const std::string &sjis) {
    UINT cp = GetConsoleOutputCP();
    if (cp == 0) cp = GetACP();
    return Narrow(Widen(sjis), cp);
}

int Console_IsTerminal(FILE *stream) { return _isatty(_fileno(stream)); }
