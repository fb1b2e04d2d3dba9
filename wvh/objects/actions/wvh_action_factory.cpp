#include "wvh/objects/actions/wvh_action_factory.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"
#include "wvh/objects/actions/wvh_conditional.h"
#include "wvh/objects/actions/wvh_cutscene_cues.h"
#include "wvh/objects/actions/wvh_dialog_actions.h"
#include "wvh/objects/actions/wvh_goto.h"
#include "wvh/objects/actions/wvh_play_animation.h"
#include "wvh/objects/actions/wvh_prop_activation.h"

namespace wvh {

WVHActionFactory::WVHActionFactory() {
    // The framework's keywords are registered here, in catalogue order, as their action
    // classes arrive (Register without replace: the first creator stays).
    RegisterAnimationActions(*this);
    RegisterWalkingActions(*this);
    RegisterConditionalActions(*this);
    RegisterCutsceneCueActions(*this);
    RegisterPropActivationActions(*this);
    // ---- dialogs, bubbles and tips ----
    RegisterDialogActions(*this);
}

WVHActionFactory& WVHActionFactory::Instance() {
    static WVHActionFactory factory;
    static OneShotHook hook(&WVHConfig::RegisterActions);
    hook.RunOnce();
    return factory;
}

void WVHAction::Register(const std::string& keyword, Creator creator) {
    WVHActionFactory::Instance().Register(keyword, creator, true);
}

bool WVHAction::IsRegistered(const std::string& keyword) { return WVHActionFactory::Instance().IsRegistered(keyword); }

std::unique_ptr<WVHAction> WVHAction::CreateFromName(const std::string& keyword, WVHActor* owner,
                                                     const std::string& params, WVHProp* prop) {
    if (!owner) return nullptr;
    std::unique_ptr<WVHAction> action = WVHActionFactory::Instance().Create(keyword, owner);
    if (!action) {
        LOG_BADDATA << "unable to create object " << keyword;
        return nullptr;
    }
    action->SetKeyword(keyword);
    if (!action->Init(params, prop)) return nullptr;
    return action;
}

}  // namespace wvh
