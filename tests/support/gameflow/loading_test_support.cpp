/*
 * Gives loading-screen tests a known starting point and a frame loop that does not depend on how
 * fast the worker thread runs. SetUp and TearDown both pass through ResetLoadingSwitches, so
 * process-wide switches left on by one test do not reach the next. RunUntilDone ticks the state
 * and waits in WorkerIdle after each frame, while CountThreads and ThreadsBackTo let a test check
 * that threads have ended.
 */
#include "tests/support/gameflow/loading_test_support.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/script/state_cache.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"
#include "tests/support/wait_until.h"

namespace loadingtest {

// Linux keeps one entry in /proc/self/task for each thread of the process, the calling one
// included.
int32_t CountThreads() {
    int32_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

bool ThreadsBackTo(int32_t count) {
    return testsupport::WaitUntil([count] { return CountThreads() <= count; }, std::chrono::seconds(5));
}

namespace {

void ResetLoadingSwitches() {
    script::LoadProgress::SetCallback(nullptr, nullptr);
    script::LoadProgress::SetLoadProgressOn(false);
    script::LoadProgress::SetEntryProgressOn(false);
    script::StateCache& cache = script::StateCache::Instance();
    cache.ClearCache();
    cache.SetEnabled(false);
    util::Logger::Instance().EnableLock(false);
    input::Keyboard::GetInstance().SetThreadSafe(false);
    input::Mouse::GetInstance().SetThreadSafe(false);
}

}  // namespace

void LoadingTest::SetUp() {
    SpriteTest::SetUp();
    ResetLoadingSwitches();
    // Read before the UI manager is made, because TearDown has to make this host current again.
    m_previousHost = &ui::WidgetHost::Current();
    m_manager = std::make_unique<ui::UIManager>();
    gameflow::UIState::SetUIManager(m_manager.get());
}

void LoadingTest::TearDown() {
    // UIState holds a plain pointer to the manager, so it is cleared before the manager is
    // destroyed.
    gameflow::UIState::SetUIManager(nullptr);
    m_manager.reset();
    ui::WidgetHost::SetCurrent(m_previousHost);
    ResetLoadingSwitches();
    SpriteTest::TearDown();
}

void LoadingTest::WriteLoadingPanel() {
    WriteFile("ui/loading.ui", R"(Panel = { Type = "Panel", Name = "Loading", Size = { 1, 1 }, Children = {
        { Name = "LoadingWheel", Pos = { 0.45, 0.45 }, Size = { 0.1, 0.1 } },
        { Type = "Progress", Name = "LoadingProgress", Pos = { 0.3, 0.7 }, Size = { 0.4, 0.05 } },
        { Name = "Disclaimer_txt", Pos = { 0.1, 0.9 }, Size = { 0.8, 0.05 } },
    } })");
}

bool WorkerIdle(const gameflow::LoadingState& state) {
    return testsupport::WaitUntil([&state] { return !state.IsWorkerBusy(); }, std::chrono::seconds(30),
                                  std::chrono::milliseconds(1));
}

std::vector<int32_t> LoadingTest::RunUntilDone(gameflow::LoadingState& state, int32_t maxFrames) {
    std::vector<int32_t> stages;
    for (int32_t frame = 0; frame < maxFrames && state.GetStage() != gameflow::LoadingState::kStageDone; ++frame) {
        state.Tick(0.05f);
        // The stage is noted before the wait, so it is the one the tick left. The last entry is
        // kStageDone unless the frames ran out; a state already done gives an empty list.
        stages.push_back(state.GetStage());
        EXPECT_TRUE(loadingtest::WorkerIdle(state));
    }
    return stages;
}

}  // namespace loadingtest
