// The scene boot page: it stays for the scene's length, holds the scene still outside its
// stay (on the first frame while fading in unless it plays during the fade-in, on the last
// while fading out), starts its fade-out when the scene reaches its last frame, and fades
// through black; on the recording renderer and, for the picture, on the offscreen device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/video_source.h"
#include "engine/cutscene/boot/boot_loader_video.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gameflow/boot_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace bootvideotest {
namespace {

using gameflow::BootLoaderVideo;

constexpr float kSceneSeconds = 10.0f / 30.0f;

// Ten frames of one picture moving right, from x0 to x1.
std::string MovingScene(const char* picture, const char* nativeSize, float x0, float x1) {
    return std::string("VideoSettings = { ") + nativeSize + " }\nVideoObjects = { { Type = 'sprite', Vis = 'sprite', "
           "VisImage = '" + picture + "', Timeline = { { Frame = 0, Pos = { " + std::to_string(x0) +
           ", 0.5 } }, { Frame = 9, Pos = { " + std::to_string(x1) + ", 0.5 } } } } }";
}

class BootVideoTest : public boottest::BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        cutscene::VFXEntryCache::ClearAll();
        cutscene::ConnectSeams();
        Gfx().AddPicture("box.png", 100, 50);
        WriteFile("cutscenes/logo.lua", MovingScene("box.png", "NativeWidth = 1000, NativeHeight = 500", 0.5f, 0.6f));
    }
    void TearDown() override {
        vfx::SetVideoSource(nullptr);
        cutscene::VFXEntryCache::ClearAll();
        BootTest::TearDown();
    }
    static BootLoaderVideo* Page(gameflow::BootLoader& boot) {
        return dynamic_cast<BootLoaderVideo*>(boot.GetCurrentPage());
    }
    static float ObjectX(BootLoaderVideo& page) { return page.GetVideo()->GetObjects().At(0)->GetPosition().x; }
};

TEST_F(BootVideoTest, ThePageStaysForTheSceneAndHoldsItStillOutsideItsStay) {
    struct Case {
        const char* name;
        const char* extra;
        bool movesWhileFadingIn;
    };
    const Case cases[] = {
        {"still while fading in", "", false},
        {"playing during the fade-in", ", PlayDuringFadeIn = true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto boot = Boot(std::string("Pages = { { Type = 'video', Image = 'logo', FadeIn = 0.25, FadeOut = 0.25") +
                         c.extra + " } }");
        Frame(*boot);
        BootLoaderVideo* page = Page(*boot);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetVideo(), nullptr);
        EXPECT_NEAR(page->GetStayCounter().m_duration, kSceneSeconds, 1e-4f);
        EXPECT_EQ(page->GetKindName(), "video");

        // The fade-in: four frames.
        Frames(*boot, 2);
        ASSERT_FALSE(page->GetFadeInCounter().IsDone());
        if (c.movesWhileFadingIn) {
            EXPECT_GT(page->GetVideo()->GetTime(), 0.1f);
        } else {
            EXPECT_FLOAT_EQ(page->GetVideo()->GetTime(), 0.0f);
            EXPECT_FLOAT_EQ(ObjectX(*page), 0.5f);
        }
        // Run to the fade-out: it starts on the frame the scene reaches its end.
        int32_t frames = 3;
        while (!page->GetStayCounter().IsDone() && frames < 40) {
            Frame(*boot);
            ++frames;
        }
        ASSERT_TRUE(page->GetStayCounter().IsDone());
        EXPECT_EQ(page->GetVideo()->GetCurrentFrame(), page->GetVideo()->GetFrameCount());
        EXPECT_FALSE(page->GetFadeOutCounter().IsDone());
        EXPECT_NEAR(ObjectX(*page), 0.6f, 1e-4f) << "the last frame";
        const float endTime = page->GetVideo()->GetTime();
        Frames(*boot, 2);
        EXPECT_FLOAT_EQ(page->GetVideo()->GetTime(), endTime) << "held still while fading out";
        EXPECT_GT(page->GetAlpha(), 0.0f);
        EXPECT_LT(page->GetAlpha(), 1.0f);
        // The page ends one fade-out later: fade-in, the scene's third of a second (less the
        // part it played while fading in) and the fade-out.
        while (!boot->IsDone() && frames < 60) {
            Frame(*boot);
            ++frames;
        }
        EXPECT_TRUE(boot->IsDone());
        const int32_t expected = c.movesWhileFadingIn ? 10 : 15;
        EXPECT_NEAR(frames, expected, 2);
    }
}

TEST_F(BootVideoTest, TheSceneFadesThroughABlackQuadExceptWhileItStays) {
    auto boot = Boot("Pages = { { Type = 'video', Image = 'logo', FadeIn = 0.25, FadeOut = 0.25 } }");
    Frames(*boot, 2);
    BootLoaderVideo* page = Page(*boot);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->GetFadeInCounter().IsDone());
    const float alpha = page->GetAlpha();
    Gfx().ClearRecord();
    boot->Render();
    ASSERT_EQ(Gfx().Draws().size(), 2u) << "the scene's picture, then the quad";
    const auto& scene = Gfx().Draws()[0];
    EXPECT_NEAR((scene.Bounds().left + scene.Bounds().right) / 2.0f, 500.0f, 1.0f) << "drawn as authored";
    const auto& quad = Gfx().Draws()[1];
    EXPECT_NEAR(quad.Bounds().left, 0.0f, 1.0f);
    EXPECT_NEAR(quad.Bounds().right, 1000.0f, 1.0f);
    const uint32_t colour = quad.vertices.front().colour;
    EXPECT_EQ(colour & 0x00FFFFFFu, 0u) << "black";
    EXPECT_NEAR(static_cast<float>(colour >> 24) / 255.0f, 1.0f - alpha, 0.01f);

    Frames(*boot, 4);
    ASSERT_TRUE(page->GetFadeInCounter().IsDone());
    ASSERT_FALSE(page->GetStayCounter().IsDone());
    Gfx().ClearRecord();
    boot->Render();
    EXPECT_EQ(Gfx().Draws().size(), 1u) << "no quad while staying";
}

TEST_F(BootVideoTest, APageWhoseSceneCannotBeHadIsDropped) {
    Gfx().AddPicture("wide.png", 200, 100);
    auto boot = Boot("Pages = { { Type = 'video', Image = 'absent' }, { Image = 'wide.png' } }");
    Frame(*boot);
    ASSERT_NE(boot->GetCurrentPage(), nullptr);
    EXPECT_EQ(boot->GetCurrentPage()->GetKindName(), "sprite");
    EXPECT_EQ(boot->GetPages().size(), 1u);
}

// On the offscreen device: a red square crossing the 64 x 64 screen from a quarter to three
// quarters of its width fades in on the left and fades out on the right.
class BootVideoGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        input::Keyboard::GetInstance().Reset();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        cutscene::VFXEntryCache::ClearAll();
        cutscene::ConnectSeams();
        WritePicture("pics/red.png", imagestest::Solid(16, 16, dx9test::kRed));
        WriteFile("cutscenes/cross.lua", MovingScene("pics/red.png", "NativeWidth = 64, NativeHeight = 64", 0.25f, 0.75f));
        WriteFile("distro.lua", "Pages = { { Type = 'video', Image = 'cross', FadeIn = 0.25, FadeOut = 0.5 } }");
    }
    void TearDown() override {
        vfx::SetVideoSource(nullptr);
        cutscene::VFXEntryCache::ClearAll();
        ui::SpriteSet::GetInstance().Clear();
        input::Keyboard::GetInstance().Reset();
        ImagesGlTest::TearDown();
    }
    std::vector<uint32_t> DrawPage(gameflow::BootLoader& boot) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        boot.GetCurrentPage()->Render();
        Renderer().EndScene();
        return ReadBack();
    }
    static uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFFu; }

    boottest::StepClock m_clock;
};

TEST_F(BootVideoGlTest, TheSceneFadesInOnItsFirstFrameAndOutOnItsLast) {
    gameflow::BootLoader boot(true, true);
    boot.Load("distro.lua");
    for (int32_t i = 0; i < 2; ++i) m_clock.Frame(boot);
    ASSERT_NE(boot.GetCurrentPage(), nullptr);
    ASSERT_FALSE(boot.GetCurrentPage()->GetFadeInCounter().IsDone());
    std::vector<uint32_t> pixels = DrawPage(boot);
    // Half faded in, on the left.
    EXPECT_NEAR(Red(PixelAt(pixels, 16, 32)), 0x80u, 8u) << std::hex << PixelAt(pixels, 16, 32);
    EXPECT_EQ(Red(PixelAt(pixels, 48, 32)), 0u);

    while (!boot.GetCurrentPage()->GetStayCounter().IsDone() && !boot.IsDone()) m_clock.Frame(boot);
    ASSERT_FALSE(boot.IsDone());
    for (int32_t i = 0; i < 4; ++i) m_clock.Frame(boot);  // half the fade-out
    pixels = DrawPage(boot);
    EXPECT_EQ(Red(PixelAt(pixels, 16, 32)), 0u);
    EXPECT_NEAR(Red(PixelAt(pixels, 48, 32)), 0x80u, 24u) << std::hex << PixelAt(pixels, 48, 32);
}

}  // namespace
}  // namespace bootvideotest
