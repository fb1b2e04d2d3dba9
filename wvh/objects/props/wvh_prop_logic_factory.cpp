#include "wvh/objects/props/wvh_prop_logic_factory.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"

namespace wvh {

// The framework's kinds are registered here as their classes arrive (Register without
// replace: the first creator stays). Until then a prop runs without a logic.
WVHPropLogicFactory::WVHPropLogicFactory() = default;

WVHPropLogicFactory& WVHPropLogicFactory::Instance() {
    static WVHPropLogicFactory factory;
    static OneShotHook hook(&WVHConfig::RegisterPropLogics);
    hook.RunOnce();
    return factory;
}

void WVHPropLogic::Register(const std::string& keyword, Creator creator) {
    WVHPropLogicFactory::Instance().Register(keyword, creator, true);
}

std::unique_ptr<WVHPropLogic> WVHPropLogic::CreateFromName(const std::string& keyword, WVHProp* prop,
                                                           const std::string& params) {
    if (!prop) return nullptr;
    std::unique_ptr<WVHPropLogic> logic = WVHPropLogicFactory::Instance().Create(keyword, prop);
    if (!logic) {
        LOG_ERROR << "unable to create object " << keyword;
        return nullptr;
    }
    logic->SetKeyword(keyword);
    if (!logic->Init(params)) {
        LOG_ERROR << "unable to initialize object " << keyword;
        return nullptr;
    }
    return logic;
}

}  // namespace wvh
