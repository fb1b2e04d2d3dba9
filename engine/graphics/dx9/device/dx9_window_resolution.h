#pragma once
// The renderer's display-mode chooser: scores modes against the wanted size scaled to each
// mode's height, and takes portrait modes only from 1024 x 1024 up.

#include "engine/graphics/window/window_resolution.h"

namespace graphics {

class Dx9WindowResolution : public WindowResolution {
public:
    using WindowResolution::WindowResolution;

    bool KeepsAspect() const override { return true; }
    // Landscape and square modes, or portrait ones whose sides both exceed 1023.
    bool AcceptsMode(uint32_t width, uint32_t height) const override;
};

}  // namespace graphics
