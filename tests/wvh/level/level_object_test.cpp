/*
 * Drives one level through construction, stage changes, pausing, scoring and teardown, and checks
 * what it passes on to its services, modes and objects. The fixture's m_config decides through its
 * make switches which services a level gets, and points to the ones made last. The services, modes
 * and objects write their calls into m_journal, so a test compares call order as a list of lines
 * or counts one kind of call. Both the switches and a log capture must be in place before the step
 * they are to affect, since MakeLevel already makes the services and logs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/level/level_fixture.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/wvh_level.h"

namespace level_object_test {

using leveltest::LevelTest;
using Lines = std::vector<std::string>;

TEST(WVHLevelObject, ConstructionPublishesTheLevelAndDestructionClearsIt) {
    {
        // The inner scope ends the level's life before the second check, which reads the static
        // pointer with no level left.
        wvh::WVHLevel level;
        EXPECT_EQ(wvh::WVHLevel::GetCurrentLevel(), &level);
    }
    EXPECT_EQ(wvh::WVHLevel::GetCurrentLevel(), nullptr);
}

TEST_F(LevelTest, ConstructionMakesTheServicesAndSizesTilesFromTheLogicalScreen) {
    // The capture starts before MakeLevel because the three "Recreate" messages counted below are
    // logged during construction.
    testsupport::LogCapture log;
    leveltest::TestLevel& level = MakeLevel();
    EXPECT_EQ(level.GetController(), m_config.controller);
    EXPECT_EQ(level.GetHUD(), m_config.hud);
    EXPECT_EQ(level.GetEventManager(), m_config.events);
    EXPECT_EQ(level.GetCutsceneManager(), m_config.cutscenes);
    EXPECT_NE(level.GetController(), nullptr);
    // No tip popup and no mode before a stage is set.
    EXPECT_EQ(level.GetTipPopup(), nullptr);
    EXPECT_EQ(level.GetCurrentMode(), nullptr);
    const math::Vec2& screen = gameflow::GetLogicalScreenSize();
    // A tile is 32 logical screen units on each side, kept as a fraction of the screen: on a
    // screen 1024 wide the width would be 32 / 1024 = 0.03125.
    EXPECT_FLOAT_EQ(level.GetTileWidth(), 32.0f / screen.x);
    EXPECT_FLOAT_EQ(level.GetTileHeight(), 32.0f / screen.y);
    EXPECT_FLOAT_EQ(level.GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(level.GetTimeScale(), 1.0f);
    EXPECT_EQ(level.GetWidth(), 66);
    EXPECT_EQ(level.GetHeight(), 48);
    // F3 (not the scene's own F2) opens the background editor in a level.
    EXPECT_EQ(level.GetScene().GetEditorKey(), 114u);
    int comments = 0;
    // Only entries of the comment level count, so a message logged at another level leaves the sum
    // below 3.
    for (const auto& entry : log.Entries()) {
        if (entry.level != util::MSG_COMMENT) continue;
        for (const char* line : {"Recreate controller", "Recreate event manager", "Recreate UI"})
            if (entry.text.find(line) != std::string::npos) ++comments;
    }
    EXPECT_EQ(comments, 3);
}

// Every service may be missing: the level then skips each use of it.
TEST_F(LevelTest, MissingServicesAreSkipped) {
    // The switches are cleared before MakeLevel, which is when the services would be made.
    m_config.makeController = m_config.makeEvents = m_config.makeHUD = m_config.makeCutscenes = false;
    leveltest::TestLevel& level = MakeLevel();
    level.AddObjects({Object("a", "ACTOR", 0.0f)});
    level.Pause();
    level.Tick(0.5f);
    level.Render({0.0f, 0.0f}, 1.0f);
    level.RenderOverlay({0.0f, 0.0f}, 1.0f);
    level.Resume();
    level.AddScore(10, true);
    level.StopSpawning();
    level.AdvanceEvent();
    level.OnAppPause();
    EXPECT_FALSE(level.IsGoalReached());
    EXPECT_FALSE(level.CanOpenPauseMenu());
    // The object still gets every call although no service exists. Its tick is recorded with 0,
    // not the 0.5 given to the level, because the level is paused at that point.
    EXPECT_EQ(m_journal.entries, (Lines{"a.Pause", "a.Tick 0", "a.Shadow", "a.Render", "a.Debug", "a.Resume"}));
}

TEST_F(LevelTest, ClearDeletesObjectsAndMakesNewServices) {
    leveltest::TestLevel& level = MakeLevel();
    level.AddObjects({Object("a", "ACTOR", 0.0f), Object("p", "PROP", 0.0f)});
    // The tint and the pause give Clear something to reset; without them the checks for 0 and for
    // not paused would hold on a fresh level too.
    level.SetSceneTint(0xFF000000u);
    level.Pause();
    // Started after MakeLevel, so the messages of construction are left out and each count of 1
    // below comes from Clear.
    testsupport::LogCapture log;
    EXPECT_TRUE(level.Clear());
    EXPECT_EQ(level.GetObjects().Count(), 0u);
    EXPECT_EQ(level.GetSceneTint(), 0u);
    EXPECT_FALSE(level.IsPaused());
    EXPECT_NE(level.GetController(), nullptr);
    // This would also hold for the old controller. The log counts that follow are what show that
    // the services were made again.
    EXPECT_EQ(level.GetController(), m_config.controller);
    EXPECT_EQ(log.Count("Recreate controller"), 1);
    EXPECT_EQ(log.Count("Recreate event manager"), 1);
    EXPECT_EQ(log.Count("Recreate UI"), 1);
}

// The stage name is looked up before anything is torn down: a failed look-up leaves the objects in
// place and makes no new services.
TEST_F(LevelTest, UnknownStageLogsAndKeepsTheContent) {
    leveltest::TestLevel& level = MakeLevel();
    level.AddObjects({Object("a", "ACTOR", 0.0f)});
    testsupport::LogCapture log;
    EXPECT_FALSE(level.SetStage("nowhere"));
    ASSERT_EQ(log.Count("Unable to load stage : nowhere"), 1);
    // The count above only proves the text; this loop checks that it was logged as bad data.
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Unable to load stage") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA);
        }
    }
    EXPECT_EQ(level.GetStage(), nullptr);
    EXPECT_EQ(level.GetCurrentMode(), nullptr);
    EXPECT_EQ(level.GetObjects().Count(), 1u);
    EXPECT_EQ(log.Count("Recreate controller"), 0);
}

// A stage whose level file does not load: the level is cleared with its queue built and no
// mode entered, and the stage name is the profile's last visited level.
TEST_F(LevelTest, StageWhoseLevelFileFailsIsClearedWithItsQueueBuilt) {
    // The profile in slot 0 is the one GetCurrentProfile answers below, and the level writes the
    // last visited level into it.
    wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
    leveltest::TestLevel& level = MakeLevel();
    level.AddObjects({Object("a", "ACTOR", 0.0f)});
    testsupport::LogCapture log;
    // The table spells the stage "s1". The look-up ignores case, while the level and the profile
    // keep the spelling that was asked for, "S1".
    EXPECT_FALSE(level.SetStage("S1"));
    EXPECT_EQ(log.Count("Unable to load level file  : S1"), 1);
    ASSERT_NE(level.GetStage(), nullptr);
    EXPECT_EQ(level.GetStage()->NameText(), "s1");
    EXPECT_EQ(level.GetStageName(), "S1");
    EXPECT_EQ(level.GetObjects().Count(), 0u);
    // The queue holds just the base mode, and it is already the current one although its enter has
    // not run.
    ASSERT_EQ(level.Modes().size(), 1u);
    EXPECT_EQ(level.GetCurrentMode(), level.Modes().front());
    EXPECT_EQ(level.GetCurrentMode()->GetName(), wvh::WVHLevel::kBaseModeName);
    EXPECT_EQ(wvh::WVHSaveData::Instance().GetCurrentProfile()->m_LastVisitedLevel, "S1");
    EXPECT_EQ(level.GetTipPopup(), nullptr);
    // Cutscene triggers are loaded only after the level file, so a failed file leaves no such
    // call.
    EXPECT_TRUE(m_journal.With("cutscenes.LoadTriggers").empty());
}

// Once the files are read: the cutscene triggers, the stage's event, the first mode's enter,
// one tick of the HUD, one frame of the level with step 0 and a first draw; then the tip popup.
TEST_F(LevelTest, StageThatLoadsEntersItsFirstModeAndRunsOneFrame) {
    leveltest::TestLevel& level = MakeLevel();
    // Lets the loading step succeed without a real level file, so SetStage goes on to the steps
    // after it.
    level.loadAnswers = true;
    // Two modes are queued, but only the first one shows up in the journal: the second waits for
    // its turn. The function runs again on the restart below and supplies a new pair.
    level.queueModes = [this](leveltest::TestLevel&) {
        return std::vector<wvh::WVHLevelMode*>{Mode("m"), Mode("next")};
    };
    testsupport::LogCapture log;
    EXPECT_TRUE(level.SetStage("s1"));
    // The order is part of the check. The first HUD tick belongs to SetStage itself and the second
    // to the frame, where the HUD comes before the mode, the events and the cutscenes.
    EXPECT_EQ(m_journal.entries, (Lines{"cutscenes.LoadTriggers", "events.Init fair", "m.OnEnter", "hud.Tick 0",
                                        "hud.Tick 0", "m.Tick 0", "events.Tick 100", "cutscenes.Tick 0", "m.Render",
                                        "controller.RenderDebug", "hud.RenderPopupBackgrounds", "cutscenes.Render",
                                        "m.RenderOverlay"}));
    EXPECT_NE(level.GetTipPopup(), nullptr);
    EXPECT_EQ(level.GetTipPopup(), m_config.tip);
    EXPECT_FALSE(log.Contains("Unable to load stage"));
    EXPECT_FALSE(log.Contains("Unable to load level file"));
    // A restart settles the reward, lets the event go and sets the same stage again.
    m_journal.Clear();
    // RequestRestart only sets the flag; the next Tick does the work and clears it, even with a
    // step of 0. The journal was emptied just before, so the counts of 1 below belong to the
    // restart: the old "m" is deleted once and its successor entered once.
    level.RequestRestart();
    level.Tick(0.0f);
    EXPECT_FALSE(level.IsRestartRequested());
    EXPECT_EQ(m_journal.With("controller.AwardLevelReward"), (Lines{"controller.AwardLevelReward 0"}));
    EXPECT_EQ(m_journal.With("events.OnLeaveLevel").size(), 1u);
    EXPECT_EQ(m_journal.With("m.deleted").size(), 1u);
    EXPECT_EQ(m_journal.With("m.OnEnter").size(), 1u);
    EXPECT_EQ(log.Count("Restarting level..."), 1);
    ASSERT_NE(level.GetStage(), nullptr);
    EXPECT_EQ(level.GetCurrentMode()->GetName(), "m");
}

// PrepareLevel needs only the stage's name, not a SetStage call. The controller is started before
// the HUD is set up, and a threshold of 10 shows that the star scores are filled in as well.
TEST_F(LevelTest, PrepareStartsTheLevelAndDropsTheHints) {
    leveltest::TestLevel& level = MakeLevel();
    level.SetStageName("s1");
    level.AddHint(std::make_unique<leveltest::RecordingHint>(&level, &m_journal));
    level.PrepareLevel();
    EXPECT_EQ(level.HintCount(), 0u);
    EXPECT_EQ(m_journal.entries, (Lines{"controller.StartLevel", "hud.SetupForLevel"}));
    ASSERT_NE(level.GetStage(), nullptr);
    EXPECT_EQ(level.GetStarThreshold(1), 10);
}

// Difficulty 0 takes goals 1-3, 2 takes 3-5, any other value 2-4; only 1 to 3 are indexes.
TEST_F(LevelTest, StarThresholdsFollowTheDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t expected[3];
    };
    // The stage's goals run 10, 20, 30, 40, 50, and a difficulty picks a window of three.
    // Difficulty 2 starts at the third goal and gives 30, 40, 50; 7 is no known difficulty and
    // gets the same window as 1.
    const Case cases[] = {{0, {10, 20, 30}}, {1, {20, 30, 40}}, {2, {30, 40, 50}}, {7, {20, 30, 40}}};
    wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
    leveltest::TestLevel& level = MakeLevel();
    level.SetStageName("s1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        profile->SetDifficulty(c.difficulty);
        // The level takes over the profile's difficulty here, so a changed profile shows in the
        // thresholds only after another start.
        level.StartLevel(false);
        EXPECT_EQ(level.GetDifficulty(), c.difficulty);
        for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(level.GetStarThreshold(i), c.expected[i - 1]);
        EXPECT_EQ(level.GetStarThreshold(0), 0);
        EXPECT_EQ(level.GetStarThreshold(4), 0);
    }
    // One start for each of the four rows; the journal is not emptied between them.
    EXPECT_EQ(m_journal.With("controller.StartLevel").size(), 4u);
    EXPECT_EQ(m_journal.With("hud.SetupForLevel").size(), 4u);
}

TEST_F(LevelTest, ScoreRaisesTheSilverPartOnlyWhenSilver) {
    wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
    leveltest::TestLevel& level = MakeLevel();
    level.SetStageName("s1");
    level.StartLevel(false);
    // Starting from 5 and 3, a plain 4 gives 9 and leaves silver at 3. A silver 1 then raises
    // both, to 10 and 4. The goal is 10, so 9 misses it and exactly 10 reaches it.
    m_config.controller->SetScores(5, 3);
    level.AddScore(4, false);
    EXPECT_EQ(m_config.controller->GetScore(), 9);
    EXPECT_EQ(m_config.controller->GetSilverScore(), 3);
    EXPECT_FALSE(level.IsGoalReached());
    level.AddScore(1, true);
    EXPECT_EQ(m_config.controller->GetScore(), 10);
    EXPECT_EQ(m_config.controller->GetSilverScore(), 4);
    // The first star's score is the goal.
    EXPECT_TRUE(level.IsGoalReached());
    level.StopSpawning();
    level.AdvanceEvent();
    EXPECT_EQ(m_journal.With("controller.StopSpawning").size(), 1u);
    EXPECT_EQ(m_journal.With("events.Advance").size(), 1u);
}

// Pauses are not counted: the second one does nothing, and a single Resume is enough. The journal
// therefore holds each call once, with the tip closed before the pause button comes back and the
// objects resumed last.
TEST_F(LevelTest, PauseTwiceThenResumeOnceRunsTheLevelAgain) {
    leveltest::TestLevel& level = MakeLevel();
    // The level takes ownership of the popup; the returned pointer is what the test uses to set
    // and read its state.
    auto* tip = level.SetTipPopup(std::make_unique<leveltest::RecordingTip>(&m_journal));
    tip->open = true;
    level.AddObjects({Object("a", "ACTOR", 0.0f)});
    // Resume without a pause changes nothing: the tip stays open.
    level.Resume();
    EXPECT_TRUE(tip->open);
    level.Pause();
    level.Pause();
    EXPECT_TRUE(level.IsPaused());
    level.Resume();
    EXPECT_FALSE(level.IsPaused());
    EXPECT_FALSE(tip->open);
    EXPECT_EQ(m_journal.entries, (Lines{"hud.SetPauseButtonVisible 0", "a.Pause", "tip.Close",
                                       "hud.SetPauseButtonVisible 1", "a.Resume"}));
}

TEST_F(LevelTest, TimeScaleStaysWithinZeroToHundred) {
    leveltest::TestLevel& level = MakeLevel();
    // Values outside the range are moved to the nearer bound: 150 becomes 100 and -1 becomes 0.
    // The last row leaves 2.5 behind, so the check after OnAppResume sees a real change back to 1.
    const std::pair<float, float> cases[] = {{150.0f, 100.0f}, {-1.0f, 0.0f}, {2.5f, 2.5f}};
    for (const auto& [factor, expected] : cases) {
        level.SetTimeScale(factor);
        EXPECT_FLOAT_EQ(level.GetTimeScale(), expected) << factor;
    }
    level.OnAppResume();
    EXPECT_FLOAT_EQ(level.GetTimeScale(), 1.0f);
}

// Each row breaks one condition of the all-clear first row.
TEST_F(LevelTest, PauseMenuOpensOnlyWhenNothingKeepsItShut) {
    struct Case {
        const char* name;
        bool mode;
        bool modeAllows;
        bool paused;
        bool hud;
        bool blocking;
        bool tipOpen;
        bool expected;
    };
    // The columns follow the struct: mode, modeAllows, paused, hud, blocking, tipOpen, expected. A
    // level with no mode still opens the menu, since there is no mode to refuse it.
    const Case cases[] = {
        {"all clear", true, true, false, true, false, false, true},
        {"no mode", false, true, false, true, false, false, true},
        {"mode refuses", true, false, false, true, false, false, false},
        {"paused", true, true, true, true, false, false, false},
        {"no HUD", true, true, false, false, false, false, false},
        {"blocking popup", true, true, false, true, true, false, false},
        {"tip open", true, true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row before its level is made; m_config.hud may be used below only in rows
        // that make a HUD.
        m_config.makeHUD = c.hud;
        leveltest::TestLevel& level = MakeLevel();
        if (c.mode) {
            leveltest::RecordingMode* mode = Mode("m");
            mode->allowsPause = c.modeAllows;
            level.UseModes({mode});
        }
        if (c.hud) m_config.hud->blocking = c.blocking;
        auto* tip = level.SetTipPopup(std::make_unique<leveltest::RecordingTip>(&m_journal));
        tip->open = c.tipOpen;
        if (c.paused) level.Pause();
        EXPECT_EQ(level.CanOpenPauseMenu(), c.expected);
        // Drops what the setup and earlier rows recorded, so the count below is that of OnAppPause
        // alone. It opens the foldout menu under the same conditions CanOpenPauseMenu answers for.
        m_journal.Clear();
        level.OnAppPause();
        EXPECT_EQ(m_journal.With("hud.ShowFoldoutMenu").size(), c.expected ? 1u : 0u);
        // No cutscene plays: the time scale is left alone.
        EXPECT_FLOAT_EQ(level.GetTimeScale(), 1.0f);
    }
}

// Counts its deletions by name: a test sees an object deleted once, twice or never.
class CountedObject : public wvh::WVHObj {
public:
    // The map is borrowed and written to by the destructor, so it must outlive the object.
    CountedObject(wvh::WVHLevelBase* level, std::map<std::string, int>* deletions, std::string name)
        : WVHObj(level), m_deletions(deletions), m_name(std::move(name)) {}
    ~CountedObject() override { ++(*m_deletions)[m_name]; }

private:
    std::map<std::string, int>* m_deletions;
    std::string m_name;
};

// An object added to the level is deleted exactly once, whichever way it leaves the scene; one
// lent to it is taken out the same ways and never deleted.
TEST_F(LevelTest, AddedObjectsAreDeletedOnceAndLentOnesNever) {
    struct Way {
        const char* name;
        std::function<void(leveltest::TestLevel&, wvh::WVHObj* added, wvh::WVHObj* lent)> leave;
        bool deletedAtOnce;
    };
    const Way ways[] = {
        {"asked to go, then a frame",
         [](leveltest::TestLevel& level, wvh::WVHObj* added, wvh::WVHObj* lent) {
             // The request alone deletes nothing the test relies on; the Tick that follows takes
             // both objects out of the scene.
             added->RequestRemove();
             lent->RequestRemove();
             level.Tick(0.1f);
         },
         true},
        {"removed from the list",
         [](leveltest::TestLevel& level, wvh::WVHObj* added, wvh::WVHObj* lent) {
             EXPECT_TRUE(level.GetObjects().Remove(added));
             EXPECT_TRUE(level.GetObjects().Remove(lent));
         },
         true},
        {"level cleared", [](leveltest::TestLevel& level, wvh::WVHObj*, wvh::WVHObj*) { level.Clear(); }, true},
        {"level ends", [](leveltest::TestLevel&, wvh::WVHObj*, wvh::WVHObj*) {}, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The map and the lent object are locals of this row while the level belongs to the
        // fixture, so the level has to be gone before the row ends.
        std::map<std::string, int> deletions;
        leveltest::TestLevel& level = MakeLevel();
        CountedObject lent(&level, &deletions, "lent");
        auto made = std::make_unique<CountedObject>(&level, &deletions, "added");
        // Taken before the move, which leaves made empty. After the row's way has run, the object
        // may be deleted, so only the map is asked about it.
        CountedObject* added = made.get();
        level.AddObject(std::move(made));
        level.LendObject(&lent);
        ASSERT_EQ(level.GetObjects().Count(), 2u);

        way.leave(level, added, &lent);
        EXPECT_EQ(deletions["added"], way.deletedAtOnce ? 1 : 0);
        // Ends the level while the map and the lent object still exist. For "level ends" this is
        // the step that deletes the added object; for the other rows it shows that no second
        // deletion follows.
        m_Level.reset();
        EXPECT_EQ(deletions["added"], 1);
        EXPECT_EQ(deletions["lent"], 0);
    }
}

// With true, StartLevel only raises the restart flag and leaves the controller alone. No Tick
// follows here, so the restart itself does not run.
TEST_F(LevelTest, DataReloadRequestsARestartInsteadOfStarting) {
    leveltest::TestLevel& level = MakeLevel();
    level.StartLevel(true);
    EXPECT_TRUE(level.IsRestartRequested());
    EXPECT_TRUE(m_journal.With("controller.StartLevel").empty());
}

}  // namespace level_object_test
