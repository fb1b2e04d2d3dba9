/*
 * Moves items between a prop, the player's inventory and the HUD's pickup queue, and consults the
 * customer group using the prop. An action resolves its item from the parameter text or a prop's
 * grant item, then reaches the controller or HUD through the prop's level, any of which may be
 * absent. OnStart sets done first, so early returns also leave the action finished. Its return
 * value decides whether the rest of the set runs.
 */
#include "wvh/objects/actions/prop/wvh_prop_item_actions.h"

#include <cstdlib>
#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

const WVHItemInfo* FindPropActionItem(const std::string& name) {
    return name.empty() ? nullptr : WVHItemData::Instance().FindByName(name);
}

std::string PropGrantItemName(const WVHProp* prop) {
    const WVHPropInfo* info = prop ? prop->GetPropInfo() : nullptr;
    return info ? info->grantItem.name : std::string();
}

WVHControllerBase* PropController(const WVHProp& prop) {
    WVHLevelBase* level = prop.GetLevel();
    return level ? level->GetController() : nullptr;
}

namespace {

// The item named by the parameter, else the owner's grant item.
const WVHItemInfo* ParamOrGrantItem(const WVHPropAction& action) {
    // A parameter that names no known item falls back to the grant item just as an empty one does.
    const WVHItemInfo* item = FindPropActionItem(action.GetParamText());
    return item ? item : FindPropActionItem(PropGrantItemName(action.GetOwner()));
}

// The name the "Can't find item" messages give: the grant item's, else the parameter (a kind
// without a grant item would otherwise name nothing).
std::string MissingItemName(const WVHPropAction& action) {
    const std::string granted = PropGrantItemName(action.GetOwner());
    return granted.empty() ? action.GetParamText() : granted;
}

// The parameter, else the owner's grant item, mapped to the controller's replacement for an
// order item; "" when neither names anything.
std::string OrderItemName(const WVHPropAction& action, std::string& original) {
    // The unreplaced name goes back through original, so callers can tell "nothing named" from a
    // replaced name and can look up the item as it was written.
    original = action.GetParamText().empty() ? PropGrantItemName(action.GetOwner()) : action.GetParamText();
    if (original.empty()) return std::string();
    WVHControllerBase* controller = PropController(*action.GetOwner());
    return controller ? controller->GetReplacementOrderItem(original) : original;
}

}  // namespace

bool WVHPropGiveAttached::OnStart() {
    SetDone(true);
    const WVHItemInfo* placed = GetOwner()->GetPlacedObject();
    if (!placed) return true;
    WVHControllerBase* controller = PropController(*GetOwner());
    // The item leaves the prop only after the inventory has accepted it, so a refusal loses
    // nothing. Returning false then also drops the actions that were to follow the handover.
    if (!controller || !controller->AddInventoryItem(placed, GetOwner())) return false;
    GetOwner()->SetPlacedObject(nullptr);
    return true;
}

bool WVHPropAttachItem::OnStart() {
    SetDone(true);
    const WVHItemInfo* item = ParamOrGrantItem(*this);
    // Only a parameter that leads to no item is an error. With no parameter and no grant item,
    // null is passed on, the same call that empties the prop in give_attached_item.
    if (!item && !GetParamText().empty()) {
        LOG_ERROR << "Can't find item " << MissingItemName(*this) << " to give player!";
        return true;
    }
    GetOwner()->SetPlacedObject(item);
    return true;
}

bool WVHPropGiveItem::OnStart() {
    SetDone(true);
    const WVHItemInfo* item = ParamOrGrantItem(*this);
    if (!item) {
        LOG_ERROR << "Can't find item " << MissingItemName(*this) << " to give player!";
        return true;
    }
    LOG_COMMENT << "Adding item " << item->NameText();
    // Unlike give_attached_item, the inventory's answer is not consulted, so the set goes on even
    // when the item was refused.
    if (WVHControllerBase* controller = PropController(*GetOwner())) controller->AddInventoryItem(item, GetOwner());
    return true;
}

bool WVHPropDropItem::OnStart() {
    SetDone(true);
    std::string original;
    const std::string replaced = OrderItemName(*this, original);
    if (original.empty()) {
        LOG_BADDATA << "Must specify one parameter for action drop_item";
        return true;
    }
    // The check uses the name as written, while the removal below uses the controller's
    // replacement, which is the item the player is expected to hold.
    if (!FindPropActionItem(original)) {
        LOG_ERROR << "Can't find item " << replaced << " to take from player!";
        return true;
    }
    LOG_COMMENT << "Dropping item " << replaced;
    if (WVHControllerBase* controller = PropController(*GetOwner())) {
        controller->RemoveInventoryItem(names::HashedName(replaced), GetOwner());
    }
    return true;
}

bool WVHPropQueueItemPickup::OnStart() {
    SetDone(true);
    WVHLevelBase* level = GetOwner()->GetLevel();
    WVHGameUIBase* hud = level ? level->GetHUD() : nullptr;
    // Handled before the item lookup, because dequeuing needs neither a parameter nor an issuer.
    if (m_Mode == Mode::Dequeue) {
        if (hud) hud->UnqueuePickup(false);
        return true;
    }
    std::vector<std::string> params;
    SplitActionList(GetParamText(), params);
    WVHProp* issuer = GetIssuer();
    const WVHItemInfo* item = params.empty() ? nullptr : FindPropActionItem(params[0]);
    // The fallback is the grant item of the issuing prop, not of the owner as in the other item
    // actions; without an issuer it finds nothing.
    if (!item) item = FindPropActionItem(PropGrantItemName(issuer));
    if (!item) {
        LOG_BADDATA << "Prop does not seem to have a GrantItem and no parameter for queue_item_pickup?";
        return true;
    }
    // "cup, 1" splits into "cup" and "1" and forces the first-use check; "cup", "cup, 0" or a
    // second item that is not a number does not.
    const bool force = params.size() > 1 && std::atoi(params[1].c_str()) > 0;
    // Only the first of the pending uses queues: the count is the issuing prop's, so without
    // one there is no first use to tell and nothing is queued.
    if (m_Mode == Mode::QueueOnce || force) {
        // A count of 1 passes; 0, 2 or more queue nothing, but the set still continues.
        if (!issuer || issuer->GetUseCount() != 1) return true;
    }
    if (hud) hud->QueuePickup(item);
    return true;
}

bool WVHPropVerifyCustomerNeed::OnStart() {
    SetDone(true);
    std::string original;
    const std::string replaced = OrderItemName(*this, original);
    if (original.empty()) {
        LOG_BADDATA << "Must specify one parameter for action verify_cneeds";
        return false;
    }
    WVHControllerBase* controller = PropController(*GetOwner());
    WVHCustomerGroupBase* group = controller ? controller->FindGroupUsingProp(GetOwner()) : nullptr;
    // No level, controller or group gives false, which stops the rest of the set just as an order
    // without the item does.
    return group && group->HasOrderItem(names::HashedName(replaced));
}

bool WVHPropHideCustomerNeed::OnStart() {
    SetDone(true);
    WVHControllerBase* controller = PropController(*GetOwner());
    WVHCustomerGroupBase* group = controller ? controller->FindGroupUsingProp(GetOwner()) : nullptr;
    WVHBubbleBase* bubble = group ? group->GetBubble() : nullptr;
    // A missing controller, group or bubble is simply skipped, and the set continues, unlike in
    // verify_cneed.
    if (bubble) bubble->SetState(WVHBubbleBase::kClosing);
    return true;
}

}  // namespace wvh
