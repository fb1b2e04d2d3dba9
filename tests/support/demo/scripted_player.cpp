#include "tests/support/demo/scripted_player.h"

#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/demo/scripted_level.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/objects/neighbours/wvh_customer_group_base.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace demorun {

namespace {

namespace state = wvh::customer_state;

// The demo shop's props, states and flag the player knows by name.
constexpr const char* kTea = "Tea";
constexpr const char* kCake = "Cake";
constexpr const char* kCounter = "Counter";
constexpr const char* kCounterIdle = "CounterIdle";
constexpr const char* kCounterReady = "CounterReady";
constexpr const char* kShelf = "Shelf";
constexpr const char* kCashier = "Cashier";
constexpr const char* kTillOpen = "till_open";
// The prop logic of the desk where the parties pay.
constexpr const char* kPaymentLogic = "cashier";

bool InState(const wvh::WVHProp* prop, const char* name) {
    return prop && prop->GetStateName().hash == HashedNameKey(name);
}

bool IsWaiting(const wvh::WVHCustomerGroup* group) {
    return group->GetGroupState().hash == state::WAITING().hash && !group->GetOrder().empty();
}

int32_t CountHeld(const wvh::WVHController& controller, int32_t itemHash) {
    int32_t held = 0;
    for (int32_t slot = 0; slot < controller.CountInventoryItems(); ++slot) {
        const wvh::WVHItemInfo* item = controller.GetInventoryItemInfo(slot);
        if (item && item->name.hash == itemHash) ++held;
    }
    return held;
}

bool HasRoom(const wvh::WVHController& controller) {
    return controller.CountInventoryItems() < controller.GetInventoryCapacity();
}

}  // namespace

// ---- Reading the shop -------------------------------------------------------------------------

wvh::WVHProp* FindProp(ScriptedLevel& level, const char* kind) {
    std::vector<wvh::WVHProp*> props;
    level.FindPropsByName(HashedName(kind), props, false);
    return props.empty() ? nullptr : props.front();
}

bool IsHeroineBusy(const ScriptedLevel& level) {
    for (const wvh::WVHObj* object : level.GetObjects()) {
        if (object->IsProp() && static_cast<const wvh::WVHProp*>(object)->GetUseCount() > 0) return true;
    }
    return false;
}

int32_t CountMissing(const wvh::WVHController& controller, const char* item) {
    const int32_t hash = HashedNameKey(item);
    int32_t wanted = 0;
    for (const wvh::WVHCustomerGroup* group : controller.GetGroups()) {
        if (!IsWaiting(group)) continue;
        for (const std::string& ordered : group->GetOrder())
            if (HashedNameKey(ordered) == hash) ++wanted;
    }
    return wanted - CountHeld(controller, hash);
}

// ---- Looking and clicking ---------------------------------------------------------------------

void ScriptedPlayer::Tick(ScriptedLevel& level, float dt) {
    m_untilLook -= dt;
    if (m_untilLook > 0.0f) return;
    m_untilLook += kThinkInterval;
    if (auto* controller = wvh::WVHController::Of(&level)) Think(level, *controller);
}

bool ScriptedPlayer::Think(ScriptedLevel& level, wvh::WVHController& controller) {
    if (PickUpReadyTea(level, controller)) return true;
    if (IsHeroineBusy(level)) return false;
    return CollectPayment(level, controller) || Deliver(level, controller) || DiscardUnwanted(level, controller) ||
           Fetch(level, controller);
}

bool ScriptedPlayer::Click(ScriptedLevel& level, wvh::WVHObj* object) {
    if (!object) return false;
    if (level.ClickObject(object)) {
        ++m_clicks;
        return true;
    }
    ++m_refused;
    return false;
}

bool ScriptedPlayer::PickUpReadyTea(ScriptedLevel& level, const wvh::WVHController& controller) {
    wvh::WVHProp* counter = FindProp(level, kCounter);
    if (!InState(counter, kCounterReady) || !HasRoom(controller) || CountMissing(controller, kTea) <= 0) return false;
    return Click(level, counter);
}

bool ScriptedPlayer::CollectPayment(ScriptedLevel& level, const wvh::WVHController& controller) {
    if (controller.CountGroupsInState(state::WAITING_TO_PAY()) == 0) return false;
    std::vector<wvh::WVHProp*> desks;
    level.FindPropsByLogic(HashedName(kPaymentLogic), desks);
    return !desks.empty() && Click(level, desks.front());
}

bool ScriptedPlayer::Deliver(ScriptedLevel& level, const wvh::WVHController& controller) {
    for (const wvh::WVHCustomerGroup* group : controller.GetGroups()) {
        if (!IsWaiting(group) || !group->GetTable() || !group->GetTable()->m_Table) continue;
        for (const std::string& ordered : group->GetOrder()) {
            if (CountHeld(controller, HashedNameKey(ordered)) > 0) return Click(level, group->GetTable()->m_Table);
        }
    }
    return false;
}

bool ScriptedPlayer::DiscardUnwanted(ScriptedLevel& level, wvh::WVHController& controller) {
    if (HasRoom(controller)) return false;
    for (int32_t slot = 0; slot < controller.CountInventoryItems(); ++slot) {
        const wvh::WVHItemInfo* item = controller.GetInventoryItemInfo(slot);
        if (!item || CountMissing(controller, item->name.name.c_str()) >= 0) continue;
        // The HUD's own slot handler when there is a HUD, else the controller's discard.
        auto* hud = dynamic_cast<wvh::WVHGameUI*>(level.GetHUD());
        ui::UIWidget* widget =
            hud && hud->GetPanel() ? hud->GetPanel()->FindChild("Slot" + std::to_string(slot + 1)) : nullptr;
        if (widget)
            hud->OnSlotClicked(widget);
        else
            controller.RemoveInventoryItemAt(slot, nullptr);
        ++m_discards;
        return true;
    }
    return false;
}

bool ScriptedPlayer::Fetch(ScriptedLevel& level, const wvh::WVHController& controller) {
    if (!HasRoom(controller)) return false;
    for (const wvh::WVHCustomerGroup* group : controller.GetGroups()) {
        if (!IsWaiting(group)) continue;
        for (const std::string& ordered : group->GetOrder()) {
            if (CountMissing(controller, ordered.c_str()) <= 0) continue;
            if (HashedNameKey(ordered) == HashedNameKey(kTea) && FetchTea(level)) return true;
            if (HashedNameKey(ordered) == HashedNameKey(kCake) && FetchCake(level)) return true;
        }
    }
    return false;
}

bool ScriptedPlayer::FetchTea(ScriptedLevel& level) {
    wvh::WVHProp* counter = FindProp(level, kCounter);
    return InState(counter, kCounterIdle) && Click(level, counter);
}

bool ScriptedPlayer::FetchCake(ScriptedLevel& level) {
    if (!level.HasFlag(HashedName(kTillOpen))) return Click(level, FindProp(level, kCashier));
    // An empty shelf is stocked by the click itself; a stocked one sends the heroine.
    return Click(level, FindProp(level, kShelf));
}

}  // namespace demorun
