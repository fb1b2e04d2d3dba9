/*
 * Checks helpers that work on screen fractions and pixels: rounding a position to a whole pixel,
 * turning a vector, fitting a horizontal span to another aspect, and copying image rows. Positions
 * and vectors are fractions of the screen, so those tests set a screen size first and work out the
 * expected values in pixels. The aspect and row-copy helpers get their sizes as arguments, and
 * their result tells whether they did anything.
 */
#include "engine/graphics/builders/pixel_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/gl/screen_state_guard.h"

namespace {

using math::Vec2;
using testsupport::ScreenStateGuard;

TEST(SnapToPixel, RoundsEachAxisToTheNearestPixelOfTheScreen) {
    ScreenStateGuard screen(1366, 768);
    Vec2 p(0.1f, 0.5f);
    graphics::SnapToPixel(p);
    EXPECT_FLOAT_EQ(p.x, 137.0f / 1366.0f);  // 136.6 pixels
    EXPECT_FLOAT_EQ(p.y, 384.0f / 768.0f);
}

TEST(SnapToPixel, HalfAPixelRoundsUp) {
    ScreenStateGuard screen(1024, 512);
    // Both screen sizes are powers of two, so the products are exactly 0.5 and 2.5 pixels.
    // Rounding halves to even would give 0 and 2 instead of 1 and 3.
    Vec2 onEdge(0.5f / 1024.0f, 2.5f / 512.0f);
    graphics::SnapToPixel(onEdge);
    EXPECT_FLOAT_EQ(onEdge.x, 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(onEdge.y, 3.0f / 512.0f);
}

TEST(RotateScreenVector, TurnsAsATrueRotationInPixels) {
    ScreenStateGuard screen(1000, 500);
    Vec2 v(0.1f, 0.0f);  // 100 pixels to the right
    // 100 pixels are 0.1 of the width but 0.2 of the height. Turning the raw fractions would give
    // y = 0.1, which is only 50 pixels.
    graphics::RotateScreenVector(v, std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(v.x * 1000.0f, 0.0f, 1e-3);
    EXPECT_NEAR(v.y * 500.0f, 100.0f, 1e-3);  // the angle is in radians, towards +y

    Vec2 w(0.1f, 0.1f);
    const float before = std::hypot(w.x * 1000.0f, w.y * 500.0f);
    graphics::RotateScreenVector(w, 0.7f);
    EXPECT_NEAR(std::hypot(w.x * 1000.0f, w.y * 500.0f), before, 1e-3);
}

TEST(FitToAspect, MapsIntoACentredBandOfTheSourceAspect) {
    float x = 0.0f, width = 1.0f;
    // A 4:3 source on a wider target gets a band 1024 of 1366 pixels wide, with 171 pixels free on
    // each side.
    ASSERT_TRUE(graphics::FitToAspect(1024, 768, 1366, 768, &x, &width, 0.05f));
    EXPECT_FLOAT_EQ(width, 1024.0f / 1366.0f);
    EXPECT_FLOAT_EQ(x, (1366.0f - 1024.0f) / 2.0f / 1366.0f);

    // Either pointer may be null; the width is scaled even when no x is given.
    float onlyWidth = 0.5f;
    ASSERT_TRUE(graphics::FitToAspect(1024, 768, 1366, 768, nullptr, &onlyWidth, 0.05f));
    EXPECT_FLOAT_EQ(onlyWidth, 0.5f * 1024.0f / 1366.0f);
}

TEST(FitToAspect, RefusesWithoutChangingAnything) {
    const struct {
        uint32_t sw, sh, tw, th;
        bool withX, withWidth;
        const char* why;
    } cases[] = {
        {1366, 768, 1366, 768, true, true, "equal sizes"},
        {1360, 768, 1366, 768, true, true, "aspects within the threshold"},
        {0, 768, 1366, 768, true, true, "zero source width"},
        {1024, 0, 1366, 768, true, true, "zero source height"},
        {1024, 768, 1366, 0, true, true, "zero target height"},
        {1024, 768, 1366, 768, false, false, "nothing to change"},
    };
    // The threshold case compares 1360 / 768 = 1.771 with 1366 / 768 = 1.779, a difference well
    // below 0.05.
    for (const auto& c : cases) {
        float x = 0.25f, width = 0.5f;
        EXPECT_FALSE(graphics::FitToAspect(c.sw, c.sh, c.tw, c.th, c.withX ? &x : nullptr,
                                 c.withWidth ? &width : nullptr, 0.05f))
            << c.why;
        EXPECT_EQ(x, 0.25f) << c.why;
        EXPECT_EQ(width, 0.5f) << c.why;
    }
}

TEST(CopyPixelRows, CopiesRowsIntoPitchedMemoryAndLeavesThePaddingAlone) {
    const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 3 rows of 2 x 2 bytes
    // The 0xEE filler shows whether the last two bytes of each 6-byte row were touched.
    std::vector<uint8_t> pitched(18, 0xEE);  // pitch 6
    ASSERT_TRUE(graphics::CopyPixelRows(pitched.data(), source.data(), 2, 3, 6, 2));
    EXPECT_EQ(pitched, (std::vector<uint8_t>{1, 2, 3, 4, 0xEE, 0xEE, 5, 6, 7, 8, 0xEE, 0xEE, 9,
                                             10, 11, 12, 0xEE, 0xEE}));

    std::vector<uint8_t> tight(12, 0);
    ASSERT_TRUE(graphics::CopyPixelRows(tight.data(), source.data(), 2, 3, 4, 2));
    EXPECT_EQ(tight, source);
}

TEST(CopyPixelRows, RowWiderThanThePitchCopiesNothing) {
    const std::vector<uint8_t> source(16, 1);
    std::vector<uint8_t> destination(16, 0);
    // A row takes 4 x 2 = 8 bytes, more than the pitch of 6, so rows would overlap.
    EXPECT_FALSE(graphics::CopyPixelRows(destination.data(), source.data(), 4, 2, 6, 2));
    EXPECT_EQ(destination, std::vector<uint8_t>(16, 0));
}

}  // namespace
