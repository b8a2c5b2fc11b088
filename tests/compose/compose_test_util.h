// Shared by the composition tests: a scratch folder per test case (natively
// the cases run as parallel processes) and small generated pictures written
// as PNG; pixel access comes from the picbase tests' helpers.
#ifndef TESTS_COMPOSE_TEST_UTIL_H
#define TESTS_COMPOSE_TEST_UTIL_H

#include "libs/picbase_test_util.h"
#include "picbase.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace cmptest {

// Every test program sets the imaging library up once before any case.
inline const bool kImagingReady = (DIB_InitGlobal(), true);

using pbtest::At;
using pbtest::FromHost;
using pbtest::MakeDir;
using pbtest::Px;
using pbtest::SetPx;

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

}  // namespace cmptest

#endif
