/*
 * Holds one shared set of state objects and hands out const references into it. Each accessor goes
 * through All(), so whichever is called first builds the whole set, and later calls return the
 * same objects.
 */
#include "wvh/level/customers/wvh_customer_state.h"

namespace wvh::customer_state {

namespace {

// The process-wide constants, made together on first use.
struct States {
    WVHCustomerState start{"START"};
    WVHCustomerState waiting{"WAITING"};
    WVHCustomerState waitingProp{"WAITING_PROP"};
    WVHCustomerState working{"WORKING"};
    WVHCustomerState workDone{"WORK_DONE"};
    WVHCustomerState waitingToPay{"WAITING_TO_PAY"};
    WVHCustomerState waitingInQueue{"WAITING_IN_QUEUE"};
    WVHCustomerState paid{"PAID"};
    WVHCustomerState done{"DONE"};
    WVHCustomerState failure{"FAILURE"};
};

// The function-local static is built on the first call, with the language guarding against two
// threads building it at once, so a static initialiser elsewhere may already use the accessors.
const States& All() {
    static const States states;
    return states;
}

}  // namespace

const WVHCustomerState& START() { return All().start; }
const WVHCustomerState& WAITING() { return All().waiting; }
const WVHCustomerState& WAITING_PROP() { return All().waitingProp; }
const WVHCustomerState& WORKING() { return All().working; }
const WVHCustomerState& WORK_DONE() { return All().workDone; }
const WVHCustomerState& WAITING_TO_PAY() { return All().waitingToPay; }
const WVHCustomerState& WAITING_IN_QUEUE() { return All().waitingInQueue; }
const WVHCustomerState& PAID() { return All().paid; }
const WVHCustomerState& DONE() { return All().done; }
const WVHCustomerState& FAILURE() { return All().failure; }

}  // namespace wvh::customer_state
