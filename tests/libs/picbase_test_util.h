// Shared by the picbase tests: a scratch folder inside the build folder,
// given as a picbase path (with `\` separators on both builds), and small
// picture helpers.
#ifndef TESTS_LIBS_PICBASE_TEST_UTIL_H
#define TESTS_LIBS_PICBASE_TEST_UTIL_H

#include "picbase.h"

#include <stdint.h>
#include <stdlib.h>
#include <string>
#include <vector>
#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace pbtest {

// A build-folder path in picbase form. Under Wine the Unix folder is reached
// through drive Z:.
inline std::string FromHost(std::string unixPath) {
    for (char &c : unixPath)
        if (c == '/') c = '\\';
#if defined(_WIN32)
    if (!unixPath.empty() && unixPath[0] == '\\') unixPath = "Z:" + unixPath;
#endif
    return unixPath;
}

inline std::string HostPath(const std::string &picbasePath) {
    std::string p = picbasePath;
#if !defined(_WIN32)
    for (char &c : p)
        if (c == '\\') c = '/';
#endif
    return p;
}

inline void MakeDir(const std::string &picbasePath) {
#if defined(_WIN32)
    _mkdir(picbasePath.c_str());
#else
    mkdir(HostPath(picbasePath).c_str(), 0755);
#endif
}

inline std::string ScratchDir() {
    const char *bin = getenv("FIG_BINARY_DIR");
    std::string dir = FromHost(bin ? bin : ".") + "\\picbase_scratch";
    MakeDir(dir);
    return dir;
}

inline std::string ScratchPath(const std::string &name) { return ScratchDir() + "\\" + name; }

inline bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    int f = FILE_Open(path.c_str(), "wb");
    if (!f) return false;
    size_t n = bytes.empty() ? 0 : FILE_Write(bytes.data(), 1, bytes.size(), f);
    FILE_Close(f);
    return n == bytes.size();
}

inline std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::vector<uint8_t> out;
    int f = FILE_Open(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = FILE_Read(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    FILE_Close(f);
    return out;
}

// Pixel (x, y) of a picture, y counted from the top, read through the
// BmpInfo record as the pixel library addresses it.
inline uint8_t *At(DIB dib, int x, int y) {
    BmpInfo info;
    DIB_GetBmpInfo(dib, &info);
    int stored = (info.flags & BMPINFO_BOTTOMUP) ? info.height - 1 - y : y;
    return info.pixels + info.pitch * stored + x * (info.bitsPerPixel / 8);
}

// Bytes of one pixel as a vector, for readable comparisons.
inline std::vector<int> Px(DIB dib, int x, int y) {
    const uint8_t *p = At(dib, x, y);
    return std::vector<int>(p, p + DIB_Bits(dib) / 8);
}

inline void SetPx(DIB dib, int x, int y, std::vector<int> bytes) {
    uint8_t *p = At(dib, x, y);
    for (size_t i = 0; i < bytes.size(); ++i) p[i] = static_cast<uint8_t>(bytes[i]);
}

}  // namespace pbtest

#endif
