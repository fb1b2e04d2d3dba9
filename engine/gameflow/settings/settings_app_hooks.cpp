/*
 * Keeps one registered hooks pointer; Get falls back to a default set that is never deleted, so
 * references to it stay valid until exit.
 */
#include "engine/gameflow/settings/settings_app_hooks.h"

namespace gameflow {

namespace {
SettingsAppHooks* s_hooks = nullptr;
}  // namespace

SettingsAppHooks& SettingsAppHooks::Get() {
    static SettingsAppHooks& defaults = *new SettingsAppHooks();
    return s_hooks ? *s_hooks : defaults;
}

void SettingsAppHooks::SetInstance(SettingsAppHooks* hooks) { s_hooks = hooks; }

SettingsAppHooks::~SettingsAppHooks() {
    if (s_hooks == this) s_hooks = nullptr;
}

}  // namespace gameflow
