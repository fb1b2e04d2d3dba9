/*
 * Keeps one unowned pointer to the registered hooks and falls back to a default set, so callers of
 * Get need no null check.
 */
#include "engine/graphics/window/sdl/window_app_hooks.h"

namespace graphics {

namespace {
WindowAppHooks* g_windowHooks = nullptr;
}  // namespace

WindowAppHooks& WindowAppHooks::Get() {
    // Allocated once and never deleted, so the defaults still answer while other statics are being
    // destroyed at exit.
    static WindowAppHooks& defaults = *new WindowAppHooks();
    return g_windowHooks ? *g_windowHooks : defaults;
}

void WindowAppHooks::SetInstance(WindowAppHooks* hooks) { g_windowHooks = hooks; }

// Clears the pointer only if it is this object's, so destroying an old set leaves a newer
// registration alone.
WindowAppHooks::~WindowAppHooks() {
    if (g_windowHooks == this) g_windowHooks = nullptr;
}

}  // namespace graphics
