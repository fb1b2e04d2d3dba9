// Order display, service, work and payment: the player's click on the group's table, the
// player's actor taking the brought item or delivering ordered items at it, the work that
// follows a complete delivery and the hand-over to payment and departure.
//
// The group's callbacks bind an object of the scene, never the group itself: a group may
// dissolve while a callback still waits in an actor's queue. A member's callback therefore
// binds the member's actor and finds its group again through the controller when it runs;
// a callback whose actor or group is gone by then does nothing.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/time/clock.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action_callback.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

constexpr const char* kClickLabel = "wvh::WVHCustomerGroup::OnClick";
constexpr const char* kServiceLabel = "wvh::WVHCustomerGroup::OnService";
constexpr const char* kWorkLabel = "wvh::WVHCustomerGroup::OnWorkComplete";
constexpr const char* kPaidLabel = "wvh::WVHCustomerGroup::OnPaidCompleted";
// The names the callbacks carry in queue dumps.
constexpr const char* kClickCallback = "WVHCustomerGroup::OnClick";
constexpr const char* kWorkCallback = "WVHCustomerGroup::OnWorkCompleteNonTakeout";
constexpr const char* kPaidCallback = "WVHCustomerGroup::OnPaidCompleted";

bool IsState(const names::HashedName& state, const WVHCustomerState& named) { return state.hash == named.hash; }

// The actor group of the player's actor.
const names::HashedName& SelfGroup() {
    static const names::HashedName kSelf("self");
    return kSelf;
}

bool IsPlayerActor(const WVHActor* actor) { return actor && actor->GetInfo().groups.Contains(SelfGroup()); }

// The customer group the actor belongs to when its callback runs; null once it has none.
WVHCustomerGroup* GroupOf(WVHActor* actor) {
    WVHLevelBase* level = actor ? actor->GetLevel() : nullptr;
    WVHControllerBase* controller = level ? level->GetController() : nullptr;
    return controller ? dynamic_cast<WVHCustomerGroup*>(controller->FindGroupOfActor(actor)) : nullptr;
}

// Queues a callback on the actor as a set of its own, named for queue dumps.
void QueueCallback(WVHActor* actor, WVHObj* bound, WVHActionCallback::Function function, const char* name,
                   const char* label) {
    auto callback = std::make_unique<WVHActionCallback>(bound, function, 0, actor, nullptr);
    callback->SetParamText(name);
    actor->QueueAction(std::move(callback), true, label);
}

void QueueMemberCallback(WVHActor* actor, WVHActionCallback::Function function, const char* name, const char* label) {
    QueueCallback(actor, actor, function, name, label);
}

}  // namespace

// ---- Order display ----------------------------------------------------------------------------

// The bubble gets the sprites of the items still ordered (names the Items table lacks are
// left out), a coin beside each liked one, and the level a chance to hint at how each
// auto-formed or helped item is made.
void WVHCustomerGroup::ShowOrder() {
    if (m_Order.empty()) return;
    const WVHItemData& items = WVHItemData::Instance();
    std::vector<std::string> sprites;
    for (const std::string& entry : m_Order)
        if (const WVHItemInfo* item = items.FindByName(entry)) sprites.push_back(item->sprite);
    CreateOrderBubble(sprites);

    // Coins are numbered by order entry, also past entries that showed no sprite.
    if (auto* bubble = dynamic_cast<WVHBubble*>(m_Bubble.get())) {
        for (size_t i = 0; i < m_Order.size(); ++i) {
            char coin[24];
            std::snprintf(coin, sizeof(coin), "coin%u", static_cast<unsigned>(i + 1));
            bubble->SetNodeVisible(coin, m_Info.likes.Contains(names::HashedName(m_Order[i])));
        }
    }

    if (!m_Level) return;
    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    for (const std::string& entry : m_Order) {
        const WVHItemInfo* item = items.FindByName(entry);
        if (!item) continue;
        if (!item->autoForm.empty()) m_Level->StartSequenceHint(item, table);
        if (!item->sequenceHelper.empty()) m_Level->StartSequenceHint(item, table);
    }
}

bool WVHCustomerGroup::HasOrderItem(const names::HashedName& item) const {
    for (const std::string& entry : m_Order)
        if (entry == item.name) return true;  // byte for byte: letter case counts here
    return false;
}

// ---- The player at the table ------------------------------------------------------------------

bool WVHCustomerGroup::OnClick(WVHProp* prop) {
    using namespace customer_state;
    if (!m_Table) return false;
    if (IsState(m_GroupState, WAITING())) {
        WVHActor* player = m_Level ? m_Level->FindActorInGroup(SelfGroup()) : nullptr;
        if (!player) return true;
        WVHProp* table = m_Table->m_Table;
        if (m_Logic) {
            if (table && table->GetPlacedObject()) player->AddActions(m_Logic->onCollect, table, kClickLabel);
            player->AddActions(m_Logic->onServe, table, kClickLabel);
        }
        if (prop) {
            // The clicked prop counts the player's pending visit until the player gets there.
            prop->SetIsQueuedForUse(true);
            QueueCallback(
                player, prop,
                [](WVHObj* clicked, WVHActor*, WVHProp*, int32_t) {
                    static_cast<WVHProp*>(clicked)->SetIsQueuedForUse(false);
                },
                kClickCallback, kClickLabel);
        }
        return true;
    }
    return IsState(m_GroupState, WORKING()) || IsState(m_GroupState, WAITING_TO_PAY()) || IsState(m_GroupState, WAITING_IN_QUEUE()) ||
           IsState(m_GroupState, PAID());
}

// A pick-up or delivery that succeeds lets the table's own activation run; one that finds
// nothing to do is swallowed, and so is every other use while the group is busy.
bool WVHCustomerGroup::OnTableUsed(WVHActor* actor) {
    using namespace customer_state;
    if (!actor) return false;
    const bool waiting = IsState(m_GroupState, WAITING());
    if (IsPlayerActor(actor) && waiting) {
        WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
        if (table && table->GetPlacedObject()) return !TakePlacedObject(actor);
        return !OnService(actor);
    }
    return waiting || IsState(m_GroupState, WORKING()) || IsState(m_GroupState, WAITING_TO_PAY()) ||
           IsState(m_GroupState, WAITING_IN_QUEUE()) || IsState(m_GroupState, PAID()) || IsState(m_GroupState, FAILURE());
}

bool WVHCustomerGroup::TakePlacedObject(WVHActor*) {
    WVHController* controller = WVHController::Of(m_Level);
    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    const WVHItemInfo* item = table ? table->GetPlacedObject() : nullptr;
    if (!controller || !item) return false;
    if (controller->AddInventoryItem(item, table)) {
        table->SetPlacedObject(nullptr);
    } else if (WVHGameUIBase* hud = m_Level->GetHUD()) {
        // The inventory is full: the item stays on the table, and the HUD drops the pick-up
        // it queued when the player was sent.
        hud->UnqueuePickup(false);
    }
    return true;
}

// ---- Service ----------------------------------------------------------------------------------

bool WVHCustomerGroup::OnService(WVHActor*) {
    WVHController* controller = WVHController::Of(m_Level);
    if (!controller) return false;
    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;

    // The order is matched from its last entry; each slot serves one entry.
    std::vector<std::pair<int32_t, std::string>> used;  // slot, item
    for (size_t e = m_Order.size(); e-- > 0;) {
        const int32_t wanted = names::HashedNameKey(m_Order[e]);
        for (int32_t slot = 0; slot < controller->CountInventoryItems(); ++slot) {
            const bool taken = std::any_of(used.begin(), used.end(), [slot](const auto& u) { return u.first == slot; });
            if (taken) continue;
            const WVHItemInfo* item = controller->GetInventoryItemInfo(slot);
            if (!item || item->name.hash != wanted) continue;
            m_Delivered.push_back(m_Order[e]);
            used.emplace_back(slot, m_Order[e]);
            m_Order.erase(m_Order.begin() + static_cast<std::ptrdiff_t>(e));
            break;
        }
    }
    if (used.empty()) return false;

    // Each removal flies its item from its slot to the table, once. The last slots go first,
    // so that closing a gap never moves an item still to go.
    std::sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [slot, name] : used) controller->RemoveInventoryItem(names::HashedName(name), table);
    ShowOrder();

    if (!m_Order.empty()) {
        controller->ResetDeliveryCombo();
        return true;
    }
    OnOrderComplete(*controller, used.size());
    return true;
}

// The whole order is in: its value and the liked items are counted, the bonuses awarded and
// the members sent to work (a take-out group is done at once).
void WVHCustomerGroup::OnOrderComplete(WVHController& controller, size_t matchedNow) {
    const WVHItemData& items = WVHItemData::Instance();
    int32_t liked = 0;
    for (const std::string& name : m_Delivered) {
        if (const WVHItemInfo* item = items.FindByName(name)) m_OrderValue += item->scoreValue;
        if (m_Info.likes.Contains(names::HashedName(name))) ++liked;
    }
    if (matchedNow == m_Delivered.size() && matchedNow > 1) controller.AwardFullOrderBonus(this);
    if (liked > 0) m_PreferredCount += liked;
    controller.AwardDeliveryCombo(this, util::Clock::Instance().GetTime() - m_OrderShownTime);

    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    for (const Member& member : m_Members) {
        if (!member.actor) continue;
        member.actor->ClearActions();
        if (m_Logic) member.actor->AddActions(m_Logic->onFullOrderDelivered, table, kServiceLabel);
    }
    if (m_Takeout) {
        OnWorkComplete(m_Members.empty() ? nullptr : m_Members.front().actor);
        return;
    }
    for (const Member& member : m_Members) {
        if (!member.actor) continue;
        if (m_Logic) member.actor->AddActions(m_Logic->onWorking, table, kServiceLabel);
        QueueMemberCallback(
            member.actor,
            [](WVHObj*, WVHActor* actor, WVHProp*, int32_t) {
                if (WVHCustomerGroup* group = GroupOf(actor)) group->OnWorkCompleteNonTakeout(actor);
            },
            kWorkCallback, kServiceLabel);
    }
}

// ---- Work and payment -------------------------------------------------------------------------

// Acts once, for the leader: the members finish their work, the leader goes to pay and the
// others wait.
void WVHCustomerGroup::OnWorkComplete(WVHActor* actor) {
    WVHActor* leader = m_Members.empty() ? nullptr : m_Members.front().actor;
    if (!actor || actor != leader || !m_Table || m_WorkDone) return;
    WVHProp* table = m_Table->m_Table;

    if (!m_Takeout && table) {
        std::vector<std::string> finals;
        const WVHItemData& items = WVHItemData::Instance();
        for (const std::string& name : m_Delivered) {
            const WVHItemInfo* item = items.FindByName(name);
            if (item && !item->finalSprite.empty()) finals.push_back(item->finalSprite);
        }
        if (!finals.empty()) m_FinishedSprite = finals[static_cast<size_t>(std::rand()) % finals.size()];
    }
    if (m_Logic)
        for (const Member& member : m_Members)
            if (member.actor) member.actor->AddActions(m_Logic->onWorkDone, table, kWorkLabel);
    m_WorkDone = true;

    for (const Member& member : m_Members) {
        if (!member.actor) continue;
        if (member.actor != leader) {
            member.actor->AddActions("wait", table, kWorkLabel);
            continue;
        }
        if (m_Logic) leader->AddActions(m_Logic->onPay, table, kWorkLabel);
        QueueMemberCallback(
            leader,
            [](WVHObj*, WVHActor* payer, WVHProp*, int32_t) {
                if (WVHCustomerGroup* group = GroupOf(payer)) group->OnPaidCompleted(payer);
            },
            kPaidCallback, kWorkLabel);
    }
    m_Delivered.clear();
}

// The leader's call shows what is left of the order on the table and makes it shine; the
// other members' calls do nothing. The spot shows nothing when no delivered item had a
// finished look.
void WVHCustomerGroup::OnWorkCompleteNonTakeout(WVHActor* actor) {
    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    if (!table || m_Members.empty() || m_Members.front().actor != actor || !actor) return;
    if (bones::VAnimInstance::ObjectData* spot =
            table->GetAnimation().FindObject(WVHConfig::GetItemPlacementId().hash)) {
        spot->SetOverrideImage(m_FinishedSprite);
        spot->SetVisible(!m_FinishedSprite.empty());
    }
    vfx::VFXSystem::Instance().Play("fx_shine", table->GetPosition(), -1.0f, false);
}

void WVHCustomerGroup::OnPaidCompleted(WVHActor* actor) {
    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    if (m_Logic)
        for (const Member& member : m_Members)
            if (member.actor) member.actor->AddActions(m_Logic->onComplete, table, kPaidLabel);
    WVHController* controller = WVHController::Of(m_Level);
    if (m_Table && controller) {
        controller->ReleaseTable(m_Table);
        if (table) table->SetPlacedObject(nullptr);
    }
    m_Table = nullptr;
    SetMemberState(actor, "PAID_COMPLETE");
}

}  // namespace wvh
