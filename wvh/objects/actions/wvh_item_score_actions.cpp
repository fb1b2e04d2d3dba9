/*
 * Carries out the scripted actions that change game state: inventory, HUD pickups, customer
 * patience and state, score, timed upgrades, counters, flags and the level event. OnStart reads
 * the parameter text, reaches the level, controller, customer group or HUD through the owner,
 * makes its change there and ends in FinishScoring. The actions share no state with each other;
 * the item actions can fall back on the issuing prop's grant item. Bad parameters are logged or
 * ignored, and the set goes on either way.
 */
#include "wvh/objects/actions/wvh_item_score_actions.h"

#include <cstdlib>
#include <string>

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actions/prop/wvh_prop_item_actions.h"
#include "wvh/objects/actions/wvh_conditional.h"
#include "wvh/objects/actions/wvh_placement_actions.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// Every action of this family finishes at once and lets its set go on.
bool FinishScoring(WVHAction& action) {
    // Done is set during OnStart itself, so the action needs no Tick; the true answer keeps the
    // rest of the set.
    action.SetDone(true);
    return true;
}

WVHLevelBase* OwnerLevel(const WVHAction& action) { return action.GetOwner() ? action.GetOwner()->GetLevel() : nullptr; }

// Null when there is no controller; callers take a null group as an actor that belongs to none and
// change nothing.
WVHCustomerGroupBase* OwnerGroup(const WVHAction& action) {
    WVHControllerBase* controller = GetOwnerController(action);
    return controller ? controller->FindGroupOfActor(action.GetOwner()) : nullptr;
}

}  // namespace

// ---- Inventory -----------------------------------------------------------------------------

void WVHGiveItem::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Item to give", "item", true));
}

bool WVHGiveItem::OnStart() {
    std::string name = "unknown";
    const WVHItemInfo* item = nullptr;
    // The written item is tried first. A name that no item has leaves item null, so the prop's
    // grant item below is tried then too, not just for an empty parameter.
    if (!GetParamText().empty()) {
        name = GetParamText();
        item = FindPropActionItem(name);
    }
    const WVHProp* prop = GetProp();
    // The name is overwritten along with the item, so the message below reports the last one
    // tried; "unknown" is left only when there was neither a parameter nor a prop with its info.
    if (!item && prop && prop->GetPropInfo()) {
        name = PropGrantItemName(prop);
        item = FindPropActionItem(name);
    }
    if (!item) {
        LOG_ERROR << "Can't find item " << name << " to give player!";
        return FinishScoring(*this);
    }
    LOG_COMMENT << "Adding item " << name;
    if (WVHControllerBase* controller = GetOwnerController(*this)) controller->AddInventoryItem(item, nullptr);
    return FinishScoring(*this);
}

void WVHDropItem::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Item to drop", "item", true));
}

bool WVHDropItem::OnStart() {
    // Init runs again with the granted name and the same prop, so the code below reads that name
    // like a written one.
    if (GetParamText().empty()) {
        const names::HashedName granted = GetIssuingGrantItem(*this);
        if (!granted.IsEmpty()) WVHAction::Init(granted.name, GetProp());
    }
    const std::string param = GetParamText();
    if (param.empty()) {
        LOG_BADDATA << "Must specify one parameter for action drop_item";
        return FinishScoring(*this);
    }
    WVHControllerBase* controller = GetOwnerController(*this);
    // The replacement name is the one removed and logged; without a controller the messages use
    // the written name.
    const std::string name = controller ? controller->GetReplacementOrderItem(param) : param;
    if (!FindPropActionItem(param)) {
        LOG_ERROR << "Can't find item " << name << " to take from player!";
        return FinishScoring(*this);
    }
    LOG_COMMENT << "Dropping item " << name;
    if (controller) controller->RemoveInventoryItem(names::HashedName(name), GetProp());
    return FinishScoring(*this);
}

// ---- HUD pickups ---------------------------------------------------------------------------

bool WVHQueueItemPickup::OnStart() {
    WVHLevelBase* level = OwnerLevel(*this);
    WVHGameUIBase* hud = level ? level->GetHUD() : nullptr;
    // The dequeue form ends here without reading its parameter text, and m_Once has no effect on
    // it.
    if (!m_Queue) {
        if (hud) hud->UnqueuePickup(false);
        return FinishScoring(*this);
    }
    Queue();
    return FinishScoring(*this);
}

void WVHQueueItemPickup::Queue() {
    names::HashedNameList params;
    params.Parse(GetParamText());
    const WVHItemInfo* item = nullptr;
    // The fallback depends on the parameter being empty, not on the lookup: unlike give_item, an
    // unknown written name ends in the message below and does not turn to the grant item.
    if (!params.empty()) {
        item = FindPropActionItem(params[0].name);  // a name no item has gives none
    } else {
        item = FindPropActionItem(GetIssuingGrantItem(*this).name);
    }
    if (!item) {
        LOG_BADDATA << "Prop does not seem to have a GrantItem and no parameter for queue_item_pickup?";
        return;
    }
    // Either the keyword or the second parameter asks for once: [apple, 1] reads as 1 and counts,
    // while [apple, 0] or a word that is no number reads as 0 and does not.
    const bool once = m_Once || (params.size() > 1 && std::atoi(params[1].name.c_str()) > 0);
    // The first use is the issuing prop's: without one there is none to tell, so a once-only
    // pickup queues nothing.
    if (once) {
        const WVHProp* prop = GetProp();
        // The count must be exactly 1, so a prop whose count is still 0 queues nothing either.
        if (!prop || prop->GetUseCount() != 1) return;
    }
    WVHLevelBase* level = OwnerLevel(*this);
    if (WVHGameUIBase* hud = level ? level->GetHUD() : nullptr) hud->QueuePickup(item);
}

// ---- Customer group ------------------------------------------------------------------------

bool WVHAddPatience::OnStart() {
    // Only the first member changes it, so a set every member runs changes it once.
    WVHCustomerGroupBase* group = OwnerGroup(*this);
    // The empty test has to come before front(), which is undefined on an empty list. In a group
    // of three that all run add_patience, the second and third members fail the comparison, so the
    // group gains one heart, not three.
    if (group && !group->GetMembers().empty() && group->GetMembers().front().actor == GetOwner()) {
        group->AddPatience(m_Hearts);
    }
    return FinishScoring(*this);
}

void WVHSetCustomerState::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Customer state to set", "customer_state", true));
}

bool WVHSetCustomerState::OnStart() {
    if (WVHCustomerGroupBase* group = OwnerGroup(*this)) {
        if (m_WholeGroup) {
            group->SetAllMembersState(names::HashedName(GetParamText()));
        } else {
            group->SetMemberState(GetOwner(), GetParamText());
        }
    }
    return FinishScoring(*this);
}

// ---- Score, upgrades, achievements ----------------------------------------------------------

void WVHAddScore::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Score to add", "integer", false));
    m_Params.push_back(MakeActionParam("Silver?", "boolean", false));
}

bool WVHAddScore::OnStart() {
    names::HashedNameList params;
    params.Parse(GetParamText());
    // Text that is no number becomes 0 and a negative value fails the test below, so neither
    // changes the score: [50, 1] adds 50 silver points, [-20] adds nothing.
    const int32_t points = params.empty() ? 0 : std::atoi(params[0].name.c_str());
    // Compared as text, not as a number: a second parameter of 2 or true gives ordinary points.
    const bool silver = params.size() > 1 && params[1].name == "1";
    WVHLevelBase* level = OwnerLevel(*this);
    if (points > 0 && level) level->AddScore(points, silver);
    return FinishScoring(*this);
}

bool WVHTempUpgrade::OnStart() {
    names::HashedNameList params;
    params.Parse(GetParamText());
    if (params.size() != 2) {
        LOG_BADDATA << "temp_upgrade[upgrade_effect, duration] needs 2 params";
        return FinishScoring(*this);
    }
    // An effect missing from the table stops here, so the actor is only handed names that the
    // table knows.
    if (!WVHUpgradeEffectData::Instance().FindByHash(params[0].hash)) {
        LOG_BADDATA << "Unknown upgrade effect : " << params[0].name;
        return FinishScoring(*this);
    }
    // atof gives 0 for text that is no number, and the limits then lift it to 1 second; 0.2 also
    // becomes 1, 900 becomes 600, and 30 stays 30.
    float seconds = static_cast<float>(std::atof(params[1].name.c_str()));
    if (seconds < kMinSeconds) seconds = kMinSeconds;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    GetOwner()->AddTemporaryUpgrade(params[0].name, seconds);
    return FinishScoring(*this);
}

void WVHIncAchieveCounter::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Achievement Counter", "string", false));
}

bool WVHIncAchieveCounter::OnStart() {
    gameflow::AchievementStore* achievements = GetFrameworkAchievements();
    // An empty name or an absent store counts nothing and logs nothing.
    if (!GetParamText().empty() && achievements) achievements->IncCounter(GetParamText());
    return FinishScoring(*this);
}

// ---- Level flags and event -----------------------------------------------------------------

void WVHSetFlag::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Flag to (un)set", "string", false));
}

bool WVHSetFlag::OnStart() {
    WVHLevelBase* level = OwnerLevel(*this);
    if (!GetParamText().empty() && level) level->SetFlag(names::HashedName(GetParamText()), m_Value);
    return FinishScoring(*this);
}

bool WVHTriggerEventProgress::OnStart() {
    if (WVHLevelBase* level = OwnerLevel(*this)) level->AdvanceEvent();
    return FinishScoring(*this);
}

// ---- Registration --------------------------------------------------------------------------

namespace {

// A maker receives just the owner, so the heart count is fixed at compile time and each keyword
// gets its own instantiation.
template <int32_t Hearts>
std::unique_ptr<WVHAction> MakeAddPatience(WVHActor* owner) {
    return std::make_unique<WVHAddPatience>(owner, Hearts);
}

template <bool WholeGroup>
std::unique_ptr<WVHAction> MakeSetCustomerState(WVHActor* owner) {
    return std::make_unique<WVHSetCustomerState>(owner, WholeGroup);
}

template <bool Value>
std::unique_ptr<WVHAction> MakeSetFlag(WVHActor* owner) {
    return std::make_unique<WVHSetFlag>(owner, Value);
}

template <bool Queue, bool Once>
std::unique_ptr<WVHAction> MakeQueuePickup(WVHActor* owner) {
    return std::make_unique<WVHQueueItemPickup>(owner, Queue, Once);
}

}  // namespace

void RegisterItemScoreActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("give_item", &MakeAction<WVHGiveItem>);
    factory.Register("drop_item", &MakeAction<WVHDropItem>);
    factory.Register("add_patience", &MakeAddPatience<1>);
    factory.Register("remove_patience", &MakeAddPatience<-1>);
    factory.Register("add_score", &MakeAction<WVHAddScore>);
    factory.Register("set_flag", &MakeSetFlag<true>);
    factory.Register("unset_flag", &MakeSetFlag<false>);
    factory.Register("trigger_event_progress", &MakeAction<WVHTriggerEventProgress>);
    factory.Register("set_customer", &MakeSetCustomerState<false>);
    factory.Register("set_all_customers", &MakeSetCustomerState<true>);
    factory.Register("inc_achieve_counter", &MakeAction<WVHIncAchieveCounter>);
    // The two switches are queue and once; the last of these three keywords passes false for
    // queue, which selects the dequeue branch in OnStart.
    factory.Register("queue_item_pickup", &MakeQueuePickup<true, false>);
    factory.Register("queue_item_pickup_once", &MakeQueuePickup<true, true>);
    factory.Register("dequeue_item_pickup", &MakeQueuePickup<false, false>);
    factory.Register("temp_upgrade", &MakeAction<WVHTempUpgrade>);
}

}  // namespace wvh
