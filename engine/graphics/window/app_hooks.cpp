/*
 * Finds the hooks the renderer should ask and works out the letterbox margins. Get chooses on each
 * call between the registered object and the defaults, so a change by SetInstance counts from the
 * next call; RefreshPixelOffsets gives the same margins to the process-wide offsets and to the
 * renderer.
 */
#include "engine/graphics/window/app_hooks.h"

#include <cstdlib>

#include "engine/core/log/logger.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/window/window_handler.h"

namespace graphics {

namespace {
GraphicsAppHooks* g_graphicsHooks = nullptr;

// Half of what the scaled logical length leaves of the back buffer, in logical pixels.
int32_t Margin(uint32_t backBuffer, uint32_t logical, float scale) {
    // A back buffer of 1920 with 800 logical pixels at scale 2 leaves 1920 - 1600 = 320, half is
    // 160, and 160 / 2 gives 80. The result is negative when the screen does not fit. The scale
    // must be above 0 for the last division.
    int32_t scaled = static_cast<int32_t>(logical);
    if (scale > 0.0f && scale != 1.0f) scaled = static_cast<int32_t>(static_cast<float>(logical) * scale);
    const int32_t half = (static_cast<int32_t>(backBuffer) - scaled) / 2;
    return static_cast<int32_t>(static_cast<float>(half) / scale);
}
}  // namespace

GraphicsAppHooks& GraphicsAppHooks::Get() {
    static GraphicsAppHooks& defaults = *new GraphicsAppHooks();
    return g_graphicsHooks ? *g_graphicsHooks : defaults;
}

void GraphicsAppHooks::SetInstance(GraphicsAppHooks* hooks) { g_graphicsHooks = hooks; }

GraphicsAppHooks::~GraphicsAppHooks() {
    // Hooks already replaced by others leave the new ones registered.
    if (g_graphicsHooks == this) g_graphicsHooks = nullptr;
}

void GraphicsAppHooks::RefreshPixelOffsets(Graphics& renderer, bool fullscreen) {
    const WindowHandler* handler = WindowHandler::Instance();
    const float scale = renderer.GetDrawScale();
    // Earlier offsets then stay in force.
    if (!handler || scale <= 0.0f) return;
    const WindowState& state = handler->GetState();
    const int32_t x = Margin(state.backBufferWidth, renderer.GetScreenWidth(), scale);
    const int32_t y = Margin(state.backBufferHeight, renderer.GetScreenHeight(), scale);
    SetWindowScale(scale);
    SetPixelOffsets(x, y);
    renderer.SetLetterboxOffset(x, y);
    renderer.SetLetterboxWindow(state.backBufferWidth, state.backBufferHeight);
    if (y < 0 && !m_smallScreenLogged) {
        m_smallScreenLogged = true;
        LOG_COMMENT << "Small screen detected; performing correction for " << state.backBufferWidth << "x"
                    << state.backBufferHeight << " on a " << renderer.GetScreenWidth() << "x"
                    << renderer.GetScreenHeight() << " game!!";
        LOG_COMMENT << "Final offsets result: " << x << ", " << y;
    }
}

// std::exit runs static destructors but not those of objects still on the stack.
void GraphicsAppHooks::ExitProcess(int32_t code) { std::exit(code); }

}  // namespace graphics
