#include "engine/gameflow/flow/flow_hooks.h"

#include "engine/gameflow/console/console.h"

namespace gameflow {

namespace {
FlowHooks* g_hooks = nullptr;
}  // namespace

FlowHooks& FlowHooks::Get() {
    static FlowHooks& defaults = *new FlowHooks();
    return g_hooks ? *g_hooks : defaults;
}

void FlowHooks::SetInstance(FlowHooks* hooks) { g_hooks = hooks; }

FlowHooks::~FlowHooks() {
    if (g_hooks == this) g_hooks = nullptr;
}

bool FlowHooks::ExecuteCommand(const std::string& line) { return console::Console::ExecuteLine(line); }

}  // namespace gameflow
