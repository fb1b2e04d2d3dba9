#pragma once
// WVHPropActionFactory: the registry from a prop-action keyword to the creator of its class.
// Keywords are compared by their case-insensitive name hash. The framework's keywords are
// registered in the constructor with keep semantics (an existing entry keeps its creator);
// after the first build the framework factory's RegisterPropActions hook runs once, so the
// game's keywords (registered through WVHPropAction::Register, which replaces) are present
// before the first lookup. Creation goes through WVHPropAction::CreateFromName.

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"

namespace wvh {

class WVHPropActionFactory : public num::MetaFactory1<WVHPropAction, WVHProp*> {
public:
    // The one registry; the first call builds it and then runs the RegisterPropActions hook.
    static WVHPropActionFactory& Instance();

private:
    WVHPropActionFactory();
};

}  // namespace wvh
