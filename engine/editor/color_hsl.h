#pragma once
// The colour picker's conversions between red, green, blue and hue, saturation, lightness,
// every value from 0 to 1 (the hue goes once around the wheel). The picker's look and feel
// depend on the exact constants: a third of the wheel is 0.33333 and two thirds 0.66666, and
// channels within 0.01 of each other count as equal.

namespace editor {

struct ColorRgb {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

struct ColorHsl {
    float hue = 0.0f;
    float saturation = 0.0f;
    float lightness = 0.0f;
};

ColorRgb HslToRgb(float hue, float saturation, float lightness);
// A grey (the channels within 0.01 of each other) has hue and saturation 0.
ColorHsl RgbToHsl(float red, float green, float blue);

}  // namespace editor
