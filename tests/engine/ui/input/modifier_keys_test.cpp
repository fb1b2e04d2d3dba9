/*
 * Checks that the Ctrl, Shift and Alt queries follow the system key state supplied by the window
 * host, for the left and right key of each pair.
 */
#include "engine/ui/input/modifier_keys.h"

#include <gtest/gtest.h>

#include "tests/support/ui/input_test_support.h"

namespace {

// One held key and the answer expected from each of the three queries.
struct ModifierCase {
    uint32_t systemKey;
    bool ctrl;
    bool shift;
    bool alt;
};

TEST(ModifierKeys, EitherKeyOfAPairCountsAndOnlyThatPair) {
    const ModifierCase cases[] = {
        {input::kVkLeftControl, true, false, false}, {input::kVkRightControl, true, false, false},
        {input::kVkLeftShift, false, true, false},   {input::kVkRightShift, false, true, false},
        {input::kVkLeftAlt, false, false, true},     {input::kVkRightAlt, false, false, true},
        {65, false, false, false},
    };
    inputtest::FakeInputHost host;
    for (const ModifierCase& c : cases) {
        SCOPED_TRACE(c.systemKey);
        // Replaces the whole set, so the key of the previous case is no longer held.
        host.systemKeysDown = {c.systemKey};
        EXPECT_EQ(input::IsCtrlDown(), c.ctrl);
        EXPECT_EQ(input::IsShiftDown(), c.shift);
        EXPECT_EQ(input::IsAltDown(), c.alt);
    }
}

// No fake host exists here, and the queries answer false instead of failing.
TEST(ModifierKeys, WithoutAWindowNoModifierIsDown) {
    EXPECT_FALSE(input::IsCtrlDown());
    EXPECT_FALSE(input::IsShiftDown());
    EXPECT_FALSE(input::IsAltDown());
}

}  // namespace
