#pragma once
// The application's renderer: the device renderer, whose fonts are FreeType fonts with
// their glyph cache on the graphics device. The renderer layer cannot name the text layer's
// fonts, so the application, which sits above both, joins them here.

namespace graphics {
class WindowHandler;
}

namespace gameflow {

// Makes Graphics::Create build the application's renderer.
void InstallAppRenderer();

// Starts translating the renderer's shader sources on a worker thread, so that they are ready
// when its device is made; the window opens in the meantime. The translations are kept
// between runs in the game's per-user cache, $XDG_CACHE_HOME/<company>/<product>/shaders/,
// named by `handler` (no cache without a handler, or when the folder cannot be made). Call
// before the window is made; nothing while a translation is pending.
void StartAppRendererShaders(const graphics::WindowHandler* handler);

}  // namespace gameflow
