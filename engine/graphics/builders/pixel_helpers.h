#pragma once
// Small conversions between screen units and pixels that go with the quad builders, and
// the row copy into locked texture memory.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace graphics {

// Rounds each coordinate to the nearest whole pixel of the current screen, in place:
// floor(v · size + 0.5) / size per axis.
void SnapToPixel(math::Vec2& position);

// Turns a vector in screen units by the angle in RADIANS so that it turns as a true rotation
// in pixels (corrected for the screen's aspect), in place.
void RotateScreenVector(math::Vec2& vector, float radians);

// Maps a horizontal position and width (screen units of the target) into a band of the
// target that is centred horizontally and has the source's aspect ratio. Returns false and
// changes nothing when both x and width are null, when any size is 0, when the sizes are
// equal, or when the aspect ratios differ by no more than the threshold.
bool FitToAspect(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t targetWidth,
                 uint32_t targetHeight, float* x, float* width, float threshold);

// Copies rows of pixels into (or out of) memory whose rows are pitch bytes apart. A row of
// width · bytesPerPixel bytes wider than the pitch copies nothing and returns false.
bool CopyPixelRows(void* destination, const void* source, uint32_t width, uint32_t rows,
                   uint32_t pitch, uint32_t bytesPerPixel);

}  // namespace graphics
