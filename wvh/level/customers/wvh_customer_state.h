#pragma once
// The ten named customer states. A customer state is a hashed name compared by its
// case-insensitive hash, so "waiting" and "WAITING" are one state; members may also hold other
// names ("new", "PAID_COMPLETE", anything the customer-logic data sets).

#include "engine/core/names/name_hash.h"

namespace wvh {

using WVHCustomerState = names::HashedName;

namespace customer_state {

// Made once, on first use, in this order.
const WVHCustomerState& START();
const WVHCustomerState& WAITING();
const WVHCustomerState& WAITING_PROP();
const WVHCustomerState& WORKING();
const WVHCustomerState& WORK_DONE();
const WVHCustomerState& WAITING_TO_PAY();
const WVHCustomerState& WAITING_IN_QUEUE();
const WVHCustomerState& PAID();
const WVHCustomerState& DONE();
const WVHCustomerState& FAILURE();

}  // namespace customer_state

}  // namespace wvh
