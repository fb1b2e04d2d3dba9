#include "demos/wv1/wv1_config.h"

#include "wvh/ui/wvh_ui_connect.h"

void WV1Config::Install() {
    static WV1Config config;
    wvh::WVHConfig::SetInstance(&config);
    wvh::ConnectUiLayer();
}
