#pragma once
// The text and UI benchmarks' renderer: the device renderer with the fonts' glue, started on
// a bench window (bench_window.h) at its full size, without letterbox.

#include <cstdint>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/text/fonts/font_graphics_glue.h"

namespace bench {

// Null when the renderer could not start on the window.
inline graphics::Dx9Graphics* StartBenchRenderer(uint32_t width, uint32_t height) {
    graphics::InstallDx9Graphics();
    fonts::InstallFontGraphicsGlue();
    graphics::Graphics::Create();
    auto* graphics = dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance());
    if (!graphics || !graphics->Init() || !graphics->InitWindow(width, height, false, false)) return nullptr;
    graphics->SetResolution(width, height);
    graphics->SetLetterboxOffset(0, 0);
    return graphics;
}

}  // namespace bench
