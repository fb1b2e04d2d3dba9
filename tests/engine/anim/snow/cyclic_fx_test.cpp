// The cyclic emitter on the recording renderer: the ring walk that hands dead slots to the
// spawn callback, ageing and motion, capacity changes, and drawing as rotated quads (the
// rotated builder's, turned or not) in batches below the scratch array with the picture
// bound and the curves' colour.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "engine/anim/vfx/snow/cyclic_fx.h"
#include "engine/core/math/colour.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "tests/engine/anim/snow/snow_test_support.h"

namespace cyclic_fx_test {

using vfx::CyclicFX;
using Particle = vfx::CyclicFX::Particle;

class CyclicFXTest : public snowtest::SnowTest {};

// Records which slots the callback saw and brings each back for `life` seconds at (0.5, 0.5).
struct SpawnLog {
    std::vector<const Particle*> spawned;
    float life = 10.0f;
};

void LogSpawn(Particle& particle, CyclicFX&, void* user) {
    auto* log = static_cast<SpawnLog*>(user);
    log->spawned.push_back(&particle);
    particle.position = {0.5f, 0.5f};
    particle.lifeCounter.Start(log->life);
}

TEST_F(CyclicFXTest, TheRingVisitsOneSlotPerIntervalAndRevivesOnlyDeadOnes) {
    CyclicFX fx(4);  // life span 1 s: one slot every 0.25 s
    SpawnLog log;
    fx.Emit(1.1f);   // without a callback the walk still goes round: back at slot 0
    fx.SetSpawnCallback(&LogSpawn, &log);
    fx.Emit(0.6f);   // 0.1 left over + 0.6: two intervals
    ASSERT_EQ(log.spawned.size(), 2u);
    EXPECT_EQ(log.spawned[0], &fx.GetParticles()[0]);
    EXPECT_EQ(log.spawned[1], &fx.GetParticles()[1]);
    fx.Emit(0.5f);  // 0.2 left over + 0.5: two more
    ASSERT_EQ(log.spawned.size(), 4u);
    EXPECT_EQ(log.spawned[3], &fx.GetParticles()[3]);
    // Round again: every slot is alive, so nothing is spawned; slot 1 dies and comes back.
    fx.GetParticles()[1].lifeCounter.Finish();
    fx.Emit(1.0f);
    ASSERT_EQ(log.spawned.size(), 5u);
    EXPECT_EQ(log.spawned[4], &fx.GetParticles()[1]);
}

TEST_F(CyclicFXTest, UpdateAgesMovesAndCountsLiveParticles) {
    CyclicFX fx(3);
    fx.SetGravity({5.0f, 2.0f});  // only the vertical part acts
    Particle& p = fx.GetParticles()[1];
    p.velocity = {0.1f, 0.0f};
    p.rotationSpeed = 90.0f;
    p.lifeCounter.Start(1.0f);
    fx.Update(0.5f);
    EXPECT_EQ(fx.GetLiveCount(), 1);
    EXPECT_FLOAT_EQ(p.lifeCounter.m_remaining, 0.5f);
    EXPECT_FLOAT_EQ(p.velocity.x, 0.1f);
    EXPECT_FLOAT_EQ(p.velocity.y, 1.0f);
    EXPECT_FLOAT_EQ(p.position.x, 0.05f);
    EXPECT_FLOAT_EQ(p.position.y, 0.5f);
    EXPECT_FLOAT_EQ(p.rotation, 45.0f);
    fx.Update(0.6f);  // dies in this step, still counted once
    EXPECT_EQ(fx.GetLiveCount(), 1);
    EXPECT_FALSE(p.IsAlive());
    fx.Update(0.1f);
    EXPECT_EQ(fx.GetLiveCount(), 0);
}

TEST_F(CyclicFXTest, OnlyADifferentCapacityReplacesTheSlots) {
    CyclicFX fx(3);
    SpawnLog log;
    fx.SetSpawnCallback(&LogSpawn, &log);
    fx.Emit(1.1f);
    fx.SetCapacity(3);
    EXPECT_TRUE(fx.GetParticles()[2].IsAlive());
    fx.SetCapacity(2);
    ASSERT_EQ(fx.GetParticles().size(), 2u);
    for (const Particle& p : fx.GetParticles()) EXPECT_FALSE(p.IsAlive());
    // The ring starts again inside the smaller array.
    log.spawned.clear();
    fx.Emit(0.6f);
    ASSERT_EQ(log.spawned.size(), 1u);
    EXPECT_EQ(log.spawned[0], &fx.GetParticles()[0]);
    fx.SetCapacity(-5);
    EXPECT_EQ(fx.GetCapacity(), 0);
    fx.Emit(1.0f);  // no slots: nothing to walk
    fx.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(CyclicFXTest, DrawsEachLiveParticleAsATintedRotatedQuad) {
    CyclicFX fx(3);
    ASSERT_TRUE(fx.SetTexture(snowtest::kFlake));
    EXPECT_FLOAT_EQ(fx.GetTextureSize().x, snowtest::kFlakeWidth);
    EXPECT_FLOAT_EQ(fx.GetTextureSize().y, snowtest::kFlakeHeight);
    fx.GetCurve(CyclicFX::kGreen).Clear();
    fx.GetCurve(CyclicFX::kGreen).AddKey(0.0f, 0.0f);
    fx.GetCurve(CyclicFX::kGreen).AddKey(1.0f, 1.0f);
    fx.GetCurve(CyclicFX::kGreen).Bake(false);

    // Alive, never updated: the last update counted nothing, so nothing is drawn.
    Particle& p = fx.GetParticles()[2];
    p.lifeCounter.Start(2.0f);
    fx.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());

    p.position = {0.3f, 0.4f};
    p.size = {2.0f, 1.0f};
    p.rotation = 90.0f;
    fx.Update(1.0f);  // halfway through its life: green at 0.5
    fx.SetPosition({0.1f, 0.0f});
    fx.Render({0.2f, 0.1f}, 2.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const auto& draw = Gfx().Draws()[0];
    ASSERT_EQ(draw.vertices.size(), 6u);
    EXPECT_EQ(draw.texture0, fx.GetSprite().GetImage());
    const float green = fx.GetCurve(CyclicFX::kGreen).Evaluate(0.5f);
    EXPECT_NEAR(green, 0.5f, 0.01f);
    EXPECT_EQ(draw.vertices[0].colour, ColorFromFloats(1.0f, green, 1.0f, 1.0f));
    // Centre (0.1 + 0.3 - 0.2, 0.4 - 0.1) x 2 = (0.4, 0.6): (400, 300) pixels. The quad is
    // 2 x 64 x 2 = 256 by 16 x 2 = 32 pixels, turned a quarter: 32 wide, 256 tall.
    const auto box = draw.Bounds();
    EXPECT_NEAR((box.left + box.right) * 0.5f, 400.0f, 0.5f);
    EXPECT_NEAR((box.top + box.bottom) * 0.5f, 300.0f, 0.5f);
    EXPECT_NEAR(box.right - box.left, 32.0f, 0.5f);
    EXPECT_NEAR(box.bottom - box.top, 256.0f, 0.5f);
    EXPECT_FLOAT_EQ(fx.GetWindowMin().x, 0.2f);
    EXPECT_FLOAT_EQ(fx.GetWindowMax().x, 0.7f);
    EXPECT_FLOAT_EQ(fx.GetWindowMax().y, 0.6f);
}

// Particles that do not turn skip the trigonometry; turned or not, each quad is the one the
// rotated builder writes for the particle's angle, bit for bit (-0 included).
TEST_F(CyclicFXTest, TurnedAndUnturnedParticlesDrawTheRotatedBuildersQuads) {
    const float rotations[] = {0.0f, -0.0f, 45.0f, 90.0f, -30.5f, 0.0f};
    constexpr int32_t kCount = static_cast<int32_t>(std::size(rotations));
    CyclicFX fx(kCount);
    ASSERT_TRUE(fx.SetTexture(snowtest::kFlake));
    for (Particle& p : fx.GetParticles()) p.lifeCounter.Start(10.0f);
    fx.Update(0.0f);  // counts them live; set the angles after it, as -0 + 0 would give +0
    for (int32_t i = 0; i < kCount; ++i) {
        Particle& p = fx.GetParticles()[static_cast<size_t>(i)];
        p.position = {0.1f + 0.13f * static_cast<float>(i), 0.37f};
        p.size = {0.7f, 1.3f};
        p.rotation = rotations[i];
    }
    fx.Render({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const auto& drawn = Gfx().Draws()[0].vertices;
    ASSERT_EQ(drawn.size(), 6u * kCount);
    const math::Vec2 size{fx.GetTextureSize().x * 0.7f, fx.GetTextureSize().y * 1.3f};
    for (int32_t i = 0; i < kCount; ++i) {
        const Particle& p = fx.GetParticles()[static_cast<size_t>(i)];
        graphics::Vertex2D expected[6];
        BuildQuadRotated(p.position, size, p.rotation, fx.GetSprite().GetUV1(), fx.GetSprite().GetUV2(),
                         drawn[6 * static_cast<size_t>(i)].colour, expected);
        EXPECT_EQ(std::memcmp(expected, &drawn[6 * static_cast<size_t>(i)], sizeof(expected)), 0) << rotations[i];
    }
}

TEST_F(CyclicFXTest, BatchesStayBelowTheScratchArray) {
    constexpr int32_t kParticles = 5000;  // 30000 vertices
    CyclicFX fx(kParticles);
    ASSERT_TRUE(fx.SetTexture(snowtest::kFlake));
    fx.SetAdditive(true);
    for (Particle& p : fx.GetParticles()) p.lifeCounter.Start(1.0f);
    fx.Update(0.0f);
    fx.Render({0.0f, 0.0f}, 1.0f);
    size_t total = 0;
    for (const auto& draw : Gfx().Draws()) {
        EXPECT_LT(draw.vertices.size(), 19999u);
        EXPECT_EQ(draw.texture0, fx.GetSprite().GetImage());
        total += draw.vertices.size();
    }
    EXPECT_EQ(total, 6u * kParticles);
    EXPECT_EQ(Gfx().Draws().size(), 2u);
}

}  // namespace cyclic_fx_test
