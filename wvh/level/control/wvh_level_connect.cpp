/*
 * Two maker functions, handed to WVHConfig by address, build the level's own controller and
 * customer group behind the framework's base types.
 */
#include "wvh/level/control/wvh_level_connect.h"

#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/floater/wvh_floater.h"
#include "wvh/level/wvh_level.h"

namespace wvh {

namespace {

Made<WVHControllerBase> MakeFrameworkController(WVHLevelBase* level) {
    // The cast also yields null for a null level, so the caller must be ready for an empty result.
    auto* running = dynamic_cast<WVHLevel*>(level);
    return running ? std::make_unique<WVHController>(running) : nullptr;
}

Made<WVHCustomerGroupBase> MakeFrameworkCustomerGroup(WVHLevelBase* level) {
    auto* running = dynamic_cast<WVHLevel*>(level);
    // The group keeps this pointer and reaches its controller and bubbles through it, so the level
    // must outlive the group.
    return running ? std::make_unique<WVHCustomerGroup>(running) : nullptr;
}

}  // namespace

void ConnectLevelLayer() {
    WVHConfig::SetFrameworkControllerMaker(&MakeFrameworkController);
    WVHConfig::SetFrameworkCustomerGroupMaker(&MakeFrameworkCustomerGroup);
    ConnectFloater();
}

}  // namespace wvh
