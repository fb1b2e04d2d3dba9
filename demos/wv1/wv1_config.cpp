#include "demos/wv1/wv1_config.h"

#include "demos/wv1/wv1_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_obj_factory.h"
#include "wvh/ui/wvh_ui_connect.h"

void WV1Config::Install() {
    static WV1Config config;
    wvh::WVHConfig::SetInstance(&config);
    wvh::ConnectUiLayer();
    // The framework's actors, cutscene manager and level-event manager from the first level
    // on, not only once some object has been made.
    wvh::ConnectObjectsLayer();
}

wvh::WVHCustomerGroupBase* WV1Config::CreateCustomerGroup(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return new wv1::WV1CustomerGroup(running);
    return wvh::WVHConfig::CreateCustomerGroup(level);
}
