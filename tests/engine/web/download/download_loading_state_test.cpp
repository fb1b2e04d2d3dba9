// The download loading state's third stage: with downloads off it hides the download text
// and ends on its first tick; with them on it shows the text and waits for the package,
// whose completion is matched without regard to case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widget/widget.h"
#include "engine/web/download/download_loading_state.h"
#include "tests/support/gameflow/loading_test_support.h"

namespace {

using gameflow::LoadingState;
using web::DownloadLoadingState;

// Without boot pages or assets; downloads as the test says.
class TestDownloadState : public DownloadLoadingState {
public:
    explicit TestDownloadState(bool downloads) : DownloadLoadingState(nullptr), m_downloads(downloads) {}
    bool HasSplashPages() const override { return false; }
    bool UsesWorkerThread() const override { return false; }
    bool UseDownloads() const override { return m_downloads; }

private:
    bool m_downloads;
};

class DownloadLoadingStates : public loadingtest::LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        // The loading panel with the download text, shown as the panel file has it.
        WriteFile("ui/loading.ui", R"(Panel = { Type = "Panel", Name = "Loading", Size = { 1, 1 }, Children = {
            { Type = "Progress", Name = "LoadingProgress", Pos = { 0.3, 0.7 }, Size = { 0.4, 0.05 } },
            { Name = "Google_Download_Text", Pos = { 0.1, 0.8 }, Size = { 0.8, 0.05 } },
        } })");
        WriteFile("infos/spritelist.lua", "-- nothing to load");
    }

    ui::UIWidget* Text(DownloadLoadingState& state) {
        return state.GetLoadingPanel() ? state.GetLoadingPanel()->FindChild("google_download_text") : nullptr;
    }

    // Ticks until the state reaches the third stage.
    void TickToStage3(DownloadLoadingState& state) {
        ASSERT_TRUE(state.OnEnter());
        for (int frame = 0; frame < 20 && state.GetStage() < LoadingState::kStage3; ++frame) state.Tick(0.05f);
        ASSERT_EQ(state.GetStage(), LoadingState::kStage3);
    }
};

TEST_F(DownloadLoadingStates, StartsWithTheDefaultPackageAndTextWidget) {
    TestDownloadState state(false);
    EXPECT_EQ(state.GetArchiveName(), "default_download.arc");
    EXPECT_EQ(state.GetTextWidgetName(), "google_download_text");
    EXPECT_FALSE(state.HasWaited());
    EXPECT_FALSE(state.IsDownloadFinished());
    // The base's query: a state that does not say otherwise downloads nothing.
    const DownloadLoadingState base(nullptr);
    EXPECT_FALSE(base.UseDownloads());
}

TEST_F(DownloadLoadingStates, WithoutDownloadsTheStageHidesTheTextAndEndsOnItsFirstTick) {
    TestDownloadState state(false);
    TickToStage3(state);
    ASSERT_NE(Text(state), nullptr);
    EXPECT_FALSE(Text(state)->IsVisible());
    state.Tick(0.05f);
    EXPECT_GT(state.GetStage(), LoadingState::kStage3);
    EXPECT_FALSE(state.HasWaited());
    EXPECT_FALSE(state.IsDownloadFinished());
    RunUntilDone(state);
    EXPECT_EQ(state.GetStage(), LoadingState::kStageDone);
}

TEST_F(DownloadLoadingStates, WithDownloadsTheStageShowsTheTextUntilThePackageIsDone) {
    TestDownloadState state(true);
    ASSERT_TRUE(state.OnEnter());
    ASSERT_NE(Text(state), nullptr);
    Text(state)->SetVisible(false);
    for (int frame = 0; frame < 20 && state.GetStage() < LoadingState::kStage3; ++frame) state.Tick(0.05f);
    ASSERT_EQ(state.GetStage(), LoadingState::kStage3);
    EXPECT_TRUE(Text(state)->IsVisible());

    for (int frame = 0; frame < 5; ++frame) state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStage3);
    EXPECT_TRUE(state.HasWaited());

    // Another package, and calls missing a part, change nothing.
    DownloadLoadingState::OnArchiveDone("other.arc", &state);
    DownloadLoadingState::OnArchiveDone(nullptr, &state);
    DownloadLoadingState::OnArchiveDone("default_download.arc", nullptr);
    state.Tick(0.05f);
    EXPECT_EQ(state.GetStage(), LoadingState::kStage3);
    EXPECT_FALSE(state.IsDownloadFinished());

    DownloadLoadingState::OnArchiveDone("Default_Download.ARC", &state);
    EXPECT_TRUE(state.IsDownloadFinished());
    state.Tick(0.05f);
    EXPECT_GT(state.GetStage(), LoadingState::kStage3);
    EXPECT_FALSE(Text(state)->IsVisible());
}

}  // namespace
