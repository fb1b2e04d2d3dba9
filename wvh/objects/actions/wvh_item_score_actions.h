#pragma once
// The actions that change the state of the game rather than the picture. Each finishes in
// the frame in which it starts and answers true, so none of them drops the rest of its set:
//   "give_item[item]"                 the item (else the issuing prop's GrantItem) into the
//                                     player's inventory
//   "drop_item[item]"                 the item (else the GrantItem), as the controller's prop
//                                     menu replaces it, out of the inventory
//   "queue_item_pickup[item, once]"   the item (else the GrantItem) queued on the HUD; with
//                                     once above 0 only for the issuing prop's first use
//   "queue_item_pickup_once[item]"    queued only for the issuing prop's first use
//   "dequeue_item_pickup"             the oldest queued pickup goes, whatever the parameter
//   "add_patience" / "remove_patience"  one heart more / less for the owner's customer group,
//                                     only when the owner is the group's first member
//   "set_customer[state]" / "set_all_customers[state]"  the customer state of the owner / of
//                                     its whole group (empty: cleared)
//   "add_score[points, silver]"       points above 0 to the level score; silver when "1"
//   "temp_upgrade[effect, seconds]"   the owner applies an upgrade effect for 1 to 600 seconds
//   "inc_achieve_counter[counter]"    one more on the achievement counter
//   "set_flag[flag]" / "unset_flag[flag]"  a level flag set / cleared
//   "trigger_event_progress"          the level event advances one step
// Without an issuing prop there is no GrantItem: "drop_item" then logs its missing-parameter
// message, and the first-use test of the pickups fails, so nothing is queued.

#include <cstdint>

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHGiveItem : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHDropItem : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    // An empty parameter text takes the GrantItem's name, so the action describes what it
    // dropped.
    bool OnStart() override;
};

class WVHQueueItemPickup : public WVHAction {
public:
    // queue: "queue_item_pickup" and "queue_item_pickup_once" (false: "dequeue_item_pickup");
    // once: "queue_item_pickup_once".
    WVHQueueItemPickup(WVHActor* owner, bool queue, bool once) : WVHAction(owner), m_Queue(queue), m_Once(once) {}
    bool IsBehaviour() override { return false; }
    bool OnStart() override;
    bool IsQueue() const { return m_Queue; }
    bool IsOnce() const { return m_Once; }

private:
    void Queue();

    bool m_Queue;
    bool m_Once;
};

class WVHAddPatience : public WVHAction {
public:
    // hearts: +1 for "add_patience", -1 for "remove_patience".
    WVHAddPatience(WVHActor* owner, int32_t hearts) : WVHAction(owner), m_Hearts(hearts) {}
    bool OnStart() override;
    int32_t GetHearts() const { return m_Hearts; }

private:
    int32_t m_Hearts;
};

class WVHSetCustomerState : public WVHAction {
public:
    // wholeGroup: "set_all_customers".
    WVHSetCustomerState(WVHActor* owner, bool wholeGroup) : WVHAction(owner), m_WholeGroup(wholeGroup) {}
    void DescribeParams() override;
    bool OnStart() override;
    bool IsWholeGroup() const { return m_WholeGroup; }

private:
    bool m_WholeGroup;
};

class WVHAddScore : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHTempUpgrade : public WVHAction {
public:
    static constexpr float kMinSeconds = 1.0f;
    static constexpr float kMaxSeconds = 600.0f;

    using WVHAction::WVHAction;
    bool IsBehaviour() override { return false; }
    bool OnStart() override;
};

class WVHIncAchieveCounter : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHSetFlag : public WVHAction {
public:
    // value: true for "set_flag", false for "unset_flag".
    WVHSetFlag(WVHActor* owner, bool value) : WVHAction(owner), m_Value(value) {}
    void DescribeParams() override;
    bool OnStart() override;
    bool GetValue() const { return m_Value; }

private:
    bool m_Value;
};

class WVHTriggerEventProgress : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

// Registers "give_item", "drop_item", "add_patience", "remove_patience", "add_score",
// "set_flag", "unset_flag", "trigger_event_progress", "set_customer", "set_all_customers",
// "inc_achieve_counter", "queue_item_pickup", "queue_item_pickup_once",
// "dequeue_item_pickup" and "temp_upgrade" (keep semantics).
void RegisterItemScoreActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
