// Particle drawing on the recording renderer: one thick-line quad per live particle, batches
// below the scratch array's 20000 vertices with the group's picture bound, mirrored texture
// coordinates and colours from the table; and real effect files (a burst, smoke, embers) on
// the offscreen device, whose pixels must show the effect where it plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/random.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/engine/anim/part2d/part2d_test_support.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/images_test_support.h"

namespace {

using part2d::Part2D;
using part2d::Part2DGroup;
using part2d::Particle;

class Part2DRender : public part2dtest::Part2DTest {
protected:
    // One group of n resting particles at the point, each a 10 x 10 pixel square.
    std::unique_ptr<Part2D> Squares(int32_t n, const math::Vec2& at) {
        auto system = DotSystem(n);
        Part2DGroup* group = system->GetGroup(0);
        group->m_lockSize = true;
        group->m_sizeFromMin = group->m_sizeFromMax = {Px(5.0f), Px(10.0f)};
        for (int32_t i = 0; i < n; ++i) group->Spawn(at);
        return system;
    }
};

TEST_F(Part2DRender, EachLiveParticleIsOneQuadWithThePictureBound) {
    auto system = Squares(5, {0.5f, 0.5f});
    system->GetGroup(0)->GetParticles()[2].alive = 0;  // killed without the count: still skipped
    Gfx().ClearRecord();
    system->Render({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const auto& draw = Gfx().Draws()[0];
    EXPECT_EQ(draw.vertices.size(), 24u);
    EXPECT_EQ(draw.primitive, graphics::kPrimitiveTriangleList);
    ASSERT_NE(draw.texture0, nullptr);
    EXPECT_EQ(draw.texture0, system->GetGroup(0)->GetSprite().GetImage());
    // A resting particle's quad (about 10 pixels each way, turned along (0.6, 0.8)) lies
    // around the point (500, 250).
    const auto box = draw.Bounds();
    EXPECT_NEAR((box.left + box.right) * 0.5f, 500.0f, 0.6f);
    EXPECT_NEAR((box.top + box.bottom) * 0.5f, 250.0f, 0.6f);
    EXPECT_GT(box.right - box.left, 5.0f);
    EXPECT_LT(box.right - box.left, 20.0f);

    // Offset, zoom and the system's scale: (position x scale - offset) x zoom.
    Gfx().ClearRecord();
    system->SetScale(0.5f);
    system->Render({0.05f, 0.0f}, 2.0f);
    const auto moved = Gfx().Draws()[0].Bounds();
    EXPECT_NEAR((moved.left + moved.right) * 0.5f, (0.25f - 0.05f) * 2.0f * 1000.0f, 0.6f);
}

TEST_F(Part2DRender, BatchesStayBelowTheScratchArray) {
    constexpr int32_t kParticles = 7000;
    auto system = Squares(kParticles, {0.5f, 0.5f});
    system->GetGroup(0)->m_additive = true;
    Gfx().ClearRecord();
    system->Render({0.0f, 0.0f}, 1.0f);
    size_t total = 0;
    for (const auto& draw : Gfx().Draws()) {
        EXPECT_LT(draw.vertices.size(), graphics::kScratchVertexCount);
        EXPECT_EQ(draw.vertices.size() % 6, 0u);
        EXPECT_EQ(draw.texture0, system->GetGroup(0)->GetSprite().GetImage());
        total += draw.vertices.size();
    }
    EXPECT_EQ(total, 6u * kParticles);
    EXPECT_EQ(Gfx().Draws().size(), 3u) << "3333 quads fill a batch";
    EXPECT_EQ(Gfx().Draws()[0].vertices.size(), 19998u);
}

TEST_F(Part2DRender, MirroringSwapsTheTextureAcross) {
    float firstU[2] = {};
    for (bool mirrored : {false, true}) {
        auto system = Squares(1, {0.5f, 0.5f});
        system->SetMirrored(mirrored);
        Gfx().ClearRecord();
        system->Render({0.0f, 0.0f}, 1.0f);
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        const auto& vertices = Gfx().Draws()[0].vertices;
        float low = 1.0f, high = 0.0f;
        for (const graphics::Vertex2D& v : vertices) {
            low = std::min(low, v.u);
            high = std::max(high, v.u);
        }
        EXPECT_FLOAT_EQ(low, 0.01f);
        EXPECT_FLOAT_EQ(high, 0.99f);
        firstU[mirrored ? 1 : 0] = vertices[0].u;
    }
    EXPECT_FLOAT_EQ(firstU[0] + firstU[1], 1.0f) << "the same corner takes the other end of u";
}

TEST_F(Part2DRender, ColoursComeFromTheTableByLifeProgress) {
    auto system = Squares(3, {0.5f, 0.5f});
    Part2DGroup* group = system->GetGroup(0);
    group->m_colorKeys = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
    group->BuildColorRamp();
    const float remaining[3] = {1.0f, 0.5f, -0.5f};  // progress 0, 0.5 and 1 (past the end)
    for (int32_t i = 0; i < 3; ++i) {
        Particle& p = group->GetParticles()[i];
        p.life.Start(1.0f);
        p.life.m_remaining = remaining[i];
    }
    Gfx().ClearRecord();
    system->Render({0.0f, 0.0f}, 1.0f);
    const auto& vertices = Gfx().Draws()[0].vertices;
    ASSERT_EQ(vertices.size(), 18u);
    const uint32_t expected[3] = {group->GetColor(0), group->GetColor(128), group->GetColor(255)};
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(vertices[i * 6 + k].colour, expected[i]) << i;
    EXPECT_EQ(expected[0], 0xFFFF0000u);
    EXPECT_EQ(expected[2], 0x7F0000FFu);
}

TEST_F(Part2DRender, SpriteSetFramesFollowEachParticlesAnimationTime) {
    Gfx().AddPicture("pics/sparks.png", 64, 16);
    WriteFile("sprites.lua",
              R"(Sprites = { { Name = "sparks", ImageFile = "pics/sparks.png", SpriteC = 4, FrameTime = 4 } })");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    const ui::SpriteInstance* entry = ui::SpriteSet::GetInstance().GetSprite("sparks");
    ASSERT_NE(entry, nullptr);
    ASSERT_FLOAT_EQ(entry->GetDuration(), 1.0f);

    auto system = std::make_unique<Part2D>();
    Part2DGroup* group = system->CreateGroup();
    group->Setup(2, "sparks");
    group->m_lifespan = {5.0f, 5.0f};
    group->Spawn({0.5f, 0.5f});
    group->Update(0.3f);
    group->Spawn({0.5f, 0.5f});  // born later: its own clock
    group->Update(0.8f);          // the first passes the end of the cycle and starts over
    EXPECT_NEAR(group->GetParticles()[0].animTime, 0.1f, 1e-5f);
    EXPECT_NEAR(group->GetParticles()[1].animTime, 0.8f, 1e-5f);

    Gfx().ClearRecord();
    system->Render({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const auto& vertices = Gfx().Draws()[0].vertices;
    for (int32_t i = 0; i < 2; ++i) {
        math::Vec2 uv1, uv2;
        entry->GetFrameUV(group->GetParticles()[i].animTime, uv1, uv2);
        float low = 1.0f, high = 0.0f;
        for (int32_t k = 0; k < 6; ++k) {
            low = std::min(low, vertices[i * 6 + k].u);
            high = std::max(high, vertices[i * 6 + k].u);
        }
        EXPECT_FLOAT_EQ(low, uv1.x) << i;
        EXPECT_FLOAT_EQ(high, uv2.x) << i;
    }
    EXPECT_NE(vertices[0].u, vertices[6].u) << "different frames";
}

TEST_F(Part2DRender, NothingIsDrawnWithoutLiveParticlesOrPicture) {
    auto system = DotSystem(4);
    Gfx().ClearRecord();
    system->Render({0.0f, 0.0f}, 1.0f);
    Part2DGroup* blank = system->CreateGroup();
    blank->Spawn({0.5f, 0.5f});
    system->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

// ---- effect files on the offscreen device ----

class Part2DEffectFilesGl : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        math::Random::Instance().Seed(7u);
        // Plain white pictures stand in for the generated ones: the files' colour tables tint them.
        for (const char* name : {"effects/dot.png", "effects/smoke.png", "effects/spark.png"})
            WritePicture(name, imagestest::Solid(16, 16, 0xFFFFFFFF));
    }

    // One of the fixture's effect files copied to the same place in the working folder.
    std::string CopyEffectFile(const std::string& name) {
        EXPECT_TRUE(testsupport::CopyFixtures("anim", Folder().Path(), {"effects/" + name})) << name;
        return "effects/" + name;
    }
};

TEST_F(Part2DEffectFilesGl, EachEffectShowsColourWhereItPlays) {
    const char* files[] = {"sparkle_burst.p2d", "smoke.p2d", "embers.p2d"};
    const math::Vec2 at{0.5f, 0.5f};
    for (const char* file : files) {
        Part2D system;
        ASSERT_TRUE(system.Load(CopyEffectFile(file))) << file;
        ASSERT_GT(system.GetGroupCount(), 0) << file;
        system.SetOrigin(at);
        for (int32_t frame = 0; frame < 12; ++frame) {
            system.Emit(1.0f / 30.0f, at, {0.0f, 0.0f}, true);
            if (frame == 0) system.SpawnAt(at);
            system.Update(1.0f / 30.0f);
        }
        ASSERT_TRUE(system.HasLiveParticles()) << file;

        ASSERT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        system.Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        const std::vector<uint32_t> pixels = ReadBack();

        // Lit pixels within a quarter of the screen around the point, none far from it.
        int32_t near = 0;
        for (uint32_t y = 16; y < 48; ++y)
            for (uint32_t x = 16; x < 48; ++x)
                if ((PixelAt(pixels, x, y) & 0x00FFFFFFu) != 0) ++near;
        int32_t corner = 0;
        for (uint32_t y = 0; y < 6; ++y)
            for (uint32_t x = 0; x < 6; ++x)
                if ((PixelAt(pixels, x, y) & 0x00FFFFFFu) != 0) ++corner;
        EXPECT_GT(near, 4) << file;
        EXPECT_EQ(corner, 0) << file;
    }
}

}  // namespace
