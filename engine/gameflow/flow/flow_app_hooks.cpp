#include "engine/gameflow/flow/flow_app_hooks.h"

#include "engine/graphics/debugdraw/dd_manager.h"

namespace gameflow {

namespace {
FlowAppHooks* g_hooks = nullptr;
}  // namespace

FlowAppHooks& FlowAppHooks::Get() {
    static FlowAppHooks& defaults = *new FlowAppHooks();
    return g_hooks ? *g_hooks : defaults;
}

void FlowAppHooks::SetInstance(FlowAppHooks* hooks) { g_hooks = hooks; }

FlowAppHooks::~FlowAppHooks() {
    if (g_hooks == this) g_hooks = nullptr;
}

void FlowAppHooks::FlushDebugDraw() { dd::Manager::Instance().Flush(); }

}  // namespace gameflow
