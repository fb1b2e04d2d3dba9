// The cutscene mode over a running level with the real cutscene manager and the UI layer's
// HUD: without a manager it passes untouched; a trigger that plays nothing stops the shop and
// lets it go on at once; a played trigger hides the cutscene props when it asks, fades in
// from black when the mode was made so, hides the HUD, ends with the cutscene and resets the
// actors when the trigger asks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/ui/widget/widget.h"
#include "tests/wvh/ui/modes/shop_modes_fixture.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"

namespace cutscene_mode_test {

constexpr float kFrame = 0.05f;

// The stage's triggers: the opening one with the default flags (hide the props, reset the
// actors), the one after the upgrades with neither. Their cutscene section does not exist:
// the manager still answers that it played them, and the test says whether one plays.
constexpr const char* kTriggers =
    "CutsceneTriggers = {\n"
    "  { Name = 'opening', Level = 's1', Logic = 'LevelStart', TriggerCutscene = 'intro' },\n"
    "  { Name = 'shopping', Level = 's1', Logic = 'EndUpgradeMode', TriggerCutscene = 'intro',"
    "    ShouldHideProps = false, ShouldResetActors = false },\n"
    "  { Name = 'elsewhere', Level = 's2', Logic = 'EndPropMenuMode', TriggerCutscene = 'intro' },\n"
    "}\n";

class CutsceneModeTest : public modestest::ShopModesTest {
protected:
    void SetUp() override {
        ShopModesTest::SetUp();
        WritePanel("gamescreen", "gamescreen",
                   "{ Name = \"button_pause\", Pos = { 0.9, 0.0 }, Size = { 0.05, 0.05 } },");
        WriteFile(wvh::WVHCutsceneTriggerData::kFileName, kTriggers);
        StartLevel();
        Hud().horizontal = true;
        ASSERT_NE(m_Level->GetCutsceneManager(), nullptr);
        m_Level->GetCutsceneManager()->LoadTriggers(m_Level.get());
        m_Prop = AddCountingProp("Crate", 2, 2);
        m_Actor = AddCountingActor("Chef", 3, 2);
        m_curtain = AddProp("Curtain", 4, 2);
    }
    void Make(const std::string& trigger, bool fadeIn) {
        m_Mode = std::make_unique<wvh::WVHCutsceneExclusiveMode>(m_Level.get(), trigger, fadeIn);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            float step = kFrame;
            m_Mode->Tick(step);
        }
    }
    bool HudShown() { return Hud().GetPanel() && Hud().GetPanel()->IsVisible(); }
    bool PauseShown() { return Hud().Widget("button_pause") && Hud().Widget("button_pause")->IsVisible(); }

    std::unique_ptr<wvh::WVHCutsceneExclusiveMode> m_Mode;
    modestest::CountingProp* m_Prop = nullptr;
    modestest::CountingActor* m_Actor = nullptr;
    wvh::WVHProp* m_curtain = nullptr;
};

TEST_F(CutsceneModeTest, WithoutACutsceneManagerTheModeEndsAtOnceAndTouchesNothing) {
    Shop().DropCutsceneManager();
    const uint32_t clears = vfx::VFXSystem::Instance().GetClearCount();
    Make("LevelStart", true);
    m_Mode->OnEnter();
    EXPECT_TRUE(m_Mode->IsFinished());
    EXPECT_FALSE(m_Mode->HasPlayed());
    EXPECT_FALSE(m_Mode->IsFading());
    EXPECT_EQ(vfx::VFXSystem::Instance().GetClearCount(), clears);
    EXPECT_EQ(m_Prop->stops + m_Actor->stops, 0);
    m_Mode->OnExit();
    EXPECT_EQ(m_Prop->resumes + m_Actor->resumes, 0);
    EXPECT_TRUE(Shop().resets.empty());
    EXPECT_TRUE(HudShown());
}

// A trigger the stage does not have (or one of another stage) plays nothing: the shop that
// the mode stopped goes on straight away, and leaving the mode changes nothing more.
TEST_F(CutsceneModeTest, ATriggerThatPlaysNothingEndsAtOnceAndResumesWhatItStopped) {
    for (const char* trigger : {"LevelEnd", "EndPropMenuMode"}) {
        SCOPED_TRACE(trigger);
        m_Prop->stops = m_Prop->resumes = m_Actor->stops = m_Actor->resumes = 0;
        const uint32_t clears = vfx::VFXSystem::Instance().GetClearCount();
        Make(trigger, true);
        m_Mode->OnEnter();
        EXPECT_TRUE(m_Mode->IsFinished());
        EXPECT_FALSE(m_Mode->HasPlayed());
        EXPECT_FALSE(m_Mode->IsFading());
        EXPECT_GT(vfx::VFXSystem::Instance().GetClearCount(), clears) << "the effects ended";
        EXPECT_EQ(m_Prop->stops, 1);
        EXPECT_EQ(m_Actor->stops, 1);
        EXPECT_EQ(m_Prop->resumes, 1);
        EXPECT_EQ(m_Actor->resumes, 1);
        EXPECT_TRUE(m_curtain->IsVisible());
        EXPECT_TRUE(HudShown());
        EXPECT_EQ(OverlayDraws(*m_Mode).size(), 0u);
        m_Mode->OnExit();
        EXPECT_EQ(m_Prop->resumes, 1);
        EXPECT_EQ(m_Actor->resumes, 1);
        EXPECT_TRUE(Shop().resets.empty());
    }
}

// The opening trigger hides the cutscene props and resets the actors at the end; the one after
// the upgrades does neither. The fade in from black runs only for a mode made with it.
TEST_F(CutsceneModeTest, APlayedTriggerRunsUntilTheCutsceneEndsWithItsFlagsAndTheFadeAsked) {
    struct Case {
        const char* trigger;
        bool fadeIn;
        bool hides;
        bool resets;
    };
    const Case cases[] = {{"LevelStart", false, true, true}, {"EndUpgradeMode", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        m_Prop->stops = m_Prop->resumes = m_Actor->stops = m_Actor->resumes = 0;
        Shop().resets.clear();
        Shop().cutscene = true;
        m_Level->Pause();
        Make(c.trigger, c.fadeIn);
        m_Mode->OnEnter();
        EXPECT_TRUE(m_Mode->HasPlayed());
        EXPECT_FALSE(m_Mode->IsFinished());
        EXPECT_EQ(m_curtain->IsVisible(), !c.hides);
        EXPECT_EQ(m_Prop->stops + m_Actor->stops, 2);
        EXPECT_EQ(m_Prop->resumes + m_Actor->resumes, 0);
        EXPECT_FALSE(m_Level->IsPaused());
        EXPECT_FALSE(HudShown()) << "beside a horizontal inventory bar the HUD goes";
        EXPECT_FALSE(PauseShown());
        EXPECT_EQ(m_Mode->IsFading(), c.fadeIn);
        if (c.fadeIn) {
            EXPECT_EQ(OverlayAlpha(*m_Mode), 255);
            Run(10);
            EXPECT_NEAR(OverlayAlpha(*m_Mode), 127, 2);
            Run(11);
            EXPECT_FALSE(m_Mode->IsFading());
        }
        EXPECT_EQ(OverlayDraws(*m_Mode).size(), 0u);
        Run(5);
        EXPECT_FALSE(m_Mode->IsFinished()) << "the cutscene plays on";
        Shop().cutscene = false;
        Run(1);
        EXPECT_TRUE(m_Mode->IsFinished());

        m_Level->SetAttention("Crate");
        m_Mode->OnExit();
        EXPECT_FALSE(m_Level->IsAttentionShown());
        EXPECT_TRUE(HudShown());
        EXPECT_TRUE(PauseShown());
        // The cutscene was not skipped: the actors are reset where they stand.
        EXPECT_EQ(Shop().resets, c.resets ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(m_Prop->resumes, 1);
        EXPECT_EQ(m_Actor->resumes, 1);
        m_curtain->SetVisible(true);
    }
}

}  // namespace cutscene_mode_test
