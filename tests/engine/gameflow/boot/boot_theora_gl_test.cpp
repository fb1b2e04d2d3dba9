// The clip boot page on the offscreen device with real clips: it stays for the clip's length
// and fades out at its end, shows its skip panel while it runs, its skip button skips even a
// page that allows no skipping, and its picture is drawn full screen or centred.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <memory>
#include <string>

#include "engine/core/time/clock.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/boot/boot_loader_theora.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/gameflow/boot_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/video_folder_clips.h"
#include "tests/support/wait_until.h"

namespace {

using gameflow::BootLoaderTheora;

constexpr const char* kSplashPanel =
    "Panel = { Type = 'Panel', Name = 'VideoSplash', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {"
    "  { Name = 'skip_btn', Pos = { 0.8, 0.85 }, Size = { 0.15, 0.1 } } } }";

class BootTheoraTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        input::Keyboard::GetInstance().Reset();
        input::Mouse::GetInstance().Init();
        ui::SpriteSet::GetInstance().Clear();
        m_previousHost = &ui::WidgetHost::Current();
        graphics::TheoraStream::ResetRegistry();
        WriteFile("ui/video_splash.ui", kSplashPanel);
        m_clock = std::make_unique<boottest::StepClock>();
    }
    void TearDown() override {
        m_boot.reset();
        m_clock.reset();
        ui::UIManager& manager = ui::UIManager::GetInstance();
        if (ui::UIWidget* panel = manager.GetPanelByFile(BootLoaderTheora::kPanelFile)) manager.RemovePanel(panel, true);
        manager.ForgetInvalidPanels();
        manager.SetEnabled(true);
        ui::WidgetHost::SetCurrent(m_previousHost);
        graphics::TheoraStream::ShutdownManager();
        graphics::TheoraStream::ResetRegistry();
        input::Keyboard::GetInstance().Reset();
        input::Mouse::GetInstance().Init();
        ImagesGlTest::TearDown();
    }
    // "video/<name>.ogv": plain colour at 16 frames a second, so a frame is one boot step.
    void MakeClip(const std::string& name, double seconds, int32_t width = 32, int32_t height = 32,
                  uint32_t rgb = 0xFF0000) {
        EXPECT_EQ(testsupport::WriteVideoFolderClip(Folder(), name,
                                                    testsupport::PlainClip(seconds, 16, width, height, rgb)),
                  "");
    }
    void Boot(const std::string& pages) {
        WriteFile("distro/distro.lua", "Pages = { " + pages + " }");
        m_boot = std::make_unique<gameflow::BootLoader>(true, true);
        m_boot->Load("distro/distro.lua");
    }
    // One frame as the game runs it: the clips' time, then the boot loader.
    void Frame() {
        graphics::TheoraStream::TickAll(boottest::kStep);
        m_clock->Frame(*m_boot);
    }
    BootLoaderTheora* Page() const { return dynamic_cast<BootLoaderTheora*>(m_boot->GetCurrentPage()); }
    // Frames until the first page has ended (the decoders get a moment each frame); the
    // number of frames it ran.
    int32_t RunFirstPage() {
        int32_t frames = 0;
        while (m_boot->GetCurrentIndex() <= 0 && !m_boot->IsDone() && frames < 2000) {
            Frame();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
    // The page drawn alone on black, read back.
    std::vector<uint32_t> DrawPage() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        Page()->Render();
        Renderer().EndScene();
        return ReadBack();
    }

    std::unique_ptr<gameflow::BootLoader> m_boot;
    std::unique_ptr<boottest::StepClock> m_clock;
    ui::WidgetHost* m_previousHost = nullptr;
};

TEST_F(BootTheoraTest, ThePageLastsItsClipAndShowsItsPanelMeanwhile) {
    MakeClip("intro", 1.0);
    Boot("{ Type = 'theora', Image = 'intro', FadeIn = 0.25, FadeOut = 0.25 }");
    Frame();
    BootLoaderTheora* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetStream(), nullptr);
    EXPECT_NEAR(page->GetStayCounter().m_duration, page->GetStream()->GetDuration(), 1e-4f);
    EXPECT_NEAR(page->GetStream()->GetDuration(), 1.0f, 0.07f);
    EXPECT_FALSE(page->GetStream()->IsLooping());
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ASSERT_NE(page->GetPanel(), nullptr);
    EXPECT_TRUE(page->GetPanel()->IsVisible());
    EXPECT_TRUE(manager.IsEnabled());

    // The clip plays from the first tick, so it ends a step or two after the fade-in's
    // length and the clip's: the fade-out follows at once.
    const int32_t frames = 1 + RunFirstPage();
    const int32_t expected = static_cast<int32_t>((0.25f + 1.0f + 0.25f) / boottest::kStep);
    EXPECT_GE(frames, expected - 3);
    EXPECT_LE(frames, expected + 6);
    EXPECT_TRUE(m_boot->IsDone());
    ui::UIWidget* panel = manager.GetPanelByFile(BootLoaderTheora::kPanelFile);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(manager.IsEnabled());
}

TEST_F(BootTheoraTest, TheSkipButtonSkipsAPageThatAllowsNoSkipping) {
    MakeClip("intro", 3.0);
    Boot("{ Type = 'theora', Image = 'intro', FadeIn = 0.125, FadeOut = 0.125, AllowSkip = false }");
    for (int32_t i = 0; i < 6; ++i) Frame();
    BootLoaderTheora* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->GetStayCounter().IsDone());

    input::Mouse::GetInstance().OnMousePress(0);
    input::Mouse::GetInstance().OnMouseRelease(0, 0);
    input::Keyboard::GetInstance().OnKeyDown(65);
    input::Keyboard::GetInstance().OnKeyUp(65);
    Frame();
    EXPECT_FALSE(page->GetStayCounter().IsDone()) << "keys and clicks do not skip it";

    ui::UIWidget* button = page->GetPanel() ? page->GetPanel()->FindChild(BootLoaderTheora::kSkipButton) : nullptr;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->FireEvent(ui::kEventLmbRelease));
    EXPECT_TRUE(page->GetStayCounter().IsDone());
    // The fade-out alone is left: three frames rather than the clip's 3 s.
    EXPECT_LE(RunFirstPage(), 4);
    EXPECT_TRUE(m_boot->IsDone());
    EXPECT_FALSE(button->HasEventHandler(ui::kEventLmbRelease)) << "the button lets go of the ended page";
}

TEST_F(BootTheoraTest, ThePictureIsFullScreenOrCentredByItsValidPart) {
    struct Case {
        const char* name;
        const char* fullscreen;
        uint32_t leftEdgeX;  // the first column of the picture
    };
    // A 48 x 32 clip fills three quarters of its 64-wide texture: centred, it spans 0.75 of
    // the screen's width.
    const Case cases[] = {{"full screen", "true", 0}, {"centred", "false", 8}};
    MakeClip("wide", 2.0, 48, 32, 0x00FF00);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(std::string("{ Type = 'theora', Image = 'wide', FadeIn = 0.0625, Fullscreen = ") + c.fullscreen + " }");
        // Past the fade-in, with a picture.
        for (int32_t i = 0; i < 4; ++i) Frame();
        ASSERT_NE(Page(), nullptr);
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] {
                Frame();
                return Page()->GetStream()->IsReady();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(2)));
        const std::vector<uint32_t> pixels = DrawPage();
        const auto green = [](uint32_t argb) { return ((argb >> 8) & 0xFFu) > 0xC0u && ((argb >> 16) & 0xFFu) < 0x40u; };
        EXPECT_TRUE(green(PixelAt(pixels, 32, 32))) << std::hex << PixelAt(pixels, 32, 32);
        EXPECT_TRUE(green(PixelAt(pixels, c.leftEdgeX + 1, 32))) << std::hex << PixelAt(pixels, c.leftEdgeX + 1, 32);
        if (c.leftEdgeX > 0) {
            EXPECT_EQ(PixelAt(pixels, c.leftEdgeX - 2, 32) & 0x00FFFFFFu, 0u);
        }
        m_boot.reset();
    }
}

TEST_F(BootTheoraTest, ThePageFadesInThroughBlack) {
    MakeClip("intro", 2.0, 32, 32, 0xFFFFFF);
    Boot("{ Type = 'theora', Image = 'intro', FadeIn = 1.0, Fullscreen = true }");
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            Frame();
            return Page() && Page()->GetStream()->IsReady();
        },
        std::chrono::seconds(10), std::chrono::milliseconds(2)));
    ASSERT_FALSE(Page()->GetFadeInCounter().IsDone());
    const float alpha = Page()->GetAlpha();
    const uint32_t grey = (PixelAt(DrawPage(), 32, 32) >> 8) & 0xFFu;
    EXPECT_NEAR(static_cast<float>(grey) / 255.0f, alpha, 0.08f);
}

}  // namespace
