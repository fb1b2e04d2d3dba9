// A particle cutscene on the offscreen device: an additive group's particles light the black
// screen in the colour of its ramp where they are, and overlapping particles add up.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/cutscene/particles/particle_system.h"
#include "engine/graphics/graphics.h"
#include "tests/support/gl/images_test_support.h"

namespace particle_cutscene_gl_test {

class ParticleCutsceneGl : public imagestest::ImagesGlTest {};

struct Rgb {
    int r, g, b;
};
Rgb Channels(uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFFu), static_cast<int>((argb >> 8) & 0xFFu),
            static_cast<int>(argb & 0xFFu)};
}

TEST_F(ParticleCutsceneGl, AdditiveParticlesAddTheirRampColourWhereTheyAre) {
    WritePicture("effects/dot.png", imagestest::Solid(8, 8, 0xFFFFFFFFu));
    const std::string file = WriteFile("cutscenes/glow.lua", R"(ParticleCutscene = {
      Settings = { Looping = 1, NativeWidth = 64, NativeHeight = 64 },
      Particles = { { Name = "glow", MaxC = 3, IsAdditive = 1, Rotating = 0, Timeline = {
        { Name = "Texture", Type = 6, Values = { { Frame = 0, Value = "effects/dot.png" } } },
        { Name = "ColorStart", Type = 3, Values = { { Frame = 0, Value = { 0.25, 0.5, 0.125, 1 } } } },
        { Name = "ColorMid", Type = 3, Values = { { Frame = 0, Value = { 0.25, 0.5, 0.125, 1 } } } },
        { Name = "ColorEnd", Type = 3, Values = { { Frame = 0, Value = { 0.25, 0.5, 0.125, 1 } } } } } } } })");
    cutscene::ParticleSystem entry;
    ASSERT_TRUE(entry.Load(Folder().File(file)));
    ASSERT_EQ(entry.GetGroupCount(), 1);
    entry.SetTime(0.0f);
    cutscene::ParticleCutsceneGroup* group = entry.GetGroup(0);
    ASSERT_NE(group->GetSprite().GetImage(), nullptr);

    // One particle at the left of the centre, two on top of each other at the right.
    const math::Vec2 at[] = {{-0.25f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        vfx::CyclicFX::Particle& p = group->GetParticles()[static_cast<size_t>(i)];
        p.position = at[i];
        p.lifeCounter.Start(10.0f);
    }
    entry.Tick(0.00001f, false);  // counts the live particles; too short to emit
    ASSERT_EQ(group->GetLiveCount(), 3);

    graphics::Graphics* graphics = graphics::Graphics::Instance();
    ASSERT_TRUE(graphics->BeginScene());
    graphics->Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    entry.Render({0.0f, 0.0f}, 1.0f);
    graphics->EndScene();
    const std::vector<uint32_t> pixels = ReadBack();

    const Rgb single = Channels(PixelAt(pixels, 16, 32));
    const Rgb twice = Channels(PixelAt(pixels, 48, 32));
    EXPECT_NEAR(single.r, 64, 3);
    EXPECT_NEAR(single.g, 128, 3);
    EXPECT_NEAR(single.b, 32, 3);
    EXPECT_NEAR(twice.r, 128, 4);
    EXPECT_NEAR(twice.g, 255, 2);
    EXPECT_NEAR(twice.b, 64, 4);
    // Outside the 8-pixel quads the screen stays black.
    for (uint32_t x : {4u, 32u, 60u}) EXPECT_EQ(PixelAt(pixels, x, 32), dx9test::kBlack) << x;
    EXPECT_EQ(PixelAt(pixels, 16, 20), dx9test::kBlack);
}

}  // namespace particle_cutscene_gl_test
