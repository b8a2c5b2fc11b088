// The Wine wrapper runs every program with the Japanese ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

TEST(WineEnvironment, AnsiCodePageIs932) {
    EXPECT_EQ(GetACP(), 932u);
    // A Shift-JIS text converts to the expected UTF-16 characters.
    const char sjis[] = "\x83\x4c\x83\x83\x83\x89";  // キャラ
    wchar_t wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, sjis, -1, wide, 8), 4);
    EXPECT_EQ(wide[0], 0x30AD);
    EXPECT_EQ(wide[1], 0x30E3);
    EXPECT_EQ(wide[2], 0x30E9);
}
