// The in-level state on the demo's data: what it settles before the stage starts (a profile
// made when the save store has none, the stage to start), the one level it keeps from entry
// to entry, the stage select that fades back into the state, the developer reload key and
// what leaving the state takes down.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/game/wv1_game_state.h"
#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_level.h"
#include "demos/wv1/wv1_win32_handler.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/demos/wv1/demo_game_factory_test.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/demo/shop_before_day.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_editor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"

namespace {

class GameStateProfile : public ::testing::Test {
protected:
    void TearDown() override { wvh::WVHSaveData::Instance().Clear(); }

    testsupport::TempDir m_folder;
    savetest::TestHost m_host{m_folder.Path()};
};

TEST_F(GameStateProfile, AStoreWithoutProfilesGetsOneThatStaysCurrentOnTheNextEntry) {
    wvh::WVHGameRMS store(m_host);
    store.Load();
    ASSERT_EQ(store.GetProfileCount(), 0);

    wvh::WVHProfile* made = wv1::EnsureCurrentProfile(store, "Player");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_Name, "Player");
    EXPECT_EQ(store.GetProfileCount(), 1);
    EXPECT_EQ(store.GetCurrentProfileIndex(), 0);

    EXPECT_EQ(wv1::EnsureCurrentProfile(store, "Someone"), made);
    EXPECT_EQ(store.GetProfileCount(), 1);
}

TEST(GameStateStage, TheNextStageComesFirstThenTheLastVisitedThenTheFirstStage) {
    wvh::WVHProfile fresh;
    wvh::WVHProfile visited;
    visited.m_LastVisitedLevel = "DemoDay";
    struct Case {
        const char* next;
        const wvh::WVHProfile* profile;
        const char* expected;
    };
    const Case cases[] = {
        {"", nullptr, "STAGE_1"},         {"", &fresh, "STAGE_1"},         {"", &visited, "DemoDay"},
        {"shop_02", &visited, "shop_02"}, {"shop_02", nullptr, "shop_02"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wv1::ChooseStage(c.next, c.profile), c.expected)
            << "next '" << c.next << "', last visited '" << (c.profile ? c.profile->m_LastVisitedLevel : "-") << "'";
    }
}

// The room's zoom: the play field's, lowered until the grid fits the screen, never raised.
TEST(GameStateView, AGridLargerThanTheScreenIsShrunkOntoItAndASmallerOneKeepsThePlayFieldsZoom) {
    struct Case {
        float width, height, zoom, expected;
        const char* what;
    };
    const Case cases[] = {
        {1344.0f / 800.0f, 768.0f / 600.0f, 1.0f, 800.0f / 1344.0f, "a 1344 x 768 room on 800 x 600: its width bounds"},
        {1344.0f / 1024.0f, 1.0f, 1.0f, 1024.0f / 1344.0f, "the room on 1024 x 768"},
        {0.5f, 2.0f, 1.0f, 0.5f, "a tall grid: its height bounds"},
        {0.984f, 1.0f, 0.8f, 0.8f, "a grid that fits at the play field's zoom"},
        {0.7f, 0.7f, 1.0f, 1.0f, "a small grid is not blown up"},
        {0.0f, 0.0f, 1.0f, 1.0f, "no grid"},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(wv1::FitZoom(c.width, c.height, c.zoom), c.expected) << c.what;
}

// An editor that only has to be there.
class StandInEditor : public wvh::WVHEditor {
public:
    using wvh::WVHEditor::WVHEditor;
    bool IsActive() const override { return true; }
    void SetBrush(editor::EditorBrush*) override {}
    void Tick(float) override {}
    void Render(const math::Vec2&, float) override {}
};

class EditableLevel : public wv1::WV1Level {
public:
    std::unique_ptr<wvh::WVHEditor> CreateEditor() override { return std::make_unique<StandInEditor>(this); }
};

class EditableGameState : public wv1::WV1GameState {
public:
    using wv1::WV1GameState::WV1GameState;

protected:
    std::unique_ptr<wv1::WV1Level> MakeLevel() override { return std::make_unique<EditableLevel>(); }
};

class GameState : public demotest::DemoGameFactoryTest {
protected:
    void SetUp() override {
        DemoGameFactoryTest::SetUp();
        if (HasFatalFailure()) return;
        gameflow::GameFlowManager::Instance().Reset();
    }
    void TearDown() override {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Shutdown();
        flow.SetTransitionRunner(nullptr);
        flow.Reset();
        wvh::GetDebugFlags().m_SelectedLevel.clear();
        gameflow::UIPopupManager::Instance().Clear();
        // The reload key reads the game's string table again; the next suite starts without it.
        lang::StrMan::Instance().Clear();
        DemoGameFactoryTest::TearDown();
    }

    static void Enter(wv1::WV1GameState& state) {
        state.Init();
        state.OnEnter();
    }
    static void Frame(wv1::WV1GameState& state, float dt) {
        state.Tick(dt);
        gameflow::UIPopupManager::Instance().Tick(dt);
        ui::UIManager::GetInstance().Tick(dt);
    }
    static std::string ModeName(const wv1::WV1Level& level) {
        return level.GetCurrentMode() ? level.GetCurrentMode()->GetName() : "";
    }
};

// A retry enters the state again on the same stage: the level object stays, its day starts
// over from the queue's first mode.
TEST_F(GameState, ARetryKeepsTheLevelAndStartsItsQueueAgain) {
    wv1::WV1GameState state(nullptr);
    state.SetNextStage("demo_01");
    Enter(state);
    wv1::WV1Level* level = state.GetLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(state.GetNextStage().empty());
    const std::string firstMode = ModeName(*level);
    ASSERT_FALSE(firstMode.empty());
    ASSERT_TRUE(demorun::PlayThroughTheShop(*level, [&state](float dt) { Frame(state, dt); }));
    ASSERT_TRUE(level->IsInPlayMode());
    state.OnExit();
    EXPECT_EQ(state.GetLevel(), level) << "leaving keeps the level";

    // The same stage again, as the end popup's retry asks.
    state.SetNextStage("demo_01");
    Enter(state);
    EXPECT_EQ(state.GetLevel(), level);
    ASSERT_NE(level->GetStage(), nullptr);
    EXPECT_EQ(level->GetStage()->name.name, "demo_01");
    EXPECT_FALSE(level->IsInPlayMode());
    EXPECT_EQ(ModeName(*level), firstMode);
    // The view is the play field's (at the origin, zoom 1) with the centring offset.
    EXPECT_EQ(level->GetCameraPos().x, state.GetViewOffset().x);
    EXPECT_EQ(level->GetCameraPos().y, state.GetViewOffset().y);
    state.OnExit();
}

// On a logical screen smaller than the room's layout the level's view shows the whole room,
// its shape kept, across the screen's width from the top (the bottom panels below it), and a
// point of the screen maps back to the level point drawn there.
TEST_F(GameState, OnASmallScreenTheWholeRoomIsInViewAndClicksMapToWhatIsDrawn) {
    const math::Vec2 previous = gameflow::GetLogicalScreenSize();
    gameflow::SetLogicalScreenSize(math::Vec2(800.0f, 600.0f));
    wv1::WV1GameState state(nullptr);
    state.SetNextStage("demo_01");
    Enter(state);
    wv1::WV1Level* level = state.GetLevel();
    ASSERT_NE(level, nullptr);
    const math::Vec2 grid(level->GetWidth() * level->GetTileWidth(), level->GetHeight() * level->GetTileHeight());
    ASSERT_GT(grid.x, 1.0f) << "the room is wider than the small screen at its own size";
    const float zoom = level->GetZoom();
    const math::Vec2 topLeft = (math::Vec2(0.0f, 0.0f) - level->GetCameraPos()) * zoom;
    const math::Vec2 bottomRight = (grid - level->GetCameraPos()) * zoom;
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-5f);
    EXPECT_NEAR(bottomRight.x, 1.0f, 1e-5f);
    EXPECT_NEAR(topLeft.y, 0.0f, 1e-5f);
    EXPECT_LT(bottomRight.y, 1.0f);
    // Pixels keep their shape: a tile is as many screen pixels wide as it is high.
    EXPECT_NEAR(level->GetTileWidth() * zoom * 800.0f, level->GetTileHeight() * zoom * 600.0f, 1e-3f);
    const math::Vec2 middle = level->ScreenToWorld(math::Vec2(0.5f, bottomRight.y * 0.5f));
    EXPECT_NEAR(middle.x, grid.x * 0.5f, 1e-5f);
    EXPECT_NEAR(middle.y, grid.y * 0.5f, 1e-5f);
    state.OnExit();
    gameflow::SetLogicalScreenSize(previous);
}

// The cheat panel's stage select: the state takes the request, asks for the fade back into
// itself on every frame until it is entered again, and the entry plays the chosen stage on
// the same level.
TEST_F(GameState, AStageSelectFadesBackIntoTheStateAndPlaysTheChosenStage) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    std::vector<flowtest::StartedTransition> started;
    flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(started));
    auto* state = static_cast<wv1::WV1GameState*>(
        flow.AddTransitionState(wvh::WVHConfig::GetGameStateName(), std::make_unique<wv1::WV1GameState>(nullptr)));
    ASSERT_NE(state, nullptr);
    state->SetNextStage("demo_01");
    flow.JumpToState(state);
    wv1::WV1Level* level = state->GetLevel();
    ASSERT_NE(level, nullptr);
    state->Tick(0.1f);
    EXPECT_TRUE(started.empty());

    wvh::GetDebugFlags().m_SelectedLevel = "demo_test";
    state->Tick(0.1f);
    EXPECT_TRUE(wvh::GetDebugFlags().m_SelectedLevel.empty()) << "the request is taken";
    EXPECT_EQ(state->GetNextStage(), "demo_test");
    state->Tick(0.1f);
    const flowtest::StartedTransition fade{"fade", "game", ""};
    EXPECT_EQ(started, std::vector<flowtest::StartedTransition>(2, fade));
    ASSERT_NE(level->GetStage(), nullptr);
    EXPECT_EQ(level->GetStage()->name.name, "demo_01") << "the stage changes with the entry";

    // The fade's middle enters the state again.
    flow.JumpToState(state);
    EXPECT_EQ(state->GetLevel(), level);
    ASSERT_NE(level->GetStage(), nullptr);
    EXPECT_EQ(level->GetStage()->name.name, "demo_test");
    EXPECT_TRUE(state->GetNextStage().empty());
    state->Tick(0.1f);
    EXPECT_EQ(started.size(), 2u);
}

// F5 reloads the tables and starts the stage again, only with cheats allowed and no editor
// open; the restart comes with the level's next tick.
TEST_F(GameState, TheReloadKeyNeedsCheatsAndNoEditor) {
    struct Case {
        const char* what;
        bool cheats;
        bool editor;
        bool restarts;
    };
    const Case cases[] = {
        {"no cheats", false, false, false},
        {"cheats, editor open", true, true, false},
        {"cheats", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedEnv developer(wv1::kDeveloperVariable, c.cheats ? "1" : nullptr);
        wv1::WV1App app(std::make_unique<wv1::WV1Win32Handler>(), std::string(), util::Logger::Instance().GetPath());
        ASSERT_EQ(app.CheatsAllowed(), c.cheats);
        EditableGameState state(nullptr);
        state.SetNextStage("demo_01");
        Enter(state);
        ASSERT_NE(state.GetLevel(), nullptr);
        if (c.editor) {
            state.GetLevel()->OpenEditor();
            ASSERT_TRUE(state.GetLevel()->IsEditing());
        }
        testsupport::LogCapture log;
        state.OnKeyDown({wv1::WV1GameState::kReloadKey, true, true, 0.0f});
        state.Tick(0.0f);
        EXPECT_EQ(log.Contains("Restarting level..."), c.restarts);
        EXPECT_EQ(log.Contains("Reloading the data tables"), c.restarts);
        state.OnExit();
        gameflow::UIPopupManager::Instance().Clear();
    }
}

// An open tip takes Escape and Return first: the key closes it and goes no further (Escape
// would leave the day).
TEST_F(GameState, EscapeAndReturnCloseAnOpenTipBeforeAnythingElse) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    std::vector<flowtest::StartedTransition> started;
    flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(started));
    // Tips show with hints on.
    testsupport::TempDir folder;
    savetest::TestHost host{folder.Path()};
    wvh::WVHGameRMS store(host);
    store.Load();
    store.SetHints(true);
    save::GameRMS::SetInstance(&store);
    for (const uint32_t key : {wv1::WV1GameState::kEscapeKey, wv1::WV1GameState::kReturnKey}) {
        SCOPED_TRACE(key);
        wv1::WV1GameState state(nullptr);
        state.SetNextStage("demo_01");
        Enter(state);
        wv1::WV1Level* level = state.GetLevel();
        ASSERT_NE(level, nullptr);
        level->TriggerTipPopup("tip_cat_angry", false, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(level->GetTipPopup(), nullptr);
        ASSERT_TRUE(level->GetTipPopup()->IsOpen());
        state.OnKeyDown({key, true, true, 0.0f});
        EXPECT_FALSE(level->GetTipPopup()->IsOpen());
        EXPECT_TRUE(started.empty()) << "the key went no further than the tip";
        state.OnExit();
    }
    save::GameRMS::SetInstance(nullptr);
}

int32_t g_sinkCalls = 0;

// Leaving the state hides every panel the UI manager holds, the level's and any other, and
// takes the logger's sink 0x40 callback off.
TEST_F(GameState, LeavingHidesEveryPanelAndClearsTheLogSink) {
    wv1::WV1GameState state(nullptr);
    state.SetNextStage("demo_01");
    Enter(state);
    ui::UIManager& ui = ui::UIManager::GetInstance();
    ASSERT_NE(ui.GetPanel("gamescreen"), nullptr);
    // The level's panels and whatever else the UI holds (other suites' panels too).
    for (ui::UIWidget* panel : ui.GetPanels()) panel->SetVisible(true);

    util::Logger& logger = util::Logger::Instance();
    const int32_t mask = logger.GetLevelMask(util::MSG_COMMENT);
    logger.SetLevelMask(util::MSG_COMMENT, mask | util::LOG_CALLBACK_C);
    g_sinkCalls = 0;
    logger.SetCallbackC([](const char*) { return ++g_sinkCalls; });
    LOG_COMMENT << "Before leaving";
    EXPECT_EQ(g_sinkCalls, 1);

    state.OnExit();
    LOG_COMMENT << "After leaving";
    logger.SetLevelMask(util::MSG_COMMENT, mask);
    logger.SetCallbackC({});
    EXPECT_EQ(g_sinkCalls, 1) << "the sink's callback is gone";
    for (ui::UIWidget* panel : ui.GetPanels()) EXPECT_FALSE(panel->IsVisible()) << panel->GetName();
    EXPECT_NE(state.GetLevel(), nullptr);
}

}  // namespace
