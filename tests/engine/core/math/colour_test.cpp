/*
 * Checks how colours are packed from floats into 32-bit values, with alpha in the top byte
 * followed by red, green and blue, and how channels are read back, replaced and multiplied. The
 * last test covers the tolerance used when comparing floats.
 */
#include "engine/core/math/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/math/scalar.h"

namespace {

struct FloatsCase {
    // Given in the order of the function's arguments, while the packed value has alpha first.
    float r, g, b, a;
    uint32_t expected;
};

// Each channel is multiplied by 255, cut to an integer and reduced to its low byte: 1.5 gives 382
// = 0x17E, which leaves 0x7E.
TEST(ColorFromFloats, TruncatesAndWrapsWithoutClamping) {
    const FloatsCase cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00},  // 127.5 truncates to 127
        {1.5f, 0.0f, 0.0f, 1.0f, 0xFF7E0000},  // 382 keeps its low byte
        {-0.1f, 0.0f, 0.0f, 1.0f, 0xFFE70000},  // -25 keeps its low byte
        {0.999f, 0.0f, 0.0f, 0.0f, 0x00FE0000},
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFF},
        {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000},
        {0.0f, 0.0f, 1.0f, 0.5f, 0x7F0000FF},
        // Far outside the range: no crash, low byte of a huge even number.
        {1e30f, 0.0f, 0.0f, 1.0f, 0xFF000000},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f, 0xFF000000},
    };
    for (const FloatsCase& c : cases) {
        EXPECT_EQ(ColorFromFloats(c.r, c.g, c.b, c.a), c.expected)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
    }
}

TEST(Color, ChannelsAndAlphaReplacement) {
    EXPECT_EQ(ColorWithAlpha(0x12345678, 0x80), 0x80345678u);
    EXPECT_FLOAT_EQ(ColorRedF(0x00FF0000), 1.0f);
    EXPECT_FLOAT_EQ(ColorGreenF(0x00007F00), 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorAlphaF(0x80000000), 128.0f / 255.0f);
    // The other channels are full, so any bit leaking from them into red would show.
    EXPECT_EQ(ColorRedF(0xFF00FFFF), 0.0f);
}

TEST(ColorModulate, MultipliesColourChannelsAndKeepsFirstAlpha) {
    EXPECT_EQ(ColorModulate(0x80FF8040, 0x00FFFFFF), 0x80FF8040u);
    // The alpha 0x12 of the second colour has no effect; white times 0x80 gives 0x80 in each
    // colour channel.
    EXPECT_EQ(ColorModulate(0xFFFFFFFF, 0x12808080), 0xFF808080u);
    EXPECT_EQ(ColorModulate(0x40FF00FF, 0xFF000000), 0x40000000u);
}

TEST(FloatEquals, UsesInclusiveToleranceInDoublePrecision) {
    EXPECT_TRUE(math::FloatEquals(1.0f, 1.000005f));
    EXPECT_FALSE(math::FloatEquals(1.0f, 1.0001f));
    // The float nearest 1.00001 lies just above 1 + 0.00001.
    EXPECT_FALSE(math::FloatEquals(1.0f, 1.00001f));
    EXPECT_FALSE(math::FloatEquals(1.00001f, 1.0f));
    // Both ends count.
    EXPECT_TRUE(math::FloatEquals(math::kFloatTolerance, 0.0f));
    EXPECT_TRUE(math::FloatEquals(-math::kFloatTolerance, 0.0f));
}

}  // namespace
