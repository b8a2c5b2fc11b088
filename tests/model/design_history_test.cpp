// The undo and redo history of a design and its bounds.
#include "model/design_history.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DesignSnapshot Snap(const std::string &bytes) {
    DesignSnapshot s;
    s.bytes = bytes;
    return s;
}

TEST(DesignHistory, UndoAndRedoWalkTheStatesAndANewEditDropsTheRedo) {
    DesignHistory h;
    DesignHistory_Reset(&h, Snap("a"));
    EXPECT_FALSE(DesignHistory_CanUndo(&h));
    EXPECT_EQ(DesignHistory_Record(&h, Snap("a")), 0);  // no change, no step
    for (const char *s : {"b", "c", "d"}) EXPECT_EQ(DesignHistory_Record(&h, Snap(s)), 1);
    DesignSnapshot state;
    for (const char *s : {"c", "b", "a"}) {
        ASSERT_EQ(DesignHistory_Undo(&h, &state), 1);
        EXPECT_EQ(state.bytes, s);
    }
    EXPECT_EQ(DesignHistory_Undo(&h, &state), 0);
    EXPECT_EQ(state.bytes, "a");
    for (const char *s : {"b", "c"}) {
        ASSERT_EQ(DesignHistory_Redo(&h, &state), 1);
        EXPECT_EQ(state.bytes, s);
    }
    EXPECT_TRUE(DesignHistory_CanRedo(&h));
    EXPECT_EQ(DesignHistory_Record(&h, Snap("x")), 1);
    EXPECT_FALSE(DesignHistory_CanRedo(&h));
    ASSERT_EQ(DesignHistory_Undo(&h, &state), 1);
    EXPECT_EQ(state.bytes, "c");
    DesignHistory_Reset(&h, Snap("new"));
    EXPECT_FALSE(DesignHistory_CanUndo(&h));
    EXPECT_FALSE(DesignHistory_CanRedo(&h));
}

// The choices a file does not hold are part of the design: a change of the
// output target or of the hair-accessory colour is a step of its own; the
// view alone is none, and an undo gives back the view stored with the state.
TEST(DesignHistory, ChoicesOutsideTheFileAreStepsAndTheViewTravelsWithTheState) {
    DesignHistory h;
    DesignSnapshot a = Snap("same");
    a.view.shownDress = 2;
    DesignHistory_Reset(&h, a);
    DesignSnapshot viewOnly = a;
    viewOnly.view.shownDress = 0;
    viewOnly.view.depthRow = 5;
    EXPECT_EQ(DesignHistory_Record(&h, viewOnly), 0);
    DesignSnapshot host = a;
    host.outputTarget = OUTPUT_TARGET_HOST2;
    EXPECT_EQ(DesignHistory_Record(&h, host), 1);
    DesignSnapshot tint = host;
    tint.hairAccessoryColor = {1, 2, 3};
    EXPECT_EQ(DesignHistory_Record(&h, tint), 1);
    DesignSnapshot state;
    ASSERT_EQ(DesignHistory_Undo(&h, &state), 1);
    EXPECT_EQ(state.outputTarget, OUTPUT_TARGET_HOST2);
    EXPECT_TRUE(Hls_Equal(state.hairAccessoryColor, kHlsDefaultColor));
    ASSERT_EQ(DesignHistory_Undo(&h, &state), 1);
    EXPECT_EQ(state.outputTarget, OUTPUT_TARGET_FOLDER);
    EXPECT_EQ(state.view.shownDress, 2);
}

// At the bounds the oldest steps go first; the newest always stay.
TEST(DesignHistory, BoundsForgetTheOldestSteps) {
    const struct {
        size_t maxSteps, maxBytes;
        int edits;
        size_t stateSize;
        size_t undoLeft;
    } cases[] = {
        {100, 1u << 20, 150, 10, 100},  // the step bound
        {100, 1000, 150, 100, 10},      // the byte bound: 10 states of 100 bytes
        {100, 50, 5, 100, 0},           // one state alone exceeds the bytes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxSteps << " " << c.maxBytes);
        DesignHistory h;
        h.maxSteps = c.maxSteps;
        h.maxBytes = c.maxBytes;
        DesignHistory_Reset(&h, Snap(std::string(c.stateSize, 'A')));
        for (int i = 0; i < c.edits; i++) {
            std::string s(c.stateSize, 'A');
            s[0] = static_cast<char>(i);
            s[1] = static_cast<char>(i >> 8);
            s[2] = 'B';
            DesignHistory_Record(&h, Snap(s));
        }
        EXPECT_EQ(h.undo.size(), c.undoLeft);
        EXPECT_LE(DesignHistory_Bytes(&h), c.maxBytes);
        DesignSnapshot state;
        if (c.undoLeft > 0) {
            // The newest undo step is the edit before the last.
            ASSERT_EQ(DesignHistory_Undo(&h, &state), 1);
            EXPECT_EQ(static_cast<unsigned char>(state.bytes[0]), static_cast<unsigned char>(c.edits - 2));
        } else {
            EXPECT_EQ(DesignHistory_Undo(&h, &state), 0);
        }
    }
    const DesignHistory defaults;
    EXPECT_EQ(defaults.maxSteps, 100u);
    EXPECT_EQ(defaults.maxBytes, 8u * 1024u * 1024u);
}

}  // namespace
