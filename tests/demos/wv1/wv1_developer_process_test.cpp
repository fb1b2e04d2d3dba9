// The developer switch on a running game: the cheat panel opens and closes with real keys,
// and the screenshot tool saves a stroke drawn with the pointer in an annotated JPEG.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/image/image_codec.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/wait_until.h"

namespace {

using namespace wv1proc;

bool IsStrokeRed(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0xB0 && g < 0x50 && b < 0x50;
}

// With the developer switch: the cheat panel opens and closes with a real Ctrl+C, and the
// screenshot tool (Ctrl+Alt+S) takes a red stroke across the menu and saves the annotated
// screen as a JPEG in the save folder.
class Wv1Developer : public Wv1OnXServer {
protected:
    Wv1Developer() { m_environment.push_back("WV1_DEVELOPER=1"); }

    // Whether the window shows the stroke's red just left of the window point, where the
    // stroke to the pointer there has been drawn.
    bool StrokeReaches(int32_t x, int32_t y) const {
        std::vector<uint32_t> pixels;
        if (!pointer.ReadPixels(x - 8, y - 1, 6, 3, pixels)) return false;
        return std::count_if(pixels.begin(), pixels.end(), [](uint32_t rgb) { return IsStrokeRed(rgb); }) >= 6;
    }
    // Moves the pointer to the fraction of the window along its middle row, and waits until
    // the game has sampled it: the window shows the stroke up to there.
    bool StrokeTo(double fraction) {
        int32_t width = 0, height = 0;
        if (!pointer.GetWindowSize(width, height) || !pointer.MoveToFraction(fraction, 0.5)) return false;
        const int32_t x = static_cast<int32_t>(fraction * width), y = static_cast<int32_t>(0.5 * height);
        return testsupport::WaitUntil([&] { return StrokeReaches(x, y); }, std::chrono::seconds(10));
    }
};

// The cheat panel's first row.
constexpr DesignPoint kFirstCheatRow = CheatRow(0);
// The tool's buttons: a column of 180 x 15 pixel cells, 2 pixels apart, 5 pixels in from
// the tool panel's corner at (0.001, 0.001) of the screen.
DesignPoint ToolButton(int row) { return {0.001 * 1366 + 5 + 90, 0.001 * 768 + 2 + 17 * row + 7.5}; }


TEST_F(Wv1Developer, TheCheatPanelOpensWithCtrlCAndTheScreenshotToolSavesAnAnnotatedJpeg) {
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Developer tools ready")) << run.Log();
    ASSERT_TRUE(KeysUntil({"Control_L", "c"}, "Cheat panel shown")) << run.Log();
    // The first row lists the "Demo" page; on that page the first row turns the mouse
    // overlay on, and off again.
    ASSERT_TRUE(TapUntilChanged(kFirstCheatRow, kFirstCheatRow));
    EXPECT_TRUE(Click(kFirstCheatRow, "Mouse overlay on")) << run.Log();
    EXPECT_TRUE(Click(kFirstCheatRow, "Mouse overlay off")) << run.Log();
    ASSERT_TRUE(KeysUntil({"Control_L", "c"}, "Cheat panel hidden")) << run.Log();

    ASSERT_TRUE(KeysUntil({"Control_L", "Alt_L", "s"}, "Screenshot tool opened")) << run.Log();
    // A stroke along the middle row, from 30 % to 70 % of the width. The tool samples the
    // pointer once a frame: each step waits until the window shows the stroke reach the
    // pointer. A press the tool did not take yet (it may still be opening) is pressed again.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        ASSERT_TRUE(pointer.MoveToFraction(0.3, 0.5));
        ASSERT_TRUE(pointer.Press());
        started = StrokeTo(0.35);
        if (!started) {
            ASSERT_TRUE(pointer.Release());
        }
    }
    ASSERT_TRUE(started) << "no stroke where the pointer was dragged";
    for (int step = 2; step <= 8; ++step) EXPECT_TRUE(StrokeTo(0.3 + 0.05 * step)) << "step " << step;
    ASSERT_TRUE(pointer.Release());
    EXPECT_TRUE(Click(ToolButton(2), "Saving screenshot at " + run.folder + "Screencap_")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, ".jpg")) << run.Log();

    // The renderer logs the name before it writes the file: wait until the file is there
    // and its size has settled.
    img::Picture picture;
    std::uintmax_t lastSize = 0;
    testsupport::WaitUntil(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(run.folder)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("Screencap_", 0) != 0 || entry.path().extension() != ".jpg") continue;
                std::error_code error;
                const std::uintmax_t size = entry.file_size(error);
                if (!error && size > 0 && size == lastSize) picture = ReadPicture(entry.path().string());
                lastSize = error ? 0 : size;
            }
            return picture.width != 0;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(50));
    ASSERT_EQ(picture.width, 1366u);
    ASSERT_EQ(picture.height, 768u);
    int red = 0, looked = 0;
    for (uint32_t x = 0.35 * 1366; x < 0.65 * 1366; x += 4, ++looked)
        red += IsStrokeRed(picture.GetArgb(x, 384)) ? 1 : 0;
    EXPECT_GT(red, looked * 9 / 10) << "the stroke runs along the middle row";
    EXPECT_FALSE(IsStrokeRed(picture.GetArgb(683, 300))) << "above it the frozen menu";

    EXPECT_TRUE(Click(ToolButton(0), "Screenshot tool closed")) << run.Log();
    EXPECT_TRUE(TapUntil(kQuitButton, "Popup opened: Yesno")) << run.Log();
    EXPECT_TRUE(Click(kYesButton, "Graphics shutdown")) << run.Log();
    EXPECT_EQ(WaitForExit(run.pid), 0) << run.Log();
}

// A player who visited the test stage: Play leads to the world map.
class Wv1DeveloperOnMap : public Wv1Developer {
protected:
    Wv1DeveloperOnMap() { m_lastStage = "demo_test"; }
};

// On the world map a real F1 opens the map editor and the next one closes it.
TEST_F(Wv1DeveloperOnMap, F1OpensAndClosesTheMapEditor) {
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Developer tools ready")) << run.Log();
    ASSERT_TRUE(Click(kPlayButton, "Entering game state map")) << run.Log();
    ASSERT_TRUE(KeysUntil({"F1"}, "Map editor open")) << run.Log();
    ASSERT_TRUE(KeysUntil({"F1"}, "Map editor closed")) << run.Log();
    EXPECT_TRUE(std::filesystem::exists(run.folder + "autosave/auto_000")) << "the map's first snapshot";
}

}  // namespace

namespace {

using namespace wv1proc;

// The first day (STAGE_1) reached with a real click on Play: a real F1 opens the level editor
// with its first snapshot, and the next F1 closes it.
TEST_F(Wv1Developer, F1InTheFirstDayOpensAndClosesTheLevelEditor) {
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Developer tools ready")) << run.Log();
    ASSERT_TRUE(Click(kPlayButton, "Playing stage STAGE_1")) << run.Log();
    // The help text is drawn in white from (0.01, 0.1) of the screen: its first lines.
    const auto whiteInHelpBox = [this] {
        std::vector<uint32_t> pixels;
        if (!pointer.ReadPixels(10, 70, 300, 120, pixels)) return -1;
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t rgb) {
            return ((rgb >> 16) & 0xFF) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xE0 && (rgb & 0xFF) > 0xE0;
        }));
    };
    const int before = whiteInHelpBox();
    ASSERT_GE(before, 0);
    ASSERT_TRUE(KeysUntil({"F1"}, "Level editor open")) << run.Log();
    EXPECT_TRUE(std::filesystem::exists(run.folder + "autosave/auto_000")) << "the level's first snapshot";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return whiteInHelpBox() > before + 200; }, std::chrono::seconds(10)))
        << "the editor's help text is drawn; white pixels before: " << before << ", now: " << whiteInHelpBox();
    if (const char* shot = std::getenv("WV1_EDITOR_SHOT")) {
        int32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        if (pointer.GetWindowSize(width, height) && pointer.ReadPixels(0, 0, width, height, pixels)) {
            img::Picture picture(width, height, img::Format::X8R8G8B8);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) picture.SetArgb(x, y, 0xFF000000u | pixels[y * width + x]);
            img::SaveImageFile(shot, {picture}, img::FileFormat::PNG);
        }
    }
    ASSERT_TRUE(KeysUntil({"F1"}, "Level editor closed")) << run.Log();
}

}  // namespace
