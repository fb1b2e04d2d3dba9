// The player's inventory and auto-formed items. Six slots of item names, of which the stage
// allows the first m_InventoryCapacity. Picking up the first ingredient of an Items entry's
// AutoForm list makes its slot the auto-form slot; the following ingredients, picked up in
// order, turn that slot into the combination. The HUD shows the item in progress in a bubble
// at the prop that grants the first ingredient (the anchor); without such a prop the bubble
// calls are left out while the inventory changes all the same.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

std::vector<std::string> Names(const names::HashedNameList& list) {
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const names::HashedName& entry : list) names.push_back(entry.name);
    return names;
}

bool IsSlot(int32_t slot) { return slot >= 0 && slot < WVHControllerBase::kInventorySlots; }

}  // namespace

// ---- queries ----

const WVHItemInfo* WVHController::GetInventoryItemInfo(int32_t slot) const {
    if (!IsSlot(slot) || m_Inventory[slot].empty()) return nullptr;
    return WVHItemData::Instance().FindByName(m_Inventory[slot]);
}

int32_t WVHController::CountInventoryItems() const {
    int32_t count = 0;
    for (const std::string& name : m_Inventory) count += name.empty() ? 0 : 1;
    return count;
}

bool WVHController::IsInventoryFull() const { return CountInventoryItems() >= m_InventoryCapacity; }

bool WVHController::HasInventoryItem(const names::HashedName& item) const {
    if (item.hash == -1) return false;
    for (const std::string& name : m_Inventory)
        if (!name.empty() && names::HashedNameKey(name) == item.hash) return true;
    return false;
}

bool WVHController::IsItemExpected(int32_t itemNameHash) const {
    if (itemNameHash == -1) return false;
    for (const auto& group : m_Groups) {
        if (!group) continue;
        for (const std::string& wanted : group->GetOrder())
            if (names::HashedNameKey(wanted) == itemNameHash) return true;
    }
    return false;
}

bool WVHController::GetPendingAutoform(std::vector<std::string>& items, int32_t& slot) const {
    items = m_PendingAutoform;
    slot = m_PendingAutoformSlot;
    return slot >= 0;
}

bool WVHController::StartsAutoform(const WVHItemInfo* item) const {
    if (!item) return false;
    const WVHItemData& table = WVHItemData::Instance();
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const WVHItemInfo* entry = table.GetByIndex(i);
        if (entry && !entry->autoForm.empty() && entry->autoForm.front().hash == item->name.hash) return true;
    }
    return false;
}

bool WVHController::ContinuesAutoform(const names::HashedName& item) const {
    if (m_PendingAutoformSlot < 0) return false;
    const size_t next = m_PendingAutoform.size();
    for (const std::vector<std::string>& candidate : m_AutoformCandidates)
        if (candidate.size() > next && names::HashedNameKey(candidate[next]) == item.hash) return true;
    return false;
}

// ---- adding ----

bool WVHController::AddInventoryItem(const WVHItemInfo* item, WVHProp* source) {
    if (!item) return false;
    // A pick-up ends a run of deliveries.
    ResetDeliveryCombo();
    // An ingredient that only ever completes a combination is never stored on its own.
    const bool completion = WVHItemData::Instance().IsAddOnItem(item);
    if (m_PendingAutoformSlot < 0) {
        if (completion) {
            if (WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr) hud->UnqueuePickup(false);
            return true;
        }
    } else {
        if (ContinuePendingAutoform(item)) return true;
        FailPendingAutoform();
        if (completion) return true;
    }
    return StoreInventoryItem(item, source);
}

bool WVHController::ContinuePendingAutoform(const WVHItemInfo* item) {
    m_PendingAutoform.push_back(item->name.name);
    const size_t k = m_PendingAutoform.size();
    for (size_t i = 0; i < m_AutoformCandidates.size();) {
        const std::vector<std::string>& candidate = m_AutoformCandidates[i];
        if (candidate.size() < k || names::HashedNameKey(candidate[k - 1]) != item->name.hash) {
            m_AutoformCandidates.erase(m_AutoformCandidates.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (candidate.size() == k) {
            // The shortest list completes first: [A, B] wins over [A, B, C] once B is in.
            if (const WVHItemInfo* result = FindAutoformResult(m_PendingAutoform)) {
                m_Inventory[m_PendingAutoformSlot] = result->name.name;
                m_PendingAutoform.push_back(result->name.name);
            }
            CallAutoformBubble(BubbleCall::kFinish);
            m_AutoformCandidates.clear();
            m_PendingAutoformSlot = -1;
            m_PendingAutoform.clear();
            return true;
        }
        ++i;
    }
    if (m_AutoformCandidates.empty()) return false;
    CallAutoformBubble(BubbleCall::kMerge);
    return true;
}

void WVHController::FailPendingAutoform() {
    CallAutoformBubble(BubbleCall::kFail);
    // The failure is reported once, here: the slot stops being the one in progress before
    // it is emptied, so the removal does not report it again. Refused for an item an order
    // links with, it then stays as a plain item.
    const int32_t slot = m_PendingAutoformSlot;
    m_PendingAutoformSlot = -1;
    RemoveInventoryItemAt(slot, nullptr);
    m_PendingAutoform.clear();
}

bool WVHController::StoreInventoryItem(const WVHItemInfo* item, WVHProp* source) {
    if (CountInventoryItems() >= m_InventoryCapacity) return false;
    int32_t slot = 0;
    while (slot < kInventorySlots && !m_Inventory[slot].empty()) ++slot;
    if (slot >= kInventorySlots) return false;
    m_Inventory[slot] = item->name.name;
    if (!source) source = FindGrantingProp(item->name);
    WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
    if (hud && source) hud->FlyItemToSlot(source, slot);

    if (StartsAutoform(item)) {
        m_PendingAutoformSlot = slot;
        m_PendingAutoform.assign(1, item->name.name);
        CallAutoformBubble(BubbleCall::kShow);
        m_AutoformCandidates.clear();
        const WVHItemData& table = WVHItemData::Instance();
        for (int32_t i = 0; i < table.GetCount(); ++i) {
            const WVHItemInfo* entry = table.GetByIndex(i);
            if (entry && !entry->autoForm.empty() && entry->autoForm.front().hash == item->name.hash)
                m_AutoformCandidates.push_back(Names(entry->autoForm));
        }
    }
    return true;
}

// ---- removing ----

bool WVHController::RemoveInventoryItemAt(int32_t slot, WVHObj* target) {
    if (!IsSlot(slot) || slot >= m_InventoryCapacity) return false;
    const WVHItemInfo* item = GetInventoryItemInfo(slot);
    if (!item) return false;
    // Items linked through orders can only be handed over, never thrown away.
    if (!target && IsOrderLinked(item)) return false;

    m_Inventory[slot].clear();
    WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
    if (slot == m_PendingAutoformSlot) {
        // The ingredients stay as they were; the bubble shows them failing.
        m_PendingAutoformSlot = -1;
        CallAutoformBubble(BubbleCall::kFail);
    }
    if (hud && target) hud->FlyItemFromSlot(target, slot);
    CloseInventoryGap(slot);
    return true;
}

bool WVHController::RemoveInventoryItem(const names::HashedName& item, WVHProp* prop) {
    if (item.hash == -1) return false;
    int32_t slot = 0;
    while (slot < kInventorySlots && (m_Inventory[slot].empty() || names::HashedNameKey(m_Inventory[slot]) != item.hash))
        ++slot;
    if (slot >= kInventorySlots) return false;
    const WVHItemInfo* info = WVHItemData::Instance().FindByHash(item.hash);
    if (!info) return false;
    if (!info->provideOnOrder.IsEmpty() || prop) {
        if (!prop) return false;
        if (WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr) hud->FlyItemFromSlot(prop, slot);
    }
    m_Inventory[slot].clear();
    // A delivery of the item in progress: the bubble is not told.
    if (slot == m_PendingAutoformSlot) m_PendingAutoformSlot = -1;
    CloseInventoryGap(slot);
    return true;
}

void WVHController::CloseInventoryGap(int32_t slot) {
    for (int32_t i = slot; i + 1 < kInventorySlots; ++i) m_Inventory[i] = std::move(m_Inventory[i + 1]);
    m_Inventory[kInventorySlots - 1].clear();
    if (m_PendingAutoformSlot > slot) --m_PendingAutoformSlot;
}

bool WVHController::IsOrderLinked(const WVHItemInfo* item) const {
    if (!item->provideOnOrder.IsEmpty()) return true;
    const WVHItemData& table = WVHItemData::Instance();
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const WVHItemInfo* entry = table.GetByIndex(i);
        if (entry && entry->provideOnOrder.hash == item->name.hash) return true;
    }
    return false;
}

// ---- the HUD ----

WVHProp* WVHController::FindGrantingProp(const names::HashedName& item) const {
    if (!m_Level || item.IsEmpty()) return nullptr;
    std::vector<WVHProp*> props;
    m_Level->FindPropsGrantingItem(item, props);
    return props.empty() ? nullptr : props.front();
}

WVHProp* WVHController::GetAutoformAnchor() const {
    return m_PendingAutoform.empty() ? nullptr : FindGrantingProp(names::HashedName(m_PendingAutoform.front()));
}

void WVHController::CallAutoformBubble(BubbleCall call) const {
    WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
    WVHProp* anchor = hud ? GetAutoformAnchor() : nullptr;
    // Without a prop granting the first ingredient the bubble has nowhere to stand.
    if (!anchor) return;
    switch (call) {
        case BubbleCall::kShow:
            hud->ShowAutoFormBubble(anchor, m_PendingAutoform);
            break;
        case BubbleCall::kMerge:
            hud->MergeAutoFormBubble(anchor, m_PendingAutoform);
            break;
        case BubbleCall::kFail:
            hud->FailAutoFormBubble(anchor, m_PendingAutoform);
            break;
        case BubbleCall::kFinish:
            hud->FinishAutoFormBubble(anchor, m_PendingAutoform);
            break;
    }
}

}  // namespace wvh
