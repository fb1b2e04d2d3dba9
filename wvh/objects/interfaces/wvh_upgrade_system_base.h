#pragma once
// wvh::WVHUpgradeSystemBase: the active upgrades as the scene objects use them. The level's
// side installs the process's instance; Instance is null until then.

#include <string>

namespace wvh {

class WVHActor;
struct WVHPropStateInfo;

class WVHUpgradeSystemBase {
public:
    virtual ~WVHUpgradeSystemBase() = default;

    static WVHUpgradeSystemBase* Instance() { return s_instance; }
    // The caller keeps the system alive while it is installed; null uninstalls.
    static void SetInstance(WVHUpgradeSystemBase* system) { s_instance = system; }

    // Applies the active upgrade effects to a copied PropStates record (its action sets,
    // target, animations and activation time).
    virtual void ApplyToPropState(WVHPropStateInfo& state) = 0;
    // Applies the actor upgrades to one actor.
    virtual void ApplyToActor(WVHActor* actor) = 0;
    // Applies a timed upgrade effect to an actor, and reverts it again.
    virtual void ApplyActorEffect(const std::string& effect, WVHActor* actor) = 0;
    virtual void RevertActorEffect(const std::string& effect, WVHActor* actor) = 0;

private:
    static inline WVHUpgradeSystemBase* s_instance = nullptr;
};

}  // namespace wvh
