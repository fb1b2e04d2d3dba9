#pragma once
// Where a picture of one size shows in a window of another: scaled as large as the window
// takes it with its aspect kept and centred, the rest of the window left to bands on two
// sides. A picture whose aspect is within kStretchTolerance of the window's fills the window
// (stretched by that little). The presentation of an offscreen back buffer and the mapping of
// the pointer back onto it both use this, so that what is drawn and what is clicked agree.

#include <cstdint>

namespace platform {

struct PresentRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The relative difference of the two aspects below which the picture fills the window.
constexpr float kStretchTolerance = 0.02f;

// The picture's rectangle in window pixels; the whole window when either size is empty.
PresentRect FitPresentRect(int32_t pictureWidth, int32_t pictureHeight, int32_t windowWidth, int32_t windowHeight);

}  // namespace platform
