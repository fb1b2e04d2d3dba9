/*
 * Fits a picture into a window by comparing their aspect ratios: the tighter side takes the
 * window's full length, and the other is derived from the aspect and centred.
 */
#include "platform/window/present_fit.h"

#include <cmath>

namespace platform {

PresentRect FitPresentRect(int32_t pictureWidth, int32_t pictureHeight, int32_t windowWidth, int32_t windowHeight) {
    PresentRect rect{0, 0, windowWidth, windowHeight};
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return rect;
    const double picture = static_cast<double>(pictureWidth) / pictureHeight;
    const double window = static_cast<double>(windowWidth) / windowHeight;
    if (std::fabs(picture - window) <= kStretchTolerance * window) return rect;
    if (picture > window) {
        // Wider than the window: full width, bands above and below.
        rect.height = static_cast<int32_t>(std::lround(windowWidth / picture));
        rect.y = (windowHeight - rect.height) / 2;
    } else {
        rect.width = static_cast<int32_t>(std::lround(windowHeight * picture));
        rect.x = (windowWidth - rect.width) / 2;
    }
    return rect;
}

}  // namespace platform
