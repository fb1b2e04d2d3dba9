#pragma once
// What the shop-page and menu-select tests share: the running level of the HUD tests (real
// controller and HUD, process-wide UI and popup managers, the sprite tests' recording
// renderer) whose factory makes the real shop page and menu-select popup and a prop-menu
// popup that counts its openings; small Items, Customers, Props, PropMenu, Decos and
// MapRegions tables; pictures of known sizes for every image the popups set; a save store
// with a current profile; and the two panels "ui/upgrade_menu.ui" and "ui/menu_item.ui" with
// the widgets the popups fill in (three forecast slots).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/save/game_rms.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/wvh/anns_store.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/shop/wvh_menu_select_ui.h"
#include "wvh/ui/shop/wvh_prop_menu_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace shoptest {

// The prop-menu popup counts its openings and opens nothing.
class CountingPropMenu : public wvh::WVHPropMenuUI {
public:
    using WVHPropMenuUI::WVHPropMenuUI;
    void Show() override { ++shows; }
    int32_t shows = 0;
};

class ShopConfig : public hudtest::HudConfig {
public:
    using HudConfig::HudConfig;
    wvh::Made<wvh::WVHUpgradeUI> CreateUpgradeUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHMenuSelectUI> CreateMenuSelectUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHPropMenuUI> CreatePropMenuUI(wvh::WVHLevelBase* level) override;
};

class ShopTest : public hudtest::HudLevelTest {
protected:
    // The forecast slots of the page's panel.
    static constexpr int32_t kSlots = 3;

    void SetUp() override;
    void TearDown() override;

    // Writes and loads a table file.
    template <class Table>
    void Load(const std::string& text) {
        WriteFile(Table::kFileName, text);
        Table::Instance().Load();
    }
    // A prop or decoration of the tables placed on tile (x, y) of the level.
    wvh::WVHProp* AddProp(const std::string& kind, int32_t x, int32_t y);
    wvh::WVHDeco* AddDeco(const std::string& kind, int32_t x, int32_t y);
    // The popup and UI managers' frame: a requested popup opens.
    void Frame();

    wvh::WVHUpgradeUI& Shop();
    wvh::WVHMenuSelectUI& MenuSelect();
    CountingPropMenu& PropMenu();
    static wvh::WVHProfile& Profile();
    // A widget of an open popup; null when the popup or the widget is missing.
    static ui::UIWidget* Widget(const wvh::WVHPopup& popup, const std::string& name);
    static std::string Text(const wvh::WVHPopup& popup, const std::string& name);
    static bool Visible(const wvh::WVHPopup& popup, const std::string& name);
    // The name of the widget's state-0 image ("" for none).
    static std::string Image(const wvh::WVHPopup& popup, const std::string& name);

    ShopConfig m_shopConfig{&m_Script};
    wvhtest::AnnsStore m_store;
};

}  // namespace shoptest
