#pragma once
// OneShotHook: the game's one chance to add or replace keywords in a framework keyword
// factory. The factory's accessor builds its registry once (a function-local static that
// registers the framework's keywords) and then calls RunOnce on its own hook on every call:
//
//   WVHActionFactory& WVHActionFactory::Instance() {
//       static WVHActionFactory factory;
//       static OneShotHook hook(&WVHConfig::RegisterActions);
//       hook.RunOnce();
//       return factory;
//   }
//
// The first RunOnce clears the flag and only then calls the hook on the installed factory,
// so the hook may call the same accessor to register its keywords without being entered
// again. The flag is set again only by Rearm, which a factory's reset calls after it has
// gone back to the framework's keywords, so that the configuration installed then adds its
// own once more.

#include "wvh/data/wvh_config.h"

namespace wvh {

class OneShotHook {
public:
    using Hook = void (WVHConfig::*)();

    explicit constexpr OneShotHook(Hook hook) : m_Hook(hook) {}
    OneShotHook(const OneShotHook&) = delete;
    OneShotHook& operator=(const OneShotHook&) = delete;

    // Calls the hook on WVHConfig::Instance the first time; does nothing afterwards.
    void RunOnce();
    bool HasRun() const { return !m_Pending; }
    // The next RunOnce calls the hook again.
    void Rearm() { m_Pending = true; }

private:
    Hook m_Hook;
    bool m_Pending = true;
};

}  // namespace wvh
