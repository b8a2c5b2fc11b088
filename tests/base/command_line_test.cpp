// The design named on figmaker's command line.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandLine, FirstArgumentWithQuotesSpacesAndDoubleByteNames) {
    const struct {
        const char *line;
        int found;
        const char *argument;
    } cases[] = {
        {"hero.tav", 1, "hero.tav"},
        {"  \thero.tav other.tav", 1, "hero.tav"},
        {"\"C:\\my designs\\hero.tav\"", 1, "C:\\my designs\\hero.tav"},
        {"C:\\\"my designs\"\\hero.tav x", 1, "C:\\my designs\\hero.tav"},
        // 0x95 0x5C is one character whose trail byte is a backslash; 0x83
        // 0x20 is no space.
        {"\x95\x5C.tav", 1, "\x95\x5C.tav"},
        {"\x83\x20z.tav", 1, "\x83\x20z.tav"},
        {"", 0, ""},
        {"   ", 0, ""},
        {"\"\"", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        char out[64] = "junk";
        EXPECT_EQ(CommandLine_FirstArgument(c.line, out, sizeof out), c.found);
        EXPECT_EQ(std::string(out), c.argument);
    }
    char out[64] = "junk";
    EXPECT_EQ(CommandLine_FirstArgument(nullptr, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "");
}

TEST(CommandLine, ArgumentThatDoesNotFitIsTooLong) {
    char small[8];
    EXPECT_EQ(CommandLine_FirstArgument("1234567", small, sizeof small), 1);
    EXPECT_EQ(std::string(small), "1234567");
    EXPECT_EQ(CommandLine_FirstArgument("12345678", small, sizeof small), -1);
    EXPECT_EQ(std::string(small), "");
    EXPECT_EQ(CommandLine_FirstArgument("\"1234 5678\" x", small, sizeof small), -1);
    // A double-byte character is never cut in half.
    EXPECT_EQ(CommandLine_FirstArgument("123456\x95\x5C", small, sizeof small), -1);
    EXPECT_EQ(std::string(small), "");
}

}  // namespace
