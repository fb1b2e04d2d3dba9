// The actor's drawing and picking on the recording renderer (glow, the highlight pass and
// its texture-stage states, the hit test) and its timed upgrades through the upgrade system.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/graphics.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/actor/actor_fixture.h"
#include "wvh/objects/wvh_util.h"

namespace {

using actortest::ActorTest;
using testsupport::RecordingUpgradeSystem;
using testsupport::StandInController;

TEST_F(ActorTest, GlowIsRefusedWhileTheLevelIsPausedAndEndsWithItsTimer) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    level.Pause();
    actor->Glow(1, 0.3f);
    // The refused call leaves the mode at 0.
    EXPECT_EQ(actor->GetGlowMode(), 0);
    level.Resume();
    actor->Glow(1, 0.3f);
    EXPECT_EQ(actor->GetGlowMode(), 1);
    actor->Tick(0.2f);
    EXPECT_EQ(actor->GetGlowMode(), 1);
    // Together the two ticks make 0.4 s, past the 0.3 s asked for; after the first, 0.1 s was
    // still left.
    actor->Tick(0.2f);
    EXPECT_EQ(actor->GetGlowMode(), 0);
}

TEST_F(ActorTest, RenderDrawsTheGlowTheFigureAndTheHighlightPass) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    const int objects = actor->GetFigure().GetObjectCount();
    // The draw counts below are all multiples of these four objects.
    ASSERT_EQ(objects, 4);

    Gfx().ClearRecord();
    actor->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Gfx().Draws().size(), 4u);
    // A plain render must not touch the texture stage at all.
    EXPECT_TRUE(testsupport::StageCalls(Gfx(), 0).empty());
    EXPECT_TRUE(actor->WasDrawnThisFrame());

    // The figure stands half a tile right of and one tile below the actor's position.
    const math::Vec2 expected = actor->GetPosition() + math::Vec2{0.025f, 0.04f};
    // The layout's tiles are 0.05 wide and 0.04 high, which gives the offsets 0.025 and 0.04.
    EXPECT_FLOAT_EQ(actor->GetFigure().GetPosition().x, expected.x);
    EXPECT_FLOAT_EQ(actor->GetFigure().GetPosition().y, expected.y);
    EXPECT_FLOAT_EQ(actor->GetFigure().GetScale().x, 0.5f);

    // The glow outline comes first: eight more passes of the figure.
    actor->Glow(1, 0.3f);
    Gfx().ClearRecord();
    actor->Render({0.0f, 0.0f}, 1.0f);
    // Eight outline passes and the figure itself make nine, so 4 * 9 = 36 draws.
    EXPECT_EQ(Gfx().Draws().size(), 4u * 9u);
    // This runs the 0.3 s glow out, so that its passes do not add to the next count.
    actor->Tick(0.5f);

    // Highlighted: a second pass in 0.2 grey with the stage states in order, then the stage
    // goes back to its defaults and the figure to white.
    actor->SetHighlighted(true);
    Gfx().ClearRecord();
    actor->Render({0.0f, 0.0f}, 1.0f);
    // Draws 0 to 3 are the normal pass and 4 to 7 the highlight.
    ASSERT_EQ(Gfx().Draws().size(), 8u);
    for (size_t i = 4; i < 8; ++i) {
        // 0.2 of 255 is 51, or 0x33, in each colour channel, with full alpha.
        for (const auto& vertex : Gfx().Draws()[i].vertices) EXPECT_EQ(vertex.colour, 0xFF333333u);
    }
    const std::vector<std::pair<int, int>> calls = testsupport::StageCalls(Gfx(), 0);
    const std::vector<std::pair<int, int>> pairs{{4, 1}, {0, 9}, {1, 7}, {5, 3}, {2, 9}};
    // More than five calls are expected, because the defaults are set again after the highlight
    // pass. Only the first five are compared in order; the restored state is checked by its final
    // values.
    ASSERT_GT(calls.size(), pairs.size());
    const std::vector<std::pair<int, int>> first(calls.begin(), calls.begin() + 5);
    EXPECT_EQ(first, pairs);
    EXPECT_EQ(Gfx().TexStages().at({0u, graphics::kTexStageColourOp}), graphics::kTexValueModulate);
    EXPECT_EQ(Gfx().TexStages().at({0u, graphics::kTexStageColourArg1}), graphics::kTexValueTexture);
    // The objects keep their colour between frames, so a grey left behind would darken the next
    // normal pass.
    for (int i = 0; i < objects; ++i) EXPECT_EQ(actor->GetFigure().GetObject(i)->GetColor(), 0xFFFFFFFFu);
}

TEST_F(ActorTest, TheUpperBodyPassDrawsOnlyTheSkinHairAndTopNodes) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    Gfx().ClearRecord();
    actor->RenderUpperBody({0.0f, 0.0f}, 1.0f);
    // The rig's upper body also names arm and body, but the figure has no such objects, so they
    // add no draws.
    EXPECT_EQ(Gfx().Draws().size(), 2u);  // head and hair; not back_head or leg
    EXPECT_TRUE(actor->GetFigure().FindObject(names::HashedName("head").hash)->IsDrawn());
    EXPECT_FALSE(actor->GetFigure().FindObject(names::HashedName("leg").hash)->IsDrawn());
    // Leaving out the other nodes must not last beyond the pass: an object left invisible would be
    // missing from the next full render.
    for (int i = 0; i < actor->GetFigure().GetObjectCount(); ++i) {
        EXPECT_TRUE(actor->GetFigure().GetObject(i)->IsVisible());
    }
}

TEST_F(ActorTest, HitTestUsesTheDrawnFigureThenTheBox) {
    auto actor = Make("Bob");
    ASSERT_NE(actor, nullptr);
    // The bounds used below come from drawing, so the actor has to be rendered before it is
    // hit-tested.
    actor->Render({0.0f, 0.0f}, 1.0f);
    math::Vec2 min{0.0f, 0.0f};
    math::Vec2 max{0.0f, 0.0f};
    actor->GetFigure().GetRenderBounds(min, max);
    ASSERT_LT(min.x, max.x);
    const auto* head = actor->GetFigure().FindObject(names::HashedName("head").hash);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(actor->HitTest((head->GetRenderedMin() + head->GetRenderedMax()) * 0.5f));
    // The corner itself still counts as a hit; 0.01 beyond it does not.
    EXPECT_TRUE(actor->HitTest(max));
    EXPECT_FALSE(actor->HitTest(max + math::Vec2{0.01f, 0.01f}));
    EXPECT_FALSE(actor->HitTest({0.9f, 0.9f}));
    // The object's own hit box still counts.
    actor->SetHitBox({0.3f, 0.3f}, {0.4f, 0.4f});
    // The hit box is relative to the actor's position, so 0.35 lies inside its range of 0.3 to 0.4
    // on both axes.
    EXPECT_TRUE(actor->HitTest(actor->GetPosition() + math::Vec2{0.35f, 0.35f}));
}

// Adds a controller with one customer group to the level. The group starts empty; each test adds
// its own members, and the actors stay owned by the test.
class ActorGroupTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        controller.groups.push_back(&group);
        level.SetController(&controller);
    }
    void TearDown() override {
        // The controller is a member of this class and is destroyed before the base's level, so
        // the level must let go of it first.
        level.SetController(nullptr);
        ActorTest::TearDown();
    }

    StandInController controller;
    testsupport::StandInCustomerGroup group;
};

TEST_F(ActorGroupTest, AClickGlowsOnlyForAGroupMemberWhileTheLevelRuns) {
    auto member = Make("Ann");
    auto stranger = Make("Bob");
    ASSERT_NE(member, nullptr);
    ASSERT_NE(stranger, nullptr);
    group.AddMember(member.get());

    // Even a member's click does nothing while the level is paused.
    level.Pause();
    member->OnClick({0.0f, 0.0f});
    EXPECT_EQ(member->GetGlowMode(), 0);
    level.Resume();
    member->OnClick({0.0f, 0.0f});
    stranger->OnClick({0.0f, 0.0f});
    EXPECT_EQ(member->GetGlowMode(), 1);
    // Bob was never added to the group, so his click starts no glow.
    EXPECT_EQ(stranger->GetGlowMode(), 0);
    member->Tick(0.31f);
    EXPECT_EQ(member->GetGlowMode(), 0);
}

TEST_F(ActorGroupTest, AHighlightedMemberHighlightsTheWholeGroup) {
    auto first = Make("Ann");
    auto second = Make("Ann");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    group.AddMember(first.get());
    group.AddMember(second.get());
    // Only the first actor is highlighted, yet the second is rendered: it has to find the
    // highlight through the group they share.
    first->SetHighlighted(true);
    Gfx().ClearRecord();
    second->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Gfx().Draws().size(), 8u);  // the figure and its grey pass
}

// A customer's render ends with its group drawing its seated overlay, unless the group
// draws that itself; a member that is no customer asks nothing.
TEST_F(ActorGroupTest, ACustomersRenderLetsItsGroupDrawTheSeatedOverlay) {
    auto customer = Make("Ann");
    auto helper = Make("Bob");
    ASSERT_NE(customer, nullptr);
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(customer->IsCustomer());
    group.AddMember(customer.get());
    group.AddMember(helper.get());
    customer->Render({0.0f, 0.0f}, 1.0f);
    helper->Render({0.0f, 0.0f}, 1.0f);
    customer->SetGroupDrawsOverlay(true);
    customer->Render({0.0f, 0.0f}, 1.0f);
    // Three renders leave one entry: the first customer render. Bob is no customer, and by the
    // last render the group has taken over the overlay.
    EXPECT_EQ(group.GetSeatedDraws(), std::vector<wvh::WVHActor*>{customer.get()});
}

TEST_F(ActorTest, AnActorLeavesItsWaypointsQueueWhenItMovesOnOrGoes) {
    const std::string layout =
        WriteFile("queue.lua",
                  "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                  "Tiles = \"111|111|111\", MaxQueue = 3, QueueDir = \"up\", "
                  "Waypoints = { { Kind = \"QUEUE_SPOT\", x = 1, y = 2, Number = 1 }, "
                  "{ Kind = \"QUEUE_SPOT\", x = 0, y = 2, Number = 2 } } }");
    // This replaces the fixture's 5 x 5 layout with a 3 x 3 one, so the actor below must stand on
    // a tile from 0 to 2.
    ASSERT_TRUE(level.LoadLayout(layout));
    auto& spots = level.GetWaypoints("QUEUE_SPOT");
    ASSERT_EQ(spots.size(), 2u);
    auto actor = Make("Ann", 1, 1);
    ASSERT_NE(actor, nullptr);
    actor->SetWaypoint(spots[0].get());
    EXPECT_EQ(spots[0]->GetQueueLength(), 1);
    // Taking a new waypoint leaves the old queue in the same call, so the actor is never counted
    // in both.
    actor->SetWaypoint(spots[1].get());
    EXPECT_EQ(spots[0]->GetQueueLength(), 0);
    EXPECT_EQ(spots[1]->GetQueueLength(), 1);
    // Destroying the actor also takes it out of the queue, so the waypoint keeps no entry for an
    // actor that is gone.
    actor.reset();
    EXPECT_EQ(spots[1]->GetQueueLength(), 0);
}

// Puts a recording upgrade system in place of the process-wide one and gives the level a
// controller whose clock the tests start themselves.
class ActorUpgradeTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        wvh::WVHUpgradeSystemBase::SetInstance(&upgrades);
        level.SetController(&controller);
    }
    void TearDown() override {
        level.SetController(nullptr);
        // The instance pointer outlives the test while the recorder does not, so it must be
        // cleared before the fixture is destroyed.
        wvh::WVHUpgradeSystemBase::SetInstance(nullptr);
        ActorTest::TearDown();
    }

    RecordingUpgradeSystem upgrades;
    StandInController controller;
};

TEST_F(ActorUpgradeTest, ActorsCreatedAfterTheClockStartedGetTheActorUpgrades) {
    auto early = Make("Ann");
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(upgrades.actorsUpgraded.empty());
    controller.StartClock(60.0f, 0.0f);  // started but not yet running
    auto atStart = Make("Ann");
    EXPECT_TRUE(upgrades.actorsUpgraded.empty());
    controller.StartClock(60.0f, 1.0f);
    auto late = Make("Bob");
    ASSERT_NE(late, nullptr);
    // Only Bob was made with the clock running. The earlier actors are not upgraded afterwards
    // when the clock moves on.
    EXPECT_EQ(upgrades.actorsUpgraded, std::vector<wvh::WVHActor*>{late.get()});
}

TEST_F(ActorUpgradeTest, TemporaryUpgradesRestartExpireAndEndWithACutscene) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    actor->AddTemporaryUpgrade("fast_feet", 1.0f);
    actor->Tick(0.6f);
    actor->AddTemporaryUpgrade("fast_feet", 1.0f);  // restarts the timer, applies nothing more
    actor->Tick(0.6f);
    // The second request set the timer back to 1.0 s, so 0.4 s is left here; without the restart,
    // 1.2 s would have used it up. The next 0.5 s ends it.
    EXPECT_EQ(actor->GetTemporaryUpgradeCount(), 1u);
    actor->Tick(0.5f);
    EXPECT_EQ(actor->GetTemporaryUpgradeCount(), 0u);
    // One apply and one revert show that the repeated request only touched the timer.
    EXPECT_EQ(upgrades.calls, (std::vector<std::string>{"apply fast_feet", "revert fast_feet"}));

    upgrades.calls.clear();
    actor->AddTemporaryUpgrade("calm", 5.0f);
    // A cutscene ends the upgrade early, but still reverts it through the upgrade system.
    actor->OnStartCutscene();
    EXPECT_EQ(actor->GetTemporaryUpgradeCount(), 0u);
    // Init drops them without telling the upgrade system.
    actor->AddTemporaryUpgrade("tip_jar", 5.0f);
    ASSERT_TRUE(actor->Init("Ann"));
    EXPECT_EQ(actor->GetTemporaryUpgradeCount(), 0u);
    // There is no "revert tip_jar", since Init only forgets the upgrade.
    EXPECT_EQ(upgrades.calls, (std::vector<std::string>{"apply calm", "revert calm", "apply tip_jar"}));
}

}  // namespace
