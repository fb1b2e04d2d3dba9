/*
 * Creates actor logics by keyword and holds the one registry they come from. CreateFromName asks
 * the factory for the object, names it, then lets Init accept or refuse the parameters; a refused
 * logic is destroyed on return.
 */
#include "wvh/objects/actor/logics/wvh_actor_logic.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"
#include "wvh/objects/actor/logics/wvh_actor_logic_script.h"

namespace wvh {

namespace {

template <typename Logic>
std::unique_ptr<WVHActorLogic> Make(WVHActor* owner) {
    return std::make_unique<Logic>(owner);
}

}  // namespace

bool WVHActorLogic::Init(const std::string& params) {
    m_Params = params;
    return true;
}

WVHActorLogicFactory::WVHActorLogicFactory() {
    Register("scripted_actor", &Make<WVHActorLogicScript>);
    Register("defer", &Make<WVHActorLogicDefer>);
}

WVHActorLogicFactory& WVHActorLogicFactory::Instance() {
    static WVHActorLogicFactory& factory = *new WVHActorLogicFactory();
    static OneShotHook hook(&WVHConfig::RegisterActorLogics);
    // Runs after both statics are complete, because a hook that registers logics comes back
    // through Instance, which must not happen while the registry is still being built.
    hook.RunOnce();
    return factory;
}

void WVHActorLogic::Register(const std::string& keyword, Creator creator) {
    WVHActorLogicFactory::Instance().Register(keyword, creator, false);
}

std::unique_ptr<WVHActorLogic> WVHActorLogic::CreateFromName(const std::string& keyword, WVHActor* actor,
                                                             const std::string& params) {
    if (!actor) return nullptr;
    std::unique_ptr<WVHActorLogic> logic = WVHActorLogicFactory::Instance().Create(keyword, actor);
    if (!logic) {
        LOG_ERROR << "unable to create object " << keyword;
        return nullptr;
    }
    // Set before Init, so an overriding Init can already read its keyword.
    logic->m_NameKey = keyword;
    if (!logic->Init(params)) {
        LOG_ERROR << "unable to initialize object " << keyword;
        return nullptr;
    }
    return logic;
}

}  // namespace wvh
