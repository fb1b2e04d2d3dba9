#include "engine/editor/editor_brush.h"

#include <gtest/gtest.h>

namespace {

// Insert and Delete held for a while: the editor adjusts by 0.2 per second of frames.
TEST(EditorBrush, AlphaStaysWithinZeroAndOne) {
    editor::EditorBrush brush;
    EXPECT_FLOAT_EQ(brush.GetAlpha(), 1.0f);
    for (int frame = 0; frame < 60; ++frame) brush.AdjustAlpha(-0.2f / 60.0f);
    EXPECT_NEAR(brush.GetAlpha(), 0.8f, 1e-4f);
    for (int frame = 0; frame < 600; ++frame) brush.AdjustAlpha(-0.2f / 60.0f);
    EXPECT_FLOAT_EQ(brush.GetAlpha(), 0.0f);
    brush.AdjustAlpha(0.25f);
    EXPECT_FLOAT_EQ(brush.GetAlpha(), 0.25f);
    brush.AdjustAlpha(5.0f);
    EXPECT_FLOAT_EQ(brush.GetAlpha(), 1.0f);
}

}  // namespace
