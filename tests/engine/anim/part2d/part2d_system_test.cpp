// Particle systems and groups on the recording renderer: emission by rate, the birth rules,
// the colour table, rebirths, loading with aspect fitting, writing back, the cache's pool,
// the emitter and the UI mover seam.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/part2d/mover_particles.h"
#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/anim/part2d/part2d_die.h"
#include "engine/anim/part2d/part2d_emitter.h"
#include "engine/anim/part2d/part2d_forces.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/movers/ui_mover.h"
#include "tests/engine/anim/part2d/part2d_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using part2d::Part2D;
using part2d::Part2DCache;
using part2d::Part2DGroup;
using part2d::Particle;
using part2dtest::kDot;

// Follows particle systems from birth through death to being saved, copied and pooled. Most tests
// build a system from DotSystem or from text, drive it with Emit, SpawnAt and Update, and read the
// results straight from a group's particle array. Emit collects time in each group and spawns from
// it; Update ages the particles, and a death may start a new particle in another group. Screen
// size, the cache and the mover's maker are shared beyond a single system, so tests that depend on
// them set them or undo them.
class Part2DSystem : public part2dtest::Part2DTest {};

// ---- emission and birth ----

TEST_F(Part2DSystem, EmitSpawnsOnePerIntervalAndKeepsTheRemainder) {
    struct Case {
        bool all;
        int32_t spawned;
        float kept;
    };
    // With an interval of 0.1, 0.35 s holds three whole intervals. With all set they are spent at
    // once and 0.05 is left; without it one call spends a single interval and the other 0.25 stays
    // for later calls.
    for (const Case c : {Case{true, 3, 0.05f}, Case{false, 1, 0.25f}}) {
        auto system = DotSystem();
        Part2DGroup* group = system->GetGroup(0);
        group->m_genRate = 0.1f;
        EXPECT_TRUE(system->Emit(0.35f, {0.4f, 0.4f}, {0.2f, 0.2f}, c.all));
        EXPECT_EQ(group->GetLiveCount(), c.spawned) << "all " << c.all;
        EXPECT_NEAR(group->GetAccumulator(), c.kept, 1e-5f) << "all " << c.all;
        const Particle& p = group->GetParticles()[0];
        // The third argument of Emit is the size of the box, not its far corner, so x runs from
        // 0.4 to 0.4 + 0.2.
        EXPECT_GE(p.position.x, 0.4f);
        EXPECT_LE(p.position.x, 0.6f);
    }
}

TEST_F(Part2DSystem, GroupsWithoutPictureOrRateOrAsSecondaryDoNotEmit) {
    auto system = DotSystem();
    Part2DGroup* plain = system->CreateGroup();  // no image
    Part2DGroup* secondary = system->CreateGroup();
    secondary->SetImage(kDot);
    secondary->m_isSecondary = true;
    Part2DGroup* stopped = system->CreateGroup();
    stopped->SetImage(kDot);
    stopped->m_genRate = 0.0f;
    // Both 0.25 and 1 are exact in binary, so the strict comparison is really tested: the time
    // left goes 1, 0.75, 0.5, 0.25, and the last value is not more than the interval.
    system->GetGroup(0)->m_genRate = 0.25f;
    system->Emit(1.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, true);
    system->SpawnAt({0.5f, 0.5f});
    EXPECT_EQ(system->GetGroup(0)->GetLiveCount(), 4);  // 3 by rate (1 s is not more than 4 intervals), 1 by SpawnAt
    EXPECT_EQ(secondary->GetLiveCount(), 0) << "secondary groups are fed by deaths only";
    EXPECT_EQ(stopped->GetLiveCount(), 1) << "SpawnAt does not need a rate";
    EXPECT_EQ(plain->GetLiveCount(), 1) << "SpawnAt does not need a picture";
    // Without a picture nothing is drawn, but the particles still live out their lives.
    EXPECT_TRUE(plain->Update(0.01f));
    EXPECT_EQ(plain->GetLiveCount(), 1);
    // The y of the lifespan is its upper end, so a step longer than that outlasts every particle,
    // whatever life it drew at birth.
    plain->Update(plain->m_lifespan.y + 0.1f);
    plain->Update(0.01f);
    EXPECT_EQ(plain->GetLiveCount(), 0) << "a pictureless group's particles die";
}

TEST_F(Part2DSystem, BirthRulesForLifeVelocityAndSquareSizes) {
    auto system = LoadText(R"(Part2D = {
        { Image = "effects/dot.png", Lifespan = { 2, 1 }, MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 },
          LockRect = 1, SizeFromMin = { 0.02, 0.5 }, SizeFromMax = { 0.02, 0.5 },
          SizeToMin = { 0.04, 0.9 }, SizeToMax = { 0.04, 0.9 } },
        { Image = "effects/dot.png", MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, MinSpeedMag = 0.3 },
        { Image = "effects/dot.png", MinSpeed = { 0.3, 0.4 }, MaxSpeed = { 0.3, 0.4 }, MinSpeedMag = 0.1,
          LockSize = 1, Offset = { 0.1, 0 } },
    })");
    ASSERT_EQ(system->GetGroupCount(), 3);
    Part2DGroup* still = system->GetGroup(0);
    // The file gives the lifespan as 2, 1; loading puts the pair in ascending order.
    EXPECT_EQ(still->m_lifespan.x, 1.0f);
    EXPECT_EQ(still->m_lifespan.y, 2.0f);

    // One call spawns a particle in each of the three groups, so slot 0 of each can be read below.
    system->SpawnAt({0.5f, 0.5f});
    const Particle& a = still->GetParticles()[0];
    // A velocity of zero has no heading of its own, so the particle is given the fixed direction
    // (0.6, 0.8). The second group's particle needs it too: its speed is lifted to 0.3 and must go
    // somewhere.
    EXPECT_EQ(a.speed, 0.0f);
    EXPECT_FLOAT_EQ(a.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(a.direction.y, 0.8f);
    EXPECT_GE(a.life.m_duration, 1.0f);
    EXPECT_LE(a.life.m_duration, 2.0f);
    // LockRect replaces the length of 0.5 with the thickness of 0.02, and the end length of 0.9
    // with 0.04. The change over the life is then 0.04 - 0.02 = 0.02 on both axes.
    EXPECT_FLOAT_EQ(a.startSize.y, 0.02f) << "square particles take the thickness as length";
    EXPECT_FLOAT_EQ(a.sizeChange.y, 0.02f);

    const Particle& b = system->GetGroup(1)->GetParticles()[0];
    EXPECT_FLOAT_EQ(b.speed, 0.3f) << "the minimum speed lifts a resting particle";
    EXPECT_FLOAT_EQ(b.direction.x, 0.6f);

    const Particle& c = system->GetGroup(2)->GetParticles()[0];
    // The velocity (0.3, 0.4) has length 0.5, which is above the minimum of 0.1, so the minimum
    // does not act.
    EXPECT_FLOAT_EQ(c.speed, 0.5f) << "a faster particle keeps its speed";
    EXPECT_FLOAT_EQ(c.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(c.position.x, 0.6f) << "the offset moves the spawn point";
    EXPECT_EQ(c.sizeChange.x, 0.0f) << "constant size";

    system->SetMirrored(true);
    // Empties the array so that the next birth lands in slot 0. Without it slot 0 would still hold
    // the particle born before mirroring, as the flip of x is applied at birth.
    system->GetGroup(2)->Reset();
    system->SpawnAt({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(system->GetGroup(2)->GetParticles()[0].direction.x, -0.6f);
}

TEST_F(Part2DSystem, LifeByDistanceGivesTheCentreTheLongestLife) {
    auto system = DotSystem(500);
    Part2DGroup* group = system->GetGroup(0);
    group->m_fuzzyLife = true;
    // With no spread in y the distance is measured along x alone, which lets the loop below work
    // it out from the position.
    group->m_fuzzyBirth = {0.1f, 0.0f};
    group->m_lifespan = {1.0f, 3.0f};
    for (int32_t i = 0; i < 500; ++i) group->Spawn({0.5f, 0.5f});
    for (int32_t i = 0; i < 500; ++i) {
        const Particle& p = group->GetParticles()[i];
        const float distance = std::fabs(p.position.x - 0.5f) / 0.1f;
        // The distance runs from 0 at the centre to 1 at the edge of the spread and moves the life
        // from 3 down to 1. A particle born 0.05 away is at distance 0.5 and lives 2 s.
        ASSERT_NEAR(p.life.m_duration, 3.0f - 2.0f * distance, 1e-4f);
    }
}

TEST_F(Part2DSystem, AFullGroupSpawnsNothingUntilAParticleDies) {
    auto system = DotSystem(3);
    Part2DGroup* group = system->GetGroup(0);
    for (int32_t i = 0; i < 3; ++i) ASSERT_NE(group->Spawn({0.5f, 0.5f}), nullptr);
    EXPECT_EQ(group->Spawn({0.5f, 0.5f}), nullptr);
    EXPECT_FALSE(system->Emit(1.0f, {0.0f, 0.0f}, {0.0f, 0.0f}, true));
    EXPECT_EQ(group->GetLiveCount(), 3);

    // Shortens one life by hand, so that the step of 0.02 ends this particle and leaves its
    // neighbours alive.
    group->GetParticles()[1].life.m_remaining = 0.01f;
    group->Update(0.02f);
    EXPECT_EQ(group->GetLiveCount(), 2);
    Particle* again = group->Spawn({0.1f, 0.1f});
    // The survivors stay in their slots when a particle dies, so the hole is in the middle of the
    // array and the next birth has to find it there.
    EXPECT_EQ(again, &group->GetParticles()[1]) << "the freed slot is found";
}

// ---- colours ----

TEST_F(Part2DSystem, ColourTableRunsBetweenKeysAndHoldsTheLast) {
    auto system = DotSystem();
    Part2DGroup* group = system->GetGroup(0);
    // Three keys share 255 steps, 85 for each, so entries 0, 85 and 170 are the keys themselves.
    // Entry 84 is 84 steps from red towards green, and from 170 onwards the last key is held.
    group->m_colorKeys = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    group->BuildColorRamp();
    struct Case {
        int32_t entry;
        uint32_t colour;
    };
    // 85 entries per key; the steps of 1/85 add up to just below the next key.
    const Case cases[] = {
        {0, 0xFFFF0000}, {84, ColorFromFloats(1.0f / 85.0f, 84.0f / 85.0f, 0.0f, 1.0f)},
        {85, 0xFF00FF00}, {169, ColorFromFloats(0.0f, 1.0f / 85.0f, 84.0f / 85.0f, 1.0f)},
        {170, 0xFF0000FF}, {255, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        const uint32_t got = group->GetColor(c.entry);
        // Channels are compared one by one: being off by 1 in red changes the packed number by
        // 65536, so one tolerance on the whole value would not work.
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.colour >> shift) & 0xFF), 1)
                << "entry " << c.entry << " shift " << shift;
    }

    // A new tint shows in the table without a call to BuildColorRamp, while a change to the keys
    // is followed by one below.
    system->SetTint({1.0f, 1.0f, 1.0f, 0.5f});
    EXPECT_EQ(group->GetColor(255), ColorFromFloats(0.0f, 0.0f, 1.0f, 0.5f)) << "the tint multiplies";
    group->m_colorKeys.clear();
    group->BuildColorRamp();
    EXPECT_EQ(group->GetColor(0), ColorFromFloats(1.0f, 1.0f, 1.0f, 0.5f)) << "no keys: the tint itself";
}

// ---- deaths and rebirths ----

TEST_F(Part2DSystem, TriggerIndexRebornsInAnotherGroupOnly) {
    auto system = DotSystem();
    Part2DGroup* source = system->GetGroup(0);
    Part2DGroup* target = system->CreateGroup();
    target->SetImage(kDot);
    target->m_isSecondary = true;
    // Group indices count from 0, so 1 is this second group. The same index in the source makes it
    // the place where the source's dead are reborn.
    target->m_triggerIndex = 1;  // itself: never reseeds
    target->m_lifespan = {0.05f, 0.05f};
    source->m_triggerIndex = 1;
    source->m_minSpeed = source->m_maxSpeed = {0.0f, 0.4f};

    for (bool mirrored : {false, true}) {
        // Clears the previous round, so that the child is found in slot 0 and the count is exactly
        // 1.
        system->Reset();
        system->SetMirrored(mirrored);
        Particle* p = source->Spawn({0.5f, 0.5f});
        ASSERT_NE(p, nullptr);
        // Differs from the heading (0, 1) that the birth speeds give, so the child can only have
        // taken it from the particle as it was when it died.
        p->direction = {0.8f, 0.6f};  // as a force might have left it
        p->life.m_remaining = 0.0f;
        // Only the source is updated, so the child has not aged yet when it is checked. Its own
        // life of 0.05 ends in the target's update of 0.1 further down.
        source->Update(0.01f);
        ASSERT_EQ(target->GetLiveCount(), 1) << "mirrored " << mirrored;
        const Particle& child = target->GetParticles()[0];
        // The child starts at speed 1 along the inherited heading, not at the 0.4 with which its
        // parent was born. As births in a mirrored system flip x, the rebirth has to come out with
        // x unflipped.
        EXPECT_FLOAT_EQ(child.speed, 1.0f);
        EXPECT_FLOAT_EQ(child.direction.x, 0.8f) << "the heading on screen is kept, mirrored " << mirrored;
        EXPECT_FLOAT_EQ(child.direction.y, 0.6f);

        target->Update(0.1f);
        EXPECT_EQ(target->GetLiveCount(), 0) << "a group does not reseed itself";
    }
}

TEST_F(Part2DSystem, RebirthProbabilityDecidesHowManyDeathsLeaveAParticle) {
    constexpr int32_t kDeaths = 10000;
    struct Case {
        const char* type;
        float probability;
        int32_t low, high;
    };
    // The bounds lie 300 either side of the expected count. For 0.5 that is 5000 with a standard
    // deviation of 50, and for 0.25 it is 2500 with about 43, so chance alone will hardly ever
    // cross them. A probability of 1 must be exact.
    for (const Case c : {Case{"part_rebirth", 0.5f, 4700, 5300}, Case{"part_rebirth", 1.0f, kDeaths, kDeaths},
                         Case{"part_direction", 0.25f, 2200, 2800}}) {
        auto system = DotSystem(kDeaths);
        Part2DGroup* target = system->CreateGroup();
        // The target needs room for every death; a smaller group would fill up and the count would
        // measure its capacity instead of the probability.
        target->Setup(kDeaths, kDot);
        Part2DGroup* source = system->GetGroup(0);
        // Make takes the chance as a whole percentage, so 0.25 is passed as 25.
        source->SetPartDie(part2d::PartDie::Make(c.type, system.get(), 1,
                                                 static_cast<int32_t>(c.probability * 100.0f)));
        // Every life is shorter than the single step of 0.1, so all the deaths fall into one
        // Update.
        source->m_lifespan = {0.01f, 0.01f};
        for (int32_t i = 0; i < kDeaths; ++i) source->Spawn({0.5f, 0.5f});
        source->Update(0.1f);
        EXPECT_EQ(source->GetLiveCount(), 0);
        EXPECT_GE(target->GetLiveCount(), c.low) << c.type << " " << c.probability;
        EXPECT_LE(target->GetLiveCount(), c.high) << c.type << " " << c.probability;
    }
}

TEST_F(Part2DSystem, DirectionDeathLaunchesRelativeToTheHeading) {
    struct Case {
        math::Vec2 initial;  // the target's initial velocity
        math::Vec2 expected;
    };
    // Heading (1, 0) at speed 2: x of the initial velocity goes across (to (0, -1)), y
    // against the heading.
    const Case cases[] = {{{0.0f, -1.0f}, {2.0f, 0.0f}}, {{1.0f, 0.0f}, {0.0f, -2.0f}}};
    for (const Case& c : cases) {
        auto system = DotSystem();
        Part2DGroup* target = system->CreateGroup();
        target->Setup(10, kDot);
        target->m_minSpeed = target->m_maxSpeed = c.initial;
        // A chance of 100 percent makes the birth certain, so one call of OnDeath is enough and no
        // source group is needed.
        part2d::PartDieDirection die(system.get(), 1, 100);
        Particle dead;
        dead.position = {0.3f, 0.3f};
        dead.direction = {1.0f, 0.0f};
        dead.speed = 2.0f;
        die.OnDeath(dead);
        ASSERT_EQ(target->GetLiveCount(), 1);
        const math::Vec2 v = target->GetParticles()[0].Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
    // An unknown type name yields no object, and the caller has to expect null.
    EXPECT_EQ(part2d::PartDie::Make("part_explode", nullptr, 0, 100), nullptr);
}

// ---- loading, aspect fitting and writing ----

const char* kFitFile = R"(
System = { SrcWidth = %d, SrcHeight = %d }
Part2D = {
    { Image = "effects/dot.png", Offset = { 0.2, 0.1 }, MaxSpeed = { 0.4, 0.3 },
      Forces = { { Type = "steer", Destination = { 0.5, 0.25 } }, { Type = "killplane", Height = 0.75 } } },
})";

TEST_F(Part2DSystem, AuthoredAspectIsFittedOnlyWhenTheRatiosDiffer) {
    struct Case {
        int32_t sourceWidth, sourceHeight;
        float screenWidth, screenHeight;
        bool fitted;
    };
    // The sizes are compared by ratio with some tolerance: 1366 / 768 and 1368 / 768 differ by
    // about 0.003, which counts as equal and leaves the values untouched.
    const Case cases[] = {
        {1024, 768, 1366.0f, 768.0f, true},
        {1366, 768, 1368.0f, 768.0f, false},  // ratios 1.779 and 1.781
        {1366, 768, 1366.0f, 768.0f, false},
        {0, 768, 1366.0f, 768.0f, false},  // a size of 0 means the screen's
    };
    for (const Case& c : cases) {
        // The screen size has to be set before loading, because the values are fitted while the
        // file is read.
        math::SetScreenSize(c.screenWidth, c.screenHeight);
        char text[1024];
        std::snprintf(text, sizeof(text), kFitFile, c.sourceWidth, c.sourceHeight);
        auto system = LoadText(text);
        Part2DGroup* group = system->GetGroup(0);
        ASSERT_NE(group, nullptr);
        // For 1024 x 768 on 1366 x 768 the scaled width is 1024, so m is 1024 / 1366, about 0.75,
        // and the shift is 171 / 1366, about 0.125. In the row with width 0 the result is 0 and is
        // not used.
        const float scaled = static_cast<float>(c.sourceWidth) * c.screenHeight / static_cast<float>(c.sourceHeight);
        const float m = c.fitted ? scaled / c.screenWidth : 1.0f;
        const float shift = c.fitted ? (c.screenWidth - scaled) / 2.0f / c.screenWidth : 0.0f;
        const auto* steer = static_cast<const part2d::P2DForceSteer*>(group->GetForces()[0].get());
        const auto* plane = static_cast<const part2d::P2DForceKillPlane*>(group->GetForces()[1].get());
        const std::string label = std::to_string(c.sourceWidth) + " on " + std::to_string(int(c.screenWidth));
        // Offsets and speeds are distances, so they are only scaled: 0.2 becomes about 0.15. A
        // destination is a point and is also shifted, so x = 0.5 stays in the middle of the
        // screen: 0.375 + 0.125. Values in y do not change.
        EXPECT_FLOAT_EQ(group->m_offset.x, 0.2f * m) << label;
        EXPECT_FLOAT_EQ(group->m_offset.y, 0.1f) << label;
        EXPECT_FLOAT_EQ(group->m_maxSpeed.x, 0.4f * m) << label;
        EXPECT_FLOAT_EQ(steer->m_destination.x, 0.5f * m + shift) << label;
        EXPECT_FLOAT_EQ(steer->m_destination.y, 0.25f) << label;
        EXPECT_FLOAT_EQ(plane->m_height, 0.75f) << label;
        if (c.sourceWidth > 0) {
            EXPECT_EQ(system->GetSourceWidth(), c.sourceWidth);
        } else {
            EXPECT_EQ(system->GetSourceWidth(), static_cast<int32_t>(c.screenWidth));
        }
    }
}

TEST_F(Part2DSystem, NoSystemTableMeansTheScreenSize) {
    math::SetScreenSize(1366.0f, 768.0f);
    auto system = LoadText(R"(Part2D = { { Image = "effects/dot.png", Offset = { 0.2, 0 } } })");
    EXPECT_EQ(system->GetSourceWidth(), 1366);
    EXPECT_EQ(system->GetSourceHeight(), 768);
    // The source size equals the screen size, so there is nothing to fit and the offset is read as
    // written.
    EXPECT_FLOAT_EQ(system->GetGroup(0)->m_offset.x, 0.2f);
}

TEST_F(Part2DSystem, LoadingFailuresAndEmptyFiles) {
    testsupport::LogCapture log;
    Part2D broken;
    // The table is never closed, so the text cannot be parsed and Load has to report it and return
    // false.
    WriteFile("effects/broken.p2d", "Part2D = { {");
    EXPECT_FALSE(broken.Load("effects/broken.p2d"));
    EXPECT_TRUE(log.Contains("\t Error loading Particle system object effects/broken.p2d"));
    EXPECT_FALSE(broken.Load("effects/missing.p2d"));

    Part2D empty;
    WriteFile("effects/empty.p2d", "System = { SrcWidth = 800, SrcHeight = 600 }");
    EXPECT_TRUE(empty.Load("effects/empty.p2d")) << "a file without groups still loads";
    EXPECT_EQ(empty.GetGroupCount(), 0);
    EXPECT_EQ(empty.GetName(), "effects/empty.p2d");
    // With no groups nothing can be alive, and Update says so by returning false.
    EXPECT_FALSE(empty.Update(0.1f));
}

TEST_F(Part2DSystem, SixthGroupIsLoggedAndStillMade) {
    Part2D system;
    testsupport::LogCapture log;
    // Five groups pass without a message; the warning comes with the sixth.
    for (int32_t i = 0; i < 5; ++i) system.CreateGroup();
    EXPECT_FALSE(log.Contains("VERY VERY big"));
    Part2DGroup* sixth = system.CreateGroup();
    EXPECT_NE(sixth, nullptr);
    EXPECT_EQ(system.GetGroupCount(), 6);
    // Names count from 1 while indices count from 0, so the group at index 5 is GROUP_6.
    EXPECT_EQ(sixth->GetName(), "GROUP_6");
    EXPECT_EQ(log.Count("You're creating a VERY VERY big particle system. Are you sure you know what you're doing?"), 1);
    EXPECT_TRUE(sixth->m_lockRect);
    EXPECT_EQ(sixth->m_maxSpeed.x, 0.0f);
    EXPECT_EQ(sixth->GetCapacity(), 100);
    system.DeleteGroup(system.GetGroup(0));
    EXPECT_EQ(system.GetGroupCount(), 5);
    // An index past the end gives null, so after the deletion the old last index no longer finds a
    // group.
    EXPECT_EQ(system.GetGroup(5), nullptr);
}

// The first group spells out each group key that the save test looks for. Its first eight forces
// stand in the order of their kind numbers, so index and kind can be compared directly; the last
// three entries are there to be dropped. The second group is what TriggerIndex 1 and the PartDie
// entry point to.
const char* kFullFile = R"(Part2D = {
    { Image = "effects/dot.png", MaxC = 42, Additive = 1, LockRect = 1, LockSize = 1,
      FuzzyBirth = { 0.01, 0.02 }, SizeFromMin = { 0.1, 0.2 }, SizeFromMax = { 0.3, 0.4 },
      SizeToMin = { 0.05, 0.06 }, SizeToMax = { 0.07, 0.08 }, Lifespan = { 0.5, 1.5 },
      MinSpeed = { -0.1, -0.2 }, MaxSpeed = { 0.1, 0.2 }, Offset = { 0.03, 0.04 },
      StretchSpeed = 0.25, MinSpeedMag = 0.05, GenRate = 0.125, IsSecondary = 0, TriggerIndex = 1,
      FuzzyLife = 1,
      Color = { { 1, 0.5, 0.25, 1 }, { 0, 0, 0, 0 } },
      PartDie = { Type = "PART_DIRECTION", Group = 1, Probability = 0.25 },
      Forces = {
        { Type = "Linear", Force = { 0.5, 1.5 } },
        { Type = "attractor", AttractorType = "INVSQR", Offset = { 0.1, 0.2 }, Magnitude = 3 },
        { Type = "path", Speed = 2, Amplitude = 0.5, ClosePath = 1, MinSpeed = 0.1 },
        { Type = "killplane", Height = 0.9 },
        { Type = "sphereex", Offset = { 0.1, 0 }, Magnitude = 0.2, BounceForce = 0.5, Action = "Bounce" },
        { Type = "steer", SteeringForce = 2, MaxSpeed = 0.3, Destination = { 0.5, 0.5 } },
        { Type = "barrier", Force = 0.75, Left = 0.1, Right = 0.9, Top = 0.2, Bottom = 0.8 },
        { Type = "unienv", Factor = 2, ApplyGravity = 1 },
        { Type = "vortex" },
        { Type = "unienv", Factor = 0 },
        7,
      } },
    { Image = "effects/dot.png", IsSecondary = 1 },
})";

TEST_F(Part2DSystem, SaveWritesWhatLoadReadsInKeyOrder) {
    // The file has no System table, so it takes this size as its source. Loading the saved file on
    // the same screen then fits nothing, and the values come back unscaled.
    math::SetScreenSize(1366.0f, 768.0f);
    auto system = LoadText(kFullFile);
    Part2DGroup* group = system->GetGroup(0);
    ASSERT_EQ(group->GetForces().size(), 8u) << "an unknown keyword, a factor of 0 and a non-table are dropped";
    ASSERT_TRUE(system->SaveToFile("effects/saved.p2d"));
    // Saving also renames the system to the path it was written to.
    EXPECT_EQ(system->GetName(), "effects/saved.p2d");
    const std::string text = testsupport::TempDir::Read(Folder().File("effects/saved.p2d"));

    // Keys in the writer's order.
    size_t at = 0;
    for (const char* key : {"Image", "MaxC", "Additive", "LockRect", "LockSize", "FuzzyBirth", "SizeFromMin",
                            "SizeFromMax", "SizeToMin", "SizeToMax", "Lifespan", "MinSpeed", "MaxSpeed", "Offset",
                            "StretchSpeed", "MinSpeedMag", "GenRate", "IsSecondary", "TriggerIndex", "FuzzyLife",
                            "Color", "PartDie", "Forces", "System", "SrcWidth"}) {
        // Each search starts where the previous key was found, so a key written too early is
        // missed and fails the test. The " =" after the name keeps MinSpeed from matching
        // MinSpeedMag.
        const size_t found = text.find(std::string(key) + " =", at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order in\n" << text;
        at = found;
    }
    EXPECT_NE(text.find("{ 1.000000, 0.500000, 0.250000, 1.000000 }, "), std::string::npos);
    // Text that was read in another case is written in the writer's own spelling: INVSQR becomes
    // InvSqr, and PART_DIRECTION becomes part_direction.
    EXPECT_NE(text.find("AttractorType = \"InvSqr\""), std::string::npos);
    EXPECT_NE(text.find("Type = \"part_direction\""), std::string::npos);

    Part2D again;
    ASSERT_TRUE(again.Load("effects/saved.p2d"));
    ASSERT_EQ(again.GetGroupCount(), 2);
    const Part2DGroup* copy = again.GetGroup(0);
    EXPECT_EQ(copy->GetCapacity(), 42);
    EXPECT_TRUE(copy->m_additive && copy->m_lockRect && copy->m_lockSize && copy->m_fuzzyLife);
    EXPECT_FALSE(copy->m_isSecondary);
    EXPECT_TRUE(again.GetGroup(1)->m_isSecondary);
    EXPECT_EQ(copy->m_triggerIndex, 1);
    EXPECT_FLOAT_EQ(copy->m_sizeToMax.y, 0.08f);
    EXPECT_FLOAT_EQ(copy->m_genRate, 0.125f);
    EXPECT_FLOAT_EQ(copy->m_minSpeedMag, 0.05f);
    EXPECT_EQ(copy->m_colorKeys.size(), 2u);
    ASSERT_NE(copy->GetPartDie(), nullptr);
    EXPECT_STREQ(copy->GetPartDie()->GetTypeName(), "part_direction");
    EXPECT_EQ(copy->GetPartDie()->GetPercent(), 25);
    ASSERT_EQ(copy->GetForces().size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(copy->GetForces()[i]->GetKind(), static_cast<int32_t>(i));
    const auto* attractor = static_cast<const part2d::P2DForceAttractor*>(copy->GetForces()[1].get());
    EXPECT_EQ(attractor->m_type, part2d::P2DForceAttractor::kInvSqr);
    const auto* sphere = static_cast<const part2d::P2DForceSphereEx*>(copy->GetForces()[4].get());
    EXPECT_EQ(sphere->m_action, part2d::P2DForceSphereEx::kBounce);

    // Written again, the text is the same: nothing drifts through a round trip.
    ASSERT_TRUE(again.SaveToFile("effects/saved2.p2d"));
    // Comparing the whole text also covers the values that are not checked one by one above.
    EXPECT_EQ(testsupport::TempDir::Read(Folder().File("effects/saved2.p2d")), text);
}

TEST_F(Part2DSystem, CopyTakesGroupsAndNameButNotTheSharedSettings) {
    auto prototype = LoadText(kFullFile);
    prototype->SetOrigin({0.5f, 0.5f});
    prototype->SetScale(2.0f);
    prototype->SetMirrored(true);
    prototype->GetGroup(0)->m_renderDebug = true;
    // With null as the target, CopyFrom makes a new system that the caller owns. Given a system,
    // as at the end of this test, it fills that one and returns it.
    std::unique_ptr<Part2D> copy(Part2D::CopyFrom(*prototype, nullptr));
    EXPECT_EQ(copy->GetName(), prototype->GetName());
    ASSERT_EQ(copy->GetGroupCount(), 2);
    EXPECT_FLOAT_EQ(copy->GetOrigin().x, 0.0f);
    EXPECT_FLOAT_EQ(copy->GetScale(), 1.0f);
    EXPECT_FALSE(copy->IsMirrored());
    const Part2DGroup* group = copy->GetGroup(0);
    EXPECT_FALSE(group->m_renderDebug) << "the debug flag is not copied";
    EXPECT_EQ(group->GetCapacity(), 42);
    EXPECT_EQ(group->GetForces().size(), 8u);
    // The forces are separate objects, so changing one in the copy does not change the prototype.
    EXPECT_NE(group->GetForces()[0].get(), prototype->GetGroup(0)->GetForces()[0].get());
    // The death behaviour points at the system whose groups receive the new particles. If it still
    // pointed at the prototype, deaths in the copy would spawn there.
    EXPECT_EQ(group->GetPartDie()->GetSystem(), copy.get()) << "the death behaviour serves the copy";
    EXPECT_EQ(group->GetImageName(), kDot);

    // Copying into a system replaces its groups.
    Part2D target;
    for (int32_t i = 0; i < 3; ++i) target.CreateGroup();
    EXPECT_EQ(Part2D::CopyFrom(*prototype, &target), &target);
    EXPECT_EQ(target.GetGroupCount(), 2);
}

// ---- cache ----

TEST_F(Part2DSystem, CachePoolsCopiesAndReusesThem) {
    WriteFile("effects/pool.p2d", R"(Part2D = { { Image = "effects/dot.png", MaxC = 5, GenRate = 0.1 } })");
    Part2DCache& cache = Part2DCache::Instance();
    Part2D* first = cache.Acquire("effects/pool.p2d");
    // The spelling differs only in case, so both requests belong to the same record; they still
    // get separate systems.
    Part2D* second = cache.Acquire("EFFECTS/Pool.p2d");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    const Part2DCache::PART_CACHE* record = cache.FindRecord("effects/pool.p2d");
    ASSERT_NE(record, nullptr);
    // The pool holds only systems that are not in use, so it is empty while both are out.
    EXPECT_TRUE(record->pool.empty());

    // Used, then given back: particles, tint and emission time are cleared; placement stays.
    first->SetOrigin({0.25f, 0.5f});
    first->SetTint({1.0f, 0.0f, 0.0f, 1.0f});
    first->Emit(0.25f, {0.5f, 0.5f}, {0.0f, 0.0f}, true);
    ASSERT_TRUE(first->HasLiveParticles());
    // The order of release matters for the end of the test: the pool hands out what came back
    // first, so first is acquired again before second.
    cache.Release(first);
    cache.Release(second);
    EXPECT_EQ(record->pool.size(), 2u);
    EXPECT_FALSE(first->HasLiveParticles());
    EXPECT_EQ(first->GetTint().y, 1.0f);
    EXPECT_EQ(first->GetGroup(0)->GetColor(0), 0xFFFFFFFFu);
    EXPECT_EQ(first->GetGroup(0)->GetAccumulator(), 0.0f);
    // The origin survives the release, so whoever acquires the system next has to place it.
    EXPECT_EQ(first->GetOrigin().x, 0.25f);

    // Taken again from the front, without copying the prototype.
    const Particle* array = first->GetGroup(0)->GetParticles();
    EXPECT_EQ(cache.Acquire("effects/pool.p2d"), first);
    EXPECT_EQ(cache.Acquire("effects/pool.p2d"), second);
    EXPECT_EQ(first->GetGroup(0)->GetParticles(), array) << "the particle array is kept";
    cache.Release(first);
    cache.Release(second);

    cache.Release(nullptr);
    auto stranger = std::make_unique<Part2D>();
    stranger->SetName("effects/unknown.p2d");
    // Release takes ownership of what it is given, so the unique_ptr has to let go first or the
    // system would be deleted twice.
    cache.Release(stranger.release());  // deleted: nobody pools it (checked by the sanitiser runs)
}

TEST_F(Part2DSystem, CacheRemembersAFileThatDoesNotLoad) {
    testsupport::LogCapture log;
    Part2DCache& cache = Part2DCache::Instance();
    EXPECT_EQ(cache.Acquire("effects/nothing.p2d"), nullptr);
    EXPECT_EQ(cache.Acquire("effects/nothing.p2d"), nullptr);
    // Two failed requests give one message, because the second is answered from the record without
    // another attempt to load.
    EXPECT_EQ(log.Count("Attempt to cache invalid part2d file effects/nothing.p2d !"), 1);
    // Written later, the file is still not read: the record stays invalid until Clear.
    WriteFile("effects/nothing.p2d", R"(Part2D = { { Image = "effects/dot.png" } })");
    EXPECT_EQ(cache.Acquire("effects/nothing.p2d"), nullptr);
    // Drops the records, including the invalid one, so the next request reads the file that now
    // exists.
    cache.Clear();
    Part2D* system = cache.Acquire("effects/nothing.p2d");
    EXPECT_NE(system, nullptr);
    cache.Release(system);
}

// ---- emitter ----

TEST_F(Part2DSystem, BurstEmitterFillsEveryGroupOnceAnInterval) {
    auto system = DotSystem(10);
    Part2DGroup* secondary = system->CreateGroup();
    secondary->Setup(4, kDot);
    secondary->m_isSecondary = true;
    system->SetOrigin({0.5f, 0.5f});
    part2d::Part2DEmitter emitter;
    emitter.m_system = system.get();
    emitter.m_type = part2d::Part2DEmitter::kTypeBurst;
    emitter.m_interval = 2.0f;
    // The box is relative to the system's origin: births fall between 0.4 and 0.6 in x, and
    // exactly on 0.5 in y, where the box has no height.
    emitter.m_boxMin = {-0.1f, 0.0f};
    emitter.m_boxMax = {0.1f, 0.0f};

    emitter.Tick(1.0f);
    emitter.Tick(1.0f);
    EXPECT_EQ(system->GetLiveCount(), 0) << "2 s is not more than the interval";
    emitter.Tick(0.1f);
    EXPECT_EQ(system->GetGroup(0)->GetLiveCount(), 10);
    // A burst fills each group up to its own capacity, and secondary groups take part, although
    // Emit and SpawnAt pass them over.
    EXPECT_EQ(secondary->GetLiveCount(), 4);
    const Particle& p = system->GetGroup(0)->GetParticles()[3];
    EXPECT_GE(p.position.x, 0.4f);
    EXPECT_LE(p.position.x, 0.6f);
    EXPECT_FLOAT_EQ(p.position.y, 0.5f);

    system->Reset();
    // Resetting the system empties the groups, while the time is counted by the emitter. A tick of
    // 1.9 is below the interval of 2; the next 0.2 brings it to 2.1, and both groups fill again
    // with 10 + 4 particles.
    emitter.Tick(1.9f);
    EXPECT_EQ(system->GetLiveCount(), 0) << "a burst restarts the interval";
    emitter.Tick(0.2f);
    EXPECT_EQ(system->GetLiveCount(), 14);
}

TEST_F(Part2DSystem, SteadyEmitterSpawnsOnePerGroupAndInterval) {
    struct Case {
        float interval;
        float dt;
        int32_t spawned;
    };
    // An interval of 0 spawns once a tick rather than looping for ever.
    for (const Case c : {Case{0.5f, 1.6f, 3}, Case{-1.0f, 5.0f, 0}, Case{0.0f, 0.1f, 1}}) {
        auto system = DotSystem(10);
        part2d::Part2DEmitter emitter;
        emitter.m_system = system.get();
        emitter.m_interval = c.interval;
        // The type is left at its default, which is the steady kind. In one tick of 1.6 s the
        // interval of 0.5 fits three times, so a long tick catches up; a negative interval turns
        // the emitter off.
        emitter.Tick(c.dt);
        EXPECT_EQ(system->GetLiveCount(), c.spawned) << "interval " << c.interval;
    }
}

// ---- UI mover seam ----

TEST_F(Part2DSystem, MoverParticlesComeFromTheCacheAndGoBack) {
    WriteFile("effects/mover.p2d", R"(Part2D = { { Image = "effects/dot.png", MaxC = 7 } })");
    part2d::ConnectMoverParticles();
    // Declared outside the block so that the pool can be looked at after the mover is gone. The
    // record belongs to the cache and does not end with the mover.
    const Part2DCache::PART_CACHE* record = nullptr;
    {
        // The mover acquires its system while it is being constructed, so the record exists before
        // the first update.
        ui::UIPart mover(nullptr, 0.0f, 1.0f, "effects/mover.p2d");
        record = Part2DCache::Instance().FindRecord("effects/mover.p2d");
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->pool.empty()) << "the mover holds the system";
        mover.Update(0.1f);
    }
    EXPECT_EQ(record->pool.size(), 1u) << "destroying the mover gives the system back";
    // The maker is shared by all movers, so it is taken out again to keep this connection from
    // reaching later tests.
    ui::SetMoverParticlesMaker(nullptr);
}

}  // namespace
