// String values under HKEY_CURRENT_USER.
#include <windows.h>

#include "internal.h"

#include <string.h>

// Copies the value only when all of it, with its terminator, fits the
// buffer; a longer value is refused and the buffer left as it was, so a
// double-byte character is never cut in half.
int Reg_GetString(const char *keyPath, const char *valueName, char *buffer, int size) {
    if (!keyPath || !buffer || size < 1) return 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
    DWORD type = 0, bytes = 0;
    int ok = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::vector<char> value;
        DWORD got = bytes;
        if (picbase::NoThrow(false, [&] { return value.resize(size_t(bytes) + 1, 0), true; }) &&
            RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE *>(value.data()), &got) ==
            ERROR_SUCCESS) {
            size_t len = strnlen(value.data(), got);  // the stored terminator is optional
            if (len < static_cast<size_t>(size)) {
                memcpy(buffer, value.data(), len);
                buffer[len] = '\0';
                ok = 1;
            }
        }
    }
    RegCloseKey(key);
    return ok;
}

int Reg_SetString(const char *keyPath, const char *valueName, const char *text) {
    if (!keyPath || !text) return 0;
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    LONG r = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                            static_cast<DWORD>(strlen(text) + 1));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}
