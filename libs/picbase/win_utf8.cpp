// One Shift-JIS character to its code point through code page 932.
#include <windows.h>

#include "internal.h"

namespace picbase {

SjisDecoder::SjisDecoder() : state_(nullptr) {}
SjisDecoder::~SjisDecoder() {}

uint32_t SjisDecoder::Decode(const char *bytes, int length) {
    wchar_t wide[2];
    int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
    if (n == 1) return wide[0];
    if (n == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00)
        return 0x10000 + ((uint32_t(wide[0]) - 0xD800) << 10) + (uint32_t(wide[1]) - 0xDC00);
    return kNoCodePoint;
}

}  // namespace picbase
