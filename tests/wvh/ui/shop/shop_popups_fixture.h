#pragma once
// What the prop-menu, profile and buy-item popup tests share: a running level with its
// controller and a test HUD whose upgrade shop counts its menu-counter refreshes, the
// framework's save store on a save folder of the test (no profile yet), the sound
// "product_upgrade" on the dummy audio device, and the popup manager's prompt panel. The
// popups' own panels are written by each suite.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/core/save_test_support.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace shoppopuptest {

// The calls of a popup's completion or buy handler, with whether the popup still had its
// record open at each.
struct HandlerCalls {
    struct Call {
        int32_t eventId;
        ui::UIWidget* widget;
        bool popupOpen;
    };
    std::vector<Call> calls;
    const wvh::WVHPopup* popup = nullptr;

    static bool Record(void* data, int32_t eventId, ui::UIWidget* widget);
    wvh::WVHPopupCallback Callback() { return {this, &HandlerCalls::Record}; }
};

// The HUD's upgrade shop; it counts how often it was asked to refresh its menu counters.
class CountingShop : public wvh::WVHUpgradeUI {
public:
    using WVHUpgradeUI::WVHUpgradeUI;
    void RefreshMenuCounters() override { ++refreshes; }
    int refreshes = 0;
};

// The HUD makes the counting shop and none of the other shop popups.
class ShopConfig : public hudtest::HudConfig {
public:
    using HudConfig::HudConfig;
    wvh::Made<wvh::WVHUpgradeUI> CreateUpgradeUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHUpgradeItemUI> CreateUpgradeItemUI(wvh::WVHLevelBase*) override { return nullptr; }
    wvh::Made<wvh::WVHMenuSelectUI> CreateMenuSelectUI(wvh::WVHLevelBase*) override { return nullptr; }
    wvh::Made<wvh::WVHPropMenuUI> CreatePropMenuUI(wvh::WVHLevelBase*) override { return nullptr; }
};

class ShopPopupsTest : public hudtest::HudLevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Named sprites of 16 x 16 pictures "ui_img/<name>.png", in the sprite registry.
    void AddSprites(std::initializer_list<const char*> names);
    // A profile added through the store, with its picture; it becomes the current one.
    void AddProfile(const std::string& name, const std::string& picture, int32_t difficulty = 0);
    // The popup manager's frame and the UI's: an opened panel becomes visible.
    void Frame();
    CountingShop* Shop() const;
    static ui::UIWidget* Widget(const wvh::WVHPopup& popup, const std::string& name);
    static wvh::WVHSaveData& List() { return wvh::WVHSaveData::Instance(); }
    wvh::WVHGameRMS& Store() { return *m_store; }

    ShopConfig m_shopConfig{&m_Script};
    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<wvh::WVHGameRMS> m_store;
};

}  // namespace shoppopuptest
