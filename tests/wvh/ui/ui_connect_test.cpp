// The UI layer's connection to the framework factory.
#include <gtest/gtest.h>

#include <memory>

#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace {

TEST(UiConnect, FactoryMakesTheFrameworkHudOnlyForARunningLevel) {
    wvh::WVHConfig::SetFrameworkGameUIMaker(nullptr);
    wvh::WVHLevel level;
    std::unique_ptr<wvh::WVHGameUIBase> before(wvh::WVHConfig::Instance().CreateGameUI(&level));
    EXPECT_EQ(before, nullptr);

    wvh::ConnectUiLayer();
    std::unique_ptr<wvh::WVHGameUIBase> hud(wvh::WVHConfig::Instance().CreateGameUI(&level));
    EXPECT_NE(dynamic_cast<wvh::WVHGameUI*>(hud.get()), nullptr);
    EXPECT_EQ(wvh::WVHConfig::Instance().CreateGameUI(nullptr), nullptr);
}

}  // namespace
