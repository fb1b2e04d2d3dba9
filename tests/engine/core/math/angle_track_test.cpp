/*
 * Drives an angle track through single updates and whole turns, and compares the angle it reaches
 * with values worked out by hand. Init takes the turning rate in degrees per second and then the
 * angle; a test next sets m_target, and Update moves m_current by rate times time along the
 * shorter arc. Within two steps of the target the angle jumps onto it, so a turn ends on the exact
 * value.
 */
#include "engine/core/math/angle_track.h"

#include <gtest/gtest.h>

#include "engine/core/math/angles.h"

namespace {

// Target and current angle start out equal, so a new track has nowhere to turn until m_target is
// changed.
TEST(AngleTrack, InitSetsBothAnglesAndActivates) {
    math::AngleTrack track;
    track.Init(45.0f, 120.0f);
    EXPECT_EQ(track.m_current, 120.0f);
    EXPECT_EQ(track.m_target, 120.0f);
    EXPECT_EQ(track.m_rate, 45.0f);
    EXPECT_EQ(track.m_active, 1);
}

TEST(AngleTrack, TurnsTheShortWayThroughTheWrapAndSnaps) {
    math::AngleTrack track;
    track.Init(90.0f, 350.0f);
    track.m_target = 10.0f;

    // One step is 90 * 0.02 = 1.8 degrees.
    track.Update(0.02f);
    EXPECT_NEAR(track.m_current, 351.8f, 1e-4f);  // upwards, towards 360

    // The walk: 353.6 ... 360.8 (left above 360 until the next update wraps it), then
    // 2.6, 4.4, 6.2, 8.0 and a snap once less than two steps (3.6) remain.
    bool passedThe360 = false;
    // Starts at 1 to count the update made above; the limit of 100 ends the loop if the angle
    // never lands on 10.
    int updates = 1;
    while (track.m_current != 10.0f && updates < 100) {
        track.Update(0.02f);
        ++updates;
        if (track.m_current >= 360.0f) passedThe360 = true;
        EXPECT_TRUE(track.m_current > 350.0f || track.m_current <= 10.0f) << track.m_current;
    }
    EXPECT_TRUE(passedThe360);
    EXPECT_EQ(updates, 11);
    EXPECT_EQ(track.m_current, 10.0f);
}

TEST(AngleTrack, SnapsOnEitherSideOfTheWrap) {
    const struct {
        float current, target, expected;
    } cases[] = {
        {359.0f, 1.0f, 1.0f},    // 358 apart the long way: within two steps the short way
        {1.0f, 359.0f, 359.0f},
        {100.0f, 102.0f, 102.0f},
        {100.0f, 110.0f, 101.8f},
        {110.0f, 100.0f, 108.2f},
        {-10.0f, 20.0f, 351.8f},  // current wrapped first, then the short way down
    };
    for (const auto& c : cases) {
        math::AngleTrack track;
        track.Init(90.0f, c.current);
        track.m_target = c.target;
        track.Update(0.02f);
        EXPECT_NEAR(track.m_current, c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(AngleTrack, TurnAngleTowardsIsTheSameStep) {
    math::AngleTrack a;
    a.Init(30.0f, 200.0f);
    a.m_target = 20.0f;
    math::AngleTrack b = a;
    // The angles are 180 degrees apart and 50 steps of 3 degrees cover 150, so the comparison
    // stays within the turn and ends before the snap.
    for (int i = 0; i < 50; ++i) {
        a.Update(0.1f);
        math::TurnAngleTowards(b, 0.1f);
        EXPECT_EQ(a.m_current, b.m_current);
    }
}

TEST(AngleTrack, DirectionsFollowTheCurrentAngle) {
    math::AngleTrack track;
    track.Init(1.0f, 90.0f);
    const math::Vec2 d = track.GetDirection();
    const math::Vec2 expected = math::DirectionFromAngle(90.0f);
    EXPECT_EQ(d.x, expected.x);
    EXPECT_EQ(d.y, expected.y);
    EXPECT_EQ(track.GetDirectionAspect().x, math::DirectionFromAngleAspectY(90.0f).x);
}

}  // namespace
