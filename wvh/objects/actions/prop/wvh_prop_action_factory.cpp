#include "wvh/objects/actions/prop/wvh_prop_action_factory.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"

namespace wvh {

// The framework's keywords are registered here, in catalogue order, as their classes arrive
// (Register without replace: the first creator stays).
WVHPropActionFactory::WVHPropActionFactory() = default;

WVHPropActionFactory& WVHPropActionFactory::Instance() {
    static WVHPropActionFactory factory;
    static OneShotHook hook(&WVHConfig::RegisterPropActions);
    hook.RunOnce();
    return factory;
}

void WVHPropAction::Register(const std::string& keyword, Creator creator) {
    WVHPropActionFactory::Instance().Register(keyword, creator, true);
}

bool WVHPropAction::IsRegistered(const std::string& keyword) {
    return WVHPropActionFactory::Instance().IsRegistered(keyword);
}

std::unique_ptr<WVHPropAction> WVHPropAction::CreateFromName(const std::string& keyword, WVHProp* owner,
                                                             const std::string& params, WVHProp* issuer) {
    if (!owner) return nullptr;
    std::unique_ptr<WVHPropAction> action = WVHPropActionFactory::Instance().Create(keyword, owner);
    if (!action) {
        LOG_BADDATA << "unable to create prop action " << keyword;
        return nullptr;
    }
    action->SetKeyword(keyword);
    if (!action->Init(params, issuer)) {
        LOG_BADDATA << "unable to initialize prop action " << keyword;
        return nullptr;
    }
    return action;
}

}  // namespace wvh
