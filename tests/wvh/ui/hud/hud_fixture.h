#pragma once
// What the HUD tests share: a working folder with a small "ui/gamescreen.ui", Items and
// effect tables and pictures of known sizes (the sprite tests' recording renderer), a level
// on a 10 x 10 grid of 0.05 tiles with a stage, the real controller with its slots and
// auto-form state in reach, a framework factory whose popups open and close on a flag, and a
// HUD whose auto-form bubble writes down what it is asked.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widget/widget.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_autoform_bubble.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace gameuitest {

constexpr float kTile = 0.05f;

class HudController : public wvh::WVHController {
public:
    using WVHController::WVHController;
    void SetCapacity(int32_t capacity) { m_InventoryCapacity = capacity; }
    // The six slots, "" for an empty one; fewer names leave the rest empty.
    void SetSlots(const std::vector<std::string>& names);
    void SetPending(int32_t slot, const std::vector<std::string>& items) {
        m_PendingAutoformSlot = slot;
        m_PendingAutoform = items;
    }
    void SetScores(int32_t score, int32_t silver) {
        m_Score = score;
        m_SilverScore = silver;
    }
    // The share of the level's day that has passed (0 at 9:00, 1 at 21:00).
    void SetDayProgress(float progress) {
        m_LevelClock.Start(100.0f);
        m_LevelClock.m_remaining = 100.0f * (1.0f - progress);
    }
    void OnInventoryItemDiscarded() override { ++discards; }
    int32_t discards = 0;
};

class HudLevel : public wvh::WVHLevel {
public:
    HudLevel();
    ~HudLevel() override;
    void UseStage(const wvh::WVHStagesInfo* stage) { m_Stage = stage; }
    // The level's own controller comes back for the teardown.
    void UseController(wvh::WVHControllerBase* controller) { LendController(controller); }
};

// Popups that are open while their flag is set; Show sets it and counts.
template <class Kind>
class FlagPopup : public Kind {
public:
    explicit FlagPopup(wvh::WVHLevel* level) : Kind(level) {}
    void Show() override {
        open = true;
        ++shows;
    }
    void Hide() override { open = false; }
    bool IsOpen() const override { return open; }
    void Tick(float) override { ++ticks; }
    bool open = false;
    int32_t shows = 0;
    int32_t ticks = 0;
};

class FlagEventPopup : public wvh::WVHMinigameUIBase {
public:
    void SetEvent(const wvh::WVHEventInfo*) override {}
    void ResetProgress() override {}
    void Show() override { open = true; }
    void Hide() override { open = false; }
    void SetPartProgress(int32_t, float) override {}
    bool open = false;
};

// Makes the popups only while makePopups is on.
class HudConfig : public wvh::WVHConfig {
public:
    wvh::Made<wvh::WVHEndLevelUI> CreateEndLevelUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHUpgradeUI> CreateUpgradeUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHUpgradeItemUI> CreateUpgradeItemUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHFoldoutMenuGame> CreateFoldoutMenuGame(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHMenuSelectUI> CreateMenuSelectUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHPropMenuUI> CreatePropMenuUI(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHMinigameUIBase> CreateMinigameUI(wvh::WVHLevelBase* level) override;
    bool makePopups = false;
};

// Writes "<call>" per call the HUD makes; it plays nothing, so it never finishes.
class RecordingBubble : public wvh::WVHAutoFormBubble {
public:
    explicit RecordingBubble(std::vector<std::string>* journal) : m_journal(journal) {}
    void SetState(int32_t state, const std::vector<std::string>& items) override;
    void Tick(float) override { m_journal->push_back("Tick"); }
    void Render(const math::Vec2&, float) override { m_journal->push_back("Render"); }

private:
    std::vector<std::string>* m_journal;
};

class TestHUD : public wvh::WVHGameUI {
public:
    using WVHGameUI::WVHGameUI;
    using WVHGameUI::FindWidget;
    std::vector<std::string> bubbleCalls;

protected:
    std::unique_ptr<wvh::WVHAutoFormBubble> CreateAutoFormBubble() override {
        return std::make_unique<RecordingBubble>(&bubbleCalls);
    }
};

class HudTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the panel with these inventory_bg pictures and slot count; then MakeHUD.
    void WritePanel(const std::string& background, int32_t slots);
    void MakeHUD();
    ui::UIWidget* Widget(const std::string& name);
    const wvh::WVHItemInfo* Item(const std::string& name);
    // A prop (not in the level's list) standing on tile (x, y).
    wvh::WVHProp* Prop(int32_t x, int32_t y);
    template <class Kind>
    FlagPopup<Kind>* Popup(int32_t index) {
        return dynamic_cast<FlagPopup<Kind>*>(hud->GetPopup(index));
    }

    HudConfig config;
    wvh::WVHStagesInfo stage;
    std::unique_ptr<HudLevel> level;
    std::unique_ptr<HudController> controller;
    std::unique_ptr<TestHUD> hud;
    std::vector<std::unique_ptr<wvh::WVHProp>> props;
};

}  // namespace gameuitest
