// What other objects ask of the controller about the active groups, the difficulty-driven
// answers, the unlock effects, and the framework factory making the level layer's controller
// and customer groups.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/wvh/stand_in_level.h"
#include "tests/wvh/level/control/control_fixture.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace controltest {
namespace {

using Names = std::vector<std::string>;

// Gives the stage one customer type and one service prop, which the two share, so each creation
// has a single possible outcome and the tests need no seeded draw.
class QueriesTest : public ControlTest {
protected:
    void SetUp() override {
        // The base must run first: it enters the temporary folder and empties the Customers table,
        // which would wipe entries loaded earlier.
        ControlTest::SetUp();
        LoadCustomers("  { Name = 'A', ServiceProps = 'Counter' },\n");
        m_Stage.customers.Parse("A");
        m_Stage.serviceProps.Parse("Counter");
    }
    void TearDown() override {
        // The debug flags outlive the test, so the switch is turned off here even when a check has
        // ended the test early.
        GetDebugSwitch() = false;
        // The actors were made for the level, so they go before the base deletes it. The groups
        // still hold pointers to them, which is harmless because TestGroup drops its members
        // without reaching into them.
        m_actors.clear();
        ControlTest::TearDown();
    }

    // Two groups: g1 with actors 0 and 1, g2 with actor 2.
    void MakeTwoGroups() {
        for (int i = 0; i < 3; ++i) m_actors.push_back(std::make_unique<wvh::WVHActor>(m_Level.get()));
        m_Script.members = 2;
        // The script is read during creation, so the member count and actors must be set anew
        // before each group.
        m_Script.nextActors = {m_actors[0].get(), m_actors[1].get()};
        ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
        m_Script.members = 1;
        m_Script.nextActors = {m_actors[2].get()};
        ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
        // Drops anything logged during creation, so a test's journal starts with its own calls.
        m_Script.journal.clear();
    }
    static bool& GetDebugSwitch() { return wvh::GetDebugFlags().m_Switches[wvh::DRAW_CUSTOMER_DEBUG]; }

    std::vector<std::unique_ptr<wvh::WVHActor>> m_actors;
};

TEST_F(QueriesTest, AnActorsGroupIsTheFirstWhoseMembersHoldIt) {
    MakeTwoGroups();
    const std::vector<TestGroup*> groups = Groups();
    EXPECT_EQ(Controller().FindGroupOfActor(m_actors[0].get()), groups[0]);
    EXPECT_EQ(Controller().FindGroupOfActor(m_actors[1].get()), groups[0]);
    EXPECT_EQ(Controller().FindGroupOfActor(m_actors[2].get()), groups[1]);
    wvh::WVHActor stranger(m_Level.get());
    EXPECT_EQ(Controller().FindGroupOfActor(&stranger), nullptr);
    // Each member here has an actor, so the null lookup meets no null member that it could match.
    EXPECT_EQ(Controller().FindGroupOfActor(nullptr), nullptr);
    // No group uses a prop that is none of its tables' and seats'.
    wvh::WVHProp prop(m_Level.get());
    EXPECT_EQ(Controller().FindGroupUsingProp(&prop), nullptr);
}

// Every group brings its state up to date before it is compared.
TEST_F(QueriesTest, GroupsInAStateAreCountedAfterEachUpdatesItsState) {
    MakeTwoGroups();
    m_Script.state = names::HashedName("WAITING");
    // The groups answer "WAITING" and the question is "waiting": hashed names compare without
    // regard to case.
    EXPECT_EQ(Controller().CountGroupsInState(names::HashedName("waiting")), 2);
    EXPECT_EQ(m_Script.journal, (Names{"g1.UpdateGroupState", "g2.UpdateGroupState"}));
    // The whole name counts, so WAITING is not taken for WAITING_TO_PAY.
    EXPECT_EQ(Controller().CountGroupsInState(names::HashedName("WAITING_TO_PAY")), 0);
}

TEST_F(QueriesTest, NotificationsHeartsAndDrawingReachEveryGroupInOrder) {
    MakeTwoGroups();
    Controller().NotifyGroups(names::HashedName("PAID"));
    // Taking a heart arrives at each group as AddPatience with -1.
    Controller().RemoveHeartFromAllGroups();
    Controller().Render(math::Vec2(0.5f, 0.25f), 2.0f);
    // These calls go oldest group first, unlike Tick, which runs from the newest to the oldest.
    EXPECT_EQ(m_Script.journal, (Names{"g1.OnNotify PAID", "g2.OnNotify PAID", "g1.AddPatience -1", "g2.AddPatience -1",
                                       "g1.RenderBubble 0.500000,0.250000 2.000000",
                                       "g2.RenderBubble 0.500000,0.250000 2.000000"}));

    // The groups' debug drawing waits for its switch.
    m_Script.journal.clear();
    Controller().RenderDebug(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(m_Script.journal.empty());
    GetDebugSwitch() = true;
    Controller().RenderDebug(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(m_Script.journal, (Names{"g1.RenderDebug 0.000000,0.000000 1.000000",
                                       "g2.RenderDebug 0.000000,0.000000 1.000000"}));
}

TEST_F(QueriesTest, RefillStockAndStartingPatienceFollowTheDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t stock;
        float patience;
    };
    // Stock falls by one per step of difficulty, from 6 to 5 to 4, while patience drops once, from
    // 1.0 to 0.8, and stays there.
    for (const Case& c : {Case{0, 6, 1.0f}, Case{1, 5, 0.8f}, Case{2, 4, 0.8f}}) {
        SCOPED_TRACE(c.difficulty);
        m_Level->UseDifficulty(c.difficulty);
        EXPECT_EQ(Controller().GetRefillStock(), c.stock);
        EXPECT_FLOAT_EQ(Controller().GetStartPatienceFactor(), c.patience);
    }
}

TEST_F(QueriesTest, UnlockEffectsWaitAtTheObjectsPointsUntilPlayed) {
    // The tile size is set before the props are placed, since their positions in level units
    // depend on it.
    m_Level->UseTileSize(0.1f);
    wvh::WVHProp a(m_Level.get());
    wvh::WVHProp b(m_Level.get());
    ASSERT_TRUE(a.SetTilePosition(2, 3));
    ASSERT_TRUE(b.SetTilePosition(5, 1));
    Controller().QueueUnlockEffect(&a);
    Controller().QueueUnlockEffect(&b);
    // A null object is accepted and adds nothing, so the list below holds two points rather than
    // three.
    Controller().QueueUnlockEffect(nullptr);
    // This refers to the controller's own list, so it is empty once the effects have played and
    // must not be indexed after that.
    const std::vector<math::Vec2>& positions = Controller().UnlockPositions();
    ASSERT_EQ(positions.size(), 2u);
    // The effect's point lies 0.02 level units from the object's position on both axes.
    EXPECT_FLOAT_EQ(positions[0].x, a.GetPosition().x + 0.02f);
    EXPECT_FLOAT_EQ(positions[0].y, a.GetPosition().y + 0.02f);
    EXPECT_FLOAT_EQ(positions[1].x, b.GetPosition().x + 0.02f);
    EXPECT_FLOAT_EQ(positions[1].y, b.GetPosition().y + 0.02f);
    Controller().PlayUnlockEffects();
    EXPECT_TRUE(Controller().UnlockPositions().empty());
}

// The framework's own factory (none installed) makes the level layer's classes for a level
// of this layer, and none for any other level.
TEST(ControllerFactoryTest, TheFrameworkFactoryMakesTheLevelLayersControllerAndGroups) {
    // This test has no fixture to clear the factory for it, so it makes sure itself that none is
    // installed.
    wvh::WVHConfig::SetInstance(nullptr);
    wvh::WVHLevel level;
    auto* own = dynamic_cast<wvh::WVHController*>(level.GetController());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetLevel(), &level);
    EXPECT_EQ(wvh::WVHController::Of(&level), own);
    EXPECT_EQ(wvh::WVHController::Of(nullptr), nullptr);

    wvh::WVHConfig framework;
    // Calling the factory directly gives a second controller, owned by this test and separate from
    // the level's own. The level is declared earlier and so outlives both it and the group below.
    std::unique_ptr<wvh::WVHControllerBase> controller = framework.CreateController(&level);
    auto* made = dynamic_cast<wvh::WVHController*>(controller.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetLevel(), &level);
    std::unique_ptr<wvh::WVHCustomerGroupBase> group = framework.CreateCustomerGroup(&level);
    auto* customers = dynamic_cast<wvh::WVHCustomerGroup*>(group.get());
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->GetLevel(), &level);

    testsupport::StandInLevel other;
    EXPECT_EQ(framework.CreateController(&other), nullptr);
    // The framework makes no group for a foreign level, whereas ControlConfig would still make a
    // TestGroup, with a null level.
    EXPECT_EQ(framework.CreateCustomerGroup(&other), nullptr);
    EXPECT_EQ(wvh::WVHController::Of(&other), nullptr);
}

}  // namespace
}  // namespace controltest
