// Effects on the offscreen device: a particle effect's particles where it was played, each
// particle effect of a table where it was played, and a floating number's digits
// drawn from a real strip where its flight has taken it, at its size.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/vfx/sets/number_fx.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/core/math/random.h"
#include "engine/graphics/graphics.h"
#include "tests/engine/anim/vfx/vfx_test_support.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/images_test_support.h"

namespace {

class VFXGl : public imagestest::ImagesGlTest {
protected:
    // Draws in a scene of its own on a cleared back buffer and reads the pixels back.
    template <typename Draw>
    std::vector<uint32_t> Drawn(Draw draw) {
        graphics::Graphics* graphics = graphics::Graphics::Instance();
        EXPECT_TRUE(graphics->BeginScene());
        graphics->Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        draw();
        graphics->EndScene();
        return ReadBack();
    }
};

// Red above 200: lit by a white particle or glyph, whatever the filtering at its edges.
bool Lit(uint32_t argb) { return ((argb >> 16) & 0xFFu) > 200u; }

TEST_F(VFXGl, AParticleEffectShowsItsParticlesWhereItWasPlayed) {
    WritePicture("pics/dot.png", imagestest::Solid(8, 8, 0xFFFFFFFF));
    // Still particles of 8 x 8 pixels on the 64 x 64 screen.
    WriteFile("effects/dots.p2d", R"(System = { SrcWidth = 64, SrcHeight = 64 }
        Part2D = { { Image = "pics/dot.png", MaxC = 4, Lifespan = { 5, 5 },
            SizeFromMin = { 0.125, 0.125 }, SizeFromMax = { 0.125, 0.125 },
            SizeToMin = { 0.125, 0.125 }, SizeToMax = { 0.125, 0.125 },
            MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Color = { { 1, 1, 1, 1 } } } })");
    WriteFile(vfx::VFXSystemData::kFileName,
              R"(SpecialFX = { { Name = "dots", Type = "P2D", File = "effects/dots.p2d" } })");
    vfx::VFXSystemData::Instance().Load();
    vfx::VFXSystem system;
    ASSERT_NE(system.Play("dots", {0.25f, 0.75f}, -1.0f, false), nullptr);
    system.Update(0.02f);

    const std::vector<uint32_t> pixels = Drawn([&] { system.Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_TRUE(Lit(PixelAt(pixels, 16, 48)));
    for (uint32_t at : {8u, 32u, 56u}) {
        EXPECT_EQ(PixelAt(pixels, at, 16), dx9test::kBlack) << at;
        EXPECT_EQ(PixelAt(pixels, 48, at), dx9test::kBlack) << at;
    }
}

// The fixture's table of three effects (over the objects, under them, at an actor's bones)
// and their files copied into the working folder; plain white pictures stand in for the
// particle pictures (the files' colour tables tint them).
TEST_F(VFXGl, EachParticleEffectOfTheTableShowsWhereItIsPlayed) {
    ASSERT_TRUE(testsupport::CopyFixtures("anim", Folder().Path(),
                                          {vfx::VFXSystemData::kFileName, "effects/sparkle_burst.p2d",
                                           "effects/smoke.p2d", "effects/embers.p2d"}));
    for (const char* picture : {"effects/dot.png", "effects/smoke.png", "effects/spark.png"})
        WritePicture(picture, imagestest::Solid(16, 16, 0xFFFFFFFF));
    vfx::VFXSystemData::Instance().Load();
    math::Random::Instance().Seed(7u);
    vfx::VFXSystem system;

    // Each at a point of the lower left quarter; the upper right quarter stays dark.
    for (const char* name : {"sparkle_burst", "smoke_puff", "hand_embers"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(system.Play(name, {0.3f, 0.7f}, -1.0f, false), nullptr);
        for (int frame = 0; frame < 10; ++frame) system.Update(1.0f / 30.0f);
        const std::vector<uint32_t> pixels = Drawn([&] { system.Render({0.0f, 0.0f}, 1.0f); });
        int near = 0;
        int far = 0;
        for (uint32_t y = 0; y < 64; ++y) {
            for (uint32_t x = 0; x < 64; ++x) {
                if ((PixelAt(pixels, x, y) & 0x00FFFFFFu) == 0) continue;
                if (x < 32 && y >= 28) ++near;
                if (x >= 40 && y < 24) ++far;
            }
        }
        EXPECT_GT(near, 4);
        EXPECT_EQ(far, 0);
        system.Reset();
    }
}

TEST_F(VFXGl, ANumberIsDrawnWithItsStripWhereItsFlightTookIt) {
    // A white strip; cells of 16 x 16 pixels on the 64 x 64 screen.
    WritePicture("pics/digits.png", imagestest::Solid(128, 16, 0xFFFFFFFF));
    WriteFile("effects/score_number.lua", R"(System = { BaseWidth = 64, BaseHeight = 64 }
        Number = { Image = "pics/digits.png", Size = { 0.25, 0.25 } })");
    vfxtest::ShownNumbers numbers;
    ASSERT_TRUE(numbers.Load("effects/score_number.lua", 2));
    numbers.Show(0, 8, {0.25f, 0.25f}, {0.75f, 0.75f});
    numbers.Tick(0.5f);  // halfway, at 1.5 times its size

    const std::vector<uint32_t> pixels = Drawn([&] { numbers.Render({0.0f, 0.0f}, 1.0f); });
    // Top-left at (0.5 - cell) = pixel 16, 24 pixels wide and high.
    struct Probe {
        uint32_t x, y;
        bool ink;
    };
    const Probe probes[] = {{17, 17, true},  {38, 38, true},  {28, 20, true}, {14, 28, false},
                            {42, 28, false}, {28, 42, false}, {5, 5, false}};
    for (const Probe& probe : probes) {
        const uint32_t pixel = PixelAt(pixels, probe.x, probe.y);
        EXPECT_EQ(pixel, probe.ink ? 0xFFFFFFFFu : dx9test::kBlack) << probe.x << ", " << probe.y;
    }
}

}  // namespace
