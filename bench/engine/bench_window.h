#pragma once
// The renderer benchmarks' window: a hidden offscreen window of the given size, with a
// window handler whose back buffer, logical screen and desktop all have that size, made the
// process's window handler.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/graphics/window/window_handler.h"
#include "platform/window/window.h"

namespace bench {

// False when no window could be made; the handler is then left alone.
inline bool OpenBenchWindow(uint32_t width, uint32_t height, std::unique_ptr<platform::Window>& window,
                            graphics::WindowHandler& handler) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::WindowDesc desc;
    desc.width = static_cast<int32_t>(width);
    desc.height = static_cast<int32_t>(height);
    desc.hidden = true;
    std::string reason;
    window = platform::Window::Create(desc, &reason);
    if (!window) return false;
    handler.SetWindow(window.get());
    graphics::WindowState& state = handler.GetState();
    state.logicalWidth = state.backBufferWidth = width;
    state.logicalHeight = state.backBufferHeight = height;
    state.desktopWidth = width;
    state.desktopHeight = height;
    graphics::WindowHandler::SetInstance(&handler);
    return true;
}

}  // namespace bench
