#pragma once
// WVHObjFactory: makes scene objects from the kind keywords of level files ("Type"), case
// ignored. The framework registers "base" (a plain WVHObj), "actor" (whatever the
// installed framework factory's CreateActor makes, so a game supplies its own actor class),
// "prop" (a WVHProp) and "deco" (a WVHDeco).
//
// WVHObj::CreateFromName is the entry: it makes the object, sets its type name to the
// keyword and initialises it with the data name; the caller adds it to the level.

#include <string>

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/wvh_obj.h"

namespace wvh {

class WVHObjFactory : public num::MetaFactory1<WVHObj, WVHLevelBase*> {
public:
    // Made, with the framework's keywords, on first use and kept for the life of the process.
    static WVHObjFactory& Instance();

private:
    WVHObjFactory();
};

// Connects the objects layer to the framework factory: from now on WVHConfig's default
// CreateActor makes the framework's actor and CreateCutsceneManager its cutscene manager.
// Idempotent; the object factory calls it when it is first used, and the application may
// call it at start-up.
void ConnectObjectsLayer();

}  // namespace wvh
