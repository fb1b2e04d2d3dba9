// The environment registry's answers with and without an active instance.

#include <gtest/gtest.h>

#include "engine/anim/vfx/unified_environment.h"

namespace {

using vfx::VFXUnifiedEnvironment;

// Walks one registry from empty through a named instance to cleared, checking that wind and forces
// are answered while an instance is active and that a refused query returns false without writing
// its outputs.
TEST(UnifiedEnvironment, WindAndForcesAnswerOnlyWhileAnInstanceIsActive) {
    VFXUnifiedEnvironment registry;
    math::Vec2 wind{9.0f, 9.0f};
    math::Vec2 gravity{9.0f, 9.0f};
    EXPECT_FALSE(registry.GetWind(wind));
    EXPECT_FALSE(registry.GetForces(&wind, &gravity));
    EXPECT_EQ(wind.x, 9.0f) << "the outputs are left alone";
    EXPECT_EQ(gravity.y, 9.0f);

    VFXUnifiedEnvironment::EnvironmentInst* storm = registry.AddInstance("Storm");
    storm->m_wind = {0.5f, -0.25f};
    EXPECT_FALSE(registry.GetWind(wind)) << "made, not active";
    // An unknown name is refused and does not activate the one instance there is.
    EXPECT_FALSE(registry.SetActive("calm"));
    EXPECT_FALSE(registry.GetWind(wind));

    ASSERT_TRUE(registry.SetActive("storm"));  // names ignore case
    ASSERT_TRUE(registry.GetWind(wind));
    EXPECT_EQ(wind.x, 0.5f);
    EXPECT_EQ(wind.y, -0.25f);
    // Either output may be null when the caller wants just the other.
    ASSERT_TRUE(registry.GetForces(nullptr, &gravity));
    EXPECT_EQ(gravity.x, 0.0f);
    EXPECT_EQ(gravity.y, 1.0f);  // a new instance's gravity points down

    registry.Clear();
    EXPECT_FALSE(registry.GetForces(&wind, nullptr));
}

}  // namespace
