#pragma once
// Prop actions about items: the item shown on the prop, the player's inventory, the HUD's
// queue of pickups and the order of the customer group using the prop. All finish inside
// OnStart. "The grant item" is the GrantItem of the kind's Props record.
//   "give_attached_item"             the item placed on the prop goes to the inventory
//   "attach_item[item]"              places the item (else the grant item) on the prop
//   "give_item[item]"                the item (else the grant item) into the inventory
//   "drop_item[item]"                the item (else the grant item) out of the inventory
//   "queue_item_pickup[item, force]" the HUD queues the pickup of the item (else the issuing
//                                    prop's grant item); with force only at its first use
//   "queue_item_pickup_once[item]"   the same, only at the issuing prop's first pending use
//   "dequeue_item_pickup"            the HUD drops its oldest queued pickup
//   "verify_cneed[item]"             guard: the group using the prop ordered the item
//   "hide_cneed"                     that group's bubble closes, hiding the need

#include <string>

#include "wvh/objects/actions/prop/wvh_prop_action.h"

namespace wvh {

class WVHControllerBase;
struct WVHItemInfo;

// The Items record of that name; null for none or an empty name.
const WVHItemInfo* FindPropActionItem(const std::string& name);
// The prop's kind's grant item name; "" without a prop or kind.
std::string PropGrantItemName(const WVHProp* prop);
WVHControllerBase* PropController(const WVHProp& prop);

class WVHPropGiveAttached : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    // False, keeping the item placed, when the inventory does not take it.
    bool OnStart() override;
};

class WVHPropAttachItem : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropGiveItem : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropDropItem : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropQueueItemPickup : public WVHPropAction {
public:
    enum class Mode { Queue, QueueOnce, Dequeue };
    WVHPropQueueItemPickup(WVHProp* owner, Mode mode) : WVHPropAction(owner), m_Mode(mode) {}
    bool OnStart() override;
    virtual bool QueryPickup() { return false; }

private:
    Mode m_Mode;
};

class WVHPropVerifyCustomerNeed : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    // Whether the group using the owner ordered the item; false without one.
    bool OnStart() override;
};

class WVHPropHideCustomerNeed : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

}  // namespace wvh
