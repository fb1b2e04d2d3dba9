// A clip on the loading screen keeps moving while a blocking stage holds the frame loop:
// the redraws of the loading units advance it by the time that passed.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/script/state_cache.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/video/ui_movie_widget.h"
#include "tests/support/gameflow/loading_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/video_folder_clips.h"
#include "tests/support/wait_until.h"

namespace {

// Checks that a movie on the loading panel moves on while assets load on the main thread, when no
// ordinary frames come in between. The fixture gives the loading state a UI manager and a clock
// that reads m_now, so the test decides how much time passes. Each AdvanceUnit call stands for one
// unit of loading and may redraw the screen, which carries the clip forward. The manager and the
// clock source are shared with the rest of the process, so the fixture has to undo both.
class LoadingClipTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::TheoraStream::ResetRegistry();
        // Remembered before the UI manager is created and restored after it is gone, so no later
        // test is left with a host from this one.
        m_previousHost = &ui::WidgetHost::Current();
        m_manager = std::make_unique<ui::UIManager>();
        gameflow::UIState::SetUIManager(m_manager.get());
        util::Clock& clock = util::Clock::Instance();
        // The source reads a member through this, so TearDown must replace it before the fixture
        // is destroyed.
        clock.SetTimeSource([this] { return m_now; });
        // Follows the new source, so the clock starts from m_now and not from the earlier time.
        clock.Init();
    }
    void TearDown() override {
        util::Clock& clock = util::Clock::Instance();
        clock.SetTimeSource({});
        clock.Init();
        // The shared pointer is cleared before the manager is destroyed, otherwise it would
        // dangle.
        gameflow::UIState::SetUIManager(nullptr);
        m_manager.reset();
        ui::WidgetHost::SetCurrent(m_previousHost);
        script::StateCache::Instance().ClearCache();
        graphics::TheoraStream::ShutdownManager();
        graphics::TheoraStream::ResetRegistry();
        ImagesGlTest::TearDown();
    }

    // The time in seconds that the clock reports. It moves only when a test changes it.
    double m_now = 50.0;
    std::unique_ptr<ui::UIManager> m_manager;
    ui::WidgetHost* m_previousHost = nullptr;
};

TEST_F(LoadingClipTest, ABlockingStageAdvancesTheClipsOnTheLoadingScreen) {
    // The helper returns an error text, and an empty one means that the clip was written. Its
    // name, loop, is what the movie widget in the panel refers to.
    ASSERT_EQ(testsupport::WriteVideoFolderClip(Folder(), "loop", testsupport::PlainClip(4.0, 10, 32, 32, 0xFF0000)),
              "");
    WriteFile("ui/loading.ui", R"(Panel = { Type = "Panel", Name = "Loading", Size = { 1, 1 }, Children = {
        { Type = "Progress", Name = "LoadingProgress", Pos = { 0.3, 0.7 }, Size = { 0.4, 0.05 } },
        { Type = "movie", Name = "LoadingMovie", Pos = { 0.25, 0.1 }, Size = { 0.5, 0.5 }, Clip = "loop" },
    } })");
    WriteFile("tables/t.lua", "T = { 1, 2 }");
    WriteFile("infos/spritelist.lua", R"(Scripts = { "tables[lua]" })");

    loadingtest::TestLoadingState state;
    state.worker = false;  // the asset stage blocks the frame loop
    ASSERT_TRUE(state.OnEnter());
    // Ticks through the boot pages. The limit of 20 frames turns a state that hangs into a failed
    // check instead of an endless loop.
    for (int frame = 0; frame < 20 && state.GetStage() < gameflow::LoadingState::kStageAssets; ++frame)
        state.Tick(0.05f);
    ASSERT_EQ(state.GetStage(), gameflow::LoadingState::kStageAssets);
    ASSERT_TRUE(state.IsStageBlocking());
    ASSERT_NE(state.GetLoadingPanel(), nullptr);
    // The cast gives null both when the widget is missing and when it is of another type, so one
    // check covers both.
    auto* movie = dynamic_cast<ui::UIMovieWidget*>(state.GetLoadingPanel()->FindChild("LoadingMovie"));
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->GetClip(), nullptr);

    // Units counted less than the redraw interval apart leave the clip where it is; then
    // each unit after 0.2 s of loading moves it on by that time.
    const float start = movie->GetClip()->GetLastTime();
    m_now += 0.2;
    state.AdvanceUnit();
    // Taken as the reference for the next step, since this redraw also sets the start of the next
    // interval.
    const float afterFirst = movie->GetClip()->GetLastTime();
    m_now += 0.01;
    state.AdvanceUnit();
    EXPECT_EQ(movie->GetClip()->GetLastTime(), afterFirst) << "no redraw within the interval";
    // Every attempt moves the test's clock by 0.2 s and counts a unit, so at least about five
    // attempts are needed to cover 1 s of the clip. The 20 s limit and the 5 ms pauses are
    // separate from that clock.
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            m_now += 0.2;
            state.AdvanceUnit();
            return movie->GetClip()->GetLastTime() >= start + 1.0f;
        },
        std::chrono::seconds(20), std::chrono::milliseconds(5)))
        << "the clip stays at " << movie->GetClip()->GetLastTime();
    ASSERT_TRUE(state.OnExit());
}

}  // namespace
