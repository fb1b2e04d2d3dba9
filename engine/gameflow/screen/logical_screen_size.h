#pragma once
// The logical screen size: the size in pixels the game's screens are laid out for. The
// launcher fixes it from the command line and the desktop's shape before the window opens;
// the screen scaler sets it again when it draws the logical screen scaled to the window.
// Until then it is math::kDefaultScreenWidth x math::kDefaultScreenHeight. Main thread only.

#include "engine/core/math/vector.h"

namespace gameflow {

const math::Vec2& GetLogicalScreenSize();
void SetLogicalScreenSize(const math::Vec2& size);

// The layout reference size: the screen size, in pixels, that stored scene positions are
// converted from (background scenes multiply them by it and divide by the logical size).
// (1024, 768) at start; the launcher sets it to the logical size, the screen scaler to its
// own logical size.
const math::Vec2& GetLayoutReferenceSize();
void SetLayoutReferenceSize(const math::Vec2& size);

}  // namespace gameflow
