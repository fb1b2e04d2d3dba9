// Soft bodies: what a definition builds (springs, pins, layouts), which definitions are
// refused, and how the fixed-step simulation behaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "tests/engine/anim/vfx/softbody_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using softbodytest::kCalmCloth;
using softbodytest::kCloth;
using softbodytest::kFile;
using vfx::SFXSoftbody;
using vfx::SFXSoftbodyForceWind;

// Adds nothing to the shared fixture; it only gives these tests their own suite name. Many numbers
// below rest on the fixture's 100 x 50 picture on a 1000 x 500 screen: an untilted fixed body
// spans 0.1 x 0.1 screen units, so neighbours in a 3 x 3 grid lie 0.05 apart.
class Softbody : public softbodytest::SoftbodyTest {};

// The pinned nodes as "c,r" in row order.
std::string PinnedNodes(const SFXSoftbody& body) {
    std::string out;
    // The nodes are stored row by row, and the expected strings depend on that: the four corners
    // read "0,0 2,0 0,2 2,2". With nothing pinned the result is an empty string.
    for (const auto& node : body.GetNodes()) {
        if (!node->pinned) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(node->column) + "," + std::to_string(node->row);
    }
    return out;
}

// The types build on one another: 3 x 3 cloth has 20 springs, paper adds 7 bending springs for 27,
// rigid adds 6 braces for 33. An unknown type name is not refused but built like rigid.
TEST_F(Softbody, SpringPatternsOfAThreeByThreeGrid) {
    struct Case {
        const char* type;
        size_t springs;
    };
    // 12 structural + 8 shear; 3 across, 3 down and 1 diagonal bending; 6 corner braces.
    const Case cases[] = {{"cloth", 20}, {"paper", 27}, {"rigid", 33}, {"anything else", 33}};
    for (const Case& c : cases) {
        auto body = LoadBody(std::string("Type = \"") + c.type + "\", Width = 3, Height = 3,");
        ASSERT_TRUE(body->IsLoaded()) << c.type;
        EXPECT_EQ(body->GetSprings().size(), c.springs) << c.type;
        EXPECT_EQ(body->GetNodes().size(), 9u) << c.type;
    }
    // The braces close the list: the top edge and the rising diagonal six times as stiff.
    auto rigid = LoadBody(R"(Type = "rigid", Width = 3, Height = 3, SpringStrength = 2,)");
    const auto& springs = rigid->GetSprings();
    // Counted from the end because the braces come last. With SpringStrength 2, a factor of six
    // gives 12 and a factor of two gives 4, while the first structural spring keeps the plain 2.
    EXPECT_FLOAT_EQ(springs[springs.size() - 2]->stiffness, 12.0f);
    EXPECT_EQ(springs[springs.size() - 2]->b, rigid->GetNode(2, 0));
    EXPECT_FLOAT_EQ(springs[springs.size() - 3]->stiffness, 4.0f);
    EXPECT_FLOAT_EQ(springs.front()->stiffness, 2.0f);
}

// The grid is 3 x 3, so column 2 is the right edge and row 2 the bottom. The flag names pin only
// the two corners of their edge, where the plain edge names pin its middle node too. An unknown
// name such as "middle" pins nothing and the body still loads.
TEST_F(Softbody, ClampingPinsTheNamedNodes) {
    struct Case {
        const char* clamping;
        const char* pinned;
    };
    const Case cases[] = {
        {"left", "0,0 0,1 0,2"},   {"right", "2,0 2,1 2,2"},      {"top", "0,0 1,0 2,0"},
        {"bottom", "0,2 1,2 2,2"}, {"banner", "0,0 2,0 0,2 2,2"}, {"flag_left", "0,0 0,2"},
        {"flag_right", "2,0 2,2"}, {"flag_top", "0,0 2,0"},       {"middle", ""},
    };
    for (const Case& c : cases) {
        auto body = LoadBody(std::string(kCalmCloth) + " Clamping = \"" + c.clamping + "\",");
        EXPECT_EQ(PinnedNodes(*body), c.pinned) << c.clamping;
    }
}

TEST_F(Softbody, SetClampingRepinsOnlyWhenChangedOrForced) {
    auto body = LoadBody(std::string(kCalmCloth) + " Clamping = \"left\",");
    // Unpinning a node by hand leaves the stored set unchanged, which makes a skipped repin
    // visible: asking for "left" again without force must leave the gap at 0,1.
    body->GetNode(0, 1)->pinned = false;
    body->SetClamping(SFXSoftbody::PinnedSetFromName("left"), false);
    EXPECT_EQ(PinnedNodes(*body), "0,0 0,2");
    body->SetClamping(SFXSoftbody::PinnedSetFromName("left"), true);
    EXPECT_EQ(PinnedNodes(*body), "0,0 0,1 0,2");
    // A different set is applied without force, and it replaces the old pins instead of adding to
    // them: the left column is free again.
    body->SetClamping(SFXSoftbody::kPinTopRight, false);
    EXPECT_EQ(PinnedNodes(*body), "2,0");

    // Without nodes there is nothing to pin, and the set is not remembered for a later load
    // either, even when forced.
    SFXSoftbody unloaded(true);
    unloaded.SetClamping(SFXSoftbody::kPinTopRight, true);
    EXPECT_EQ(unloaded.GetPinnedSet(), 0);
}

// A refused definition makes Load return false and leaves no nodes behind. A grid needs one vertex
// per node, so 142 x 142 = 20164 is over the limit; a strip needs two, so 10001 nodes make 20002.
// The last case has a node count of 4 x 10^18, which would wrap in 32-bit arithmetic and might
// then slip under the limit.
TEST_F(Softbody, IncompleteOrOversizedDefinitionsBuildNothing) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"no Softbody table", "Other = {}"},
        {"a script error", "Softbody = {"},
        {"empty image", R"(Softbody = { Image = "", Type = "cloth", Width = 3, Height = 3 })"},
        {"empty type", R"(Softbody = { Image = "effects/cloth.png", Type = "", Width = 3, Height = 3 })"},
        {"zero width", R"(Softbody = { Image = "effects/cloth.png", Width = 0, Height = 3 })"},
        {"negative height", R"(Softbody = { Image = "effects/cloth.png", Width = 3, Height = -2 })"},
        {"zero mass", R"(Softbody = { Image = "effects/cloth.png", Width = 3, Height = 3, Mass = 0 })"},
        {"zero spring strength",
         R"(Softbody = { Image = "effects/cloth.png", Width = 3, Height = 3, SpringStrength = 0 })"},
        {"negative friction", R"(Softbody = { Image = "effects/cloth.png", Width = 3, Height = 3, Friction = -1 })"},
        // More vertices than the renderer's scratch arrays hold (20000).
        {"142 x 142 grid", R"(Softbody = { Image = "effects/cloth.png", Width = 142, Height = 142 })"},
        {"10001-node strip", R"(Softbody = { Image = "effects/cloth.png", Width = 1, Height = 10001 })"},
        {"overflowing size", R"(Softbody = { Image = "effects/cloth.png", Width = 2000000000, Height = 2000000000 })"},
    };
    for (const Case& c : cases) {
        // The cases share one file name, so Load is told not to use the cache; a definition kept
        // from an earlier case could otherwise answer for the new text.
        WriteFile(kFile, c.text);
        SFXSoftbody body(true);
        EXPECT_FALSE(body.Load(kFile, false)) << c.what;
        EXPECT_FALSE(body.IsLoaded()) << c.what;
        EXPECT_TRUE(body.GetNodes().empty()) << c.what;
    }
    SFXSoftbody missing(true);
    EXPECT_FALSE(missing.Load("effects/missing.sbd", false));

    // 200 x 150 = 30000 vertices. The refusal must also be logged with its reason, so that it can
    // be told apart from the other failures, which return false as well.
    testsupport::LogCapture log;
    WriteFile(kFile, R"(Softbody = { Image = "effects/cloth.png", Width = 200, Height = 150 })");
    SFXSoftbody large(true);
    EXPECT_FALSE(large.Load(kFile, false));
    EXPECT_TRUE(log.Contains("too large to draw")) << log.Text();
}

// The other side of the limit: 141 x 141 = 19881 vertices fit, and a strip of 10000 nodes in
// either direction needs exactly 20000, so the limit itself is still allowed.
TEST_F(Softbody, TheLargestDrawableGridAndStripLoad) {
    struct Case {
        int columns, rows;
    };
    for (const Case& c : {Case{141, 141}, Case{1, 10000}, Case{10000, 1}}) {
        auto body = LoadBody("Width = " + std::to_string(c.columns) + ", Height = " + std::to_string(c.rows) + ",");
        EXPECT_TRUE(body->IsLoaded()) << c.columns << " x " << c.rows;
    }
}

// Load's result speaks for the definition, IsLoaded for the usable body: here the first is true
// and the second false. Callers that need nodes must ask IsLoaded.
TEST_F(Softbody, AnImageThatDoesNotLoadLeavesTheBodyUnloaded) {
    WriteFile(kFile, R"(Softbody = { Image = "effects/none.png", Width = 3, Height = 3 })");
    SFXSoftbody body(true);
    EXPECT_TRUE(body.Load(kFile, false));
    EXPECT_FALSE(body.IsLoaded());
    EXPECT_EQ(body.GetNode(0, 0), nullptr);
    // An unloaded body must not save up time. A whole second passes and the remainder stays 0, so
    // no backlog of steps builds up.
    body.Update(1.0f);
    EXPECT_FLOAT_EQ(body.GetStepRemainder(), 0.0f);
}

TEST_F(Softbody, UpdateRunsWholeFourMillisecondStepsAndKeepsTheRest) {
    auto body = LoadBody(kCalmCloth);
    // Each step raises a lowered ramp by a factor of 1.001: it counts the steps.
    body->SetRamp(0.5f);
    // 0.01 s holds two steps of 0.004 and leaves 0.002. Adding 0.001 makes 0.003, too little for a
    // step, so the ramp stays put; adding 0.0015 makes 0.0045, one more step with 0.0005 left
    // over.
    body->Update(0.01f);
    EXPECT_NEAR(body->GetRamp(), 0.5f * 1.001f * 1.001f, 1e-6f);
    EXPECT_NEAR(body->GetStepRemainder(), 0.002f, 1e-6f);
    body->Update(0.001f);
    EXPECT_NEAR(body->GetRamp(), 0.5f * 1.001f * 1.001f, 1e-6f);
    body->Update(0.0015f);
    EXPECT_NEAR(body->GetRamp(), 0.5f * 1.001f * 1.001f * 1.001f, 1e-6f);
    EXPECT_NEAR(body->GetStepRemainder(), 0.0005f, 1e-6f);
}

TEST_F(Softbody, RelaxLaysFreeNodesAtRestAndRampsBackInAboutEighteenSeconds) {
    auto body = LoadBody(R"(Type = "cloth", Width = 3, Height = 3, Gravity = 2, Clamping = "left",)");
    // Half a second under gravity gives the free nodes speed and stretches the springs, so that
    // Relax has something to undo.
    body->Update(0.5f);
    body->Relax();
    EXPECT_FLOAT_EQ(body->GetRamp(), 0.01f);
    for (const auto& node : body->GetNodes()) {
        EXPECT_EQ(node->velocity.x, 0.0f);
        EXPECT_EQ(node->velocity.y, 0.0f);
    }
    // Every free node was laid along one of its springs, at that spring's rest length from a
    // node already in place.
    for (const auto& node : body->GetNodes()) {
        if (node->pinned) continue;
        const bool atRest = std::any_of(body->GetSprings().begin(), body->GetSprings().end(), [&](const auto& s) {
            return (s->a == node.get() || s->b == node.get()) &&
                   std::fabs((s->a->position - s->b->position).Length() - s->restLength) < 1e-5f;
        });
        EXPECT_TRUE(atRest) << node->column << "," << node->row;
    }
    // Node 1,2 is free and its neighbour 0,2 is pinned by the left clamp, so the gap must be the
    // horizontal rest length, half of the cloth's 0.1 width.
    EXPECT_NEAR((body->GetNode(1, 2)->position - body->GetNode(0, 2)->position).Length(), 0.05f, 1e-5f);

    int steps = 0;
    // From 0.01 the ramp needs a factor of 100: ln 100 / ln 1.001 is about 4607 steps, or 18.4 s
    // at 4 ms each. The tolerance absorbs float rounding, and the cap of 10000 ends the loop if
    // the ramp stops growing. The last step must land on exactly 1, not overshoot it.
    while (body->GetRamp() < 1.0f && steps < 10000) {
        body->Update(SFXSoftbody::kStepLength);
        ++steps;
    }
    EXPECT_NEAR(steps, 4607, 10);
    EXPECT_EQ(body->GetRamp(), 1.0f);
}

TEST_F(Softbody, WindSmoothingEasesEachGustInAndOut) {
    auto body = LoadBody(kCalmCloth);
    struct Case {
        float smoothing;
        float progress;
        float force;  // for strength 0.2
    };
    const Case cases[] = {
        {0.25f, 0.125f, 0.1f},    // half strength one eighth through
        {0.25f, 0.5f, 0.2f},      // full strength in the middle
        {0.25f, 0.9375f, 0.05f},  // easing out
        {-1.0f, 0.125f, 0.2f},    // no smoothing
        {0.8f, 0.25f, 0.1f},      // capped at 0.5
    };
    for (const Case& c : cases) {
        SFXSoftbodyForceWind wind(body.get());
        // SetGust takes the length of the gust and then the time remaining, not the time elapsed,
        // hence 1 - progress.
        wind.SetGust(1.0f, 1.0f - c.progress, 0.2f, c.smoothing);
        EXPECT_NEAR(wind.CurrentForce(), c.force, 1e-5f) << c.smoothing << " at " << c.progress;
    }
    SFXSoftbodyForceWind wind(body.get());
    wind.SetGust(1.0f, 0.5f, 0.2f, -1.0f);
    // The body's ramp scales the wind too: 0.2 x 0.5 = 0.1. A body that was just relaxed therefore
    // feels its forces return gradually.
    body->SetRamp(0.5f);
    EXPECT_NEAR(wind.CurrentForce(), 0.1f, 1e-6f);
}

TEST_F(Softbody, WindBlowsPausesAndBlowsAgain) {
    auto body = LoadBody(
        std::string(kCalmCloth) +
        R"( Forces = { { Type = "Wind", Duration = {0.1, 0.1}, Delay = {0.2, 0.2}, Acceleration = {1, 1} } },)");
    ASSERT_EQ(body->GetForces().size(), 1u);
    // The cast is unchecked and relies on the definition naming a wind; the size assertion above
    // guards the index.
    auto& wind = static_cast<SFXSoftbodyForceWind&>(*body->GetForces()[0]);
    EXPECT_TRUE(wind.IsBlowing());
    EXPECT_FLOAT_EQ(wind.GetStrength(), 1.0f);
    wind.Tick(0.11f);
    EXPECT_FALSE(wind.IsBlowing());
    EXPECT_EQ(wind.CurrentForce(), 0.0f);
    EXPECT_FLOAT_EQ(wind.GetTimer().m_duration, 0.2f);
    wind.Tick(0.21f);
    EXPECT_TRUE(wind.IsBlowing());
    EXPECT_FLOAT_EQ(wind.GetStrength(), 1.0f);
}

TEST_F(Softbody, WindPushesEveryNodeSidewaysThroughTheDamping) {
    auto body = LoadBody(std::string(kCalmCloth) +
                         R"( Forces = { { Type = "wind", Duration = {10, 10}, Acceleration = {1, 1} } },)");
    body->Update(SFXSoftbody::kStepLength);
    // One step adds acceleration x time and then damps it: 1 x 0.004 x exp(-0.004 / 0.2), about
    // 0.00392. The springs add nothing because the nodes move alike, and without a Smoothening key
    // the gust has its full strength from the first step.
    const float expected = 1.0f * SFXSoftbody::kStepLength * std::exp(-SFXSoftbody::kStepLength / 0.2f);
    for (const auto& node : body->GetNodes()) {
        EXPECT_NEAR(node->velocity.x, expected, 1e-6f);
        EXPECT_NEAR(node->velocity.y, 0.0f, 1e-6f);
    }
}

// Type names match in any letter case, so "WAVE" counts, while "gravity" and the empty table are
// dropped without failing the load. Giving both Force and Forces yields one force, not two: the
// keys are not added together. Click forces are kept in a list of their own.
TEST_F(Softbody, ForceTablesOfOtherTypesAreSkippedAndForceStandsAlone) {
    struct Case {
        const char* keys;
        size_t forces;
        size_t clickForces;
    };
    const Case cases[] = {
        {R"(Forces = { { Type = "wind" }, { Type = "gravity" }, { Type = "WAVE" }, {} },)", 2, 0},
        {R"(Force = { Type = "wave" },)", 1, 0},
        {R"(Forces = { { Type = "wind" } }, Force = { Type = "wave" },)", 1, 0},
        {R"(ClickForces = { { Type = "wind" }, { Type = "wave" } },)", 0, 2},
    };
    for (const Case& c : cases) {
        auto body = LoadBody(std::string(kCalmCloth) + " " + c.keys);
        EXPECT_EQ(body->GetForces().size(), c.forces) << c.keys;
        EXPECT_EQ(body->GetClickForces().size(), c.clickForces) << c.keys;
    }
    // The cap of 0.5 is applied when the definition is read, so the getter already returns the
    // capped value.
    auto capped = LoadBody(std::string(kCalmCloth) + R"( Force = { Type = "wind", Smoothening = 0.9 },)");
    EXPECT_FLOAT_EQ(static_cast<SFXSoftbodyForceWind&>(*capped->GetForces()[0]).GetSmoothing(), 0.5f);
}

TEST_F(Softbody, WaveMovesFreeNodesWithoutDrift) {
    // No pins and no horizontal scale: every node moves alike, the springs stay at rest.
    auto body = LoadBody(std::string(kCalmCloth) + R"( Force = { Type = "wave", Amplitude = 0.01, TimeScale = 1 },)");
    const auto& wave = static_cast<const vfx::SFXSoftbodyForceWave&>(*body->GetForces()[0]);
    const float homeY = body->GetNode(1, 1)->home.y;
    // The node sits at the wave's current height, whatever happened before.
    for (float dt : {0.25f, 0.3f, 0.45f}) {
        body->Update(dt);
        const float height = 0.01f * std::sin(wave.GetPhase() * 6.28318f);
        EXPECT_NEAR(body->GetNode(1, 1)->position.y - homeY, height, 1e-5f) << wave.GetPhase();
    }
    // The three updates add up to one second and TimeScale is 1, so one full cycle has passed,
    // give or take a step of 0.004 still waiting in the remainder.
    EXPECT_NEAR(wave.GetPhase(), 1.0f, 0.005f);

    auto pinned = LoadBody(std::string(kCalmCloth) +
                           R"( Clamping = "top", Force = { Type = "wave", Amplitude = 0.01, TimeScale = 1 },)");
    const math::Vec2 corner = pinned->GetNode(0, 0)->position;
    pinned->Update(0.25f);
    // Compared exactly, since a pinned node must not be moved by the wave at all.
    EXPECT_EQ(pinned->GetNode(0, 0)->position.y, corner.y);
    EXPECT_NE(pinned->GetNode(1, 2)->position.y, pinned->GetNode(1, 2)->home.y);
}

TEST_F(Softbody, TheFloorHoldsNodesWithoutStoppingThem) {
    for (bool floor : {true, false}) {
        auto body = LoadBody(std::string(R"(Type = "cloth", Width = 3, Height = 3, Gravity = 5, HasFloor = )") +
                             (floor ? "true" : "false") + ",");
        // The floor lies at the rest height of the bottom row. Y grows downwards, so the lowest
        // point reached is the largest y, and 250 steps make one second of falling.
        const float floorLine = body->GetRestPosition(*body->GetNode(0, 2)).y;
        float lowest = -1.0f;
        for (int step = 0; step < 250; ++step) {
            body->Update(SFXSoftbody::kStepLength);
            for (const auto& node : body->GetNodes()) lowest = std::max(lowest, node->position.y);
        }
        if (floor) {
            EXPECT_LE(lowest, floorLine + 1e-6f);
            // The floor corrects the position only. The speed is kept, so code that reads velocity
            // must not take it as a sign that a node is still moving.
            EXPECT_GT(body->GetNode(1, 2)->velocity.y, 0.0f);  // still falling into the floor
        } else {
            EXPECT_GT(lowest, floorLine + 0.05f);
        }
    }
}

TEST_F(Softbody, WithoutOverlapANodeStaysBetweenItsNeighbours) {
    for (bool canOverlap : {false, true}) {
        auto body = LoadBody(std::string(kCalmCloth) + " CanOverlap = " + (canOverlap ? "true" : "false") + ",");
        // Past its right neighbour and above the node above it.
        body->GetNode(1, 1)->position = math::Vec2(0.14f, -0.02f);
        body->Update(SFXSoftbody::kStepLength);
        // Two pixels of the screen width, 0.002, serve as the smallest gap on both axes. One step
        // must restore it; with overlap allowed, one step leaves the node out of order.
        const float margin = 2.0f / spritetest::kScreenWidth;
        const vfx::SFXSoftbodyNode& node = *body->GetNode(1, 1);
        if (canOverlap) {
            EXPECT_GT(node.position.x, body->GetNode(2, 1)->position.x);
            EXPECT_LT(node.position.y, body->GetNode(1, 0)->position.y);
        } else {
            EXPECT_GE(body->GetNode(2, 1)->position.x, node.position.x + margin - 1e-6f);
            EXPECT_GE(node.position.y, body->GetNode(1, 0)->position.y + margin - 1e-6f);
        }
    }
}

TEST_F(Softbody, FixedLayoutSpansTheImageAndTurnsWithTheTilt) {
    auto flat = LoadBody(kCalmCloth);
    EXPECT_NEAR(flat->GetNode(2, 2)->home.x, 0.1f, 1e-6f);
    EXPECT_NEAR(flat->GetNode(2, 2)->home.y, 0.1f, 1e-6f);
    EXPECT_NEAR(flat->GetNode(1, 0)->home.x, 0.05f, 1e-6f);

    // A quarter turn counter-clockwise: the top right corner goes to the top left, the top
    // left to the bottom left; x about the centre shrinks by H / W (500 / 1000).
    auto turned = LoadBody(std::string(kCalmCloth) + " Tilt = 90,");
    struct Case {
        int c, r;
        float x, y;
    };
    // The centre (0.05, 0.05) stays put. The top right corner, 0.05 to the right of it and 0.05
    // above, ends 0.05 x 0.5 = 0.025 to the left and 0.05 above: (0.025, 0).
    for (const Case& k : {Case{2, 0, 0.025f, 0.0f}, Case{0, 0, 0.025f, 0.1f}, Case{1, 1, 0.05f, 0.05f}}) {
        EXPECT_NEAR(turned->GetNode(k.c, k.r)->home.x, k.x, 1e-4f) << k.c << "," << k.r;
        EXPECT_NEAR(turned->GetNode(k.c, k.r)->home.y, k.y, 1e-4f) << k.c << "," << k.r;
    }
    // A later tilt lays out the rest positions again and leaves the nodes where they are.
    flat->SetTilt(90.0f);
    EXPECT_NEAR(flat->GetRestPosition(*flat->GetNode(2, 0)).x, 0.025f, 1e-4f);
    EXPECT_NEAR(flat->GetNode(2, 0)->position.x, 0.1f, 1e-6f);
    // A tiny tilt turns nothing.
    auto tiny = LoadBody(std::string(kCalmCloth) + " Tilt = 0.004,");
    EXPECT_NEAR(tiny->GetNode(2, 0)->home.x, 0.1f, 1e-6f);
}

// The position is set before Load because an unfixed body builds its nodes around it; LoadBody
// would load first. Node 0,0 lands at the position less (0.05, 0.07), and the grid spans 0.2 / 3
// each way from there.
TEST_F(Softbody, UnfixedLayoutHangsFromItsPivot) {
    WriteDefinition(kCalmCloth);
    SFXSoftbody body(false);
    body.SetPosition({0.5f, 0.5f});
    ASSERT_TRUE(body.Load(kFile, false));
    EXPECT_NEAR(body.GetNode(0, 0)->position.x, 0.45f, 1e-6f);
    EXPECT_NEAR(body.GetNode(0, 0)->position.y, 0.43f, 1e-6f);
    EXPECT_NEAR(body.GetNode(2, 2)->position.x, 0.5f + 0.2f / 3.0f - 0.05f, 1e-6f);
    EXPECT_NEAR(body.GetNode(2, 2)->position.y, 0.5f + 0.2f / 3.0f - 0.07f, 1e-6f);
    EXPECT_NEAR(body.GetPivot().x, 0.45f, 1e-6f);
    EXPECT_NEAR(body.GetPivot().y, 0.43f, 1e-6f);

    // A fixed body's nodes are offsets from its position, so it can be moved after loading and its
    // pivot is simply that position.
    auto fixed = LoadBody(kCalmCloth);
    fixed->SetPosition({0.5f, 0.5f});
    EXPECT_EQ(fixed->GetPivot().x, 0.5f);
}

TEST_F(Softbody, PokeStartsTheClickForcesForOneSecond) {
    // With no click forces there is nothing to start, so the timer stays expired, which shows as a
    // negative remaining time.
    auto calm = LoadBody(kCalmCloth);
    calm->Poke();
    EXPECT_LT(calm->GetClickTimer().m_remaining, 0.0f);

    auto body = LoadBody(std::string(kCalmCloth) +
                         R"( ClickForces = { { Type = "wind", Duration = {10, 10}, Acceleration = {1, 1} } },)");
    // Before the poke the click wind must have no effect, although it was loaded and could blow
    // for 10 seconds.
    body->Update(0.1f);
    EXPECT_EQ(body->GetNode(1, 1)->velocity.x, 0.0f);
    body->Poke();
    EXPECT_FLOAT_EQ(body->GetClickTimer().m_remaining, 1.0f);
    body->Update(0.1f);
    EXPECT_GT(body->GetNode(1, 1)->velocity.x, 0.0f);
    // 0.1 + 1.0 s runs past the one second the poke lasts, so the timer has expired again.
    body->Update(1.0f);
    EXPECT_LT(body->GetClickTimer().m_remaining, 0.0f);
}

TEST_F(Softbody, HitTestUsesTheCornerQuadrilateral) {
    auto body = LoadBody(kCalmCloth);
    body->SetPosition({0.5f, 0.5f});
    struct Case {
        float x, y;
        bool hit;
    };
    for (const Case& c :
         {Case{0.55f, 0.55f, true}, Case{0.45f, 0.55f, false}, Case{0.61f, 0.55f, false}, Case{0.55f, 0.62f, false}}) {
        EXPECT_EQ(body->HitTest({c.x, c.y}), c.hit) << c.x << "," << c.y;
    }
    // The corners, not the bounds: a corner pulled inwards leaves its part of the box out.
    body->GetNode(2, 2)->position = math::Vec2(0.05f, 0.05f);
    EXPECT_TRUE(body->HitTest({0.52f, 0.52f}));
    EXPECT_FALSE(body->HitTest({0.59f, 0.59f}));
    // The scale stretches the corners away from the position: the lower left one moves from y 0.6
    // to 0.7, which brings (0.52, 0.65) inside.
    body->SetScale({2.0f, 2.0f});
    EXPECT_TRUE(body->HitTest({0.52f, 0.65f}));

    // A single column has the same nodes for its left and right corners. The shape has no area, so
    // even a point on the strip misses.
    auto strip = LoadBody(R"(Width = 1, Height = 3, Gravity = 0,)");
    strip->SetPosition({0.5f, 0.5f});
    EXPECT_FALSE(strip->HitTest({0.5f, 0.55f}));
}

TEST_F(Softbody, GetNodeAnswersNullOutsideTheGrid) {
    auto body = LoadBody(kCalmCloth);
    EXPECT_NE(body->GetNode(2, 2), nullptr);
    // Column and row are checked separately. In row order a plain index for 3,0 would be 3, a
    // valid entry that belongs to node 0,1.
    for (auto [c, r] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 3}, std::pair{0, -1}})
        EXPECT_EQ(body->GetNode(c, r), nullptr) << c << "," << r;
    SFXSoftbody empty(true);
    EXPECT_EQ(empty.GetNode(0, 0), nullptr);
}

}  // namespace
