// The UI layer's connection to the framework factory.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_game.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_main.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace {

TEST(UiConnect, FactoryMakesTheFrameworkHudOnlyForARunningLevel) {
    // The maker is set through a static call, so one left behind by an earlier test would make the
    // null check below fail; clearing it first rules that out.
    wvh::WVHConfig::SetFrameworkGameUIMaker(nullptr);
    wvh::WVHLevel level;
    std::unique_ptr<wvh::WVHGameUIBase> before = wvh::WVHConfig::Instance().CreateGameUI(&level);
    EXPECT_EQ(before, nullptr);

    wvh::ConnectUiLayer();
    std::unique_ptr<wvh::WVHGameUIBase> hud = wvh::WVHConfig::Instance().CreateGameUI(&level);
    // The cast gives null for a missing HUD as well as for one of another type, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<wvh::WVHGameUI*>(hud.get()), nullptr);
    // Even with the maker connected, no level means no HUD.
    EXPECT_EQ(wvh::WVHConfig::Instance().CreateGameUI(nullptr), nullptr);
    uitest::DisconnectUiMakers();
}

TEST(UiConnect, FactoryMakesTheFrameworksSlideOutMenus) {
    // Both makers are cleared, but only the main menu's null result is checked before connecting.
    wvh::WVHConfig::SetFrameworkFoldoutMenuGameMaker(nullptr);
    wvh::WVHConfig::SetFrameworkFoldoutMenuMainMaker(nullptr);
    wvh::WVHLevel level;
    EXPECT_EQ(wvh::WVHConfig::Instance().CreateFoldoutMenuMain(), nullptr);

    wvh::ConnectUiLayer();
    std::unique_ptr<wvh::WVHFoldoutMenuGame> game = wvh::WVHConfig::Instance().CreateFoldoutMenuGame(&level);
    EXPECT_NE(game, nullptr);
    // Outside a running level there is nothing to pause.
    EXPECT_EQ(wvh::WVHConfig::Instance().CreateFoldoutMenuGame(nullptr), nullptr);
    // Unlike the in-game menu, the main menu is made without a level.
    std::unique_ptr<wvh::WVHFoldoutMenuMain> main = wvh::WVHConfig::Instance().CreateFoldoutMenuMain();
    EXPECT_NE(main, nullptr);
    uitest::DisconnectUiMakers();
}

}  // namespace
