/*
 * Checks that a scoped override replaces two adjacent words while the guard lives and puts the
 * earlier pair back when it is destroyed. Guards nest, so the integer pair goes from 7, -3 to 0, 0
 * to 5, 6 and returns by the same steps.
 */
#include "engine/core/containers/scoped_value_override.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ScopedValueOverride, RestoresBothWordsInNestingOrder) {
    int32_t offsets[3] = {7, -3, 99};  // the third word must stay untouched
    {
        num::ScopedValueOverride outer(offsets, 0, 0);
        EXPECT_EQ(offsets[0], 0);
        EXPECT_EQ(offsets[1], 0);
        {
            num::ScopedValueOverride inner(offsets, 5, 6);
            EXPECT_EQ(offsets[0], 5);
            EXPECT_EQ(offsets[1], 6);
        }
        EXPECT_EQ(offsets[0], 0);
        EXPECT_EQ(offsets[1], 0);
    }
    EXPECT_EQ(offsets[0], 7);
    EXPECT_EQ(offsets[1], -3);
    EXPECT_EQ(offsets[2], 99);
}

TEST(ScopedValueOverride, WorksForFloatPairsAndIgnoresNullLocation) {
    float scale[2] = {1.5f, 2.5f};
    {
        // The arguments are integers, yet the words must hold 1.0f, so they are converted to the
        // element type and not copied as raw bits.
        num::ScopedValueOverride guard(scale, 1, 1);
        EXPECT_EQ(scale[0], 1.0f);
    }
    EXPECT_EQ(scale[0], 1.5f);
    EXPECT_EQ(scale[1], 2.5f);

    float* nowhere = nullptr;
    num::ScopedValueOverride noop(nowhere, 0, 0);  // must not touch memory
}

}  // namespace
