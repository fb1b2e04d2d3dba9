/*
 * Routes the flow's calls to the one registered set of hooks, or to a default set that is never
 * destroyed and whose only working call runs a console line.
 */
#include "engine/gameflow/flow/flow_hooks.h"

#include "engine/gameflow/console/console.h"

namespace gameflow {

namespace {
FlowHooks* g_flowHooks = nullptr;
}  // namespace

FlowHooks& FlowHooks::Get() {
    static FlowHooks& defaults = *new FlowHooks();
    return g_flowHooks ? *g_flowHooks : defaults;
}

void FlowHooks::SetInstance(FlowHooks* hooks) { g_flowHooks = hooks; }

FlowHooks::~FlowHooks() {
    if (g_flowHooks == this) g_flowHooks = nullptr;
}

bool FlowHooks::ExecuteCommand(const std::string& line) { return console::Console::ExecuteLine(line); }

}  // namespace gameflow
