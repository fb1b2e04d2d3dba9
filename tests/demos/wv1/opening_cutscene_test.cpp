// The demo shop's day opens with its cutscene: entering "demo_01" plays the opening in the
// cutscene mode (the guest comes in at the door, the chef walks out to greet her, a fade takes
// the morning light off and the chef goes back behind the counter), with the story panel's
// Skip; once it ends, played out or skipped, the guest has gone, the chef stands on her basic
// waypoint and, past the story marker, the level is in the upgrade shop.
//
// The frame clock follows the test's frames: walks read it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/level/wv1_check_modes.h"
#include "demos/wv1/wv1_level.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/support/ui/left_click.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/objects/cutscene/wvh_cutscene.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"
#include "wvh/ui/modes/wvh_upgrade_mode.h"

namespace opening_cutscene_test {

constexpr float kFrame = 1.0f / 30.0f;
// A minute of frames.
constexpr int kFrames = 60 * 30;

class OpeningCutsceneGl : public demotest::DemoHudShopGl {
protected:
    void SetUp() override {
        demotest::DemoHudShopGl::SetUp();
        if (HasFatalFailure()) return;
        // The popup manager keeps the dim panel an earlier suite gave it through its Clear,
        // though that panel went with the UI manager's panels: the story panel opens undimmed.
        gameflow::UIPopupManager::Instance().SetDimPanel(nullptr);
        util::Clock::Instance().SetTimeSource([this] { return m_now; });
        util::Clock::Instance().Init();
        m_Level->SetCamera({0.0f, 0.0f}, demotest::kZoom);
        ASSERT_TRUE(m_Level->SetStage("demo_01"));
        Step();
    }
    void TearDown() override {
        m_Level.reset();
        util::Clock::Instance().SetTimeSource({});
        util::Clock::Instance().Init();
        demotest::DemoHudShopGl::TearDown();
    }

    void Step() {
        m_now += kFrame;
        util::Clock::Instance().Tick();
        m_Level->Tick(kFrame);
        gameflow::UIPopupManager::Instance().Tick(kFrame);
        ui::UIManager::GetInstance().Tick(kFrame);
    }

    std::string ModeName() const { return m_Level->GetCurrentMode() ? m_Level->GetCurrentMode()->GetName() : ""; }
    wvh::WVHCutscene* Cutscene() const {
        wvh::WVHCutsceneManager* manager = m_Level->GetCutsceneManager();
        return manager ? manager->GetCutscene() : nullptr;
    }
    std::string Section() const {
        const wvh::WVHCutscene* cutscene = Cutscene();
        return cutscene && cutscene->GetSection() ? cutscene->GetSection()->name.name : "";
    }
    wvh::WVHActor* Actor(const char* name) { return m_Level->FindActor(names::HashedName(name), false); }

    // The level plays the opening in the cutscene mode of the level-start trigger.
    void ExpectOpening() {
        const auto* mode = dynamic_cast<const wvh::WVHCutsceneExclusiveMode*>(m_Level->GetCurrentMode());
        ASSERT_NE(mode, nullptr) << ModeName();
        EXPECT_EQ(mode->GetName(), std::string(wvh::WVHCutsceneExclusiveMode::kName));
        EXPECT_EQ(mode->GetTriggerName(), "LevelStart");
        EXPECT_TRUE(mode->HasPlayed());
        ASSERT_TRUE(m_Level->IsCutscenePlaying());
        EXPECT_EQ(Section(), "opening");
        EXPECT_NE(Actor("Guest"), nullptr);
        EXPECT_TRUE(gameflow::UIPopupManager::Instance().IsPopupOpen("story"));
    }
    // After the opening: the guest gone, the chef on her basic waypoint, the upgrade shop.
    void ExpectTheShopBeforeTheDay() {
        // The story marker between them passes in a frame.
        EXPECT_EQ(ModeName(), wv1::WV1CheckStory::kName);
        Step();
        EXPECT_EQ(ModeName(), wvh::WVHUpgradeMode::kName);
        EXPECT_FALSE(m_Level->IsCutscenePlaying());
        EXPECT_EQ(Actor("Guest"), nullptr);
        wvh::WVHActor* chef = Actor("Chef");
        ASSERT_NE(chef, nullptr);
        EXPECT_EQ(chef->GetTileX(), 10);
        EXPECT_EQ(chef->GetTileY(), 9);
        EXPECT_FALSE(gameflow::UIPopupManager::Instance().IsPopupOpen("story"));
    }

    double m_now = 50.0;
    std::unique_ptr<wv1::WV1Level> m_Level = std::make_unique<wv1::WV1Level>();
};

TEST_F(OpeningCutsceneGl, TheOpeningPlaysOnTheShopFloorThenTheUpgradeShopFollows) {
    ExpectOpening();
    if (HasFatalFailure()) return;

    std::vector<std::string> sections{Section()};
    bool metInTheRoom = false;
    for (int frame = 0; frame < kFrames && ModeName() == wvh::WVHCutsceneExclusiveMode::kName; ++frame) {
        Step();
        const std::string section = Section();
        if (section.empty() || section == sections.back()) continue;
        sections.push_back(section);
        if (section == "opening_greeting") {
            // Both walked to their tiles of the room's floor.
            wvh::WVHActor* chef = Actor("Chef");
            wvh::WVHActor* guest = Actor("Guest");
            ASSERT_NE(chef, nullptr);
            ASSERT_NE(guest, nullptr);
            metInTheRoom = chef->GetTileX() == 13 && chef->GetTileY() == 10 && guest->GetTileX() == 15 &&
                           guest->GetTileY() == 11;
        }
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"opening", "opening_greeting", "opening_end"}));
    EXPECT_TRUE(metInTheRoom);
    ASSERT_NE(m_Level->GetCutsceneManager(), nullptr);
    EXPECT_FALSE(m_Level->GetCutsceneManager()->GetResult()) << "played out, not skipped";
    ExpectTheShopBeforeTheDay();
}

TEST_F(OpeningCutsceneGl, TheStoryPanelsSkipEndsTheOpeningAndTheUpgradeShopFollows) {
    ExpectOpening();
    if (HasFatalFailure()) return;
    for (int frame = 0; frame < 10; ++frame) Step();
    ASSERT_EQ(Section(), "opening");
    gameflow::UIPopup* story = Cutscene()->GetStoryPanel();
    ASSERT_NE(story, nullptr);
    // The strip along the bottom of the screen, over the scene in its own light.
    EXPECT_TRUE(story->IsNoDim());
    ui::UIWidget* skip = story->GetWidget("btn_skip");
    ASSERT_NE(skip, nullptr);
    // Widgets are placed in fractions of the screen.
    const math::Vec2 at = skip->GetCenter();
    EXPECT_LT(at.x, 0.2f);
    EXPECT_GT(at.y, 0.86f);
    EXPECT_LT(at.y, 1.0f);
    // A player's click there.
    uitest::LeftClick(ui::UIManager::GetInstance(), at);
    EXPECT_TRUE(Cutscene() == nullptr || Cutscene()->WasSkipped());

    for (int frame = 0; frame < 30 && ModeName() == wvh::WVHCutsceneExclusiveMode::kName; ++frame) Step();
    ASSERT_NE(m_Level->GetCutsceneManager(), nullptr);
    EXPECT_TRUE(m_Level->GetCutsceneManager()->GetResult());
    ExpectTheShopBeforeTheDay();
}

}  // namespace opening_cutscene_test
