// The loader and export threads use files and the PNG codec while the main
// thread does: handles and decodes on several threads at once.
#include "picbase_test_util.h"

#include <gtest/gtest.h>
#include <string.h>
#include <thread>

using namespace pbtest;

// Each thread rewrites its own five files eight times. The fill byte t * 50 + i keeps the threads
// apart (0 to 39, 50 to 89, 100 to 139, 150 to 189), so bytes from another thread's file can't
// pass for its own.
TEST(PicbaseThreads, FilesOnSeveralThreadsKeepTheirOwnBytes) {
    const int kThreads = 4, kFiles = 40;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread counts in its own element of a vector that is never resized, so no lock is
        // needed; the totals are read after the joins.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kFiles; ++i) {
                std::string path =
                    ScratchPath("thread_" + std::to_string(t) + "_" + std::to_string(i % 5) + ".bin");
                std::vector<uint8_t> data(300 + i, uint8_t(t * 50 + i));
                if (!WriteBytes(path, data) || ReadBytes(path) != data) ++failures[t];
            }
        });
    }
    for (auto &th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

TEST(PicbaseThreads, DecodeAndEncodeOnSeveralThreads) {
    DIB_InitGlobal();
    DIB pic = DIB_Create(32, 16, 16);
    ASSERT_NE(pic, nullptr);
    // Alpha is 0 along x = 0 and y = 0 while the colours there are not, so the round trip must
    // also keep the colour of fully transparent pixels.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) SetPx(pic, x, y, {x * 16, y * 16, 99, (x * y) % 256});
    std::vector<int> failures(3, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([t, pic, &failures] {
            std::string path = ScratchPath("thread_png_" + std::to_string(t) + ".png");
            for (int i = 0; i < 10; ++i) {
                int f = FILE_Open(path.c_str(), "wb");
                int ok = f && DIB_WritePNG(pic, f, 0);
                FILE_Close(f);
                DIB back = ok ? DIB_CreateFromFile(path.c_str()) : nullptr;
                // The depth is checked before the bytes: a 24-bit result has shorter rows, and
                // comparing pic's full size would read past its end.
                if (!back || DIB_Bits(back) != 32 ||
                    memcmp(DIB_Pixels(back), DIB_Pixels(pic), size_t(DIB_Pitch(pic)) * 16) != 0)
                    ++failures[t];
                DIB_Delete_(back);
            }
        });
    }
    for (auto &th : threads) th.join();
    for (int t = 0; t < 3; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
    DIB_Delete_(pic);
}
