// The level's queue of modes: moving on when a mode finishes, leaving for the world map after
// the last one, and the help mode as a detour.

#include <gtest/gtest.h>

#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/level/level_fixture.h"

namespace level_mode_queue_test {

using leveltest::LevelTest;
using leveltest::RecordingMode;
using leveltest::TestLevel;
using Lines = std::vector<std::string>;

// The mode entries of the journal (ticks left out).
Lines ModeEntries(const leveltest::Journal& journal) {
    Lines found;
    for (const std::string& entry : journal.entries)
        if (entry.find(".On") != std::string::npos || entry.find(".deleted") != std::string::npos)
            found.push_back(entry);
    return found;
}

class MapState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

class ModeQueueTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        gameflow::GameFlowManager::Instance().Reset();
    }
    void TearDown() override {
        gameflow::GameFlowManager::Instance().Reset();
        LevelTest::TearDown();
    }
};

TEST_F(ModeQueueTest, FrameworkQueueHoldsOneBaseMode) {
    TestLevel& level = MakeLevel();
    level.BuildModeQueue();
    ASSERT_EQ(level.Modes().size(), 1u);
    EXPECT_EQ(level.GetCurrentMode(), level.Modes().front());
    EXPECT_EQ(level.GetCurrentMode()->GetName(), wvh::WVHLevel::kBaseModeName);
    EXPECT_FALSE(level.IsInPlayMode());
    // Building again replaces the queue.
    level.BuildModeQueue();
    EXPECT_EQ(level.Modes().size(), 1u);
}

TEST_F(ModeQueueTest, PlayModeIsKnownByNameWhateverItsCase) {
    TestLevel& level = MakeLevel();
    EXPECT_FALSE(level.IsInPlayMode());
    level.UseModes({Mode("PLAY")});
    EXPECT_TRUE(level.IsInPlayMode());
    level.UseModes({Mode("playing")});
    EXPECT_FALSE(level.IsInPlayMode());
}

// A finished mode gives way at the next tick: its exit, then the next one's enter. A mode that
// finishes as it is entered gives way at the tick after. After the last one the level fades to
// the world map.
TEST_F(ModeQueueTest, FinishedModesGiveWayAndTheLastLeavesForTheMap) {
    auto* map = static_cast<MapState*>(
        gameflow::GameFlowManager::Instance().AddTransitionState("map", std::make_unique<MapState>()));
    TestLevel& level = MakeLevel();
    RecordingMode* first = Mode("m1");
    RecordingMode* second = Mode("m2");
    RecordingMode* last = Mode("m3");
    second->finishOnEnter = true;
    level.UseModes({first, second, last});
    level.Tick(0.1f);
    EXPECT_TRUE(ModeEntries(m_journal).empty());
    first->SetFinished(true);
    level.Tick(0.1f);
    EXPECT_EQ(level.GetCurrentMode(), second);
    EXPECT_EQ(ModeEntries(m_journal), (Lines{"m1.OnExit", "m2.OnEnter"}));
    level.Tick(0.1f);
    EXPECT_EQ(level.GetCurrentMode(), last);
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrent(), nullptr);
    last->SetFinished(true);
    m_journal.Clear();
    level.Tick(0.1f);
    EXPECT_EQ(ModeEntries(m_journal), (Lines{"m3.OnExit"}));
    // The last mode stays current; the flow manager, without a state to leave, enters the map at once.
    EXPECT_EQ(level.GetCurrentMode(), last);
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrent(), map);
}

TEST_F(ModeQueueTest, AdvancingClosesTheTip) {
    TestLevel& level = MakeLevel();
    auto* tip = level.SetTipPopup(std::make_unique<leveltest::RecordingTip>(&m_journal));
    tip->open = true;
    level.UseModes({Mode("m1"), Mode("m2")});
    level.AdvanceMode();
    EXPECT_FALSE(tip->open);
    EXPECT_EQ(level.GetCurrentMode()->GetName(), "m2");
}

// Help from the play mode: the play mode is not left when help opens, and gets no second enter
// when help ends; the help mode exits and is deleted.
TEST_F(ModeQueueTest, HelpIsADetourBackToTheModeItCameFrom) {
    TestLevel& level = MakeLevel();
    RecordingMode* play = Mode("play");
    RecordingMode* help = Mode("help");
    help->ReturnTo(play);
    play->help = help;
    level.UseModes({play, Mode("end")});
    level.OnHowToPlay();
    EXPECT_EQ(level.GetCurrentMode(), help);
    EXPECT_FALSE(level.IsInPlayMode());
    level.Tick(0.1f);
    help->SetFinished(true);
    level.Tick(0.1f);
    EXPECT_EQ(level.GetCurrentMode(), play);
    EXPECT_EQ(ModeEntries(m_journal), (Lines{"help.OnEnter", "help.OnExit", "help.deleted"}));
    EXPECT_EQ(m_journal.With("play.Tick").size(), 1u);
}

// A level that goes while help is open deletes the help mode and the queue, each once.
TEST_F(ModeQueueTest, OpenHelpModeIsDeletedWithTheLevel) {
    TestLevel& level = MakeLevel();
    RecordingMode* play = Mode("play");
    RecordingMode* help = Mode("help");
    help->ReturnTo(play);
    play->help = help;
    level.UseModes({play});
    level.OnHowToPlay();
    m_Level.reset();
    EXPECT_EQ(m_journal.With("help.deleted").size(), 1u);
    EXPECT_EQ(m_journal.With("play.deleted").size(), 1u);
}

TEST_F(ModeQueueTest, HelpModeWithoutReturnIsRefused) {
    TestLevel& level = MakeLevel();
    RecordingMode* play = Mode("play");
    play->help = Mode("help");
    level.UseModes({play});
    testsupport::LogCapture log;
    level.OnHowToPlay();
    EXPECT_EQ(level.GetCurrentMode(), play);
    EXPECT_EQ(log.Count("Developer didn't set up help mode properly - must be an interim mode."), 1);
    EXPECT_EQ(ModeEntries(m_journal), (Lines{"help.deleted"}));
}

TEST_F(ModeQueueTest, NoHelpModeShowsThePrompt) {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    popups.Clear();
    ui::UIManager::GetInstance().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
    m_dir.Write("ui/prompt.ui",
                "Panel = { Name = \"prompt\", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.4 }, Children = {\n"
                "  { Name = \"btn_ok\", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 } },\n"
                "} }\n");
    TestLevel& level = MakeLevel();
    level.UseModes({Mode("play")});
    testsupport::LogCapture log;
    level.OnHowToPlay();
    EXPECT_TRUE(popups.IsPopupOpen("Prompt") || popups.IsOpenPending("Prompt"));
    EXPECT_FALSE(log.Contains("Developer didn't set up help mode"));
    EXPECT_EQ(level.GetCurrentMode()->GetName(), "play");
    popups.Clear();
    ui::UIManager::GetInstance().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(nullptr);
}

TEST_F(ModeQueueTest, WithoutACurrentModeNothingMoves) {
    TestLevel& level = MakeLevel();
    testsupport::LogCapture log;
    level.AdvanceMode();
    level.OnHowToPlay();
    EXPECT_EQ(level.GetCurrentMode(), nullptr);
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrent(), nullptr);
    EXPECT_FALSE(log.Contains("prompt box"));
}

}  // namespace level_mode_queue_test
