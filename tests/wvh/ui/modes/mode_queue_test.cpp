// The framework's mode queue, as the UI layer installs it in the level: its eight modes with
// their cutscene triggers, the epilogue on the last stage, and a level walking through the
// modes that pass at once (one a tick) up to the shop's day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wvh/ui/modes/shop_modes_fixture.h"
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"
#include "wvh/ui/modes/wvh_mode_queue.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace mode_queue_test {

using Names = std::vector<std::string>;

constexpr float kFrame = 0.05f;

class FrameworkQueueTest : public modestest::ShopModesTest {
protected:
    void SetUp() override {
        ShopModesTest::SetUp();
        // Stage s2 has the highest Index.
        LoadStages({1, 3, 2});
        StartLevel();
    }
    // The framework's queue, which the test level replaces with its own.
    void Build() { Shop().WVHLevel::BuildModeQueue(); }
    // Per mode: its name, and for a cutscene mode its trigger and "+fade" when it fades in.
    Names Describe() {
        Names names;
        for (size_t i = 0; Level().Mode(i); ++i) {
            wvh::WVHLevelMode* mode = Level().Mode(i);
            std::string text = mode->GetName();
            if (auto* cutscene = dynamic_cast<wvh::WVHCutsceneExclusiveMode*>(mode))
                text += " " + cutscene->GetTriggerName() + (cutscene->HasFadeIn() ? " +fade" : "");
            names.push_back(text);
        }
        return names;
    }
    std::string Current() { return Level().GetCurrentMode() ? Level().GetCurrentMode()->GetName() : ""; }
    void Tick() {
        m_Level->Tick(kFrame);
        Frame();
    }
};

TEST_F(FrameworkQueueTest, EightModesWithTheirTriggersAndTheEpilogueOnlyOnTheLastStage) {
    const Names eight = {"cutscene_exclusive LevelStart",
                         "upgrade",
                         "cutscene_exclusive EndUpgradeMode",
                         "propmenu",
                         "cutscene_exclusive EndPropMenuMode +fade",
                         "play",
                         "cutscene_exclusive LevelEnd",
                         "endui"};
    Names nine = eight;
    nine.push_back("cutscene_exclusive Epilogue");
    struct Case {
        int32_t index;
        Names modes;
    };
    const Case cases[] = {{1, eight}, {3, nine}, {2, eight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        m_Stage.index = c.index;
        Build();
        EXPECT_EQ(Describe(), c.modes);
        EXPECT_EQ(Level().GetCurrentMode(), Level().Mode(0));
    }
    // Without the builder the level keeps its one plain mode.
    wvh::WVHLevel::SetModeQueueBuilder(nullptr);
    Build();
    EXPECT_EQ(Describe(), (Names{wvh::WVHLevel::kBaseModeName}));
}

// No cutscene and no upgrade at this stage: the modes that pass at once give way one a tick,
// each entered in turn; the prop menu waits for its play button and fades into the day.
TEST_F(FrameworkQueueTest, ModesThatFinishOnEntryGiveWayOnTheNextTick) {
    Build();
    Level().GetCurrentMode()->OnEnter();
    EXPECT_TRUE(Level().GetCurrentMode()->IsFinished());
    Tick();
    EXPECT_EQ(Current(), "upgrade");
    EXPECT_TRUE(ShopShown()) << "entered: the shop page opened";
    Tick();
    EXPECT_EQ(Current(), "cutscene_exclusive");
    EXPECT_EQ(Level().GetCurrentMode(), Level().Mode(2));
    Tick();
    EXPECT_EQ(Current(), "propmenu");
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(Current(), "propmenu");
    ShopPage()->OnPlayClicked(0, nullptr);
    for (int i = 0; i < 21 && !Level().GetCurrentMode()->IsFinished(); ++i) Tick();
    EXPECT_TRUE(Level().GetCurrentMode()->IsFinished());
    Tick();
    EXPECT_EQ(Level().GetCurrentMode(), Level().Mode(4));
    EXPECT_FALSE(ShopShown()) << "the prop menu hid the page on its way out";
    Tick();
    EXPECT_TRUE(m_Level->IsInPlayMode());
}

}  // namespace mode_queue_test
