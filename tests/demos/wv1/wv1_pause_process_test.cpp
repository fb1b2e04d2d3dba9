// The pause menu of a running day, through the game's window with real pointer events: the
// HUD's pause button opens the slide-out menu, its settings button slides the settings page
// in, and a drag on the music slider sets the music volume, which the save keeps once the
// game is closed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/demos/wv1/wv1_level_fixture.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/wait_until.h"

namespace {

using wv1proc::DesignPoint;

// The HUD's pause button.
constexpr DesignPoint kPauseButton{1322, 172};
// With no page open only the button column shows, at the left edge; its settings button.
constexpr DesignPoint kSettingsButton{110, 222};
// The settings page slid in: a point inside it, the music slider's track from its left to
// its right end, and the resume button of the column, now right of the page.
constexpr DesignPoint kInsideSettings{400, 470};
constexpr double kMusicTrackLeft = 240, kMusicTrackRight = 460, kMusicTrackY = 252;
constexpr DesignPoint kResumeButton{710, 152};

class Wv1PauseMenu : public wv1proc::Wv1InLevel {
protected:
    // The mean brightness of a 40 x 40 pixel box around the design point; -1 when it cannot
    // be read.
    int Brightness(const DesignPoint& at) const {
        int32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        if (!pointer.GetWindowSize(width, height) ||
            !pointer.ReadPixels(at.X(width) - 20, at.Y(height) - 20, 40, 40, pixels) || pixels.empty())
            return -1;
        long sum = 0;
        for (uint32_t rgb : pixels) sum += static_cast<long>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF));
        return static_cast<int>(sum / static_cast<long>(pixels.size() * 3));
    }

    // Pixels of the grey "Paused" print in a 240 x 60 pixel box at the screen's middle
    // (the floor and the furniture there are brown); -1 when it cannot be read.
    int PausedTextPixels() const {
        int32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        if (!pointer.GetWindowSize(width, height) ||
            !pointer.ReadPixels(width / 2 - 120, height / 2 - 30, 240, 60, pixels))
            return -1;
        int grey = 0;
        for (uint32_t rgb : pixels) {
            const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
                      b = static_cast<int>(rgb & 0xFF);
            grey += std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 100 ? 1 : 0;
        }
        return grey;
    }

    // Taps the settings button until the page has slid in over the point inside it and
    // come to rest.
    bool OpenSettings() {
        const int before = Brightness(kInsideSettings);
        const auto slidIn = [&] {
            const int after = Brightness(kInsideSettings);
            return before >= 0 && after >= 0 && std::abs(after - before) > 12;
        };
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (!Tap(kSettingsButton)) return false;
            if (testsupport::WaitUntil(slidIn, std::chrono::seconds(3))) return HoldsStill(kInsideSettings);
        }
        return false;
    }

    // Presses on the music track near its left end and drags to the fraction of its length.
    // Each step waits until the window shows the knob moved under the pointer, so that the
    // slider sees every step whatever the machine's load.
    bool DragMusicTo(double fraction) {
        const auto along = [](double f) {
            return DesignPoint{kMusicTrackLeft + f * (kMusicTrackRight - kMusicTrackLeft), kMusicTrackY};
        };
        const auto shown = [this](const DesignPoint& at, const auto& event) {
            const std::vector<uint32_t> before = PixelsAround(at);
            if (!event()) return false;
            return testsupport::WaitUntil(
                [&] {
                    const std::vector<uint32_t> now = PixelsAround(at);
                    return !now.empty() && now != before;
                },
                std::chrono::seconds(5));
        };
        if (!MoveTo(along(fraction + 0.1))) return false;
        if (!shown(along(fraction + 0.1), [this] { return pointer.Press(); })) return false;
        for (int step = 1; step <= 5; ++step) {
            const DesignPoint to = along(fraction + 0.1 - 0.02 * step);
            if (!shown(to, [&] { return MoveTo(to); })) return false;
        }
        return pointer.Release();
    }
};

TEST_F(Wv1PauseMenu, ThePauseButtonsSettingsPageSetsTheMusicVolumeThatTheSaveKeeps) {
    ASSERT_TRUE(EnterTestStage()) << run.Log();
    Report report;
    ASSERT_TRUE(WaitForReport([](const Report& r) { return r.mode == "upgrade"; }, report)) << run.Log();
    ASSERT_TRUE(PressShopPlay("upgrade", report)) << run.Log();
    ASSERT_TRUE(ChooseAPropAndPlay(report)) << run.Log();

    ASSERT_TRUE(TapUntil(kPauseButton, "Popup opened: slideoutmenu_game")) << run.Log();
    // The level stands still with "Paused" over its middle instead of a darkened screen.
    EXPECT_TRUE(testsupport::WaitUntil([this] { return PausedTextPixels() > 2000; }, std::chrono::seconds(10)))
        << PausedTextPixels();
    ASSERT_TRUE(OpenSettings()) << run.Log();
    ASSERT_TRUE(DragMusicTo(0.25));
    EXPECT_TRUE(TapUntil(kResumeButton, "Popup closed: slideoutmenu_game")) << run.Log();
    EXPECT_EQ(wv1proc::CloseAndWait(run.pid), 0) << run.Log();

    save::GameRMSHeader saved{};
    ASSERT_TRUE(wv1proc::ReadSavedSettings(run.home, saved)) << run.Log();
    EXPECT_NEAR(saved.musicVolume, 25.0f, 4.0f);
    EXPECT_EQ(saved.soundVolume, 100.0f) << "the sound slider was not touched";
    const std::string log = run.Log();
    EXPECT_EQ(log.find("[MSG_ERROR]"), std::string::npos) << log;
}

}  // namespace
