// The small helpers: string and memory copies, debug output, rectangles.
#include "dynarray.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

TEST(Helpers, StrDupAndMemDupMakeIndependentCopies) {
    const char text[] = "\x95\x5C\x8E\xA6 abc";  // Shift-JIS bytes are copied as they are
    char *copy = Str_Dup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    Mem_Free(copy);

    // An empty string still gets a block of its own holding the terminator, so null does not stand
    // for "empty".
    char *empty = Str_Dup("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    Mem_Free(empty);

    // The zero bytes inside show that Mem_Dup goes by the length given and does not stop at a
    // terminator.
    const uint8_t bytes[5] = {0, 1, 0, 255, 7};
    uint8_t *block = (uint8_t *)Mem_Dup(bytes, sizeof bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(memcmp(block, bytes, sizeof bytes), 0);
    Mem_Free(block);
    Mem_Free(NULL);
}

std::vector<std::string> g_messages;

// Keeps a copy of the text, since the tests look at it after Debug_Printf has returned.
void Collect(const char *text) { g_messages.push_back(text); }

TEST(DebugPrintf, FormatsIntoTheSink) {
    g_messages.clear();
    Debug_SetSink(Collect);
    Debug_Printf("%s=%d %s\n", "count", -12, "\x95\x5C");
    // The sink is global. It is taken out before the assertions, so a failing one cannot leave
    // Collect installed for later tests.
    Debug_SetSink(NULL);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "count=-12 \x95\x5C\n");
}

// (repeat count of 'x', expected length): the message is cut at 511 bytes.
TEST(DebugPrintf, OverlongMessagesAreCutNeverOverrun) {
    // 511 bytes and a terminator make 512, so 511 is the longest message that passes whole and 512
    // the first to lose a byte.
    const struct {
        size_t length, expected;
    } cases[] = {
        {0, 0}, {510, 510}, {511, 511}, {512, 511}, {513, 511}, {5000, 511},
    };
    for (const auto &c : cases) {
        std::string big(c.length, 'x');
        g_messages.clear();
        Debug_SetSink(Collect);
        Debug_Printf("%s", big.c_str());
        Debug_SetSink(NULL);
        // One call gives one message even when it is cut: the rest is dropped, not sent on in a
        // second piece.
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], big.substr(0, c.expected)) << c.length;
    }
    // Many arguments whose output passes the buffer several times over.
    g_messages.clear();
    Debug_SetSink(Collect);
    // Three fields of 300 and two bars make 902 bytes. The first 301 are 299 spaces, the a and a
    // bar, so the cut takes the end and leaves the start intact.
    Debug_Printf("%300s|%300s|%300s", "a", "b", "c");
    Debug_SetSink(NULL);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].size(), 511u);
    EXPECT_EQ(g_messages[0].substr(0, 301), std::string(299, ' ') + "a|");
}

#if !defined(_WIN32)
TEST(DebugPrintf, NativeOutputGoesToStandardErrorOnlyWhenAsked) {
    // Cleared first because the environment the tests run in may already define it.
    unsetenv("FIG_DEBUG");
    testing::internal::CaptureStderr();
    Debug_Printf("silent %d\n", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The variable changes after a silent call in the same process and must take effect at once,
    // so its value cannot be remembered from the first call.
    setenv("FIG_DEBUG", "1", 1);
    std::string big(700, 'y');
    testing::internal::CaptureStderr();
    Debug_Printf("loud %d\n", 2);
    Debug_Printf("%s", big.c_str());
    std::string out = testing::internal::GetCapturedStderr();
    unsetenv("FIG_DEBUG");
    EXPECT_EQ(out, "loud 2\n" + big.substr(0, 511));
}
#endif

struct R {
    int l, t, r, b;
};

void ExpectRect(const RECT &got, R want, const char *what) {
    EXPECT_EQ(got.left, want.l) << what;
    EXPECT_EQ(got.top, want.t) << what;
    EXPECT_EQ(got.right, want.r) << what;
    EXPECT_EQ(got.bottom, want.b) << what;
}

TEST(Rect, SetAndCopyNormalise) {
    // Each axis is put in order on its own: {3, 9, 8, -9} swaps top and bottom but leaves left and
    // right alone.
    const struct {
        R in, out;
    } cases[] = {
        {{10, 20, 5, 2}, {5, 2, 10, 20}},
        {{0, 0, 3, 4}, {0, 0, 3, 4}},
        {{-1, 5, -7, 5}, {-7, 5, -1, 5}},
        {{3, 9, 8, -9}, {3, -9, 8, 9}},
    };
    for (const auto &c : cases) {
        RECT r;
        Rect_Set(&r, c.in.l, c.in.t, c.in.r, c.in.b);
        ExpectRect(r, c.out, "Rect_Set");
        // Filled in directly, so raw stays reversed. It must still be so after Rect_Copy, which is
        // checked before Rect_Normalize changes it in place.
        RECT raw = {c.in.l, c.in.t, c.in.r, c.in.b}, copy;
        Rect_Copy(&copy, &raw);
        ExpectRect(copy, c.out, "Rect_Copy");
        ExpectRect(raw, c.in, "Rect_Copy source");
        Rect_Normalize(&raw);
        ExpectRect(raw, c.out, "Rect_Normalize");
    }
}

TEST(Rect, SizeOffsetMove) {
    RECT r = {2, 3, 12, 8};
    EXPECT_EQ(Rect_Width(&r), 10);
    EXPECT_EQ(Rect_Height(&r), 5);
    // The top-left corner stays: right becomes 2 + 4 = 6 and bottom 3 + 6 = 9. MoveTo below keeps
    // that 4 by 6 size instead.
    Rect_SetSize(&r, 4, 6);
    ExpectRect(r, {2, 3, 6, 9}, "SetSize");
    Rect_Offset(&r, -5, 10);
    ExpectRect(r, {-3, 13, 1, 19}, "Offset");
    Rect_MoveTo(&r, 100, -50);
    ExpectRect(r, {100, -50, 104, -44}, "MoveTo");
    RECT reversed = {10, 10, 4, 4};  // not normalised: width and height negative
    EXPECT_EQ(Rect_Width(&reversed), -6);
    EXPECT_EQ(Rect_Height(&reversed), -6);
}

TEST(Rect, CenteringTruncatesTowardZero) {
    // The near edge is the reference's edge plus half the spare room. For 25 and 10 that is 15 / 2
    // = 7; for the reference starting at -9 it is -9 + 7 / 2 = -6. A right shift would round -5
    // down to -3 and put the larger rectangle at 7 instead of 8.
    const struct {
        R ref, in, centered;
        const char *what;
    } cases[] = {
        {{0, 0, 25, 25}, {0, 0, 10, 10}, {7, 7, 17, 17}, "odd room"},
        {{0, 0, 24, 24}, {3, 3, 13, 13}, {7, 7, 17, 17}, "even room"},
        {{10, 20, 20, 30}, {0, 0, 15, 13}, {8, 19, 23, 32}, "larger: -5/2 and -3/2 truncate to -2 and -1"},
        {{-9, -9, 0, 0}, {0, 0, 2, 2}, {-6, -6, -4, -4}, "negative coordinates"},
    };
    for (const auto &c : cases) {
        RECT ref = {c.ref.l, c.ref.t, c.ref.r, c.ref.b};
        RECT r = {c.in.l, c.in.t, c.in.r, c.in.b};
        Rect_Center(&ref, &r);
        ExpectRect(r, c.centered, c.what);

        // The single-axis calls start from the uncentred input, so a change to the other axis
        // would show.
        RECT h = {c.in.l, c.in.t, c.in.r, c.in.b};
        Rect_CenterH(&ref, &h);
        ExpectRect(h, {c.centered.l, c.in.t, c.centered.r, c.in.b}, c.what);
        RECT v = {c.in.l, c.in.t, c.in.r, c.in.b};
        Rect_CenterV(&ref, &v);
        ExpectRect(v, {c.in.l, c.centered.t, c.in.r, c.centered.b}, c.what);
    }
}

TEST(Point, SetAndCopy) {
    POINT p, q;
    Point_Set(&p, -4, 9);
    EXPECT_EQ(p.x, -4);
    EXPECT_EQ(p.y, 9);
    Point_Copy(&q, &p);
    EXPECT_EQ(q.x, -4);
    EXPECT_EQ(q.y, 9);
}

}  // namespace
