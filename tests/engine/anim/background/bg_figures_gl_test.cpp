// A background scene holding a waving biped and a banner soft body (their sources,
// pictures and definition from the fixture folder), loaded from a scene file and drawn
// on the offscreen device: both appear where the scene places them, each in its own colours.
//
// The logical screen is the 64 x 64 back buffer, so a screen unit is 64 pixels; the scene
// is drawn at a zoom of 1/8, which shows eight screen units across. The banner (256 x 128
// pixels, 4 x 2 units) then covers 32 x 16 pixels from its corner; the figure (about 120
// pixels tall) about 15 pixels above its feet.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/background/bg_biped.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/anim/background/bg_softbody.h"
#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"
#include "engine/core/files/file_system.h"
#include "engine/core/math/random.h"
#include "engine/core/script/state_cache.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/images_test_support.h"

namespace bg_figures_gl_test {

constexpr float kZoom = 0.125f;
// The figure's feet, in screen units: pixel (48, 56).
const math::Vec2 kFeet(6.0f, 7.0f);

class BGFiguresGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        ASSERT_TRUE(testsupport::CopyFixtures("anim", Folder().Path(), {"anim", "effects/banner.sbd", "effects/banner.png"}));
        bones::BipedAnimationSet::Instance().Clear();
        bones::BipedAnimationSet::Instance().LoadOrBuild("anim/mega.pak");
        ASSERT_TRUE(util::FileExists("anim/mega.pak"));
        script::StateCache::Instance().SetEnabled(false);
        vfx::SFXSoftbodyCache::Instance().Clear();
        math::Random::Instance().Seed(11u);
        m_reference = gameflow::GetLayoutReferenceSize();
        const float side = static_cast<float>(dx9test::kSize);
        gameflow::SetLayoutReferenceSize({side, side});  // stored positions load unchanged
    }
    void TearDown() override {
        m_scene.reset();  // its pictures go before the device does
        gameflow::SetLayoutReferenceSize(m_reference);
        vfx::SFXSoftbodyCache::Instance().Clear();
        bones::BipedAnimationSet::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    bool LoadScene() {
        std::ofstream("scene.lua") << R"(BGScene = { Background = {
            { Type = "biped", Biped = "waver", Sort = -1 },
            { Type = "softbody", Softbody = "effects/banner.sbd", Pos = { 0.5, 2 }, Sort = -2 },
        } })";
        m_scene = std::make_unique<background::BGScene>();
        return m_scene->Load("scene.lua");
    }
    std::vector<uint32_t> Draw() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_scene->Render(kZoom);
        Renderer().EndScene();
        return ReadBack();
    }
    // How many pixels of the box (right and bottom exclusive) pass the test.
    template <typename Test>
    int CountIn(const std::vector<uint32_t>& pixels, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                Test test) {
        int count = 0;
        for (uint32_t y = top; y < bottom; ++y)
            for (uint32_t x = left; x < right; ++x) count += test(PixelAt(pixels, x, y)) ? 1 : 0;
        return count;
    }

    std::unique_ptr<background::BGScene> m_scene;
    math::Vec2 m_reference;
};

uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
uint32_t Blue(uint32_t argb) { return argb & 0xFF; }
bool IsBlack(uint32_t argb) { return dx9test::ColourNear(argb, dx9test::kBlack, 8); }
// The banner's deep red field and the figure's red coat.
bool IsDeepRed(uint32_t argb) { return Red(argb) > 90 && Red(argb) > 2 * Green(argb) && Red(argb) > 2 * Blue(argb); }
// The figure's skin: head and hands.
bool IsSkin(uint32_t argb) { return Red(argb) > 180 && Green(argb) > 130 && Blue(argb) < Green(argb); }

TEST_F(BGFiguresGlTest, TheWavingFigureAndTheBannerStandWhereTheSceneHasThem) {
    ASSERT_TRUE(LoadScene());
    ASSERT_EQ(m_scene->GetBelowElements().size(), 2u);
    auto* banner = dynamic_cast<background::BGSoftbody*>(m_scene->GetBelowElements()[0].get());
    auto* figure = dynamic_cast<background::BGBiped*>(m_scene->GetBelowElements()[1].get());
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(banner->IsBodyLoaded());
    ASSERT_NE(figure->GetPlayer(), nullptr);
    // The figure stands on its element's centre.
    figure->SetPosition(kFeet - figure->GetSize() * 0.5f);
    m_scene->Tick(0.05f);

    const std::vector<uint32_t> pixels = Draw();
    // The banner from (4, 16) to (36, 32): its left edge is nailed, so the red field beside
    // it stays in place, cloth from top to bottom.
    for (uint32_t y : {19u, 24u, 29u}) EXPECT_TRUE(IsDeepRed(PixelAt(pixels, 8, y))) << "banner, y " << y;
    EXPECT_GT(CountIn(pixels, 4, 16, 36, 34, IsDeepRed), 150) << "the banner's red cloth";
    // The figure above its feet at (48, 56): a red coat and skin, within a narrow box.
    EXPECT_GT(CountIn(pixels, 42, 38, 56, 57, IsDeepRed), 6) << "the figure's coat";
    EXPECT_GT(CountIn(pixels, 42, 38, 56, 57, IsSkin), 4) << "the figure's head and hands";
    // Nothing else: left of the pole, above both, between them, below the feet.
    for (auto [x, y] : {std::pair{1u, 24u}, std::pair{20u, 6u}, std::pair{48u, 20u}, std::pair{40u, 45u},
                        std::pair{48u, 61u}, std::pair{20u, 50u}})
        EXPECT_TRUE(IsBlack(PixelAt(pixels, x, y))) << x << "," << y;

    // A camera moved one unit right shows both a unit (8 pixels) further left.
    m_scene->SetCamera({1.0f, 0.0f});
    const std::vector<uint32_t> moved = Draw();
    for (uint32_t y : {19u, 24u, 29u}) EXPECT_TRUE(IsDeepRed(PixelAt(moved, 0, y))) << "banner moved left, y " << y;
    EXPECT_GT(CountIn(moved, 34, 38, 48, 57, IsDeepRed), 6) << "the figure's coat, moved left";
    EXPECT_TRUE(IsBlack(PixelAt(moved, 54, 48))) << "where the figure stood";
}

}  // namespace bg_figures_gl_test
