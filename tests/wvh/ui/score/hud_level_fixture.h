#pragma once
// What the score-bar and popup tests share: a level of the controller tests whose star goals a
// test sets, made through a factory whose HUD is a test HUD (its inventory orientation set by
// the test, its star celebrations recorded, its score steps callable one by one), the
// process's UI and popup managers emptied, on the sprite tests' recording renderer (1000 x 500)
// in a temporary working folder where the tests write their panel files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/wvh/level/control/control_fixture.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace fonts { class Font; }

namespace hudtest {

// The HUD with its score steps in reach.
class TestHud : public wvh::WVHGameUI {
public:
    explicit TestHud(wvh::WVHLevel* level) : WVHGameUI(level) {}
    // Takes its panel out of the UI manager, so that the next HUD loads the panel file anew.
    ~TestHud() override;

    // The HUD panel "gamescreen" (loaded from "ui/gamescreen.ui" when the HUD has none yet).
    void UsePanel();
    ui::UIWidget* Widget(const std::string& name) const;

    bool IsInventoryHorizontal() const override { return horizontal; }
    void OnStarReached(int32_t tier) override {
        reached.push_back(tier);
        WVHGameUI::OnStarReached(tier);
    }

    void ResetScore() { ResetScoreDisplay(); }
    void CountUp(float dt) { CountUpScore(dt); }
    void UpdateScore() { UpdateScoreDisplay(); }
    void TickMarqueeBy(float dt) { TickMarquee(dt); }
    void DrawMarquee() { RenderMarquee(); }
    void SetDisplayedScore(int32_t score) { m_DisplayedScore = score; }
    // A marquee as a star celebration starts it, with a font of the test's.
    void StartMarquee(const std::u16string& text, fonts::Font* font) {
        m_MarqueeText = text;
        m_MarqueeFont = font;
        m_MarqueeTimer.Start(2.0f);
    }

    bool horizontal = false;
    std::vector<int32_t> reached;
};

// The controller with its level clock in reach.
class ClockController : public controltest::ExposedController {
public:
    explicit ClockController(wvh::WVHLevel* level) : ExposedController(level) {}
    // The level's day at that progress (0 opening, 1 closing) of a 100 s clock.
    void SetDayProgress(float progress) {
        m_LevelClock.Start(100.0f);
        m_LevelClock.m_remaining = 100.0f * (1.0f - progress);
    }
};

class HudConfig : public controltest::ControlConfig {
public:
    using ControlConfig::ControlConfig;
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHGameUIBase> CreateGameUI(wvh::WVHLevelBase* level) override;
};

class HudLevel : public controltest::ControlLevel {
public:
    void SetGoals(int32_t one, int32_t two, int32_t three) {
        m_StarThreshold[0] = one;
        m_StarThreshold[1] = two;
        m_StarThreshold[2] = three;
    }
};

class HudLevelTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the level's content (controller and HUD); the HUD takes "ui/gamescreen.ui" when
    // the test wrote one.
    void StartLevel();
    // A full-screen panel "ui/<file>.ui" named `name` with the given children (Lua table items).
    void WritePanel(const std::string& file, const std::string& name, const std::string& children,
                    const std::string& size = "{ 1, 1 }");
    TestHud& Hud();
    ClockController& Controller();
    gameflow::UIPopupManager& Popups() const { return gameflow::UIPopupManager::Instance(); }
    ui::UIManager& UI() const { return ui::UIManager::GetInstance(); }

    controltest::GroupScript m_Script;
    HudConfig m_config{&m_Script};
    wvh::WVHStagesInfo m_Stage;
    std::unique_ptr<HudLevel> m_Level;
};

}  // namespace hudtest
