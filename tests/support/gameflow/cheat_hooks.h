#pragma once
// The application as far as the cheat panel asks it: whether cheats are allowed. Made, it
// answers for the process's application hooks.

#include "engine/gameflow/settings/settings_app_hooks.h"

namespace gameflowtest {

class CheatHooks : public gameflow::SettingsAppHooks {
public:
    CheatHooks() { SetInstance(this); }
    bool HasApplication() override { return true; }
    bool CheatsAllowed() override { return cheats; }
    bool cheats = true;
};

}  // namespace gameflowtest
