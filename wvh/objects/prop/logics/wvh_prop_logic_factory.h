#pragma once
// WVHPropLogicFactory: the registry from a prop-logic keyword (the Props key ActiveLogic) to
// the creator of its class, keywords compared case-insensitively. The framework's kinds are
// registered in the constructor with keep semantics; after the first build the framework
// factory's RegisterPropLogics hook runs once (again after a Reset), so the game's kinds (registered through
// WVHPropLogic::Register, which replaces) are present before the first lookup. Creation
// goes through WVHPropLogic::CreateFromName (wvh_prop_logic.h).

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"

namespace wvh {

class WVHPropLogicFactory : public num::MetaFactory1<WVHPropLogic, WVHProp*> {
public:
    // The one registry; the first call builds it and then runs the RegisterPropLogics hook.
    static WVHPropLogicFactory& Instance();
    // Back to the framework's kinds alone, with the hook pending again: the next Instance
    // runs RegisterPropLogics of the configuration installed then. For a process that
    // installs another configuration (a test that wants the game's kinds, or none of them).
    static void Reset();

private:
    WVHPropLogicFactory();
    // The registry without running the hook.
    static WVHPropLogicFactory& Registry();
    void RegisterFrameworkKinds();
};

}  // namespace wvh
