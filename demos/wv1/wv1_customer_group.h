#pragma once
// WV1CustomerGroup: the game's customer group. It is the framework's group, except that the
// game's level hears when a group shows its order (the first order of the demo stage opens a
// tip).

#include "wvh/level/customers/wvh_customer_group.h"

namespace wv1 {

class WV1CustomerGroup : public wvh::WVHCustomerGroup {
public:
    using WVHCustomerGroup::WVHCustomerGroup;

    // The framework's state entry; entering WAITING with an order then tells a WV1Level.
    void OnStateChanged(const wvh::WVHCustomerState& state) override;
};

}  // namespace wv1
