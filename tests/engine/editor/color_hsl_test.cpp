/*
 * Checks the conversions between hue, saturation and lightness and red, green and blue in both
 * directions, to within 1e-3 a channel. One shared table is read from HSL to RGB by the forward
 * test and from its RGB columns by the round trip. The reverse conversion has its own table,
 * because it must choose one hue where several would give the same colour.
 */
#include "engine/editor/color_hsl.h"

#include <gtest/gtest.h>

namespace {

// Hue is a fraction of a turn, so 0.5 is cyan. For the half-saturated cyan the channels spread by
// (1 - |2 * 0.4 - 1|) * 0.5 = 0.4 around the lightness 0.4, which gives 0.2 and 0.6.
struct HslCase {
    const char* what;
    float hue, saturation, lightness;
    float red, green, blue;
};

// The picker's own constants (0.33333 and 0.66666 for the thirds) leave the primaries exact.
const HslCase kHslCases[] = {
    {"red", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f},
    {"green", 0.33333f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f},
    {"blue", 0.66666f, 1.0f, 0.5f, 0.0f, 0.0f, 1.0f},
    {"yellow", 1.0f / 6.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.0f},
    {"black", 0.4f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {"white", 0.4f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {"grey without saturation", 0.7f, 0.0f, 0.25f, 0.25f, 0.25f, 0.25f},
    {"light red", 0.0f, 1.0f, 0.75f, 1.0f, 0.5f, 0.5f},
    {"dark half-saturated cyan", 0.5f, 0.5f, 0.4f, 0.2f, 0.6f, 0.6f},
    {"hue past one wraps", 1.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f},
};

TEST(ColorHsl, HslToRgbFollowsTheWheel) {
    for (const HslCase& c : kHslCases) {
        const editor::ColorRgb rgb = editor::HslToRgb(c.hue, c.saturation, c.lightness);
        EXPECT_NEAR(rgb.red, c.red, 1e-3f) << c.what;
        EXPECT_NEAR(rgb.green, c.green, 1e-3f) << c.what;
        EXPECT_NEAR(rgb.blue, c.blue, 1e-3f) << c.what;
    }
}

TEST(ColorHsl, RgbToHslFindsTheSectorOfTheLargestChannel) {
    struct Case {
        const char* what;
        float red, green, blue;
        float hue, saturation, lightness;
    };
    // On the magenta side the sector value is (0 - 0.5) / 6 = -1/12, and a whole turn is added to
    // keep the hue from going negative.
    const Case cases[] = {
        {"red", 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f},
        {"green", 0.0f, 1.0f, 0.0f, 1.0f / 3.0f, 1.0f, 0.5f},
        {"blue", 0.0f, 0.0f, 1.0f, 2.0f / 3.0f, 1.0f, 0.5f},
        {"magenta side of red wraps above zero", 1.0f, 0.0f, 0.5f, 1.0f - 1.0f / 12.0f, 1.0f, 0.5f},
        {"dark cyan below half lightness", 0.2f, 0.6f, 0.6f, 0.5f, 0.5f, 0.4f},
        {"light red above half lightness", 1.0f, 0.5f, 0.5f, 0.0f, 1.0f, 0.75f},
        {"grey", 0.3f, 0.3f, 0.3f, 0.0f, 0.0f, 0.3f},
        {"channels within 0.01 count as grey", 0.5f, 0.505f, 0.5f, 0.0f, 0.0f, 0.5025f},
        // Red and green both at the top: red is tested first.
        {"red wins a tie with green", 1.0f, 1.0f, 0.0f, 1.0f / 6.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        const editor::ColorHsl hsl = editor::RgbToHsl(c.red, c.green, c.blue);
        EXPECT_NEAR(hsl.hue, c.hue, 1e-3f) << c.what;
        EXPECT_NEAR(hsl.saturation, c.saturation, 1e-3f) << c.what;
        EXPECT_NEAR(hsl.lightness, c.lightness, 1e-3f) << c.what;
    }
}

TEST(ColorHsl, ColoursSurviveTheRoundTrip) {
    // Compares colours, not HSL values: black, white and grey lose their hue on the way.
    for (const HslCase& c : kHslCases) {
        const editor::ColorHsl hsl = editor::RgbToHsl(c.red, c.green, c.blue);
        const editor::ColorRgb rgb = editor::HslToRgb(hsl.hue, hsl.saturation, hsl.lightness);
        EXPECT_NEAR(rgb.red, c.red, 1e-3f) << c.what;
        EXPECT_NEAR(rgb.green, c.green, 1e-3f) << c.what;
        EXPECT_NEAR(rgb.blue, c.blue, 1e-3f) << c.what;
    }
}

}  // namespace
