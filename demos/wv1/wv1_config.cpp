#include "demos/wv1/wv1_config.h"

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
