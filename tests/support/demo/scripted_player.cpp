#include "tests/support/demo/scripted_player.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/demo/scripted_level.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace demorun {

namespace {

namespace state = wvh::customer_state;

// The demo shop's props, states, items and flag the player knows by name.
constexpr const char* kTea = "Tea";
constexpr const char* kCake = "Cake";
constexpr const char* kCounter = "Counter";
constexpr const char* kCounterIdle = "CounterIdle";
constexpr const char* kCounterReady = "CounterReady";
constexpr const char* kShelf = "Shelf";
constexpr const char* kCakeStand = "CakeStand";
constexpr const char* kCashier = "Cashier";
constexpr const char* kTillOpen = "till_open";
// The prop logic of the desk where the parties pay.
constexpr const char* kPaymentLogic = "cashier";
// The actor group of the player's heroine.
constexpr const char* kHeroineGroup = "self";
// What an errand already lined up costs the heroine, roughly (seconds).
constexpr float kErrandSeconds = 8.0f;

bool InState(const wvh::WVHProp* prop, const char* name) {
    return prop && prop->GetStateName().hash == names::HashedNameKey(name);
}

// The heroine is already on her way to the prop (or there is no such prop).
bool IsQueued(const wvh::WVHProp* prop) { return !prop || prop->GetUseCount() > 0; }

int32_t CountHeld(const wvh::WVHController& controller, int32_t itemHash) {
    int32_t held = 0;
    for (int32_t slot = 0; slot < controller.CountInventoryItems(); ++slot) {
        const wvh::WVHItemInfo* item = controller.GetInventoryItemInfo(slot);
        if (item && item->name.hash == itemHash) ++held;
    }
    return held;
}

int32_t CountOrdered(const wvh::WVHCustomerGroup& party, int32_t itemHash) {
    int32_t ordered = 0;
    for (const std::string& item : party.GetOrder())
        if (names::HashedNameKey(item) == itemHash) ++ordered;
    return ordered;
}

int32_t CountAllMissing(const wvh::WVHController& controller, const wvh::WVHCustomerGroup& party) {
    int32_t missing = 0;
    for (const int32_t item : {names::HashedNameKey(kTea), names::HashedNameKey(kCake)})
        missing += std::max(0, CountMissing(controller, party, item));
    return missing;
}

bool HasRoom(const wvh::WVHController& controller) {
    return controller.CountInventoryItems() < controller.GetInventoryCapacity();
}

wvh::WVHProp* TableOf(const wvh::WVHCustomerGroup& party) {
    return party.GetTable() ? party.GetTable()->m_Table : nullptr;
}

// A walk between two tiles, in steps along the grid (the shop has no walls in its way).
float WalkSeconds(const wvh::WVHActor& walker, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    return static_cast<float>(std::abs(toX - fromX) + std::abs(toY - fromY)) * walker.GetStepTime();
}

// A served party works, is done or waits to pay: it pays next.
bool IsPaymentDue(const wvh::WVHController& controller) {
    return controller.CountGroupsInState(state::WORKING()) > 0 ||
           controller.CountGroupsInState(state::WORK_DONE()) > 0 ||
           controller.CountGroupsInState(state::WAITING_TO_PAY()) > 0;
}

// The heroine is on her way to a waiting party's table.
bool IsDelivering(const wvh::WVHController& controller) {
    for (const wvh::WVHCustomerGroup* party : controller.GetGroups()) {
        if (party->GetGroupState().hash == state::WAITING().hash && TableOf(*party) &&
            TableOf(*party)->GetUseCount() > 0)
            return true;
    }
    return false;
}

}  // namespace

// ---- Reading the shop -------------------------------------------------------------------------

wvh::WVHProp* FindProp(ScriptedLevel& level, const char* kind) {
    std::vector<wvh::WVHProp*> props;
    level.FindPropsByName(names::HashedName(kind), props, false);
    return props.empty() ? nullptr : props.front();
}

int32_t CountErrands(const ScriptedLevel& level) {
    int32_t errands = 0;
    for (const wvh::WVHObj* object : level.GetObjects()) {
        if (object->IsProp() && static_cast<const wvh::WVHProp*>(object)->GetUseCount() > 0) ++errands;
    }
    return errands;
}

float EstimateTravel(ScriptedLevel& level, wvh::WVHProp* prop) {
    wvh::WVHActor* heroine = level.FindActorInGroup(names::HashedName(kHeroineGroup));
    if (!heroine || !prop) return 0.0f;
    int32_t x = 0;
    int32_t y = 0;
    prop->GetAccessTile(x, y);
    return WalkSeconds(*heroine, heroine->GetTileX(), heroine->GetTileY(), x, y) +
           kErrandSeconds * static_cast<float>(CountErrands(level));
}

int32_t CountMissing(const wvh::WVHController& controller, const wvh::WVHCustomerGroup& party, int32_t itemHash) {
    return CountOrdered(party, itemHash) - CountHeld(controller, itemHash);
}

float EstimateWalk(ScriptedLevel& level, wvh::WVHProp* from, wvh::WVHProp* to) {
    wvh::WVHActor* heroine = level.FindActorInGroup(names::HashedName(kHeroineGroup));
    if (!heroine || !from || !to) return 0.0f;
    int32_t fromX = 0;
    int32_t fromY = 0;
    int32_t toX = 0;
    int32_t toY = 0;
    from->GetAccessTile(fromX, fromY);
    to->GetAccessTile(toX, toY);
    return WalkSeconds(*heroine, fromX, fromY, toX, toY);
}

const wvh::WVHCustomerGroup* ChooseParty(ScriptedLevel& level, const wvh::WVHController& controller) {
    std::vector<wvh::WVHProp*> desks;
    level.FindPropsByLogic(names::HashedName(kPaymentLogic), desks);
    wvh::WVHProp* desk = desks.empty() ? nullptr : desks.front();
    const wvh::WVHCustomerGroup* chosen = nullptr;
    for (const wvh::WVHCustomerGroup* party : controller.GetGroups()) {
        if (party->GetGroupState().hash != state::WAITING().hash || party->GetOrder().empty()) continue;
        wvh::WVHProp* table = TableOf(*party);
        // Already being served: the heroine is on her way to its table.
        if (IsQueued(table)) continue;
        // Patience runs while the party waits for its order and while the leader waits to
        // pay, not while it works: the walk to the desk beyond the work counts too.
        const float toDesk = std::max(0.0f, EstimateWalk(level, table, desk) - party->GetInfo().workCycle);
        const float need =
            EstimateTravel(level, table) + toDesk +
            ScriptedPlayer::kSecondsPerMissingItem * static_cast<float>(CountAllMissing(controller, *party));
        const float left = party->GetPatience().m_remaining;
        if (left < need) continue;
        if (!chosen || left < chosen->GetPatience().m_remaining) chosen = party;
    }
    return chosen;
}

// ---- Looking and clicking ---------------------------------------------------------------------

void ScriptedPlayer::Tick(ScriptedLevel& level, float dt) {
    m_untilLook -= dt;
    if (m_untilLook > 0.0f) return;
    m_untilLook += kThinkInterval;
    auto* controller = wvh::WVHController::Of(&level);
    if (!controller) return;
    Think(level, *controller);
}

bool ScriptedPlayer::Think(ScriptedLevel& level, wvh::WVHController& controller) {
    const wvh::WVHCustomerGroup* party = ChooseParty(level, controller);
    if (PickUpReadyTea(level, controller, party)) return true;
    // A served party pays at the far desk before its patience runs out: no errand elsewhere
    // until it has paid.
    if (IsPaymentDue(controller)) return CollectPayment(level, controller);
    if (CountErrands(level) >= kMostErrands) return false;
    if (party) return Serve(level, controller, *party);
    return OpenTill(level) || StockUp(level, controller);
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

bool ScriptedPlayer::PickUpReadyTea(ScriptedLevel& level, const wvh::WVHController& controller,
                                    const wvh::WVHCustomerGroup* party) {
    wvh::WVHProp* counter = FindProp(level, kCounter);
    const int32_t tea = names::HashedNameKey(kTea);
    const bool wanted = party ? CountMissing(controller, *party, tea) > 0 : CountHeld(controller, tea) < kStock;
    if (!InState(counter, kCounterReady) || !HasRoom(controller) || !wanted) return false;
    return Click(level, counter);
}

bool ScriptedPlayer::CollectPayment(ScriptedLevel& level, const wvh::WVHController& controller) {
    std::vector<wvh::WVHProp*> desks;
    level.FindPropsByLogic(names::HashedName(kPaymentLogic), desks);
    wvh::WVHProp* desk = desks.empty() ? nullptr : desks.front();
    if (!desk || IsQueued(desk)) return false;
    if (controller.CountGroupsInState(state::WAITING_TO_PAY()) > 0)
        return level.IsClickable(desk) && Click(level, desk);
    // The desk takes no click before a party waits there: meanwhile the heroine goes to the
    // till beside it.
    wvh::WVHProp* till = FindProp(level, kCashier);
    // One visit to the till lined up at a time.
    if (IsQueued(till)) return false;
    return level.IsClickable(till) && Click(level, till);
}

bool ScriptedPlayer::Serve(ScriptedLevel& level, wvh::WVHController& controller, const wvh::WVHCustomerGroup& party) {
    // One delivery at a time: the items in hand are promised to the table she is walking to.
    if (IsDelivering(controller)) return false;
    if (CountAllMissing(controller, party) == 0) return Click(level, TableOf(party));
    if (!HasRoom(controller)) return Discard(level, controller, party);
    for (const int32_t item : {names::HashedNameKey(kTea), names::HashedNameKey(kCake)}) {
        if (CountMissing(controller, party, item) > 0 && FetchItem(level, item)) return true;
    }
    return false;
}

bool ScriptedPlayer::Discard(ScriptedLevel& level, wvh::WVHController& controller, const wvh::WVHCustomerGroup& party) {
    for (int32_t slot = 0; slot < controller.CountInventoryItems(); ++slot) {
        const wvh::WVHItemInfo* item = controller.GetInventoryItemInfo(slot);
        if (!item || CountMissing(controller, party, item->name.hash) >= 0) continue;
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

bool ScriptedPlayer::FetchItem(ScriptedLevel& level, int32_t itemHash) {
    if (itemHash == names::HashedNameKey(kTea)) return FetchTea(level);
    if (itemHash == names::HashedNameKey(kCake)) return FetchCake(level) || OpenTill(level);
    return false;
}

bool ScriptedPlayer::FetchTea(ScriptedLevel& level) {
    wvh::WVHProp* counter = FindProp(level, kCounter);
    return InState(counter, kCounterIdle) && !IsQueued(counter) && Click(level, counter);
}

bool ScriptedPlayer::FetchCake(ScriptedLevel& level) {
    // The menu spot's cake stand, where the player chose it for the day, always has a slice.
    wvh::WVHProp* stand = FindProp(level, kCakeStand);
    if (stand) return !IsQueued(stand) && level.IsClickable(stand) && Click(level, stand);
    // An empty shelf is stocked by the click itself once the till is open; a stocked one
    // sends the heroine.
    wvh::WVHProp* shelf = FindProp(level, kShelf);
    return level.HasFlag(names::HashedName(kTillOpen)) && !IsQueued(shelf) && Click(level, shelf);
}

bool ScriptedPlayer::OpenTill(ScriptedLevel& level) {
    wvh::WVHProp* cashier = FindProp(level, kCashier);
    return !level.HasFlag(names::HashedName(kTillOpen)) && !IsQueued(cashier) && Click(level, cashier);
}

bool ScriptedPlayer::StockUp(ScriptedLevel& level, const wvh::WVHController& controller) {
    if (!HasRoom(controller)) return false;
    if (CountHeld(controller, names::HashedNameKey(kCake)) < kStock && FetchCake(level)) return true;
    return CountHeld(controller, names::HashedNameKey(kTea)) < kStock && FetchTea(level);
}

}  // namespace demorun
