// A fresh temporary folder per test, files written into it, and the
// debug-output lines captured while a test runs.
#ifndef FIG_TESTS_READER_FIXTURE_H
#define FIG_TESTS_READER_FIXTURE_H

#include "dynarray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace figtest {

// Each test gets its own folder; designer paths into it use `\`.
class TempFolder : public testing::Test {
  protected:
    void SetUp() override {
        // A folder left by an earlier run whose process id came back may
        // hold paths too long to remove (Wine keeps MAX_PATH there), so a
        // test takes the next name nobody holds instead of clearing one.
        static int serial;
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        const std::string stem = "fig_reader_" + std::to_string(static_cast<long>(getpid())) + "_";
        for (;;) {
            dir_ = temp / (stem + std::to_string(serial++));
            std::error_code taken;
            if (std::filesystem::create_directory(dir_, taken)) break;
            ASSERT_FALSE(taken) << taken.message() << ": " << dir_.string();
        }
        root_ = dir_.string();
#if defined(_WIN32)
        std::replace(root_.begin(), root_.end(), '/', '\\');
#endif
        captured().clear();
        previousSink_ = Debug_SetSink(&Capture);
    }

    void TearDown() override {
        Debug_SetSink(previousSink_);
        if (!oldCwd_.empty()) std::filesystem::current_path(oldCwd_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Designer path of a file in the folder; relative uses `\`.
    std::string Path(const std::string &relative) const { return root_ + "\\" + relative; }

    // Writes bytes to a file given by its path relative to the folder,
    // creating the folders on the way.
    std::string Write(const std::string &relative, const std::string &bytes) {
        std::string native = relative;
        std::replace(native.begin(), native.end(), '\\', '/');
        std::filesystem::path p = dir_ / native;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return Path(relative);
    }

    void MakeFolder(const std::string &relative) {
        std::string native = relative;
        std::replace(native.begin(), native.end(), '\\', '/');
        std::filesystem::create_directories(dir_ / native);
    }

    // Makes the folder the working folder until the test ends.
    void EnterFolder() {
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

    static std::vector<std::string> &captured() {
        static std::vector<std::string> lines;
        return lines;
    }
    static int CountCaptured(const std::string &text) {
        return static_cast<int>(std::count(captured().begin(), captured().end(), text));
    }

    std::filesystem::path dir_;
    std::string root_;

  private:
    static void Capture(const char *text) { captured().push_back(text); }
    Debug_Sink previousSink_ = nullptr;
    std::filesystem::path oldCwd_;
};

}  // namespace figtest

#endif
