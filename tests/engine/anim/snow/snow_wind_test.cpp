// The snow's gusting wind: a new gust after SetDirection, its force within a fifth of the
// length, its direction turned by at most the randomness, and the ramp from the base force
// to the gust force and back.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/vfx/snow/vfx_snow_wind.h"
#include "engine/core/math/random.h"

namespace {

using vfx::VFXSnowWind;

float Angle(const math::Vec2& v) { return std::atan2(v.y, v.x) * 57.29578f; }

TEST(SnowWind, NoDirectionMeansNoWind) {
    VFXSnowWind wind;
    for (int i = 0; i < 5; ++i) wind.Tick(3.0f);
    EXPECT_EQ(wind.GetWind().x, 0.0f);
    EXPECT_EQ(wind.GetWind().y, 0.0f);
}

TEST(SnowWind, ANewGustStaysWithinAFifthOfTheLengthAndTheTurn) {
    struct Case {
        math::Vec2 direction;
        float randomness;
        float maxTurn;  // degrees
    };
    const Case cases[] = {
        {{0.5f, 0.0f}, 0.2f, 36.0f},
        {{0.0f, -2.0f}, 0.0f, 0.0f},
        {{-1.0f, 1.0f}, 0.5f, 90.0f},
        {{0.3f, 0.4f}, -1.0f, 0.0f},  // clamped to no turn
    };
    math::Random::Instance().Seed(46u);
    for (const Case& c : cases) {
        const float length = c.direction.Length();
        for (int round = 0; round < 50; ++round) {
            VFXSnowWind wind;
            wind.SetRandomness(c.randomness);
            wind.Tick(1.0f);  // an old gust under way
            wind.SetDirection(c.direction);
            EXPECT_FLOAT_EQ(wind.GetBaseForce(), 0.5f * length);
            wind.Tick(0.0f);
            EXPECT_GE(wind.GetGustForce(), 0.8f * length - 1e-6f);
            EXPECT_LE(wind.GetGustForce(), 1.2f * length + 1e-6f);
            EXPECT_NEAR(wind.GetGustDirection().Length(), 1.0f, 1e-5f);
            float turn = std::fabs(Angle(wind.GetGustDirection()) - Angle(c.direction));
            if (turn > 180.0f) turn = 360.0f - turn;
            EXPECT_LE(turn, c.maxTurn + 0.01f);
            const float duration = wind.GetGustTimer().m_duration;
            EXPECT_GE(duration, 4.0f);
            EXPECT_LE(duration, 16.0f);
        }
    }
}

TEST(SnowWind, AGustRampsFromTheBaseForceToItsOwnAndBack) {
    math::Random::Instance().Seed(7u);
    VFXSnowWind wind;
    wind.SetRandomness(0.0f);
    wind.SetDirection({1.0f, 0.0f});
    wind.Tick(0.0f);
    const float duration = wind.GetGustTimer().m_duration;
    const float gust = wind.GetGustForce();
    // At the start the wind blows at the base force, at the middle at the gust force, a
    // twentieth in halfway between, and in the last twentieth halfway back.
    EXPECT_NEAR(wind.GetWind().x, 0.5f, 1e-5f);
    EXPECT_EQ(wind.GetWind().y, 0.0f);
    wind.Tick(0.05f * duration);
    EXPECT_NEAR(wind.GetWind().x, 0.5f * (0.5f + gust), 1e-4f);
    wind.Tick(0.45f * duration);
    EXPECT_NEAR(wind.GetWind().x, gust, 1e-5f);
    wind.Tick(0.45f * duration);
    EXPECT_NEAR(wind.GetWind().x, 0.5f * (0.5f + gust), 1e-4f);
    // Once over, the next gust begins.
    wind.Tick(0.1f * duration);
    EXPECT_NE(wind.GetGustTimer().m_duration, duration);
}

}  // namespace
