// Particle forces acting on particle arrays, made by keyword and from tables, and their
// aspect handles.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_forces.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/anim/vfx/unified_environment.h"
#include "tests/engine/anim/part2d/part2d_test_support.h"

namespace {

using part2d::P2DForce;
using part2d::Particle;

// Checks each kind of particle force by applying it to a few hand-built particles and comparing
// their position, speed and direction with worked-out values. Most tests build a force by keyword
// through Make, set its fields directly, and call Apply with an origin, a particle array, a count
// and a time step, so no group or system is involved. Two tests load a system from text instead,
// to see how a group picks up and runs its forces. The last test passes HandleLog as the callback
// through which a force offers its editable points and widths.
class Part2DForces : public part2dtest::Part2DTest {};

// Sets alive by hand, because forces pass over dead particles. The direction should have length 1,
// since velocity is direction times speed. The life of one second makes the remaining time equal
// to the remaining fraction, which the path test relies on.
Particle Moving(const math::Vec2& position, const math::Vec2& direction, float speed) {
    Particle p;
    p.alive = 1;
    p.position = position;
    p.direction = direction;
    p.speed = speed;
    p.life.Start(1.0f);
    return p;
}

// T must be the class that the keyword stands for: the dynamic_cast only reports a mismatch, while
// the static_cast converts without checking.
template <typename T>
std::unique_ptr<T> Make(const char* keyword) {
    std::unique_ptr<P2DForce> force = P2DForce::Create(keyword);
    EXPECT_NE(dynamic_cast<T*>(force.get()), nullptr) << keyword;
    // Calling release first hands the object over, so that exactly one unique_ptr owns the force.
    return std::unique_ptr<T>(static_cast<T*>(force.release()));
}

TEST_F(Part2DForces, FactoryByKeyword) {
    // The order matters: the position of a keyword in this array is the kind number its force must
    // report.
    const char* keywords[] = {"linear", "attractor", "path", "killplane", "sphereex", "steer", "barrier", "unienv"};
    for (int32_t kind = 0; kind < 8; ++kind) {
        std::unique_ptr<P2DForce> force = P2DForce::Create(keywords[kind]);
        ASSERT_NE(force, nullptr) << keywords[kind];
        EXPECT_EQ(force->GetKind(), kind);
        EXPECT_STREQ(force->GetKeyword(), keywords[kind]);
        EXPECT_EQ(force->Clone()->GetKind(), kind);
    }
    EXPECT_NE(P2DForce::Create("KillPlane"), nullptr) << "keywords ignore case";
    EXPECT_EQ(P2DForce::Create("vortex"), nullptr);
    // A linear force made by keyword pulls harder than one loaded without "Force".
    EXPECT_FLOAT_EQ(Make<part2d::P2DForceLinear>("linear")->m_force.y, -9.8f);

    // Two entries go in and one comes out: the empty table becomes a linear force, and the factor
    // of -1 drops the second entry. That is why entry 0 can be cast to the linear type below.
    auto system = LoadText(R"(Part2D = { { Image = "effects/dot.png", Forces = { { }, { Type = "unienv", Factor = -1 } } } })");
    const auto& forces = system->GetGroup(0)->GetForces();
    ASSERT_EQ(forces.size(), 1u) << "a force without Type is linear; a non-positive factor is refused";
    EXPECT_FLOAT_EQ(static_cast<part2d::P2DForceLinear*>(forces[0].get())->m_force.y, -0.98f);
}

TEST_F(Part2DForces, LinearAcceleratesAndAZeroVelocityKeepsItsDirection) {
    auto linear = Make<part2d::P2DForceLinear>("linear");
    linear->m_force = {0.0f, 1.0f};
    // With force (0, 1) and a step of 0.5, each live velocity gains (0, 0.5). The first goes from
    // rest to (0, 0.5), so its old heading (0.6, 0.8) is replaced. The second goes from (0, -0.5)
    // to zero, which has no direction to normalise, so the old heading has to stay.
    Particle particles[3] = {Moving({0.5f, 0.5f}, {0.6f, 0.8f}, 0.0f), Moving({0.5f, 0.5f}, {0.0f, -1.0f}, 0.5f),
                             Moving({0.5f, 0.5f}, {1.0f, 0.0f}, 0.0f)};
    particles[2].alive = 0;
    linear->Apply({0.0f, 0.0f}, particles, 3, 0.5f);
    EXPECT_FLOAT_EQ(particles[0].speed, 0.5f);
    EXPECT_FLOAT_EQ(particles[0].direction.x, 0.0f);
    EXPECT_FLOAT_EQ(particles[0].direction.y, 1.0f) << "a resting particle falls straight down";
    EXPECT_FLOAT_EQ(particles[1].speed, 0.0f) << "braked to a stop";
    EXPECT_FLOAT_EQ(particles[1].direction.y, -1.0f) << "a stopped particle keeps its heading";
    EXPECT_FLOAT_EQ(particles[2].speed, 0.0f) << "dead particles are left alone";
}

TEST_F(Part2DForces, AttractorKindsAndTheParticleAtTheCentre) {
    struct Case {
        const char* type;
        float gained;  // speed gained towards the centre from 0.5 away, magnitude 1, dt 0.1
    };
    // At distance 0.5 the pull is 1 for constant, 0.5 for linear, 1 / 0.5 = 2 for inverse and 1 /
    // 0.25 = 4 for inverse square; times the step of 0.1 this gives the listed speeds. The mixed
    // spelling shows that the type text ignores case.
    const Case cases[] = {{"Constant", 0.1f}, {"linear", 0.05f}, {"InvLinear", 0.2f}, {"INVSQR", 0.4f}};
    for (const Case& c : cases) {
        auto attractor = Make<part2d::P2DForceAttractor>("attractor");
        attractor->SetTypeName(c.type);
        // The offset is added to the origin given to Apply, so the centre is (0.6, 0.5). The first
        // particle lies 0.5 below it, as y grows downwards, and is pulled up; the second sits
        // exactly on it.
        attractor->m_offset = {0.1f, 0.0f};
        Particle particles[2] = {Moving({0.6f, 1.0f}, {1.0f, 0.0f}, 0.0f), Moving({0.6f, 0.5f}, {1.0f, 0.0f}, 0.25f)};
        attractor->Apply({0.5f, 0.5f}, particles, 2, 0.1f);
        EXPECT_NEAR(particles[0].speed, c.gained, 1e-5f) << c.type;
        EXPECT_FLOAT_EQ(particles[0].direction.y, -1.0f) << c.type;
        // Exactly at the centre nothing pulls: no division by zero, no NaN.
        EXPECT_FLOAT_EQ(particles[1].speed, 0.25f) << c.type;
        EXPECT_FLOAT_EQ(particles[1].direction.x, 1.0f) << c.type;
        EXPECT_FALSE(std::isnan(particles[1].position.x));
    }
    auto attractor = Make<part2d::P2DForceAttractor>("attractor");
    attractor->SetTypeName("invsqr");
    // The first call sets a type other than the one under test would fall back to, so the unknown
    // text has something to leave in place.
    attractor->SetTypeName("sideways");
    EXPECT_EQ(attractor->m_type, part2d::P2DForceAttractor::kInvSqr) << "an unknown text keeps the type";
}

TEST_F(Part2DForces, KillSphereKillsEveryParticleBornInsideOnTheFirstUpdate) {
    auto system = LoadText(R"(Part2D = { { Image = "effects/dot.png", MaxC = 50, FuzzyBirth = { 0.05, 0.05 },
        Forces = { { Type = "sphereex", Action = "KILL", Magnitude = 0.1 } } } })");
    // The sphere is centred on the system's origin, so this must match the spawn point. A spread
    // of 0.05 on each axis puts the farthest birth about 0.071 away, inside the radius of 0.1.
    system->SetOrigin({0.5f, 0.5f});
    part2d::Part2DGroup* group = system->GetGroup(0);
    for (int32_t i = 0; i < 50; ++i) group->Spawn({0.5f, 0.5f});
    ASSERT_EQ(group->GetLiveCount(), 50);
    system->Update(0.01f);
    EXPECT_EQ(group->GetLiveCount(), 0);
}

TEST_F(Part2DForces, SphereMovesOrBouncesParticlesToItsSurface) {
    auto sphere = Make<part2d::P2DForceSphereEx>("sphereex");
    sphere->m_magnitude = 0.2f;
    sphere->m_bounceForce = 0.5f;
    // Inside, left of the centre, moving right (into the sphere).
    Particle moved[2] = {Moving({0.4f, 0.5f}, {1.0f, 0.0f}, 1.0f), Moving({0.5f, 0.5f}, {1.0f, 0.0f}, 1.0f)};
    sphere->Apply({0.5f, 0.5f}, moved, 2, 0.1f);
    EXPECT_NEAR(moved[0].position.x, 0.3f, 1e-6f) << "pushed out to the surface";
    EXPECT_FLOAT_EQ(moved[0].speed, 1.0f);
    EXPECT_NEAR(moved[1].position.x, 0.7f, 1e-6f) << "from the centre it leaves along its heading";

    sphere->m_action = part2d::P2DForceSphereEx::kBounce;
    Particle bounced = Moving({0.4f, 0.5f}, {1.0f, 0.0f}, 1.0f);
    sphere->Apply({0.5f, 0.5f}, &bounced, 1, 0.1f);
    EXPECT_NEAR(bounced.position.x, 0.3f, 1e-6f);
    // The bounce factor of 0.5 scales the speed of 1 and the sign turns it round, so a speed below
    // zero is a valid state for a particle after a bounce.
    EXPECT_FLOAT_EQ(bounced.speed, -0.5f) << "a negative speed: back out along the reflection";
    EXPECT_NEAR(bounced.Velocity().x, -0.5f, 1e-6f);
}

TEST_F(Part2DForces, BarrierReflectsParticlesLeavingTheBox) {
    struct Case {
        math::Vec2 position, direction;
        math::Vec2 expectedPosition, expectedDirection;
        float expectedSpeed;
    };
    // A particle past a wall is put back on that wall in every case. It turns and is slowed only
    // if it was still heading outwards, which is why the second row keeps its speed of 1. In the
    // corner row both axes turn, yet the speed is halved once to 0.5, not twice to 0.25.
    const Case cases[] = {
        {{0.05f, 0.5f}, {-1.0f, 0.0f}, {0.1f, 0.5f}, {1.0f, 0.0f}, 0.5f},   // through Left, moving left
        {{0.05f, 0.5f}, {1.0f, 0.0f}, {0.1f, 0.5f}, {1.0f, 0.0f}, 1.0f},    // already moving right
        {{0.95f, 0.9f}, {0.6f, 0.8f}, {0.9f, 0.8f}, {-0.6f, -0.8f}, 0.5f},  // corner: both turn, once slowed
        {{0.5f, 0.1f}, {0.0f, -1.0f}, {0.5f, 0.2f}, {0.0f, 1.0f}, 0.5f},    // through Top
        {{0.5f, 0.5f}, {0.0f, -1.0f}, {0.5f, 0.5f}, {0.0f, -1.0f}, 1.0f},   // inside
    };
    auto barrier = Make<part2d::P2DForceBarrier>("barrier");
    barrier->m_left = 0.1f;
    barrier->m_right = 0.9f;
    barrier->m_top = 0.2f;
    barrier->m_bottom = 0.8f;
    for (const Case& c : cases) {
        Particle p = Moving(c.position, c.direction, 1.0f);
        barrier->Apply({0.0f, 0.0f}, &p, 1, 0.1f);
        EXPECT_FLOAT_EQ(p.position.x, c.expectedPosition.x) << c.position.x << "," << c.position.y;
        EXPECT_FLOAT_EQ(p.position.y, c.expectedPosition.y) << c.position.x << "," << c.position.y;
        EXPECT_FLOAT_EQ(p.direction.x, c.expectedDirection.x) << c.position.x << "," << c.position.y;
        EXPECT_FLOAT_EQ(p.direction.y, c.expectedDirection.y) << c.position.x << "," << c.position.y;
        EXPECT_FLOAT_EQ(p.speed, c.expectedSpeed) << c.position.x << "," << c.position.y;
    }
}

TEST_F(Part2DForces, KillPlaneSteerAndPath) {
    auto plane = Make<part2d::P2DForceKillPlane>("killplane");
    plane->m_height = 0.8f;
    Particle below = Moving({0.5f, 0.81f}, {1.0f, 0.0f}, 1.0f);
    Particle above = Moving({0.5f, 0.79f}, {1.0f, 0.0f}, 1.0f);
    plane->Apply({0.0f, 0.0f}, &below, 1, 0.1f);
    plane->Apply({0.0f, 0.0f}, &above, 1, 0.1f);
    // The plane kills what lies below it, that is, with a larger y: 0.81 is past 0.8 and 0.79 is
    // not. The test reads the dying flag because there is no group here to count the dead.
    EXPECT_TRUE(below.dying);
    EXPECT_FALSE(above.dying);

    auto steer = Make<part2d::P2DForceSteer>("steer");
    steer->m_maxSpeed = 0.3f;
    steer->m_destination = {0.5f, 0.5f};
    Particle steered = Moving({0.5f, 0.2f}, {1.0f, 0.0f}, 0.1f);
    steer->Apply({0.0f, 0.0f}, &steered, 1, 0.1f);
    // The speed rises from 0.1 and is held at the maximum of 0.3.
    EXPECT_FLOAT_EQ(steered.speed, 0.3f);
    EXPECT_NEAR(steered.direction.Length(), 1.0f, 1e-5f);
    EXPECT_GT(steered.direction.y, 0.0f) << "turned towards the destination below";

    auto path = Make<part2d::P2DForcePath>("path");
    path->m_minSpeed = 0.2f;
    path->m_speed = 3.0f;
    Particle wiggled = Moving({0.5f, 0.5f}, {1.0f, 0.0f}, 0.1f);
    wiggled.life.m_remaining = 0.5f;  // halfway: sin(1.5) across
    path->Apply({0.0f, 0.0f}, &wiggled, 1, 0.1f);
    EXPECT_FLOAT_EQ(wiggled.speed, 0.2f);
    // The life is half over, so the wave is sin(0.5 x 3). It is added across the heading, giving
    // (1, -w), and dividing by the length of that vector makes it a unit direction again. The
    // speed of 0.1 is lifted to the minimum of 0.2.
    const float w = std::sin(1.5f);
    EXPECT_NEAR(wiggled.direction.x, 1.0f / std::sqrt(1.0f + w * w), 1e-5f);
    EXPECT_NEAR(wiggled.direction.y, -w / std::sqrt(1.0f + w * w), 1e-5f);
}

TEST_F(Part2DForces, EnvironmentForceReadsTheActiveInstance) {
    auto force = Make<part2d::P2DForceUniEnv>("unienv");
    force->m_factor = 2.0f;
    Particle p = Moving({0.5f, 0.5f}, {0.0f, 1.0f}, 0.0f);
    force->Apply({0.0f, 0.0f}, &p, 1, 0.5f);
    EXPECT_EQ(p.speed, 0.0f) << "no active environment";
    EXPECT_FLOAT_EQ(p.direction.y, 1.0f);

    // This instance is shared by the whole process, so the test depends on no environment being
    // active when it starts.
    vfx::VFXUnifiedEnvironment& environment = vfx::VFXUnifiedEnvironment::Instance();
    math::Vec2 wind;
    EXPECT_FALSE(environment.GetWind(wind));
    environment.AddInstance("Storm")->m_wind = {0.5f, 0.0f};
    EXPECT_FALSE(environment.GetWind(wind)) << "made, not yet active";
    ASSERT_TRUE(environment.SetActive("storm"));
    force->Apply({0.0f, 0.0f}, &p, 1, 0.5f);
    // Wind 0.5 times factor 2 times step 0.5 gives 0.5. The force looks up the active environment
    // on each Apply, so the same object now has an effect.
    EXPECT_FLOAT_EQ(p.speed, 0.5f);
    EXPECT_FLOAT_EQ(p.direction.x, 1.0f);

    force->m_applyGravity = true;  // gravity (0, 1) by default
    Particle q = Moving({0.5f, 0.5f}, {1.0f, 0.0f}, 0.0f);
    force->Apply({0.0f, 0.0f}, &q, 1, 0.5f);
    EXPECT_FLOAT_EQ(q.Velocity().x, 0.5f);
    // The factor scales gravity as well as wind: 1 x 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(q.Velocity().y, 1.0f);
}

// Records what it is handed; refuses the value at the given call.
struct HandleLog {
    std::vector<part2d::HandleKind> kinds;
    // Counted from 0. The default of -1 matches no call, so every value is accepted.
    int32_t refuseAt = -1;
    // Accepting adds 1 to both axes, so a stored value is seen to have moved by exactly 1. The
    // kind is recorded before the refusal is decided, so a refused call still counts.
    static bool Fit(math::Vec2& value, part2d::HandleKind kind, void* user) {
        auto* log = static_cast<HandleLog*>(user);
        log->kinds.push_back(kind);
        if (static_cast<int32_t>(log->kinds.size()) - 1 == log->refuseAt) return false;
        value.x += 1.0f;
        value.y += 1.0f;
        return true;
    }
};

TEST_F(Part2DForces, HandlesReportWidthsAndPositions) {
    using part2d::HandleKind;
    struct Case {
        const char* keyword;
        std::vector<HandleKind> kinds;
    };
    const Case cases[] = {
        {"linear", {HandleKind::kWidth}},       {"attractor", {HandleKind::kWidth}},
        {"path", {}},                           {"killplane", {HandleKind::kPosition}},
        {"sphereex", {HandleKind::kWidth}},     {"steer", {HandleKind::kPosition}},
        {"barrier", {HandleKind::kPosition, HandleKind::kPosition}}, {"unienv", {}},
    };
    for (const Case& c : cases) {
        HandleLog log;
        P2DForce::Create(c.keyword)->EnumHandles(&HandleLog::Fit, &log);
        EXPECT_EQ(log.kinds, c.kinds) << c.keyword;
    }
    // The kill plane keeps only the y of its point; the barrier stores nothing unless both
    // corners were accepted.
    auto plane = Make<part2d::P2DForceKillPlane>("killplane");
    HandleLog all;
    plane->EnumHandles(&HandleLog::Fit, &all);
    EXPECT_FLOAT_EQ(plane->m_height, 1.0f);
    auto barrier = Make<part2d::P2DForceBarrier>("barrier");
    HandleLog refused;
    // Refuses the second corner, after the first has already been accepted and changed. The left
    // edge must still be at -1 afterwards.
    refused.refuseAt = 1;
    barrier->EnumHandles(&HandleLog::Fit, &refused);
    EXPECT_FLOAT_EQ(barrier->m_left, -1.0f);
    // The log from the kill plane can be used again because it refuses nothing. The left edge goes
    // from -1 to 0 and the bottom from 2 to 3.
    barrier->EnumHandles(&HandleLog::Fit, &all);
    EXPECT_FLOAT_EQ(barrier->m_left, 0.0f);
    EXPECT_FLOAT_EQ(barrier->m_bottom, 3.0f);
}

}  // namespace
