// Shared by the composition tests: a scratch folder per test case (natively
// the cases run as parallel processes), small generated pictures written as
// PNG, and pixel access by top-down row.
#ifndef TESTS_COMPOSE_TEST_UTIL_H
#define TESTS_COMPOSE_TEST_UTIL_H

#include "picbase.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <string>
#include <vector>
#if defined(_WIN32)
#  include <direct.h>
#else
#  include <sys/stat.h>
#endif

namespace cmptest {

// Every test program sets the imaging library up once before any case.
inline const bool kImagingReady = (DIB_InitGlobal(), true);

// A host folder path in picbase form: `\` separators; under Wine the Unix
// folder is reached through drive Z:.
inline std::string FromHost(std::string path) {
    for (char &c : path)
        if (c == '/') c = '\\';
#if defined(_WIN32)
    if (!path.empty() && path[0] == '\\') path = "Z:" + path;
#endif
    return path;
}

inline void MakeDir(const std::string &picbasePath) {
#if defined(_WIN32)
    _mkdir(picbasePath.c_str());
#else
    std::string p = picbasePath;
    for (char &c : p)
        if (c == '\\') c = '/';
    mkdir(p.c_str(), 0755);
#endif
}

// <build>\compose_scratch\<suite>.<case>, created on first use.
inline std::string ScratchDir() {
    const char *bin = getenv("FIG_BINARY_DIR");
    std::string dir = FromHost(bin ? bin : ".") + "\\compose_scratch";
    MakeDir(dir);
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info) {
        dir += std::string("\\") + info->test_suite_name() + "." + info->name();
        MakeDir(dir);
    }
    return dir;
}

inline std::string ScratchPath(const std::string &name) { return ScratchDir() + "\\" + name; }

inline uint8_t *At(DIB dib, int x, int y) {
    BmpInfo info;
    DIB_GetBmpInfo(dib, &info);
    int stored = (info.flags & BMPINFO_BOTTOMUP) ? info.height - 1 - y : y;
    return info.pixels + info.pitch * stored + x * (info.bitsPerPixel / 8);
}

// Blue, green, red (and alpha for 32 bits; grey, alpha for 16 bits).
inline std::vector<int> Px(DIB dib, int x, int y) {
    const uint8_t *p = At(dib, x, y);
    return std::vector<int>(p, p + DIB_Bits(dib) / 8);
}

inline void SetPx(DIB dib, int x, int y, std::vector<int> bytes) {
    uint8_t *p = At(dib, x, y);
    for (size_t i = 0; i < bytes.size(); ++i) p[i] = static_cast<uint8_t>(bytes[i]);
}

// A 32-bit picture filled with one BGRA colour.
inline DIB Solid32(int w, int h, std::vector<int> bgra) {
    DIB dib = DIB_Create(32, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPx(dib, x, y, bgra);
    return dib;
}

inline bool WritePng(const std::string &path, DIB dib) {
    int file = FILE_Open(path.c_str(), "wb");
    if (!file) return false;
    int ok = DIB_WritePNG(dib, file, 0);
    FILE_Close(file);
    return ok != 0;
}

// Writes a solid picture as PNG: with alpha and a transparent top-left
// pixel, or opaque (24 bits, no alpha channel).
inline std::string WriteSolidPng(const std::string &name, int w, int h, std::vector<int> bgra,
                                 bool opaque = false) {
    DIB dib;
    if (opaque) {
        dib = DIB_Create(24, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPx(dib, x, y, {bgra[0], bgra[1], bgra[2]});
    } else {
        dib = Solid32(w, h, bgra);
        SetPx(dib, 0, 0, {0, 0, 0, 0});
    }
    std::string path = ScratchPath(name);
    bool ok = WritePng(path, dib);
    DIB_Delete_(dib);
    EXPECT_TRUE(ok) << path;
    return path;
}

inline bool WriteBytes(const std::string &path, const std::string &bytes) {
    int file = FILE_Open(path.c_str(), "wb");
    if (!file) return false;
    FILE_Write(bytes.data(), 1, bytes.size(), file);
    FILE_Close(file);
    return true;
}

}  // namespace cmptest

#endif
