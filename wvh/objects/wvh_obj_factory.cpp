/*
 * Builds scene objects from a kind keyword. CreateFromName looks the keyword up in the shared
 * factory, whose first use installs the framework's makers in WVHConfig and registers the four
 * keywords; then it names and initialises the object. Actors are made through WVHConfig, while the
 * other kinds are constructed directly.
 */
#include "wvh/objects/wvh_obj_factory.h"

#include <memory>

#include "engine/core/log/logger.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

Made<WVHActor> MakeFrameworkActor(WVHLevelBase* level) { return std::make_unique<WVHActor>(level); }
Made<WVHCutsceneManager> MakeFrameworkCutsceneManager() { return std::make_unique<WVHCutsceneManager>(); }
Made<WVHEventManager> MakeFrameworkEventManager(WVHLevelBase* level) { return std::make_unique<WVHEventManager>(level); }

std::unique_ptr<WVHObj> MakeBase(WVHLevelBase* level) { return std::make_unique<WVHObj>(level); }

// Through the installed framework factory, so that a game's actor class takes the place.
std::unique_ptr<WVHObj> MakeActor(WVHLevelBase* level) {
    return WVHConfig::Instance().CreateActor(level);
}

std::unique_ptr<WVHObj> MakeProp(WVHLevelBase* level) { return std::make_unique<WVHProp>(level); }

std::unique_ptr<WVHObj> MakeDeco(WVHLevelBase* level) { return std::make_unique<WVHDeco>(level); }

}  // namespace

void ConnectObjectsLayer() {
    WVHConfig::SetFrameworkActorMaker(&MakeFrameworkActor);
    WVHConfig::SetFrameworkCutsceneManagerMaker(&MakeFrameworkCutsceneManager);
    WVHConfig::SetFrameworkEventManagerMaker(&MakeFrameworkEventManager);
}

WVHObjFactory::WVHObjFactory() {
    // Comes first because MakeActor goes through WVHConfig, whose default needs the maker
    // installed here.
    ConnectObjectsLayer();
    Register("base", &MakeBase);
    Register("actor", &MakeActor);
    Register("prop", &MakeProp);
    Register("deco", &MakeDeco);
}

WVHObjFactory& WVHObjFactory::Instance() {
    // The reference binds to a heap object that is not deleted, so no destructor runs at exit and
    // late callers still find the factory.
    static WVHObjFactory& factory = *new WVHObjFactory();
    return factory;
}

std::unique_ptr<WVHObj> WVHObj::CreateFromName(const std::string& kind, WVHLevelBase* level,
                                               const std::string& dataName) {
    if (!level) return nullptr;
    std::unique_ptr<WVHObj> object = WVHObjFactory::Instance().Create(kind, level);
    if (!object) {
        LOG_ERROR << "unable to create object " << kind;
        return nullptr;
    }
    // Set before Init, so that an Init override can already ask IsActor, IsProp or IsDeco.
    object->SetTypeName(kind);
    if (!object->Init(dataName)) {
        LOG_ERROR << "unable to initialize object " << kind;
        // The unique_ptr destroys the object on this return, so the caller gets either an
        // initialised object or null.
        return nullptr;
    }
    return object;
}

}  // namespace wvh
