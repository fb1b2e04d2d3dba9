/*
 * Keeps one process-wide pointer to the registered application hooks; Get falls back to a default
 * set that is never destroyed, so late callers still get an answer.
 */
#include "engine/gameflow/flow/flow_app_hooks.h"

#include "engine/graphics/debugdraw/dd_manager.h"

namespace gameflow {

namespace {
FlowAppHooks* g_appHooks = nullptr;
}  // namespace

FlowAppHooks& FlowAppHooks::Get() {
    static FlowAppHooks& defaults = *new FlowAppHooks();
    return g_appHooks ? *g_appHooks : defaults;
}

void FlowAppHooks::SetInstance(FlowAppHooks* hooks) { g_appHooks = hooks; }

FlowAppHooks::~FlowAppHooks() {
    // A set that was already replaced must not unregister its successor.
    if (g_appHooks == this) g_appHooks = nullptr;
}

void FlowAppHooks::FlushDebugDraw() { dd::Manager::Instance().Flush(); }

}  // namespace gameflow
