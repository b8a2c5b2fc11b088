// One Shift-JIS character to its code point through the C library's iconv.
#include "internal.h"

#include <iconv.h>

namespace picbase {

SjisDecoder::SjisDecoder() {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-32LE", "SHIFT_JIS");
    // iconv_open fails with -1, not null; storing null gives Decode and the destructor one simple
    // test.
    state_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

SjisDecoder::~SjisDecoder() {
    if (state_) iconv_close(static_cast<iconv_t>(state_));
}

uint32_t SjisDecoder::Decode(const char *bytes, int length) {
    if (!state_) return kNoCodePoint;
    iconv_t cd = static_cast<iconv_t>(state_);
    char *in = const_cast<char *>(bytes);
    size_t inLeft = static_cast<size_t>(length);
    unsigned char wide[8];
    char *o = reinterpret_cast<char *>(wide);
    size_t oLeft = sizeof wide;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Resets the conversion state, so a character that failed halfway cannot affect the next
    // Decode.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // All input must be used up and yield exactly one four-byte code point.
    if (r == static_cast<size_t>(-1) || inLeft != 0 || sizeof wide - oLeft != 4) return kNoCodePoint;
    // Assembled low byte first on any host: 42 30 00 00 gives 0x3042.
    return uint32_t(wide[0]) | uint32_t(wide[1]) << 8 | uint32_t(wide[2]) << 16 | uint32_t(wide[3]) << 24;
}

}  // namespace picbase
