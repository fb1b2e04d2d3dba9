// The cutscene manager: triggers of the current stage, the choice of a trigger by name with
// the end-of-level rule, the flags of the current trigger, and the result of the last
// cutscene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/cutscene/cutscene_fixture.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/wvh_obj_factory.h"

namespace cutscene_manager_test {

using cutscenetest::CutsceneTest;
using Names = std::vector<std::string>;

// Runs on a stage named "Stage1" with a trigger table covering the cases the tests need: a name in
// other case, another stage, several names in one Logic, no Logic at all and a section that does
// not exist.
class CutsceneManagerTest : public CutsceneTest {
protected:
    void SetUp() override {
        CutsceneTest::SetUp();
        m_Level.SetStageName("Stage1");
        // Each trigger's section starts a line of its own, so the playing section shows
        // which trigger played.
        WriteSections(R"(
            { Name = "open_a", Actor1 = "hero", Actions1 = "t_hold[a]" },
            { Name = "open_b", Actor1 = "hero", Actions1 = "t_hold[b]" },
            { Name = "ending", Actor1 = "hero", Actions1 = "t_hold[end]" },
            { Name = "epilogue", Actor1 = "hero", Actions1 = "t_hold[epi]" },
        )");
        // Two triggers answer to "LevelStart" on this stage, t1 and t2, and each switches off a
        // different flag. That lets a test tell from the flags, as well as from the hero's line,
        // which of them is current.
        WriteTriggers(R"(
            { Name = "t1", Level = "stage1", Logic = "LevelStart", TriggerCutscene = "open_a",
              ShouldResetActors = false },
            { Name = "other_stage", Level = "Stage2", Logic = "LevelStart", TriggerCutscene = "open_b" },
            { Name = "t2", Level = "Stage1", Logic = "levelstart, LevelEnd", TriggerCutscene = "open_b",
              ShouldHideProps = false },
            { Name = "no_logic", Level = "Stage1", TriggerCutscene = "open_a" },
            { Name = "end", Level = "Stage1", Logic = "LevelEnd", TriggerCutscene = "ending" },
            { Name = "epi", Level = "Stage1", Logic = "Epilogue", TriggerCutscene = "epilogue" },
            { Name = "missing", Level = "Stage1", Logic = "EndUpgradeMode", TriggerCutscene = "nowhere" },
        )");
        // WriteTriggers only writes the file. The load has to come after the stage name is set,
        // since it keeps just the triggers of that stage.
        m_manager.LoadTriggers(&m_Level);
    }

    Names Pending() const {
        Names names;
        for (const wvh::WVHCutsceneTriggerInfo* trigger : m_manager.GetPendingTriggers())
            names.push_back(trigger->name.name);
        return names;
    }
};

// Before anything has played there is no current trigger, and both flags read false, even though
// they read true for a trigger that leaves them out.
TEST_F(CutsceneManagerTest, TheStagesTriggersArePendingInTableOrder) {
    EXPECT_EQ(Pending(), (Names{"t1", "t2", "no_logic", "end", "epi", "missing"}));
    EXPECT_FALSE(m_manager.ShouldResetActors());
    EXPECT_FALSE(m_manager.ShouldHideProps());

    // The file is read again at each stage start.
    WriteTriggers(R"({ Name = "fresh", Level = "Stage1", Logic = "LevelStart", TriggerCutscene = "open_a" })");
    // The new file has nothing for Stage2, so the list ends up empty instead of keeping the six
    // triggers loaded before.
    m_Level.SetStageName("Stage2");
    m_manager.LoadTriggers(&m_Level);
    EXPECT_TRUE(Pending().empty());
    // Stage names match whatever their case: "STAGE1" finds the entry written for "Stage1".
    m_Level.SetStageName("STAGE1");
    m_manager.LoadTriggers(&m_Level);
    EXPECT_EQ(Pending(), (Names{"fresh"}));
}

// The first request takes t1 and the second t2. t1 turns off only the actor reset and t2 only the
// hiding of props, so the two flags swap between the requests.
TEST_F(CutsceneManagerTest, TriggersOfOneNamePlayOnePerRequestInPendingOrder) {
    ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "LEVELSTART"));
    EXPECT_EQ(Current("hero"), "a");
    EXPECT_FALSE(m_manager.ShouldResetActors());
    EXPECT_TRUE(m_manager.ShouldHideProps());

    // The first cutscene has not ended here, as its line is still held. The request replaces it,
    // and the hero goes from line "a" to line "b".
    ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "LevelStart"));
    EXPECT_EQ(Current("hero"), "b");
    EXPECT_TRUE(m_manager.ShouldResetActors());
    EXPECT_FALSE(m_manager.ShouldHideProps());

    // Both played; the trigger without Logic never does.
    EXPECT_FALSE(m_manager.PlayTrigger(&m_Level, "LevelStart"));
    // t2 also lists LevelEnd, but having played for LevelStart it is gone from the list
    // altogether.
    EXPECT_EQ(Pending(), (Names{"no_logic", "end", "epi", "missing"}));
}

TEST_F(CutsceneManagerTest, EndOfLevelTriggersPlayOnlyWhenTheLevelIsPassed) {
    struct Case {
        const char* trigger;
        bool passed;
        bool plays;
    };
    // The rows that must not play come first, because no line is finished in this loop and a
    // cutscene started by an earlier row could still be reported as playing.
    for (const Case& c : {Case{"LevelEnd", false, false}, Case{"Epilogue", false, false}, Case{"LevelEnd", true, true},
                          Case{"Epilogue", true, true}}) {
        // Loading again refills the pending list, so a trigger used up or dropped in one row is
        // available to the next.
        m_manager.LoadTriggers(&m_Level);
        m_Level.SetGoalReached(c.passed);
        EXPECT_EQ(m_manager.PlayTrigger(&m_Level, c.trigger), c.plays) << c.trigger << " passed " << c.passed;
        EXPECT_EQ(m_manager.IsPlaying(), c.plays) << c.trigger;
        EXPECT_EQ(m_manager.GetCurrentTrigger() != nullptr, c.plays) << c.trigger;
        // A dropped trigger stays dropped when the level is passed later in the stage.
        m_Level.SetGoalReached(true);
        EXPECT_FALSE(m_manager.PlayTrigger(&m_Level, c.trigger)) << c.trigger;
        m_manager.Tick(0.0f);
    }
}

// The answer tells that a pending trigger was found, not that a cutscene started. The trigger is
// used up all the same, so the second request answers false.
TEST_F(CutsceneManagerTest, ATriggerWhoseSectionIsMissingAnswersTrueAndPlaysNothing) {
    testsupport::LogCapture log;
    EXPECT_TRUE(m_manager.PlayTrigger(&m_Level, "EndUpgradeMode"));
    EXPECT_TRUE(log.Contains("Invalid cutscene name: nowhere"));
    EXPECT_FALSE(m_manager.IsPlaying());
    EXPECT_FALSE(m_Level.IsCutscenePlaying());
    EXPECT_FALSE(m_manager.PlayTrigger(&m_Level, "EndUpgradeMode"));
}

TEST_F(CutsceneManagerTest, ASkippedCutsceneLeavesTheResultTrueUntilTheNextStarts) {
    ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "LevelStart"));
    // "open_a" has no OnSkip section, so the skip ends the cutscene instead of moving to another
    // section.
    Cutscene()->Skip();
    EXPECT_TRUE(m_manager.IsPlaying());  // destroyed by the next tick
    m_manager.Tick(0.01f);
    EXPECT_FALSE(m_manager.IsPlaying());
    EXPECT_TRUE(m_manager.GetResult());
    // A tick with no cutscene left must not clear the result.
    m_manager.Tick(0.01f);
    EXPECT_TRUE(m_manager.GetResult());

    ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "LevelStart"));
    // The result drops to false as soon as the next cutscene starts, not when it ends.
    EXPECT_FALSE(m_manager.GetResult());
    // "open_b" has one line and no Next, so finishing that line ends the cutscene the ordinary way
    // and the result stays false.
    EndLine("hero");
    m_manager.Tick(0.01f);
    EXPECT_FALSE(m_manager.IsPlaying());
    EXPECT_FALSE(m_manager.GetResult());
}

TEST_F(CutsceneManagerTest, ForwardersDoNothingWithoutACutscene) {
    // The list starts with an actor in it to show both behaviours: without a cutscene it is left
    // untouched, and with one it is replaced, not added to, so "x" is gone at the end.
    std::vector<wvh::WVHActor*> participants = {&Actor("x")};
    EXPECT_FALSE(m_manager.GetParticipants(participants));
    EXPECT_EQ(participants.size(), 1u);
    m_manager.OnEndCSLine(&Actor("x"));
    m_manager.OnClick({0.5f, 0.5f});
    m_manager.Continue();
    m_manager.SetContinueVisible(true);
    m_manager.Tick(1.0f);
    EXPECT_FALSE(m_manager.IsPlaying());

    ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "LevelStart"));
    ASSERT_TRUE(m_manager.GetParticipants(participants));
    EXPECT_EQ(participants, (std::vector<wvh::WVHActor*>{&Actor("hero")}));
}

// Uses no fixture, since it needs no level or files. The objects layer has to be connected before
// the configuration is asked for a manager.
TEST(CutsceneManagerFactoryTest, TheFrameworkFactoryMakesTheManagerOnceTheObjectsLayerIsConnected) {
    wvh::ConnectObjectsLayer();
    std::unique_ptr<wvh::WVHCutsceneManager> manager = wvh::WVHConfig::Instance().CreateCutsceneManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsPlaying());
}

}  // namespace cutscene_manager_test
