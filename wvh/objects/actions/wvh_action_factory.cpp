/*
 * Builds the keyword registry on first use and makes actions from it. Instance fills in the
 * framework's keywords and then runs the game's hook; CreateFromName looks up the creator, labels
 * the new action with its keyword and initialises it before handing ownership to the caller.
 */
#include "wvh/objects/actions/wvh_action_factory.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"
#include "wvh/objects/actions/wvh_conditional.h"
#include "wvh/objects/actions/wvh_cutscene_cues.h"
#include "wvh/objects/actions/wvh_dialog_actions.h"
#include "wvh/objects/actions/wvh_goto.h"
#include "wvh/objects/actions/wvh_item_score_actions.h"
#include "wvh/objects/actions/wvh_placement_actions.h"
#include "wvh/objects/actions/wvh_play_animation.h"
#include "wvh/objects/actions/wvh_prop_activation.h"
#include "wvh/objects/actions/wvh_sound_fx_actions.h"
#include "wvh/objects/actions/wvh_wait_actions.h"

namespace wvh {

WVHActionFactory::WVHActionFactory() {
    // The framework's keywords, family by family (Register without replace: the first
    // creator stays, so the game's hook, which runs after, is the one way to replace one).
    RegisterAnimationActions(*this);
    RegisterWalkingActions(*this);
    RegisterConditionalActions(*this);
    RegisterCutsceneCueActions(*this);
    RegisterPropActivationActions(*this);
    RegisterPlacementActions(*this);
    RegisterItemScoreActions(*this);
    RegisterWaitActions(*this);
    RegisterSoundEffectActions(*this);
    RegisterDialogActions(*this);
}

WVHActionFactory& WVHActionFactory::Instance() {
    // Allocated and never deleted, so the registry stays usable while other statics are destroyed
    // at exit.
    static WVHActionFactory& factory = *new WVHActionFactory();
    static OneShotHook hook(&WVHConfig::RegisterActions);
    // Must come after the registry's static is complete: the hook's registrations call Instance
    // again, and re-entering a static's initialisation from its own constructor is undefined
    // behaviour.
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
    // Set before Init, so an override can already read the keyword.
    action->SetKeyword(keyword);
    // Returning null lets the unique_ptr destroy the refused action, and nothing is logged here.
    if (!action->Init(params, prop)) return nullptr;
    return action;
}

}  // namespace wvh
