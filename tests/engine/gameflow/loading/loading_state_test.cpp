// The loading state: its stages, the asset list loaded on the worker, the bar and the wheel,
// leaving while a load runs, and the remembered units.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/script/state_cache.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/loading_units.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gameflow/loading_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using gameflow::LoadingState;
using loadingtest::LoadingStates;
using loadingtest::TestLoadingState;

// Equal neighbours pass, so a value may stay the same over several frames or skip ahead, but never
// go back. It serves for stages and for unit counts.
bool IsSorted(const std::vector<int32_t>& stages) { return std::is_sorted(stages.begin(), stages.end()); }

TEST_F(LoadingStates, RunsEveryStageAndLoadsTheWholeListWithTheWorker) {
    WriteAssets();
    // Taken before the state exists, so that a worker thread left behind shows up in the later
    // comparison.
    const int32_t threadsBefore = loadingtest::CountThreads();
    TestLoadingState state;
    EXPECT_EQ(state.GetStage(), LoadingState::kStageNotStarted);
    testsupport::LogCapture log;
    ASSERT_TRUE(state.OnEnter());
    EXPECT_EQ(state.GetStage(), LoadingState::kStageBootPages);
    EXPECT_TRUE(script::LoadProgress::IsLoadProgressOn());
    // Only the boot pages show before the assets.
    ASSERT_NE(state.GetLoadingPanel(), nullptr);
    EXPECT_FALSE(state.GetLoadingPanel()->IsVisible());
    // The whole UI manager is off during the boot pages. It comes on together with the panel in
    // the asset stage.
    EXPECT_FALSE(Manager().IsEnabled());

    std::vector<int32_t> stages;
    bool workerSeen = false;
    // The limit of 200 frames makes a stuck stage fail at the check after the loop instead of
    // hanging the run.
    for (int frame = 0; frame < 200 && state.GetStage() != LoadingState::kStageDone; ++frame) {
        state.Tick(0.05f);
        stages.push_back(state.GetStage());
        // Kept once true, because the worker may be gone again by the next frame.
        workerSeen = workerSeen || state.HasWorker();
        if (state.GetStage() == LoadingState::kStageAssets) {
            EXPECT_TRUE(state.GetLoadingPanel()->IsVisible());
            EXPECT_TRUE(Manager().IsEnabled());
        }
        EXPECT_TRUE(loadingtest::WorkerIdle(state));
    }
    ASSERT_EQ(state.GetStage(), LoadingState::kStageDone);
    EXPECT_TRUE(IsSorted(stages));
    for (int32_t stage : {2, 3, 4}) EXPECT_NE(std::find(stages.begin(), stages.end(), stage), stages.end()) << stage;
    // No frame ends on the finishing stage: the state has moved on to done by the time the tick
    // returns.
    EXPECT_EQ(std::find(stages.begin(), stages.end(), LoadingState::kStageFinishing), stages.end());
    EXPECT_TRUE(workerSeen);

    // Every asset is in.
    ASSERT_EQ(state.GetAssets().size(), 4u);
    // The index ends one past the last asset, so it equals the size of the list.
    EXPECT_EQ(state.GetAssetIndex(), 4);
    for (const char* sprite : {"menu_star", "menu_moon", "shop_till"})
        EXPECT_NE(ui::SpriteSet::GetInstance().GetSprite(sprite), nullptr) << sprite;
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 3u);
    EXPECT_TRUE(loadingtest::ThreadsBackTo(threadsBefore));

    // Done: the bar full, reporting off, and the state stays done.
    ASSERT_NE(state.GetProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(state.GetProgressBar()->GetProgress(), 1.0f);
    EXPECT_FALSE(script::LoadProgress::IsLoadProgressOn());
    // Holds even though the total was only an estimate, because finishing brings the two numbers
    // together.
    EXPECT_EQ(state.GetLoadedUnits(), state.GetExpectedUnits());
    for (int frame = 0; frame < 5; ++frame) state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStageDone);
    // Five more ticks were made after the end, so a count of 1 shows that the finishing work is
    // not repeated.
    EXPECT_EQ(log.Count("Loading complete, loading units: "), 1);
    EXPECT_TRUE(log.Contains("new thread for tables[lua]"));
    EXPECT_TRUE(log.Contains("done thread for tables[lua]"));
}

// Runs the same list with and without the worker. Both ways must give the same unit count, and the
// bar must follow it on every frame.
TEST_F(LoadingStates, TheBarShowsLoadedUnitsOverTheExpectedTotal) {
    for (const bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "with the worker" : "on the main thread");
        // The first pass leaves its tables and sprites in shared stores. They are emptied so that
        // the second pass loads everything again.
        script::StateCache::Instance().ClearCache();
        ui::SpriteSet::GetInstance().Clear();
        WriteAssets(2);
        TestLoadingState state;
        state.worker = worker;
        // A round total that the list does not reach: six units put the target at 6 / 20 = 0.3.
        state.defaultUnits = 20;
        ASSERT_TRUE(state.OnEnter());
        // The main-thread state installs its own hook; with the worker a game may install it.
        if (worker) Manager().SetLoadingHook(&LoadingState::OnLoadingHook, &state);
        ASSERT_NE(state.GetProgressBar(), nullptr);
        EXPECT_FLOAT_EQ(state.GetProgressBar()->GetTarget(), 0.0f);

        std::vector<int32_t> loaded;
        // The condition takes in the boot pages and the asset stage, and the loop ends on the
        // first frame after them.
        for (int frame = 0; frame < 200 && state.GetStage() <= LoadingState::kStageAssets; ++frame) {
            state.Tick(0.05f);
            loaded.push_back(state.GetLoadedUnits());
            // The target is compared rather than the shown progress, because it is what follows
            // the unit count directly.
            EXPECT_FLOAT_EQ(state.GetProgressBar()->GetTarget(), state.GetLoadedUnits() / 20.0f);
            EXPECT_TRUE(loadingtest::WorkerIdle(state));
        }
        // Four entries, the table folder counting a unit per file as well.
        EXPECT_EQ(state.GetLoadedUnits(), 6);
        EXPECT_TRUE(IsSorted(std::vector<int32_t>(loaded.begin(), loaded.end())));
        // At least one frame must see a count strictly between 0 and 6, so the bar moves during
        // the load and does not jump from empty to full.
        EXPECT_GT(std::count_if(loaded.begin(), loaded.end(), [](int32_t n) { return n > 0 && n < 6; }), 0);

        testsupport::LogCapture log;
        RunUntilDone(state);
        // The six units of the assets and one for the finish make 7. That is only 0.35 of the
        // estimate, yet the bar ends full.
        EXPECT_TRUE(log.Contains("Loading complete, loading units: 7 / 20"));
        EXPECT_FLOAT_EQ(state.GetProgressBar()->GetProgress(), 1.0f);
        ASSERT_TRUE(state.OnExit());
        // The state's hook does not outlive its loading.
        EXPECT_EQ(Manager().GetLoadingHook(), worker ? &LoadingState::OnLoadingHook : nullptr);
        // With the worker the test installed the hook itself, and it points at a state that ends
        // with this pass, so it must be removed here.
        Manager().SetLoadingHook(nullptr, nullptr);
    }
}

TEST_F(LoadingStates, AnEmptyListWarnsAndEndsTheAssetStageOnTheNextFrame) {
    // A script with only a comment runs without error and gives no entries, which is a different
    // case from a list that fails.
    WriteFile("infos/spritelist.lua", "-- nothing to load");
    TestLoadingState state;
    ASSERT_TRUE(state.OnEnter());
    testsupport::LogCapture log;
    // No boot pages are switched on, so one tick is enough to leave them and read the list.
    state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStageAssets);
    EXPECT_TRUE(log.Contains("No sprite files to load from infos/spritelist.lua!!"));
    state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStage3);
}

TEST_F(LoadingStates, AcceptAssetLeavesEntriesOut) {
    WriteAssets();
    TestLoadingState state;
    state.rejectedKind = gameflow::kAssetScripts;
    ASSERT_TRUE(state.OnEnter());
    RunUntilDone(state);
    ASSERT_EQ(state.GetStage(), LoadingState::kStageDone);
    // One of the four entries is a script folder and is refused while the list is read, so it
    // never becomes an asset.
    EXPECT_EQ(state.GetAssets().size(), 3u);
    // The folder of tables is what fills the cache, and with its entry refused nothing else does.
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 0u);
}

TEST_F(LoadingStates, LeavingWhileTheWorkerLoadsWaitsForTheAsset) {
    // Sixty files make it likely that the load is still running when the state is left.
    WriteAssets(60);
    // Written after WriteAssets, so it replaces the list that the helper made.
    WriteFile("infos/spritelist.lua", R"(Scripts = { "tables[lua]" } Particles = { "sparks" })");
    const int32_t threadsBefore = loadingtest::CountThreads();
    {
        TestLoadingState state;
        ASSERT_TRUE(state.OnEnter());
        // Stops on the first frame with a worker, so that OnExit comes as early in the load as
        // possible.
        for (int frame = 0; frame < 10 && !state.HasWorker(); ++frame) state.Tick(0.05f);
        ASSERT_TRUE(state.HasWorker());
        ASSERT_TRUE(state.OnExit());
        EXPECT_FALSE(state.HasWorker());
        // All 60 tables are in, so leaving waited for the load and did not cut it short.
        EXPECT_EQ(script::StateCache::Instance().GetCount(), 60u);
        EXPECT_TRUE(loadingtest::ThreadsBackTo(threadsBefore));

        // Coming back goes on from where loading stopped.
        ASSERT_TRUE(state.OnEnter());
        // The state resumes in the asset stage instead of showing the boot pages again.
        EXPECT_EQ(state.GetStage(), LoadingState::kStageAssets);
        RunUntilDone(state);
        EXPECT_EQ(state.GetStage(), LoadingState::kStageDone);
        // Both entries are counted once over the two visits.
        EXPECT_EQ(state.GetAssetIndex(), 2);

        // Destroyed with a load running: it waits too.
        script::StateCache::Instance().ClearCache();
        // The cache was emptied just before, so the 60 tables counted after the block can only
        // come from this state's load. The block ends while that load may still run, which makes
        // the destructor do the waiting.
        TestLoadingState other;
        ASSERT_TRUE(other.OnEnter());
        for (int frame = 0; frame < 10 && !other.HasWorker(); ++frame) other.Tick(0.05f);
        ASSERT_TRUE(other.HasWorker());
    }
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 60u);
    EXPECT_TRUE(loadingtest::ThreadsBackTo(threadsBefore));
}

TEST_F(LoadingStates, WithoutFocusNothingLoadsUnlessTheStateTicksAnyway) {
    WriteFile("infos/spritelist.lua", R"(Particles = { "a", "b" })");
    graphics::WindowHandler window;
    // The state finds the window through this shared pointer. It refers to a local object and has
    // to be cleared before the test returns.
    graphics::WindowHandler::SetInstance(&window);
    for (const bool ticksAnyway : {false, true}) {
        SCOPED_TRACE(ticksAnyway ? "ticks without focus" : "waits for focus");
        TestLoadingState state;
        state.ticksWithoutFocus = ticksAnyway;
        state.worker = false;  // one asset a frame, whatever the timing
        ASSERT_TRUE(state.OnEnter());
        // This tick still has focus: it reaches the asset stage without starting an entry, so the
        // index is still -1 when the focus goes.
        state.Tick(0.05f);
        ASSERT_EQ(state.GetStage(), LoadingState::kStageAssets);

        window.GetState().hasFocus = false;
        for (int frame = 0; frame < 3; ++frame) state.Tick(0.05f);
        // -1 means that no entry was started. When the state ticks anyway, three frames are enough
        // for both assets at one a frame, and the index reaches 2.
        EXPECT_EQ(state.GetAssetIndex(), ticksAnyway ? 2 : -1);
        window.GetState().hasFocus = true;
        // With the focus back, the waiting state must go on to the end and not stay stopped.
        RunUntilDone(state);
        EXPECT_EQ(state.GetStage(), LoadingState::kStageDone);
        state.OnExit();
    }
    graphics::WindowHandler::SetInstance(nullptr);
}

TEST_F(LoadingStates, BootPagesComeBeforeTheAssets) {
    WriteFile("distro/sprites.lua", R"(Sprites = { { Name = "distro_logo", ImageFile = "distro/logo.png", SpriteC = 1 } })");
    WriteFile("distro/distro.lua", "Pages = {}");
    WriteFile("infos/spritelist.lua", R"(Particles = { "a" })");
    TestLoadingState state;
    // The boot pages are off unless a state asks for them, which is why the other tests pass
    // through this stage in one tick.
    state.splashPages = true;
    ASSERT_TRUE(state.OnEnter());
    EXPECT_TRUE(state.HasBootLoader());
    // The sprites of the boot pages are registered on entering, ahead of the asset list, since the
    // pages are drawn before any asset loads.
    EXPECT_NE(ui::SpriteSet::GetInstance().GetSprite("distro_logo"), nullptr);
    EXPECT_TRUE(ui::SpriteSet::GetInstance().IsLoadOnDemand());
    testsupport::LogCapture log;
    EXPECT_TRUE(state.Render());  // the boot pages draw, not the panel
    // No pages: the first tick ends them.
    state.Tick(0.05f);
    EXPECT_FALSE(state.HasBootLoader());
    EXPECT_EQ(state.GetStage(), LoadingState::kStageAssets);
    EXPECT_TRUE(log.Contains("UpdateSplash Bootloader::Tick"));
    EXPECT_TRUE(log.Contains("UpdateSplash Bootloader::Done"));
    RunUntilDone(state);
    EXPECT_EQ(state.GetStage(), LoadingState::kStageDone);
}

TEST_F(LoadingStates, TheWheelTurnsWithRealTimeAndWraps) {
    double now = 10.0;
    // The source refers to a local variable, so it is replaced before the test ends.
    util::Clock::Instance().SetTimeSource([&now] { return now; });
    {
        TestLoadingState state;
        ASSERT_TRUE(state.OnEnter());
        ASSERT_NE(state.GetWheel(), nullptr);
        EXPECT_FLOAT_EQ(state.GetWheel()->GetRotation(), 0.0f);
        struct Step {
            double seconds;
            float degrees;
        };
        // The first call only takes the time; then 180 degrees a second, wrapped to [0, 360).
        const Step steps[] = {{5.0, 0.0f}, {0.5, 90.0f}, {1.5, 0.0f}, {0.25, 45.0f}, {0.0, 45.0f}, {2.1, 63.0f}};
        // The angles add up over the steps. 90 + 1.5 * 180 = 360 wraps to 0, then 0.25 s gives 45,
        // a step of 0 s changes nothing, and 45 + 2.1 * 180 = 423 wraps to 63.
        for (const Step& step : steps) {
            now += step.seconds;
            state.UpdateProgressByTime();
            EXPECT_NEAR(state.GetWheel()->GetRotation(), step.degrees, 0.01f) << step.seconds;
        }
        state.GetWheel()->SetRotation(350.0f);
        // Here the time is passed in directly: 350 + 0.1 * 180 = 368, which wraps to 8.
        state.AdvanceProgress(0.1f);
        EXPECT_NEAR(state.GetWheel()->GetRotation(), 8.0f, 0.01f);
    }
    util::Clock::Instance().SetTimeSource({});
    // The clock is started again on its own source, so no time from the test's values is carried
    // into later tests.
    util::Clock::Instance().Init();
}

TEST_F(LoadingStates, TheAssetStageFadesInFromBlack) {
    WriteFile("infos/spritelist.lua", R"(Particles = { "a", "b", "c", "d", "e", "f" })");
    TestLoadingState state;
    state.fadeInTime = 1.0f;
    ASSERT_TRUE(state.OnEnter());
    state.Tick(0.05f);  // boot pages over: the fade starts
    ASSERT_EQ(state.GetStage(), LoadingState::kStageAssets);
    // With a fade of 1 s, each tick of 0.25 s takes a quarter off the black: 0.75 after the first
    // and 0.5 after the second.
    for (const float alpha : {0.75f, 0.5f}) {
        state.Tick(0.25f);
        // Drops the draws recorded so far, so the one counted below is the fade alone.
        Gfx().ClearRecord();
        state.RenderAboveUI();
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        const auto& draw = Gfx().Draws().front();
        ASSERT_EQ(draw.vertices.size(), 6u);
        // The alpha is the top byte of the colour. 0.75 * 255 is 191.25, so a difference of 1 is
        // allowed for rounding to a whole number.
        EXPECT_NEAR(static_cast<float>(draw.vertices[0].colour >> 24), alpha * 255.0f, 1.0f);
        // The other three bytes are zero, which makes the cover black at any alpha.
        EXPECT_EQ(draw.vertices[0].colour & 0x00FFFFFFu, 0u);
    }
    // 0.5 + 0.6 s goes past the end of the fade. After that nothing is drawn at all, not even a
    // fully transparent cover.
    state.Tick(0.6f);
    Gfx().ClearRecord();
    state.RenderAboveUI();
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(LoadingStates, TheDisclaimerFollowsItsHook) {
    for (const bool shown : {true, false}) {
        TestLoadingState state;
        state.disclaimer = shown;
        ASSERT_TRUE(state.OnEnter());
        // The widget is in the panel in both cases. The hook changes only whether it is visible.
        ui::UIWidget* disclaimer = state.GetLoadingPanel()->FindChild("Disclaimer_txt");
        ASSERT_NE(disclaimer, nullptr);
        EXPECT_EQ(disclaimer->IsVisible(), shown);
        state.OnExit();
    }
}

// Adds a save store in a temporary home, because the remembered unit count lies in the store's
// folder. The list has three plain entries, so the number of units is known exactly.
class RememberedUnits : public LoadingStates {
protected:
    void SetUp() override {
        LoadingStates::SetUp();
        // Set before the store is created, so that its folder lies in the temporary directory and
        // not in the user's own data.
        m_env = std::make_unique<testsupport::ScopedEnv>("XDG_DATA_HOME", m_home.Path().c_str());
        save::SaveSettings settings;
        settings.company = "test";
        settings.product = "loading";
        settings.saveFileName = "test.rms";
        m_host = std::make_unique<save::DefaultSaveHost>(settings);
        // The store is built on the host, so the host is created first and released after it in
        // TearDown.
        m_store = std::make_unique<save::GameRMS>(*m_host);
        save::GameRMS::SetInstance(m_store.get());
        WriteFile("infos/spritelist.lua", R"(Particles = { "a", "b", "c" })");
    }
    void TearDown() override {
        // The shared pointer goes first, so nothing can reach the store while it is being
        // destroyed.
        save::GameRMS::SetInstance(nullptr);
        m_store.reset();
        m_host.reset();
        m_env.reset();
        LoadingStates::TearDown();
    }

    // Declared before the other members and therefore destroyed last, so the directory outlives
    // everything that uses it.
    testsupport::TempDir m_home;
    std::unique_ptr<testsupport::ScopedEnv> m_env;
    std::unique_ptr<save::DefaultSaveHost> m_host;
    std::unique_ptr<save::GameRMS> m_store;
};

TEST_F(RememberedUnits, TheSavedCountIsTheEstimateAndTheLoadIsRememberedOnce) {
    const std::string path = LoadingState::GetUnitsPath();
    ASSERT_EQ(path, m_store->GetFolder() + "loading.lua");
    struct Case {
        const char* name;
        const char* text;  // null: no file
        int32_t expected;
    };
    // Only a count above zero is taken from the file. In the other cases the estimate is 1000.
    // Standard Lua's os.exit would end the test program, so getting past the last case shows that
    // the call was not carried out.
    const Case cases[] = {
        {"a saved count", "Loading = { Units = 50 }", 50},
        {"no file", nullptr, 1000},
        {"a count of 0", "Loading = { Units = 0 }", 1000},
        {"a hostile file", "os.exit(1)", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the count written by the previous case. Removing a file that does not exist is
        // not an error.
        std::filesystem::remove(path);
        if (c.text) {
            // The stream is a temporary and closes at the end of the statement, so the text is on
            // disk before the state reads it.
            std::ofstream(path) << c.text;
        }
        TestLoadingState state;
        state.remembersUnits = true;
        state.worker = false;  // its hook counts every asset
        ASSERT_TRUE(state.OnEnter());
        // The estimate is already there after OnEnter, before any asset is loaded.
        EXPECT_EQ(state.GetExpectedUnits(), c.expected);
        RunUntilDone(state);
        ASSERT_EQ(state.GetStage(), LoadingState::kStageDone);
        // Three assets and the finish.
        EXPECT_EQ(gameflow::LoadingUnits::Read(path), 4);
        // The time of the file is compared around one more tick, because writing the same count
        // again would not show in its content.
        const auto written = std::filesystem::last_write_time(path);
        state.Tick(0.05f);
        EXPECT_EQ(std::filesystem::last_write_time(path), written);
        state.OnExit();
    }

    // A state that does not remember neither reads nor writes the file.
    std::filesystem::remove(path);
    // Left at its defaults, without remembersUnits. The file was removed just above, so finding
    // one afterwards would mean that this state wrote it.
    TestLoadingState state;
    ASSERT_TRUE(state.OnEnter());
    RunUntilDone(state);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
