// The content scale the figures draw with: 1 unless the window handler shrinks the logical
// screen to fit a small desktop, then the shrunk size over the requested one.
#include <gtest/gtest.h>

#include "engine/graphics/window/sdl/window_handler_win32.h"
#include "engine/graphics/window/screen_values.h"

namespace {

TEST(ContentScale, FollowsTheShrinkForASmallDesktop) {
    graphics::SetContentScale(1.0f, 1.0f);
    graphics::WindowHandlerWin32 handler;
    int32_t width = 1366;
    int32_t height = 768;
    EXPECT_FALSE(handler.FitSmallScreen(width, height, 1920, 1080));
    EXPECT_FLOAT_EQ(graphics::GetContentScale().x, 1.0f);
    EXPECT_FLOAT_EQ(graphics::GetContentScale().y, 1.0f);

    ASSERT_TRUE(handler.FitSmallScreen(width, height, 1280, 720));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 600);
    EXPECT_FLOAT_EQ(graphics::GetContentScale().x, 1024.0f / 1366.0f);
    EXPECT_FLOAT_EQ(graphics::GetContentScale().y, 600.0f / 768.0f);
    graphics::SetContentScale(1.0f, 1.0f);
}

}  // namespace
