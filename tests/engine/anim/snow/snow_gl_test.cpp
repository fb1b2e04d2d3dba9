// Snow on the offscreen device with real flake pictures (a crystal and a soft flake): a far
// layer's flake shows in its darker grey and a near layer's in white, each where it was
// placed, and nothing shows elsewhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/core/math/random.h"
#include "engine/graphics/graphics.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/images_test_support.h"

namespace snow_gl_test {

class SnowGl : public imagestest::ImagesGlTest {};

uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFFu; }

TEST_F(SnowGl, FarFlakesShowDarkerThanNearOnesWhereTheyAre) {
    ASSERT_TRUE(testsupport::CopyFixtures("anim", Folder().Path(), {"vfx/snow_crystal.png", "vfx/snow_soft.png"}));
    math::Random::Instance().Seed(3u);
    vfx::VFXSnow snow;
    snow.SetPreFill(false);
    snow.SetEmitting(false);
    vfx::VFXSnowPart* far = snow.AddLayer("vfx/snow_crystal.png", 1, {0.3f, 0.3f});  // grey 0.65
    vfx::VFXSnowPart* near = snow.AddLayer("vfx/snow_soft.png", 1, {1.0f, 1.0f});
    ASSERT_NE(far->GetSprite().GetImage(), nullptr);
    ASSERT_NE(near->GetSprite().GetImage(), nullptr);
    // A resting flake in each layer: the crystal about 19 pixels wide at the left, the soft
    // flake 16 pixels wide at the right.
    auto place = [](vfx::VFXSnowPart* layer, const math::Vec2& at) {
        vfx::CyclicFX::Particle& p = layer->GetParticles()[0];
        p.position = at;
        p.size = layer->GetDistanceRange().x * math::Vec2{1.0f, 1.0f};
        p.lifeCounter.Start(10.0f);
    };
    place(far, {0.25f, 0.5f});
    place(near, {0.75f, 0.5f});
    snow.Update(0.00001f);

    graphics::Graphics* graphics = graphics::Graphics::Instance();
    ASSERT_TRUE(graphics->BeginScene());
    graphics->Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    snow.Render({0.0f, 0.0f}, 1.0f);
    graphics->EndScene();
    const std::vector<uint32_t> pixels = ReadBack();

    const uint32_t farCentre = Red(PixelAt(pixels, 16, 32));
    const uint32_t nearCentre = Red(PixelAt(pixels, 48, 32));
    EXPECT_NEAR(static_cast<int>(farCentre), 166, 12);  // 0.65 of white on the crystal's heart
    EXPECT_GT(nearCentre, 235u);
    for (uint32_t y : {4u, 60u}) {
        EXPECT_EQ(PixelAt(pixels, 16, y), dx9test::kBlack) << y;
        EXPECT_EQ(PixelAt(pixels, 48, y), dx9test::kBlack) << y;
    }
}

}  // namespace snow_gl_test
