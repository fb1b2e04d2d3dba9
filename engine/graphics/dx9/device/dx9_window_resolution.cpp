/*
 * Filters display modes by shape, turning away portrait ones with a side under 1024.
 */
#include "engine/graphics/dx9/device/dx9_window_resolution.h"

namespace graphics {

bool Dx9WindowResolution::AcceptsMode(uint32_t width, uint32_t height) const {
    return width >= height || (width > 1023 && height > 1023);
}

}  // namespace graphics
