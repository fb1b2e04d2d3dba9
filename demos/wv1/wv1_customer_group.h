#pragma once
// WV1CustomerGroup: the game's customer group. It is the framework's group, except that the
// game's level hears when a group shows its order (the first order of the demo stage opens a
// tip), and that a seated group cheers when its work on an order is done.

#include "wvh/level/customers/wvh_customer_group.h"

namespace wv1 {

class WV1CustomerGroup : public wvh::WVHCustomerGroup {
public:
    using WVHCustomerGroup::WVHCustomerGroup;

    // The framework's state entry; entering WAITING with an order then tells a WV1Level.
    void OnStateChanged(const wvh::WVHCustomerState& state) override;
    // A member's work is done: the framework's finish at the table, then the member cheers
    // ("play_anim[cheer]", issued by the table). A take-out group does nothing at all.
    void OnWorkCompleteNonTakeout(wvh::WVHActor* actor) override;

    static constexpr const char* kCheerActions = "play_anim[cheer]";
    static constexpr const char* kCheerLabel = "WV1CustomerGroup::OnWorkCompleteNonTakeout";
};

}  // namespace wv1
