// Byte files behind int handles and buffered character input.
#include "picbase_test_util.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

using namespace pbtest;

namespace {

// The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, byte 256 is 1 and byte
// 4096 is 16. A block delivered twice or from a wrong offset therefore shows up in the comparison.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return v;
}

}  // namespace

TEST(PicbaseFile, WriteThenReadBackThroughHandles) {
    std::string path = ScratchPath("bytes.bin");
    std::vector<uint8_t> data = Pattern(10000);
    int w = FILE_Open(path.c_str(), "wb");
    ASSERT_NE(w, 0);
    // The result counts items, not bytes: 100 items of 100 bytes give 100.
    EXPECT_EQ(FILE_Write(data.data(), 100, 100, w), 100u);
    FILE_Close(w);

    int r1 = FILE_Open(path.c_str(), "rb");
    int r2 = FILE_Open(path.c_str(), "rb");
    ASSERT_NE(r1, 0);
    ASSERT_NE(r2, 0);
    EXPECT_NE(r1, r2);
    std::vector<uint8_t> got(10000);
    // Read before r1 is used: with a shared position the next read would start at byte 4 and
    // return 9996. That read also overwrites these four bytes.
    EXPECT_EQ(FILE_Read(got.data(), 1, 4, r2), 4u);  // the other handle has its own position
    EXPECT_EQ(FILE_Read(got.data(), 1, 20000, r1), 10000u);
    EXPECT_EQ(got, data);
    EXPECT_EQ(FILE_Read(got.data(), 1, 1, r1), 0u);
    FILE_Close(r1);
    FILE_Close(r2);
}

// Zero is the failure value of FILE_Open, so a caller may pass an unchecked result on: reads and
// writes then report 0 items and closing does nothing.
TEST(PicbaseFile, FailuresAreZeroAndHarmless) {
    EXPECT_EQ(FILE_Open(ScratchPath("no_such_dir\\x.bin").c_str(), "rb"), 0);
    EXPECT_EQ(FILE_Open(ScratchPath("no_such_dir\\x.bin").c_str(), "wb"), 0);
    EXPECT_EQ(FILE_Open(nullptr, "rb"), 0);
    uint8_t b[4];
    EXPECT_EQ(FILE_Read(b, 1, 4, 0), 0u);
    EXPECT_EQ(FILE_Write(b, 1, 4, 12345), 0u);
    FILE_Close(0);
    FILE_Close(-3);
    FILE_Close(999999);
}

TEST(PicbaseFile, ClosedHandleIsNoLongerUsable) {
    std::string path = ScratchPath("closed.bin");
    int f = FILE_Open(path.c_str(), "wb");
    ASSERT_NE(f, 0);
    FILE_Close(f);
    uint8_t b = 1;
    EXPECT_EQ(FILE_Write(&b, 1, 1, f), 0u);
}

#if !defined(_WIN32)
// The native half turns `\` into `/` but leaves a Shift-JIS trail byte 0x5C
// alone: 0x95 0x5C is one double-byte character.
TEST(PicbaseFile, SizeTellAndFlushFollowTheStream) {
    std::string path = ScratchPath("size.bin");
    int w = FILE_Open(path.c_str(), "wb");
    ASSERT_NE(w, 0);
    EXPECT_EQ(FILE_Size(w), 0);
    std::vector<uint8_t> data = Pattern(300);
    ASSERT_EQ(FILE_Write(data.data(), 1, data.size(), w), 300u);
    EXPECT_EQ(FILE_Tell(w), 300);
    // Asked before the flush, so the answer must include bytes that may still sit in the stream's
    // buffer.
    EXPECT_EQ(FILE_Size(w), 300);  // pending bytes count
    EXPECT_NE(FILE_Flush(w), 0);
    FILE_Close(w);
    int r = FILE_Open(path.c_str(), "rb");
    ASSERT_NE(r, 0);
    uint8_t b[10];
    ASSERT_EQ(FILE_Read(b, 1, 10, r), 10u);
    EXPECT_EQ(FILE_Tell(r), 10);
    EXPECT_EQ(FILE_Size(r), 300);
    FILE_Close(r);
    // Size and position fail with -1 because 0 is a valid answer for an empty file; the flush has
    // no such clash and fails with 0.
    for (int bad : {0, -1, 99999}) {
        EXPECT_EQ(FILE_Size(bad), -1);
        EXPECT_EQ(FILE_Tell(bad), -1);
        EXPECT_EQ(FILE_Flush(bad), 0);
    }
}

TEST(PicbaseFile, ReplaceSwapsInTheNewFileAndRemoveDeletes) {
    std::string target = ScratchPath("replace_target.bin");
    std::string fresh = ScratchPath("replace_fresh.bin");
    ASSERT_TRUE(WriteBytes(target, Pattern(50)));
    // Shorter than the 50-byte target, so leftovers of the old content would show in the length
    // read back.
    std::vector<uint8_t> newer(20, 0xAB);
    ASSERT_TRUE(WriteBytes(fresh, newer));
    EXPECT_NE(FILE_Replace(fresh.c_str(), target.c_str()), 0);  // an existing target is replaced
    int r = FILE_Open(target.c_str(), "rb");
    ASSERT_NE(r, 0);
    std::vector<uint8_t> got(64);
    // The buffer of 64 bytes exceeds both files; it shrinks to the count actually read before the
    // comparison.
    got.resize(FILE_Read(got.data(), 1, got.size(), r));
    FILE_Close(r);
    EXPECT_EQ(got, newer);
    // The replacement moves the file: its old name no longer opens, which also sets up the missing
    // source of the next check.
    EXPECT_EQ(FILE_Open(fresh.c_str(), "rb"), 0);
    // A missing source fails and leaves the target alone.
    EXPECT_EQ(FILE_Replace(fresh.c_str(), target.c_str()), 0);
    EXPECT_NE(FILE_Remove(target.c_str()), 0);
    EXPECT_EQ(FILE_Open(target.c_str(), "rb"), 0);
    EXPECT_EQ(FILE_Remove(target.c_str()), 0);
    EXPECT_EQ(FILE_Replace(nullptr, target.c_str()), 0);
    EXPECT_EQ(FILE_Remove(nullptr), 0);
}

// Temporary names carry the process id and a counter: two calls never give
// the same name, and a name that does not fit is refused.
TEST(PicbaseFile, TempPathsAreOwnedByOneWriter) {
#if defined(_WIN32)
    const std::string pid = std::to_string(static_cast<unsigned long>(_getpid()));
#else
    const std::string pid = std::to_string(static_cast<unsigned long>(getpid()));
#endif
    char a[260], b[260];
    ASSERT_EQ(FILE_TempPath("C:\\out\\hero.tav", a, sizeof a), 1);
    ASSERT_EQ(FILE_TempPath("C:\\out\\hero.tav", b, sizeof b), 1);
    const std::string prefix = "C:\\out\\hero.tav." + pid + "-";
    EXPECT_EQ(std::string(a).compare(0, prefix.size(), prefix), 0) << a;
    EXPECT_EQ(std::string(a).substr(std::string(a).size() - 4), ".tmp");
    EXPECT_STRNE(a, b);
    char tiny[12];
    EXPECT_EQ(FILE_TempPath("C:\\out\\hero.tav", tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
    EXPECT_NE(FILE_ProcessRunning(std::stoul(pid)), 0);
    EXPECT_EQ(FILE_ProcessRunning(999999999ul), 0);
}

// The file is made under its UTF-8 name, as every other program there names
// it: 表 (95 5C) is one character, never a folder 0x95 and a separator.
TEST(PicbaseFile, NativePathIsUtf8AndKeepsDoubleByteTrail) {
    std::string dir = ScratchPath("sjis");
    MakeDir(dir);
    const std::string host = HostPath(dir);
    unlink((host + "/\x95\x5C.txt").c_str());  // as earlier builds named it
    unlink((host + "/\xE8\xA1\xA8.txt").c_str());
    int f = FILE_Open((dir + "\\\x95\x5C.txt").c_str(), "wb");
    ASSERT_NE(f, 0);
    FILE_Close(f);
    struct stat st;
    EXPECT_EQ(stat((host + "/\xE8\xA1\xA8.txt").c_str(), &st), 0);
    EXPECT_NE(stat((host + "/\x95\x5C.txt").c_str(), &st), 0);
    EXPECT_NE(stat((host + "/\x95/.txt").c_str(), &st), 0);
    // A name with no UTF-8 form is neither made nor read.
    EXPECT_EQ(FILE_Open((dir + "\\a\x80.txt").c_str(), "wb"), 0);
    EXPECT_EQ(FILE_Status((dir + "\\a\x80.txt").c_str(), -1), FILE_STATUS_MISSING);
}
#endif

// A Shift-JIS name whose trail byte is 0x5C ("表" is 0x95 0x5C) names one
// file on both builds, through both kinds of input.
TEST(PicbaseFile, ShiftJisNameWithTrailBackslash) {
    std::string path = ScratchPath("表示.txt");
    // Counted from the end: four bytes of ".txt", two of the second character, then the trail byte
    // of the first. This fails if the literal was compiled in another encoding, where the test
    // would prove nothing.
    ASSERT_EQ(path[path.size() - 7], '\x5C');
    ASSERT_TRUE(WriteBytes(path, {'o', 'k'}));
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'k'}));
    FileIn *in = FileIn_Open(path.c_str());
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(FileIn_GetChar(in), 'o');
    FileIn_Close(in);
}

class PicbaseFileIn : public ::testing::TestWithParam<size_t> {};

// FileIn_IsEof is asked before every read and turns true exactly after the
// last byte, including at buffer boundaries.
TEST_P(PicbaseFileIn, DeliversEveryByteThenEnds) {
    size_t n = GetParam();
    std::string path = ScratchPath("chars_" + std::to_string(n) + ".txt");
    std::vector<uint8_t> data = Pattern(n);
    ASSERT_TRUE(WriteBytes(path, data));
    FileIn *in = FileIn_Open(path.c_str());
    ASSERT_NE(in, nullptr);
    std::vector<uint8_t> got;
    while (!FileIn_IsEof(in)) {
        int c = FileIn_GetChar(in);
        // Bytes from 0x80 up must arrive as 128 to 255; sign extension would make them negative
        // and 0xFF would look like the end marker -1.
        ASSERT_GE(c, 0);
        ASSERT_LE(c, 255);
        got.push_back(static_cast<uint8_t>(c));
    }
    EXPECT_EQ(got, data);
    EXPECT_NE(FileIn_IsEof(in), 0);
    // Reading past the end gives -1 and must leave the end state set, hence the second question
    // afterwards.
    EXPECT_EQ(FileIn_GetChar(in), -1);
    EXPECT_NE(FileIn_IsEof(in), 0);
    FileIn_Close(in);
}

// File lengths in bytes: an empty file, which is at its end before the first read, lengths on and
// next to multiples of 4096, and 10001, which ends inside a block.
INSTANTIATE_TEST_SUITE_P(Sizes, PicbaseFileIn, ::testing::Values(0, 1, 2, 4095, 4096, 4097, 8192, 10001));

// The whole file in one block, or null with the reason.
TEST(PicbaseFileReadAll, GivesTheWholeFileOrWhyNot) {
    for (size_t n : {size_t(0), size_t(1), size_t(4096), size_t(100001)}) {
        std::string path = ScratchPath("whole_" + std::to_string(n) + ".bin");
        std::vector<uint8_t> data = Pattern(n);
        ASSERT_TRUE(WriteBytes(path, data));
        size_t size = 99;
        int status = -1;
        uint8_t *bytes = FILE_ReadAll(path.c_str(), -1, &size, &status);
        ASSERT_NE(bytes, nullptr) << n;
        EXPECT_EQ(status, FILE_STATUS_OK);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), data);
        free(bytes);
        // A bound below the size refuses the file; one at the size takes it.
        if (n > 0) {
            EXPECT_EQ(FILE_ReadAll(path.c_str(), int64_t(n) - 1, &size, &status), nullptr);
            EXPECT_EQ(status, FILE_STATUS_TOO_LARGE);
            EXPECT_EQ(size, 0u);
            bytes = FILE_ReadAll(path.c_str(), int64_t(n), nullptr, nullptr);
            EXPECT_NE(bytes, nullptr);
            free(bytes);
        }
    }
    std::string folder = ScratchPath("whole_folder");
    MakeDir(folder);
    const struct {
        std::string path;
        int status;
    } failures[] = {
        {ScratchPath("whole_missing.bin"), FILE_STATUS_MISSING},
        {ScratchPath("no_such_dir\\x.bin"), FILE_STATUS_MISSING},
        {folder, FILE_STATUS_FOLDER},
    };
    for (const auto &f : failures) {
        int status = -1;
        EXPECT_EQ(FILE_ReadAll(f.path.c_str(), -1, nullptr, &status), nullptr) << f.path;
        EXPECT_EQ(status, f.status) << f.path;
        EXPECT_EQ(FILE_Status(f.path.c_str(), -1), f.status) << f.path;
    }
    EXPECT_EQ(FILE_ReadAll(nullptr, -1, nullptr, nullptr), nullptr);
}

#if !defined(_WIN32)
// A FIFO is refused at once: nothing waits for a writer.
TEST(PicbaseFileReadAll, FifoIsNotARegularFile) {
    std::string path = ScratchPath("whole_fifo");
    remove(HostPath(path).c_str());
    ASSERT_EQ(mkfifo(HostPath(path).c_str(), 0600), 0);
    int status = -1;
    EXPECT_EQ(FILE_ReadAll(path.c_str(), -1, nullptr, &status), nullptr);
    EXPECT_EQ(status, FILE_STATUS_NOT_REGULAR);
    EXPECT_EQ(FileIn_Open(path.c_str()), nullptr);
    remove(HostPath(path).c_str());
}
#endif

// Character input over bytes the caller keeps.
TEST(PicbaseFileIn, ReadsBytesInMemory) {
    const char text[] = "a\x95\x5Cz";
    FileIn *in = FileIn_OpenMemory(text, 4);
    ASSERT_NE(in, nullptr);
    std::vector<int> got;
    while (!FileIn_IsEof(in)) got.push_back(FileIn_GetChar(in));
    EXPECT_EQ(got, (std::vector<int>{'a', 0x95, 0x5C, 'z'}));
    EXPECT_EQ(FileIn_GetChar(in), -1);
    FileIn_Close(in);
    FileIn *empty = FileIn_OpenMemory(nullptr, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(FileIn_IsEof(empty), 0);
    FileIn_Close(empty);
    EXPECT_EQ(FileIn_OpenMemory(nullptr, 3), nullptr);
}

TEST(PicbaseFileInOpen, MissingFileGivesNull) {
    EXPECT_EQ(FileIn_Open(ScratchPath("missing.txt").c_str()), nullptr);
    EXPECT_EQ(FileIn_Open(nullptr), nullptr);
    FileIn_Close(nullptr);
}
