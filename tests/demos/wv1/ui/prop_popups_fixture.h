#pragma once
// What the tests of the game's prop-menu popups share: a running framework level (real
// controller, the framework's HUD with the inventory orientation a test sets, the game's
// prop-menu popup from the game's factory) on the sprite tests' recording renderer, the
// process's UI and popup managers emptied, in a temporary working folder with small tables:
//
//   slot 1 "Teas":    TeaPot (Tea: the suits like it first, the casuals too) / CakeStand (Cake: casuals)
//   slot 2 "Scones":  SconeBasket (Scone: casuals) / CoffeeUrn (Coffee: suits)
//   slot 3 "Jams":    JamJar (Jam: suits) / FudgeTray (Fudge: nobody)
//   slot 4 "Soups":   SoupPot (Soup: suits) / PieDish (Pie: suits)
//   slot 5 "Buns":    BunTray (Bun: nobody) / ToastRack (Toast: suits)
//   slot 6 "Muffins": MuffinTin (Muffin: casuals) / BagelBin (Bagel: suits), from stage 2 on
//
// The menu-select panel "ui/menu_item.ui" (with or without "ui_menu_bg"), the prop-menu panel
// "ui/menu_screen.ui" and the popup manager's prompt "ui/prompt.ui" are written by the
// fixture. Tips the factory makes record how they were filled and drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hints/wvh_tip_popup_ui.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace wvh {
class WVHPopup;
class WVHProp;
}  // namespace wvh

namespace propuitest {

// The framework's tip, with what it was filled with and how often it was drawn.
class RecordingTip : public wvh::WVHTipPopupUI {
public:
    using WVHTipPopupUI::WVHTipPopupUI;
    void Show(const std::string& style, const std::u16string& text, const std::u16string& title, wvh::WVHObj* attention,
              const wvh::WVHPopupCallback& callback, const math::Vec2& position, float textWidth,
              bool noDarkening) override;
    void Render(const math::Vec2& camera, float zoom) override;

    int32_t shows = 0;
    std::string style;
    std::u16string text;
    std::u16string title;
    wvh::WVHObj* attention = nullptr;
    math::Vec2 position{0.0f, 0.0f};
    float textWidth = 0.0f;
    bool noDarkening = true;
    int32_t renders = 0;
};

// The HUD with its inventory strip's orientation set by the test.
class TestHud : public wvh::WVHGameUI {
public:
    using WVHGameUI::WVHGameUI;
    bool IsInventoryHorizontal() const override { return horizontal; }
    bool horizontal = true;
};

// The game's factory, with the test HUD, recording tips and none of the HUD's other popups.
class PopupConfig : public wv1::WV1Config {
public:
    wvh::Made<wvh::WVHGameUIBase> CreateGameUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHTipPopup> CreateTipPopup(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHEndLevelUI> CreateEndLevelUI(wvh::WVHLevelBase*) override { return nullptr; }
    wvh::Made<wvh::WVHUpgradeUI> CreateUpgradeUI(wvh::WVHLevelBase*) override { return nullptr; }
    wvh::Made<wvh::WVHUpgradeItemUI> CreateUpgradeItemUI(wvh::WVHLevelBase*) override { return nullptr; }
    wvh::Made<wvh::WVHFoldoutMenuGame> CreateFoldoutMenuGame(wvh::WVHLevelBase*) override { return nullptr; }
    wvh::Made<wvh::WVHMenuSelectUI> CreateMenuSelectUI(wvh::WVHLevelBase*) override { return nullptr; }
    wvh::Made<wvh::WVHMinigameUIBase> CreateMinigameUI(wvh::WVHLevelBase*) override { return nullptr; }
};

// The framework level on a stage record the test sets.
class TestLevel : public wvh::WVHLevel {
public:
    ~TestLevel() override { m_Stage = nullptr; }
    void UseStage(const wvh::WVHStagesInfo* stage) { m_Stage = stage; }
    // The stage's star goals at that difficulty become the level's.
    void UseDifficulty(int32_t difficulty) {
        m_StageDifficulty = difficulty;
        SetStarThresholds();
    }
};

class PropPopupsTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the menu-select panel, with or without the tip's anchor "ui_menu_bg"; the
    // popups made afterwards use it.
    void WriteMenuItemPanel(bool withTipAnchor);
    // The string table with the tip's and the prompt's texts.
    void UseTexts();
    // A prop of the Props table on tile (x, y) of the level.
    wvh::WVHProp* AddProp(const std::string& kind, int32_t x, int32_t y);
    // The data names of the level's props in that slot, in scene order.
    std::vector<std::string> PropsInSlot(int32_t slot);
    // The popup and UI managers' frame: requested popups open and close.
    void Frame();
    bool IsPromptOpen() const;
    // The prompt's message as shown.
    std::u16string PromptMessage() const;

    static const wvh::WVHPropMenuInfo* Entry(const char* name);
    static ui::UIWidget* Widget(const wvh::WVHPopup& popup, const std::string& name);
    TestHud& Hud() const;
    gameflow::UIPopupManager& Popups() const { return gameflow::UIPopupManager::Instance(); }
    ui::UIManager& UI() const { return ui::UIManager::GetInstance(); }

    PopupConfig m_config;
    wvh::WVHStagesInfo m_Stage;
    std::unique_ptr<TestLevel> m_Level;

private:
    void WritePanel(const std::string& file, const std::string& name, const std::string& children);
};

}  // namespace propuitest
