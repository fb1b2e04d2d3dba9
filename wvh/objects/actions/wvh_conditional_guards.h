#pragma once
// The guards: actions that answer a yes-or-no question when they start and finish at once.
// A false answer drops the rest of their set from the owner's queue.
//   "check_flag[flag]" / "check_notflag[flag]"  a level flag is set / not set (an empty name
//                                               is a flag that is not set)
//   "check_prop_state[state]"                   the issuing prop is in that state
//   "check_patience[hearts]"                    the owner's customer group has that many hearts
//   "check_has_seat"                            the owner's customer group has a table with seats
//   "check_inv_full"                            the player's inventory is full
//   "verify_item[item]"                         the player holds the item
//   "verify_cneed[item]"                        the item is in the order of the customer group
//                                               that uses the issuing prop
// "verify_item" and "verify_cneed" without an item check the issuing prop's GrantItem; with
// neither (no issuing prop counts as no GrantItem) they log and answer false.

#include <string>

#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHCheckFlag : public WVHAction {
public:
    // expectSet: true for "check_flag", false for "check_notflag".
    WVHCheckFlag(WVHActor* owner, bool expectSet) : WVHAction(owner), m_ExpectSet(expectSet) {}

    void DescribeParams() override;
    bool OnStart() override;

private:
    bool m_ExpectSet;
};

class WVHCheckPropState : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    // Without an issuing prop the state counts as empty, so only an empty parameter matches.
    bool OnStart() override;
};

class WVHCheckPatience : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    // False for an empty parameter and without a group.
    bool OnStart() override;
};

class WVHCheckSeating : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool IsBehaviour() override { return false; }
    bool OnStart() override;
};

class WVHCheckInvFull : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool IsBehaviour() override { return false; }
    bool OnStart() override;
};

class WVHVerifyItem : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHVerifyCustomerNeed : public WVHAction {
public:
    using WVHAction::WVHAction;
    // The item goes through the controller's prop-menu replacement before the order is read.
    bool OnStart() override;
};

}  // namespace wvh
