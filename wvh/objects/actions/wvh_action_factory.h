#pragma once
// WVHActionFactory: the registry from an actor-action keyword to the creator of its class.
// Keywords are compared by their case-insensitive name hash. The framework's own keywords are
// registered in the constructor with keep semantics (an existing entry keeps its creator);
// after the first build the framework factory's RegisterActions hook runs once, so the game's
// keywords (registered through WVHAction::Register, which replaces) are present before the
// first lookup. Creation goes through WVHAction::CreateFromName (wvh_action.h).

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHActionFactory : public num::MetaFactory1<WVHAction, WVHActor*> {
public:
    // The one registry; the first call builds it and then runs the RegisterActions hook.
    static WVHActionFactory& Instance();

private:
    WVHActionFactory();
};

}  // namespace wvh
