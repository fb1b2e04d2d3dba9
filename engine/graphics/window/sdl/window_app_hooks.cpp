#include "engine/graphics/window/sdl/window_app_hooks.h"

namespace {
WindowAppHooks* g_hooks = nullptr;
}  // namespace

WindowAppHooks& WindowAppHooks::Get() {
    static WindowAppHooks& defaults = *new WindowAppHooks();
    return g_hooks ? *g_hooks : defaults;
}

void WindowAppHooks::SetInstance(WindowAppHooks* hooks) { g_hooks = hooks; }

WindowAppHooks::~WindowAppHooks() {
    if (g_hooks == this) g_hooks = nullptr;
}
