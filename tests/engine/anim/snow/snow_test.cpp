// Snow layers on the recording renderer: layers added and removed, the distance range and
// its grey, the first fill, flakes that leave the window coming back at once (at the upwind
// side or above the top), emission, the speed, and drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/core/math/colour.h"
#include "tests/engine/anim/snow/snow_test_support.h"

namespace snow_test {

using vfx::CyclicFX;
using vfx::VFXSnow;
using vfx::VFXSnowPart;
using vfx::VFXSnowWind;
using Particle = vfx::CyclicFX::Particle;
using snowtest::kFlake;
using snowtest::kFlakeHeight;

// Drives a VFXSnow and its layers through AddLayer, Update and Render, then checks the particles
// in the layers' own slots and the draws kept by the recording renderer. Settings such as SetSpeed
// and SetPreFill come before AddLayer, because a layer is filled while it is being added and its
// flakes take their speed at that moment. Several tests overwrite a particle by hand and step just
// the layer, which puts a flake exactly where an edge case needs it.
class SnowTest : public snowtest::SnowTest {};

TEST_F(SnowTest, LayersAreAddedWithTheDefaultsAndRemovedOnlyInRange) {
    VFXSnow snow;
    EXPECT_EQ(snow.AddLayer("", 50, {0.5f, 0.5f}), nullptr);
    EXPECT_EQ(snow.GetLayerCount(), 0);

    // A count of 0 or below, as with -3 further down, falls back to the default count, while 25 is
    // taken as given.
    VFXSnowPart* first = snow.AddLayer(kFlake, 0, {0.5f, 0.5f});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCapacity(), VFXSnow::kDefaultParticleCount);
    EXPECT_EQ(first->GetWind(), &snow.GetWind());
    EXPECT_FLOAT_EQ(first->GetSpeed(), 1.0f);
    VFXSnowPart* second = snow.AddLayer(kFlake, -3, {0.5f, 0.5f});
    EXPECT_EQ(second->GetCapacity(), VFXSnow::kDefaultParticleCount);
    VFXSnowPart* third = snow.AddLayer(kFlake, 25, {0.5f, 0.5f});
    EXPECT_EQ(third->GetCapacity(), 25);

    for (int32_t outside : {-1, 3, 100}) {
        snow.RemoveLayer(outside);
        EXPECT_EQ(snow.GetLayerCount(), 3) << outside;
    }
    // Removing the middle layer moves the third from index 2 to 1. The layer objects themselves
    // stay put, so the pointers to the first and third still match.
    snow.RemoveLayer(1);
    ASSERT_EQ(snow.GetLayerCount(), 2);
    EXPECT_EQ(snow.GetLayer(0), first);
    EXPECT_EQ(snow.GetLayer(1), third);
    EXPECT_EQ(snow.GetLayer(2), nullptr);
}

TEST_F(SnowTest, DistanceRangeIsOrderedClampedAndSetsTheGrey) {
    struct Case {
        math::Vec2 given;
        float minimum, maximum, grey;
    };
    // The pair is put in order, both ends are clamped to 0.3 to 1, and the grey is 0.5 plus half
    // the mean of the two. So {1.5, 0.1} becomes 0.3 to 1.0 with mean 0.65, and 0.5 + 0.325 gives
    // 0.825.
    const Case cases[] = {
        {{1.5f, 0.1f}, 0.3f, 1.0f, 0.825f},
        {{0.8f, 0.4f}, 0.4f, 0.8f, 0.8f},
        {{0.0f, -2.0f}, 0.3f, 0.3f, 0.65f},
        {{1.0f, 1.0f}, 1.0f, 1.0f, 1.0f},
    };
    VFXSnowPart layer(kFlake, 4);
    for (const Case& c : cases) {
        layer.SetDistanceRange(c.given);
        EXPECT_FLOAT_EQ(layer.GetDistanceRange().x, c.minimum) << c.given.x;
        EXPECT_FLOAT_EQ(layer.GetDistanceRange().y, c.maximum) << c.given.x;
        for (float t : {0.0f, 0.5f, 1.0f}) {
            EXPECT_FLOAT_EQ(layer.GetCurve(CyclicFX::kRed).Evaluate(t), c.grey) << c.given.x;
            EXPECT_FLOAT_EQ(layer.GetCurve(CyclicFX::kGreen).Evaluate(t), c.grey) << c.given.x;
            EXPECT_FLOAT_EQ(layer.GetCurve(CyclicFX::kBlue).Evaluate(t), c.grey) << c.given.x;
            EXPECT_FLOAT_EQ(layer.GetCurve(CyclicFX::kAlpha).Evaluate(t), 1.0f) << c.given.x;
        }
    }
}

TEST_F(SnowTest, PreFillSpreadsFlakesOverTheWindowWithTheirDistance) {
    VFXSnow snow;
    snow.SetSpeed(0.5f);
    VFXSnowPart* layer = snow.AddLayer(kFlake, 200, {0.4f, 0.6f});
    EXPECT_FALSE(layer->IsFirstFill());
    for (const Particle& p : layer->GetParticles()) {
        ASSERT_TRUE(p.IsAlive());
        const float d = p.size.x;
        EXPECT_EQ(p.size.y, d);
        EXPECT_GE(d, 0.4f);
        EXPECT_LE(d, 0.6f);
        EXPECT_GE(p.position.x, 0.0f);
        EXPECT_LE(p.position.x, 1.0f);
        EXPECT_GE(p.position.y, 0.0f);
        EXPECT_LE(p.position.y, 1.0f);
        // Fall speed, life and spin all follow the distance.
        EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(p.velocity.y, 0.5f * d);
        // A flake's life is the time it needs to fall five window heights: at distance 0.4 it
        // falls 0.2 per second and lives 25 s.
        EXPECT_FLOAT_EQ(p.life, 5.0f / (0.5f * d));
        EXPECT_FLOAT_EQ(p.lifeCounter.m_remaining, p.life);
        EXPECT_FLOAT_EQ(std::fabs(p.rotationSpeed), 90.0f * d);
    }

    // Without pre-filling, slots stay dead until emission brings them in one by one, and
    // those land anywhere in the window, since first fill is still on.
    VFXSnow late;
    late.SetPreFill(false);
    VFXSnowPart* empty = late.AddLayer(kFlake, 4, {1.0f, 1.0f});
    for (const Particle& p : empty->GetParticles()) EXPECT_FALSE(p.IsAlive());
    late.Update(0.6f);  // 0.25 s per slot
    // 0.6 s holds two whole waits of 0.25 s, so slots 0 and 1 come alive and slot 2 does not.
    EXPECT_TRUE(empty->GetParticles()[0].IsAlive());
    EXPECT_TRUE(empty->GetParticles()[1].IsAlive());
    EXPECT_FALSE(empty->GetParticles()[2].IsAlive());
    EXPECT_TRUE(empty->IsFirstFill());
    // Another second would be enough for the two slots left, so slot 2 staying dead shows that
    // emission has stopped.
    late.SetEmitting(false);
    late.Update(1.0f);
    EXPECT_FALSE(empty->GetParticles()[2].IsAlive());
}

TEST_F(SnowTest, AFlakeLeavingTheWindowComesBackAtOnceUpwindOrAboveTheTop) {
    // Wind to the right: out past the right edge. Wind to the left: out past the left
    // edge. Calm: out through the bottom.
    struct Case {
        const char* name;
        math::Vec2 wind;
        math::Vec2 out;
        float upwindX;
    };
    // The -1 of the calm case is a marker: a respawned flake's x lies in 0 to 1, so nothing
    // matches it and the calm rounds take the branch for flakes above the top.
    const Case cases[] = {
        {"right", {1.0f, 0.0f}, {1.2f, 0.5f}, 0.0f},
        {"left", {-1.0f, 0.0f}, {-0.2f, 0.5f}, 1.0f},
        {"calm", {0.0f, 0.0f}, {0.5f, 1.1f}, -1.0f},
    };
    for (const Case& c : cases) {
        VFXSnow snow;
        snow.GetWind().SetRandomness(0.0f);
        snow.GetWind().SetDirection(c.wind);
        VFXSnowPart* layer = snow.AddLayer(kFlake, 1, {1.0f, 1.0f});
        snow.Update(0.01f);  // the wind starts blowing
        int upwind = 0;
        int above = 0;
        for (int round = 0; round < 200; ++round) {
            Particle& p = layer->GetParticles()[0];
            p.position = c.out;
            // A long life rules out that the flake respawns because its time ran out.
            p.lifeCounter.Start(100.0f);
            layer->Update(0.01f);
            ASSERT_TRUE(p.IsAlive()) << c.name;
            EXPECT_EQ(layer->GetLiveCount(), 0) << c.name;  // respawned, not counted
            if (p.position.x == c.upwindX) {
                EXPECT_GE(p.position.y, 0.0f) << c.name;
                EXPECT_LE(p.position.y, 1.0f) << c.name;
                ++upwind;
            } else {
                EXPECT_FLOAT_EQ(p.position.y, -kFlakeHeight) << c.name;
                EXPECT_GE(p.position.x, 0.0f) << c.name;
                EXPECT_LE(p.position.x, 1.0f) << c.name;
                ++above;
            }
        }
        // The side is drawn at random, and 200 rounds let both outcomes turn up; in calm air there
        // is no upwind side to expect.
        EXPECT_GT(above, 0) << c.name;
        if (c.upwindX >= 0.0f) {
            EXPECT_GT(upwind, 0) << c.name;
        }
    }
}

TEST_F(SnowTest, FlakesInsideTheWindowFallAndDriftByTheirDistance) {
    VFXSnow snow;
    snow.GetWind().SetRandomness(0.0f);
    snow.GetWind().SetDirection({0.4f, 0.0f});
    VFXSnowPart* layer = snow.AddLayer(kFlake, 1, {0.5f, 0.5f});
    snow.Update(0.00001f);  // the first gust starts at the base force, 0.2
    const float wind = snow.GetWind().GetWind().x;
    ASSERT_NEAR(wind, 0.2f, 1e-6f);
    Particle& p = layer->GetParticles()[0];
    p.position = {0.5f, 0.5f};
    p.rotation = 0.0f;
    layer->Update(0.1f);
    EXPECT_EQ(layer->GetLiveCount(), 1);
    // Distance 0.5 scales both drift and fall: in 0.1 s the flake moves 0.5 x 0.2 x 0.1 = 0.01
    // sideways and 0.05 down, and turns by 90 x 0.5 x 0.1 = 4.5.
    EXPECT_FLOAT_EQ(p.position.x, 0.5f + 0.5f * wind * 0.1f);
    EXPECT_FLOAT_EQ(p.position.y, 0.5f + 0.5f * 0.1f);
    EXPECT_FLOAT_EQ(std::fabs(p.rotation), 4.5f);
    // A flake just past the right edge by less than its half width is still inside.
    p.position = {1.0f + 0.5f * snowtest::kFlakeWidth * 0.5f - 0.001f, 0.5f};
    // Half the drawn width is 0.5 x 0.064 x 0.5 = 0.016, so a flake counts as inside up to x =
    // 1.016. It stands at 1.015 and this step drifts it by just 0.0001.
    layer->Update(0.001f);
    EXPECT_EQ(layer->GetLiveCount(), 1);
    // Too short a step changes nothing.
    const math::Vec2 before = p.position;
    layer->Update(0.000001f);
    EXPECT_EQ(p.position.x, before.x);
    EXPECT_EQ(p.position.y, before.y);
}

TEST_F(SnowTest, SpeedIsClampedAndReachesEveryLayer) {
    const float cases[][2] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}};
    VFXSnow snow;
    VFXSnowPart* a = snow.AddLayer(kFlake, 2, {1.0f, 1.0f});
    VFXSnowPart* b = snow.AddLayer(kFlake, 2, {1.0f, 1.0f});
    for (const auto& c : cases) {
        snow.SetSpeed(c[0]);
        EXPECT_FLOAT_EQ(snow.GetSpeed(), c[1]);
        EXPECT_FLOAT_EQ(a->GetSpeed(), c[1]);
        EXPECT_FLOAT_EQ(b->GetSpeed(), c[1]);
    }
    // A resting snow: flakes spawned at speed 0 stay where they are, alive.
    VFXSnow still;
    // Speed 0 is the edge case of the life formula, whose divisor is speed times distance; the
    // flakes must still count as alive after a full second.
    still.SetSpeed(0.0f);
    VFXSnowPart* layer = still.AddLayer(kFlake, 3, {1.0f, 1.0f});
    const math::Vec2 at = layer->GetParticles()[0].position;
    still.Update(1.0f);
    EXPECT_EQ(layer->GetLiveCount(), 3);
    EXPECT_FLOAT_EQ(layer->GetParticles()[0].position.y, at.y);
    still.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Gfx().Draws().size(), 1u);
}

TEST_F(SnowTest, LayersDrawInOrderInTheirGreyAndOnlyWithLiveFlakes) {
    VFXSnow snow;
    snow.SetPreFill(false);
    snow.SetEmitting(false);
    snow.AddLayer(kFlake, 5, {0.3f, 0.3f});
    snow.AddLayer(kFlake, 7, {1.0f, 1.0f});
    snow.Update(0.1f);
    snow.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());

    snow.GetLayer(0)->PreFill();
    snow.GetLayer(1)->PreFill();
    snow.Update(0.01f);
    snow.Render({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 2u);
    // Six vertices to a flake: 5 flakes give 30 and 7 give 42, which also tells the layers apart
    // and shows their order.
    EXPECT_EQ(Gfx().Draws()[0].vertices.size(), 30u);
    EXPECT_EQ(Gfx().Draws()[1].vertices.size(), 42u);
    // Distance 0.3 gives 0.5 + 0.15 = 0.65 grey at full alpha, and distance 1 gives plain white.
    EXPECT_EQ(Gfx().Draws()[0].vertices[0].colour, ColorFromFloats(0.65f, 0.65f, 0.65f, 1.0f));
    EXPECT_EQ(Gfx().Draws()[1].vertices[0].colour, 0xFFFFFFFFu);
}

}  // namespace snow_test
