#include "demos/wv1/wv1_config.h"

void WV1Config::Install() {
    static WV1Config config;
    wvh::WVHConfig::SetInstance(&config);
}
