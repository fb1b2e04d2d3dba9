/*
 * Maps keywords to creator functions and makes prop actions from them. The constructor fills the
 * registry from a fixed table, and the first use then lets the game's hook add or replace entries.
 * CreateFromName looks up the creator, makes the action for its owner, names it and initializes
 * it, and hands it to the caller only when each step succeeded.
 */
#include "wvh/objects/actions/prop/wvh_prop_action_factory.h"

#include "engine/core/log/logger.h"
#include "wvh/data/one_shot_hook.h"
#include "wvh/objects/actions/prop/wvh_prop_item_actions.h"
#include "wvh/objects/actions/prop/wvh_prop_level_actions.h"
#include "wvh/objects/actions/prop/wvh_prop_scene_actions.h"
#include "wvh/objects/actions/prop/wvh_prop_wait_actions.h"

namespace wvh {

namespace {

template <typename T>
std::unique_ptr<WVHPropAction> Make(WVHProp* owner) {
    return std::make_unique<T>(owner);
}

// A creator is a plain function pointer taking only the owner, so the extra constructor argument
// is fixed as a template argument. check_flag and check_notflag thus share one class, built with
// true and false.
template <typename T, auto kVariant>
std::unique_ptr<WVHPropAction> MakeVariant(WVHProp* owner) {
    return std::make_unique<T>(owner, kVariant);
}

using Pickup = WVHPropQueueItemPickup;

struct Keyword {
    const char* name;
    WVHPropAction::Creator creator;
};

// The framework's keywords, in registration order.
const Keyword kKeywords[] = {
    {"set_state", &Make<WVHPropSetPropState>},
    {"give_attached_item", &Make<WVHPropGiveAttached>},
    {"wait", &Make<WVHPropWait>},
    {"attach_item", &Make<WVHPropAttachItem>},
    {"wait_timer", &Make<WVHPropWaitTimer>},
    {"wait_timer_interactive", &Make<WVHPropWaitTimerFailable>},
    {"play_fx", &Make<WVHPropPlayFX>},
    {"stop_fx", &Make<WVHPropStopFX>},
    {"add_score", &Make<WVHPropAddScore>},
    {"check_flag", &MakeVariant<WVHPropCheckFlag, true>},
    {"check_notflag", &MakeVariant<WVHPropCheckFlag, false>},
    {"set_flag", &MakeVariant<WVHPropSetFlag, true>},
    {"unset_flag", &MakeVariant<WVHPropSetFlag, false>},
    {"set_alpha", &Make<WVHPropSetAlpha>},
    {"glow", &Make<WVHPropGlow>},
    {"give_item", &Make<WVHPropGiveItem>},
    {"trigger_tip", &Make<WVHPropTriggerTip>},
    {"trigger_event_progress", &Make<WVHPropTriggerEventProgress>},
    {"sync", &Make<WVHPropSync>},
    {"bounce_animate", &Make<WVHPropBounce>},
    {"alert", &MakeVariant<WVHPropAlert, true>},
    {"stop_alert", &MakeVariant<WVHPropAlert, false>},
    {"play_sound", &Make<WVHPropPlaySound>},
    {"loop_sound", &Make<WVHPropLoopSound>},
    {"stop_sound", &Make<WVHPropStopSound>},
    {"if_then", &Make<WVHPropIfThen>},
    {"if_then_else", &Make<WVHPropIfThenElse>},
    {"delete", &Make<WVHPropDeleteObject>},
    {"queue_item_pickup", &MakeVariant<Pickup, Pickup::Mode::Queue>},
    {"queue_item_pickup_once", &MakeVariant<Pickup, Pickup::Mode::QueueOnce>},
    {"dequeue_item_pickup", &MakeVariant<Pickup, Pickup::Mode::Dequeue>},
    {"verify_cneed", &Make<WVHPropVerifyCustomerNeed>},
    {"hide_cneed", &Make<WVHPropHideCustomerNeed>},
    {"drop_item", &Make<WVHPropDropItem>},
};

}  // namespace

// Register without replace: a keyword already present keeps its creator.
WVHPropActionFactory::WVHPropActionFactory() {
    // Calls the registry's own Register, since going through WVHPropAction::Register would enter
    // Instance while its static is still being constructed.
    for (const Keyword& keyword : kKeywords) Register(keyword.name, keyword.creator);
}

WVHPropActionFactory& WVHPropActionFactory::Instance() {
    // Allocated and never deleted, so the registry outlives other static objects that may use it
    // at exit.
    static WVHPropActionFactory& factory = *new WVHPropActionFactory();
    static OneShotHook hook(&WVHConfig::RegisterPropActions);
    // Runs after both statics are complete: the hook registers through WVHPropAction::Register,
    // which enters Instance again, and re-entering a static's initialization is undefined.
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
    // The actions use GetOwner() without a null check, so none may be made without an owner.
    if (!owner) return nullptr;
    std::unique_ptr<WVHPropAction> action = WVHPropActionFactory::Instance().Create(keyword, owner);
    if (!action) {
        LOG_BADDATA << "unable to create prop action " << keyword;
        return nullptr;
    }
    // Set before Init so that an override can already read its keyword.
    action->SetKeyword(keyword);
    if (!action->Init(params, issuer)) {
        LOG_BADDATA << "unable to initialize prop action " << keyword;
        // Leaving here destroys the refused action through its unique_ptr.
        return nullptr;
    }
    return action;
}

}  // namespace wvh
