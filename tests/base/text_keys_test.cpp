// The keys a focused text field keeps from the main window's accelerators.
#include "text_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(TextKeys, EditingKeysStayWithTheFieldOthersReachTheAccelerators) {
    const unsigned kInsert = 0x2D, kDelete = 0x2E, kAdd = 107, kOemPlus = 187;
    const struct {
        unsigned vk;
        int ctrl, shift, alt;
        int kept;
    } cases[] = {
        {'X', 1, 0, 0, 1},
        {'C', 1, 0, 0, 1},
        {'V', 1, 0, 0, 1},
        {'Z', 1, 0, 0, 1},
        {'Y', 1, 0, 0, 1},
        {'A', 1, 0, 0, 1},
        {kInsert, 1, 0, 0, 1},
        {kDelete, 0, 1, 0, 1},
        {kInsert, 0, 1, 0, 1},
        // The document commands and the zoom keep their accelerators.
        {'N', 1, 0, 0, 0},
        {'O', 1, 0, 0, 0},
        {'S', 1, 0, 0, 0},
        {kAdd, 1, 0, 0, 0},
        {kOemPlus, 1, 0, 0, 0},
        // Other modifiers, or none, are no editing keys.
        {'X', 0, 0, 0, 0},
        {'X', 1, 1, 0, 0},
        {'X', 1, 0, 1, 0},
        {'Z', 1, 1, 0, 0},
        {kDelete, 0, 0, 0, 0},
        {kDelete, 1, 1, 0, 0},
        {kInsert, 0, 1, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.vk << " ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt);
        EXPECT_EQ(TextField_KeepsKey(c.vk, c.ctrl, c.shift, c.alt), c.kept);
    }
}

}  // namespace
