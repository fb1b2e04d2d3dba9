// The walking actions on the stand-in level: targets and their failures, the walk's timing
// against the engine clock (pauses, time scale), the access spot of a prop and the cashier
// queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/time/clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/actor/actor_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_goto.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

class WalkTest : public actortest::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        util::Clock::Instance().SetTimeSource([this] { return m_now; });
        const std::string layout = WriteFile(
            "walk_layout.lua",
            "Layout = { OriginX = 0, OriginY = 0, TileWidth = 0.05, TileHeight = 0.04, MaxQueue = 3, QueueDir = 'up',\n"
            "  Tiles = '11111|11111|11111|11111|11111|11111|11111|11111',\n"
            "  Waypoints = { { Kind = 'QUEUE_SPOT', x = 2, y = 7, Number = 1 } } }");
        ASSERT_TRUE(level.LoadLayout(layout));
        WriteFile("infos/actors.lua",
                  "Actors = { { Name = 'Bob', BoneRig = 'plain' },\n"
                  "  { Name = 'Stomper', BoneRig = 'plain', FootstepsSound = 'steps' } }\n");
        wvh::WVHActorData::Instance().Load();
    }
    void TearDown() override {
        util::Clock::Instance().SetTimeSource({});
        ActorTest::TearDown();
    }

    // Frames of 0.05 s of clock time for that long.
    void Run(wvh::WVHActor& actor, float seconds) {
        for (float spent = 0.0f; spent < seconds - 1e-4f; spent += kFrame) {
            m_now += kFrame;
            actor.Tick(kFrame);
        }
    }

    // A walk queued and started (its first tick uses the frame time).
    std::unique_ptr<wvh::WVHActor> StartWalk(const std::string& actions, int x, int y,
                                             const std::string& record = "Bob") {
        auto actor = Make(record, x, y);
        actor->AddActions(actions, nullptr, "test");
        actor->Tick(0.0f);
        return actor;
    }

    static bool IsWalking(const wvh::WVHActor& actor) {
        return actor.GetCurrentAction() && actor.GetCurrentAction()->IsWalk() && !actor.GetCurrentAction()->IsDone();
    }

    static constexpr float kFrame = 0.05f;
    double m_now = 100.0;
};

TEST_F(WalkTest, TargetsThatCannotBeReadFailWithTheirMessage) {
    auto actor = Make("Bob", 1, 1);
    struct Case {
        const char* keyword;
        const char* params;
        const char* message;
    };
    const Case cases[] = {
        {"go_pos", "3", "go_pos[x,y] needs two parameters."},
        {"go_pos", "1,2,3", "go_pos[x,y] needs two parameters."},
        {"go_rel_pos", "", "go_rel_pos[x,y] needs two parameters."},
        {"go_actor", "", "No target actor specified for go_actor?"},
        {"go_actor", "Nobody, 1, 0", "Invalid actor for go_actor Nobody, 1, 0"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(wvh::WVHAction::CreateFromName(c.keyword, actor.get(), c.params, nullptr), nullptr) << c.keyword;
        EXPECT_TRUE(log.Contains(c.message)) << c.keyword << "[" << c.params << "]: " << log.Text();
    }
    // Waypoint walks fail silently without a waypoint of that number.
    EXPECT_EQ(wvh::WVHAction::CreateFromName("go_exit", actor.get(), "", nullptr), nullptr);
    EXPECT_EQ(wvh::WVHAction::CreateFromName("go_wp", actor.get(), "7", nullptr), nullptr);
}

TEST_F(WalkTest, RelativeTargetsCountFromTheActorsTile) {
    auto actor = Make("Bob", 1, 2);
    auto walk = wvh::WVHAction::CreateFromName("go_rel_pos", actor.get(), "2, -1", nullptr);
    ASSERT_NE(walk, nullptr);
    auto* go = static_cast<wvh::WVHGoto*>(walk.get());
    EXPECT_EQ(go->GetTargetX(), 3);
    EXPECT_EQ(go->GetTargetY(), 1);
}

TEST_F(WalkTest, ArrivesAfterOneStepTimePerTile) {
    auto actor = StartWalk("go_pos[3,4]", 0, 0);
    const float step = actor->GetStepTime();
    ASSERT_TRUE(IsWalking(*actor));
    // Seven tiles: not there a frame before seven step times, there a little after.
    Run(*actor, 7 * step - 2 * kFrame);
    EXPECT_TRUE(IsWalking(*actor));
    // A step ends once its timer falls below 0, up to one 0.01 s sub-step late.
    Run(*actor, 5 * kFrame);
    EXPECT_FALSE(IsWalking(*actor));
    EXPECT_EQ(actor->GetTileX(), 3);
    EXPECT_EQ(actor->GetTileY(), 4);
    // The finished walk keeps its path until it is destroyed (with the actor's history).
    auto* graph = static_cast<testsupport::StandInGraph*>(level.GetGraph());
    EXPECT_EQ(graph->CountPaths(), 1u);
    actor.reset();
    EXPECT_EQ(graph->CountPaths(), 0u);
}

TEST_F(WalkTest, FootstepsRunFromTheFirstStepToTheArrival) {
    auto actor = StartWalk("go_pos[2,4]", 2, 2, "Stomper");
    auto* walk = static_cast<wvh::WVHGoto*>(actor->GetCurrentAction());
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->AreFootstepsOn());
    walk->Pause();
    EXPECT_FALSE(walk->AreFootstepsOn());
    walk->Resume();
    EXPECT_TRUE(walk->AreFootstepsOn());
    Run(*actor, 3.0f);
    ASSERT_FALSE(IsWalking(*actor));
    ASSERT_FALSE(actor->GetActionHistory().empty());
    EXPECT_EQ(actor->GetActionHistory().back().get(), walk);
    EXPECT_FALSE(walk->AreFootstepsOn());
    // An actor without footsteps walks silently.
    auto quiet = StartWalk("go_pos[2,4]", 2, 2);
    EXPECT_FALSE(static_cast<wvh::WVHGoto*>(quiet->GetCurrentAction())->AreFootstepsOn());
}

TEST_F(WalkTest, PausedTimeDoesNotCountAndTimeScaleSpeedsTheWalk) {
    auto reference = StartWalk("go_pos[0,7]", 0, 0);
    const float step = reference->GetStepTime();
    reference.reset();

    // Paused for two seconds half-way: the actor stays put and arrives two seconds late.
    auto paused = StartWalk("go_pos[0,7]", 0, 0);
    Run(*paused, 3 * step);
    const math::Vec2 before = paused->GetPosition();
    const int row = paused->GetTileY();
    level.Pause();
    Run(*paused, 2.0f);
    EXPECT_EQ(paused->GetTileY(), row);
    EXPECT_FLOAT_EQ(paused->GetPosition().y, before.y);
    level.Resume();
    Run(*paused, 4 * step - 2 * kFrame);
    EXPECT_TRUE(IsWalking(*paused));
    Run(*paused, 5 * kFrame);
    EXPECT_FALSE(IsWalking(*paused));
    EXPECT_EQ(paused->GetTileY(), 7);
    paused.reset();

    // Time scale 2: seven tiles in three and a half step times of clock time.
    level.SetTimeScale(2.0f);
    auto fast = StartWalk("go_pos[0,7]", 0, 0);
    Run(*fast, 3.5f * step - 2 * kFrame);
    EXPECT_TRUE(IsWalking(*fast));
    Run(*fast, 5 * kFrame);
    EXPECT_FALSE(IsWalking(*fast));
    EXPECT_EQ(fast->GetTileY(), 7);
}

TEST_F(WalkTest, AnInterruptedWalkPlansAgainFromWhereItStopped) {
    auto actor = StartWalk("go_pos[0,7]", 0, 0);
    auto* walk = static_cast<wvh::WVHGoto*>(actor->GetCurrentAction());
    Run(*actor, 2.5f);
    actor->InterruptWith(wvh::WVHAction::CreateFromName("play_anim", actor.get(), "bow", nullptr));
    const int row = actor->GetTileY();
    Run(*actor, 1.0f);
    EXPECT_EQ(actor->GetTileY(), row) << "the actor stands while it bows";
    EXPECT_FALSE(walk->IsPaused());
    actor->OnAnimationFinished();  // the bow ends; the walk starts again next frame
    Run(*actor, 8.0f);
    EXPECT_EQ(actor->GetTileY(), 7);
    EXPECT_FALSE(IsWalking(*actor));
}

TEST_F(WalkTest, AccessSpotOfAProp) {
    // Row 1 of each layout holds the prop at column 2.
    struct Case {
        const char* row;
        const char* dir;
        bool customer;
        int x;
        int y;
    };
    const Case cases[] = {
        {"11x11", "SIDE", false, 1, 1},  // left free, right blocked
        {"11111", "SIDE", false, 1, 1},  // both free: left on a tie
        {"0xx11", "SIDE", false, 3, 1},  // left runs past walls to the edge; right is nearer
        {"11111", "UP", false, 2, 0},    {"11111", "LEFT", false, 1, 1},
        {"11101", "RIGHT", false, 4, 1},  // a tile that cannot be walked on is skipped
        {"11111", "SIDE", true, 2, 1},    // customers use the prop's tile
        {"11111", "NONE", false, 2, 1},
    };
    for (const Case& c : cases) {
        const std::string layout = WriteFile(
            "access.lua", std::string("Layout = { OriginX = 0, OriginY = 0, TileWidth = 0.05, TileHeight = 0.04, "
                                      "Tiles = '11111|") +
                              c.row + "|11111' }");
        ASSERT_TRUE(level.LoadLayout(layout));
        int x = 2;
        int y = 1;
        wvh::WVHGotoHere::FindAccessSpot(level, c.dir, c.customer, x, y);
        EXPECT_EQ(x, c.x) << c.row << " " << c.dir;
        EXPECT_EQ(y, c.y) << c.row << " " << c.dir;
    }
}

TEST_F(WalkTest, GoHereWithoutAPropIsDoneAtOnce) {
    auto actor = Make("Bob", 1, 1);
    auto walk = wvh::WVHAction::CreateFromName("go_here", actor.get(), "1, 1", nullptr);
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->IsDone());
}

// Props of the level for the prop walks: kinds "Counter" (logic "cashier", access from the
// left) and "Shelf" (no logic, access from below), placed as the level places them.
class PropWalkTest : public WalkTest {
protected:
    void SetUp() override {
        WalkTest::SetUp();
        WriteFile("infos/propstates.lua", "PropStates = { { Name = 'idle' } }\n");
        WriteFile("infos/props.lua",
                  "Props = { { Name = 'Counter', States = 'idle', ActiveLogic = 'cashier', AccessDir = 'LEFT' },\n"
                  "  { Name = 'Shelf', States = 'idle', AccessDir = 'DOWN' } }\n");
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHPropData::Instance().Load();
    }
    wvh::WVHProp* Place(const std::string& kind, int x, int y) {
        auto ownedProp = std::make_unique<wvh::WVHProp>(&level);
        auto* prop = ownedProp.get();
        prop->SetTypeName("PROP");
        prop->SetTilePosition(x, y);
        EXPECT_TRUE(prop->Init(kind));
        level.AddObject(std::move(ownedProp));
        return prop;
    }
};

TEST_F(PropWalkTest, GoPropFindsByLogicThenByKind) {
    Place("Counter", 3, 2);
    Place("Shelf", 1, 5);
    auto actor = Make("Bob", 0, 0);
    struct Case {
        const char* params;
        int x, y;
    };
    for (const Case& c : {Case{"cashier", 3, 2}, Case{" Shelf ", 1, 5}, Case{"counter", 3, 2}}) {
        auto walk = wvh::WVHAction::CreateFromName("go_prop", actor.get(), c.params, nullptr);
        ASSERT_NE(walk, nullptr) << c.params;
        auto* go = static_cast<wvh::WVHGoto*>(walk.get());
        EXPECT_EQ(go->GetTargetX(), c.x) << c.params;
        EXPECT_EQ(go->GetTargetY(), c.y) << c.params;
    }
    EXPECT_EQ(wvh::WVHAction::CreateFromName("go_prop", actor.get(), "Oven", nullptr), nullptr);
    EXPECT_EQ(wvh::WVHAction::CreateFromName("go_prop", actor.get(), "", nullptr), nullptr);
}

TEST_F(PropWalkTest, GoHereWalksToTheIssuingPropsAccessSpot) {
    wvh::WVHProp* counter = Place("Counter", 3, 2);
    wvh::WVHProp* shelf = Place("Shelf", 1, 5);
    struct Case {
        wvh::WVHProp* prop;
        const char* params;
        int x, y;
    };
    for (const Case& c : {Case{counter, "", 2, 2}, Case{counter, "0, 1", 2, 3}, Case{shelf, "1, 0", 2, 6}}) {
        auto actor = Make("Bob", 0, 0);
        actor->AddActions(std::string("go_here[") + c.params + "]", c.prop, "test");
        actor->Tick(0.0f);
        ASSERT_TRUE(IsWalking(*actor)) << c.params;
        Run(*actor, 10.0f);
        EXPECT_FALSE(actor->GetCurrentAction()) << c.params;
        EXPECT_EQ(actor->GetTileX(), c.x) << c.params;
        EXPECT_EQ(actor->GetTileY(), c.y) << c.params;
    }
}

TEST_F(WalkTest, CashierQueueIsJoinedOnceAndASecondIsRefused) {
    auto actor = StartWalk("go_cashier", 2, 0);
    Run(*actor, kFrame);
    wvh::WVHWPBase* spot = level.GetWaypoints(names::HashedName("QUEUE_SPOT")).front().get();
    EXPECT_EQ(actor->GetWaypoint(), spot);
    auto* walk = static_cast<wvh::WVHGoto*>(actor->GetCurrentAction());
    int x = 0;
    int y = 0;
    spot->GetQueuePosition(actor.get(), x, y);
    EXPECT_EQ(walk->GetTargetX(), x);
    EXPECT_EQ(walk->GetTargetY(), y);
    EXPECT_EQ(wvh::WVHAction::CreateFromName("go_cashier", actor.get(), "", nullptr), nullptr);

    // First in its queue at its place: the walk ends and the actor waits there.
    Run(*actor, 10.0f);
    EXPECT_EQ(actor->GetTileX(), x);
    EXPECT_EQ(actor->GetTileY(), y);
}

TEST_F(WalkTest, CashierQueueGivesTheGroupATableAndTheSetItsProp) {
    testsupport::StandInController controller;
    testsupport::StandInCustomerGroup group;
    wvh::WVHTableGroup table;
    // An uninitialised prop: only its identity matters here.
    wvh::WVHProp tableProp(&level);
    table.m_Table = &tableProp;
    controller.freeTable = &table;
    level.SetController(&controller);
    auto actor = Make("Bob", 2, 5);
    group.AddMember(actor.get());
    controller.groups.push_back(&group);

    actor->AddActions("go_cashier, loop_anim[bow]", nullptr, "test");
    actor->Tick(0.0f);
    Run(*actor, kFrame);
    EXPECT_EQ(group.UpdateGroupState(), names::HashedName("WAITING_IN_QUEUE"));
    EXPECT_EQ(group.GetTable(), nullptr);
    Run(*actor, 3.0f);
    EXPECT_EQ(group.GetTable(), &table);
    ASSERT_NE(actor->GetCurrentAction(), nullptr);
    EXPECT_EQ(actor->GetCurrentAction()->GetKeyword(), names::HashedName("loop_anim"));
    EXPECT_EQ(actor->GetCurrentAction()->GetProp(), table.m_Table);
    level.SetController(nullptr);
}

}  // namespace
