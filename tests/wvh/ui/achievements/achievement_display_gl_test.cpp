// The trophy room's layered picture on the offscreen device: where the layers land on wide
// and narrow screens, the part of each picture they show (a picture of unknown size shows
// whole), the order back to front with broken layers left out, the front-most layer picked
// where two overlap, and the blur package's outline fading in around a new trophy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/ui/achievements/wvh_achievement_display.h"

namespace achievement_display_gl_test {

using Display = wvh::WVHAchievementDisplay;

// One entry of "Layers".
std::string Layer(const std::string& name, const std::string& image, int id, int x, int y, int w, int h, int iw,
                  int ih) {
    // The strings go between single quotes unescaped, so neither name nor image may hold one. The
    // comma and line break at the end let rows be joined with + in the order the scene file is to
    // list them.
    return "  { Name = '" + name + "', Image = '" + image + "', LayerID = " + std::to_string(id) +
           ", X = " + std::to_string(x) + ", Y = " + std::to_string(y) + ", Width = " + std::to_string(w) +
           ", Height = " + std::to_string(h) + ", ImageWidth = " + std::to_string(iw) +
           ", ImageHeight = " + std::to_string(ih) + " },\n";
}

// Screen size and current widget host are global. SetUp notes the old size, and TearDown puts it
// back and takes the host away before the base class closes down, so a test may change the size
// freely.
class AchievementDisplayGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        m_screen = math::GetScreenMetrics();
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        // Both files are far smaller than the picture sizes most scenes below give. The expected
        // results follow the sizes in the table, not those of the files.
        WritePicture("img/blue.png", imagestest::Solid(16, 16, dx9test::kBlue));
        WritePicture("img/red.png", imagestest::Solid(8, 8, dx9test::kRed));
    }
    void TearDown() override {
        ui::WidgetHost::SetCurrent(nullptr);
        math::SetScreenSize(m_screen.width, m_screen.height);
        Renderer().ReleaseShaders();
        ImagesGlTest::TearDown();
    }

    // Without info the scene has no Info table, and the display works with its 1366 x 768 design.
    // Each call writes the same file, so a loop can change the scene between two displays.
    void WriteScene(const std::string& layers, const std::string& info = "") {
        WriteFile(Display::kSceneFile,
                  (info.empty() ? "" : "Info = { " + info + " }\n") + "Layers = {\n" + layers + "}\n");
    }
    static const Display::Layer* Find(const Display& display, const std::string& name) {
        return display.FindLayer(name);
    }

    math::ScreenMetrics m_screen;
};

TEST_F(AchievementDisplayGlTest, NarrowScreensKeepTheHeightAndCutBothSidesWideOnesShowTheWholeDesign) {
    const struct {
        float width, height;
        int x;
        // Positions and sizes are fractions of the screen. At 4:3 the design's x = 171 lands on
        // the left edge, as (1366 - 1024) / 2 = 171. The expected width is 0.5 * 4/3 = 0.6667, not
        // 683 / 1024 = 0.6670: these differ by 0.0003, more than the 0.0001 the check allows.
        float left, layerWidth;
        bool logged;
    } cases[] = {
        // 4:3: the 1366-wide design scaled to 768 high is cut by 171 pixels on each side.
        {1024.0f, 768.0f, 171, 0.0f, 683.0f / 1366.0f * (1024.0f / 768.0f), true},
        // 16:9 and the exact design: nothing cut, 683 is the middle.
        {1366.0f, 768.0f, 683, 0.5f, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        WriteScene(Layer("probe", "blue.png", 1, c.x, 384, 683, 192, 683, 192));
        // The size must be in force before the display is built, since the expected places depend
        // on it. The log capture also starts before Init, to catch the message about the offset.
        math::SetScreenSize(c.width, c.height);
        testsupport::LogCapture log;
        Display display;
        ASSERT_TRUE(display.Init());
        const Display::Layer* probe = Find(display, "probe");
        ASSERT_NE(probe, nullptr);
        EXPECT_NEAR(probe->sprite->GetPosition().x, c.left, 1e-4f);
        // Only the sides are cut, so the vertical values are the same for both screens: 384 / 768
        // = 0.5 and 192 / 768 = 0.25.
        EXPECT_NEAR(probe->sprite->GetPosition().y, 0.5f, 1e-4f);
        EXPECT_NEAR(probe->sprite->GetDrawSize().x, c.layerWidth, 1e-4f);
        EXPECT_NEAR(probe->sprite->GetDrawSize().y, 0.25f, 1e-4f);
        EXPECT_EQ(log.Contains("OffsetX 171"), c.logged) << log.Text();
    }
}

TEST_F(AchievementDisplayGlTest, ALayerShowsTheTopLeftOfItsPictureAndAPictureOfUnknownSizeWhole) {
    // Each axis is worked out alone: u is 32 / 64 = 0.5 and v is 40 / 80 = 0.5. A picture size of
    // 0 gives 1 on its own axis, in place of a division by zero, and leaves the other fraction as
    // it was.
    const struct {
        int imageWidth, imageHeight;
        float u, v;
    } cases[] = {
        {64, 80, 0.5f, 0.5f},
        {0, 80, 1.0f, 0.5f},
        {64, 0, 0.5f, 1.0f},
        {0, 0, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.imageWidth) + " x " + std::to_string(c.imageHeight));
        WriteScene(Layer("part", "blue.png", 1, 0, 0, 32, 40, c.imageWidth, c.imageHeight));
        Display display;
        ASSERT_TRUE(display.Init());
        ASSERT_EQ(display.GetLayers().size(), 1u);
        const ui::UISprite& sprite = *display.GetLayers()[0].sprite;
        EXPECT_EQ(sprite.GetUV1().x, 0.0f);
        EXPECT_EQ(sprite.GetUV1().y, 0.0f);
        EXPECT_FLOAT_EQ(sprite.GetUV2().x, c.u);
        EXPECT_FLOAT_EQ(sprite.GetUV2().y, c.v);
    }
}

TEST_F(AchievementDisplayGlTest, LayersGoBackToFrontByIdAndOnesWithoutPictureAreLeftOut) {
    // The rows come with ids 5, 7, 1, 9, so file order cannot pass for the right one. The highest
    // id is farthest back: 9, 5, 1. The broken layer's 7 would fall between back and middle, yet
    // its loss does not make Init fail.
    WriteScene(Layer("middle", "red.png", 5, 0, 0, 8, 8, 8, 8) + Layer("broken", "nothing.png", 7, 0, 0, 8, 8, 8, 8) +
               Layer("front", "red.png", 1, 0, 0, 8, 8, 8, 8) + Layer("back", "blue.png", 9, 0, 0, 8, 8, 8, 8));
    testsupport::LogCapture log;
    Display display;
    ASSERT_TRUE(display.Init());
    std::vector<std::string> order;
    for (const Display::Layer& layer : display.GetLayers()) {
        order.push_back(layer.name);
        EXPECT_TRUE(layer.visible);
        EXPECT_FALSE(layer.revealing);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"back", "middle", "front"}));
    EXPECT_TRUE(log.Contains("Failed to load part of scene: nothing.png")) << log.Text();

    // Read again, the old layers go; without the file the room is empty.
    ASSERT_TRUE(display.Init());
    // Three and not six: a second Init replaces the layers and does not add to them.
    EXPECT_EQ(display.GetLayers().size(), 3u);
    ASSERT_EQ(unlink(Display::kSceneFile), 0);
    EXPECT_FALSE(display.Init());
    // A failed Init must drop the layers of the earlier, successful one too.
    EXPECT_TRUE(display.GetLayers().empty());
}

TEST_F(AchievementDisplayGlTest, AClickPicksTheFrontMostVisibleLayerUnderThePointer) {
    math::SetScreenSize(1366.0f, 768.0f);
    // A wall over the whole room, a shelf across it, a cup standing in front of the shelf.
    WriteScene(Layer("wall", "blue.png", 100, 0, 0, 1366, 768, 1366, 768) +
               Layer("cup", "red.png", 10, 600, 200, 200, 200, 200, 200) +
               Layer("shelf", "blue.png", 50, 300, 350, 800, 100, 800, 100));
    Display display;
    ASSERT_TRUE(display.Init());
    // Turns a design pixel into the 0 to 1 position LayerAt takes, and a null result into "none".
    // The display is captured by reference, so later calls see layers hidden in between.
    const auto pick = [&](float x, float y) {
        const Display::Layer* layer = display.LayerAt({x / 1366.0f, y / 768.0f});
        return layer ? layer->name : std::string("none");
    };
    // The cup covers x 600 to 800 and y 200 to 400, the shelf x 300 to 1100 and y 350 to 450.
    // Point (700, 380) is in both, and id 10 wins over 50 although the shelf comes later in the
    // file.
    EXPECT_EQ(pick(700, 380), "cup") << "where cup and shelf overlap";
    EXPECT_EQ(pick(400, 380), "shelf");
    EXPECT_EQ(pick(700, 250), "cup");
    EXPECT_EQ(pick(100, 100), "wall");
    // Hidden layers stay hidden for the checks that follow: with the cup gone the shelf answers,
    // and with the wall gone too nothing is left at (100, 100).
    display.HideLayer("cup");
    EXPECT_EQ(pick(700, 380), "shelf") << "a hidden layer is passed over";
    display.HideLayer("wall");
    EXPECT_EQ(pick(100, 100), "none");
}

TEST_F(AchievementDisplayGlTest, TheOutlineFadesInAroundANewTrophyAndThenStays) {
    // The shaders must be in the test's folder before the reload, and the reload must come before
    // the display is built, or the outline shader checked below would be null.
    ASSERT_TRUE(testsupport::CopyFixtures("wvh", Folder().Path(), {"shaders"}));
    Renderer().ReloadShaders();
    // A 16 x 16 picture with an opaque red 8 x 8 square in its middle, over the whole 64 x 64
    // screen (4 screen pixels a texel).
    std::vector<uint32_t> texels(16 * 16, 0x00000000u);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) texels[static_cast<size_t>(y * 16 + x)] = dx9test::kRed;
    img::Picture picture(16, 16, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) picture.SetArgb(x, y, texels[y * 16 + x]);
    WritePicture("img/cup.png", picture);
    // The Info table makes the design 64 x 64, so that this layer fills it. Against the default
    // design it would cover only a small corner.
    WriteScene(Layer("cup", "cup.png", 1, 0, 0, 64, 64, 64, 64), "Width = 64, Height = 64");

    Display display;
    ASSERT_NE(display.GetOutlineShader(), nullptr) << "the blur package compiles";
    ASSERT_TRUE(display.Init());
    display.StartReveal("cup");
    // Clearing first keeps the last frame's outline out of the next reading. No time passes in
    // here, so differences between frames come from Tick and ResetAll alone.
    const auto frame = [&] {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        display.Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    };
    // Texel (3, 8), just left of the square; texel (0, 0), far from it; the square's middle.
    const auto rim = [&](const std::vector<uint32_t>& pixels) { return PixelAt(pixels, 14, 34); };

    std::vector<uint32_t> pixels = frame();
    EXPECT_TRUE(dx9test::ColourNear(rim(pixels), dx9test::kBlack, 4)) << std::hex << rim(pixels);
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 32, 32), dx9test::kRed, 4));

    // Half of the five-second fade. The next step brings the sum to 5.1 seconds, just past the
    // end, so the second reading shows the full outline.
    display.Tick(2.5f);
    const uint32_t half = rim(frame());
    display.Tick(2.6f);
    pixels = frame();
    const uint32_t full = rim(pixels);
    // The channels become signed ints, so the sums and comparisons below are plain arithmetic on
    // values from 0 to 255.
    const auto green = [](uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); };
    const auto red = [](uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); };
    EXPECT_GT(green(half), 60) << std::hex << half;
    EXPECT_GT(green(full), green(half) + 40) << std::hex << full << " " << half;
    EXPECT_GT(green(full), 180) << std::hex << full;
    EXPECT_GT(green(full), red(full)) << "a light green";
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 2, 2), dx9test::kBlack, 4)) << "the outline stays near the shape";
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 32, 32), dx9test::kRed, 4)) << "the picture lies over its outline";

    // An exact comparison is possible because the strength stops at its maximum and does not grow
    // or wrap with more time.
    display.Tick(30.0f);
    EXPECT_EQ(rim(frame()), full) << "once faded in it stays";
    display.ResetAll();
    EXPECT_TRUE(dx9test::ColourNear(rim(frame()), dx9test::kBlack, 4));
}

}  // namespace achievement_display_gl_test
