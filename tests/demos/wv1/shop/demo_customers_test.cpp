// Two minutes of the demo shop with nobody serving: stage "demo_01" from a copy of the game's
// data folder, the level's own controller and customer groups (the framework factory's),
// stepped at 30 frames a second, the level's frame first and then the controller's. Every
// group that comes must walk in and sit down at its table, order, wait until its patience
// has run down heart by heart, fail, leave the shop and give its table back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/demos/wv1/shop/demo_run_fixture.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace demo_customers_test {

namespace state = wvh::customer_state;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFrames = 120 * 30;
// Spawning stops after half a minute, when every table has had its group: a visit without
// service (a walk of up to twenty seconds in, 48 s of patience on easy, the walk out) then
// ends within the run, and the shop is empty at its end.
constexpr int kLastSpawnFrame = 30 * 30;

// What the run saw of one group. The group and its actors are only followed while the group
// is in the controller's list; afterwards the pointers are compared, never followed.
struct GroupLife {
    const wvh::WVHCustomerGroup* group = nullptr;
    const wvh::WVHActor* leader = nullptr;
    std::vector<wvh::WVHActor*> actors;
    wvh::WVHTableGroup* table = nullptr;
    float spawned = 0.0f;
    float left = -1.0f;
    std::vector<bool> reachedSeat;
    bool tableOccupied = false;
    size_t orderSize = 0;
    bool orderBubbleWhileWaiting = false;
    std::vector<int32_t> hearts;  // each change of the heart count, in order
    bool failed = false;
    bool tableFreeOnFailure = false;
    bool bubbleAtLastSight = false;
    bool membersMarkedWhenLeft = false;
};

class DemoCustomers : public wvhtest::DemoRunFixture {
protected:
    bool InLevel(const wvh::WVHObj* object) {
        for (const wvh::WVHObj* present : m_Level->GetObjects())
            if (present == object) return true;
        return false;
    }

    // The groups that left the controller's list in this frame: their members must be marked
    // for removal (they are swept at the level's next frame).
    void NoteDepartures(const std::vector<wvh::WVHCustomerGroup*>& groups, float now) {
        for (GroupLife& life : m_lives) {
            if (life.left >= 0.0f) continue;
            const bool present = std::any_of(groups.begin(), groups.end(), [&](const wvh::WVHCustomerGroup* group) {
                return group == life.group && !group->GetMembers().empty() &&
                       group->GetMembers().front().actor == life.leader;
            });
            if (present) continue;
            life.left = now;
            life.membersMarkedWhenLeft = true;
            for (wvh::WVHActor* actor : life.actors)
                if (!InLevel(actor) || !actor->IsRemoveRequested()) life.membersMarkedWhenLeft = false;
        }
    }

    GroupLife& LifeOf(const wvh::WVHCustomerGroup* group, float now) {
        for (GroupLife& life : m_lives) {
            if (life.left < 0.0f && life.group == group && life.leader == group->GetMembers().front().actor)
                return life;
        }
        GroupLife life;
        life.group = group;
        life.leader = group->GetMembers().front().actor;
        for (const auto& member : group->GetMembers()) life.actors.push_back(member.actor);
        life.table = group->GetTable();
        life.spawned = now;
        life.reachedSeat.assign(group->GetMembers().size(), false);
        life.orderSize = group->GetOrder().size();
        m_lives.push_back(life);
        return m_lives.back();
    }

    void Observe(const wvh::WVHCustomerGroup* group, GroupLife& life) {
        const auto& members = group->GetMembers();
        for (size_t i = 0; i < members.size() && i < life.reachedSeat.size(); ++i) {
            const wvh::WVHProp* seat = members[i].seat;
            if (seat && members[i].actor->GetTileX() == seat->GetTileX() &&
                members[i].actor->GetTileY() == seat->GetTileY())
                life.reachedSeat[i] = true;
        }
        if (life.table && life.table->m_Table) {
            auto* logic = dynamic_cast<wvh::WVHPropLogicTableGroup*>(life.table->m_Table->GetLogic());
            if (logic && logic->GetSeatedCount() > 0) life.tableOccupied = true;
        }
        const names::HashedName& groupState = group->GetGroupState();
        if (groupState.hash == state::WAITING().hash) {
            const auto* bubble = dynamic_cast<const wvh::WVHBubble*>(group->GetBubble());
            if (bubble && !bubble->GetItems().empty()) life.orderBubbleWhileWaiting = true;
        }
        const int32_t hearts = group->GetHearts();
        if (life.hearts.empty() || life.hearts.back() != hearts) life.hearts.push_back(hearts);
        if (groupState.hash == state::FAILURE().hash && !life.failed) {
            life.failed = true;
            life.tableFreeOnFailure = life.table && !life.table->m_Taken;
        }
        life.bubbleAtLastSight = group->GetBubble() != nullptr;
    }

    std::vector<GroupLife> m_lives;
};

TEST_F(DemoCustomers, NobodyServesSoEveryGroupSitsOrdersLosesPatienceFailsAndLeaves) {
    testsupport::LogCapture log;
    ASSERT_TRUE(m_Level->SetStage("demo_01"));
    auto* controller = dynamic_cast<wvh::WVHController*>(m_Level->GetController());
    ASSERT_NE(controller, nullptr);
    ASSERT_FALSE(controller->GetTableGroups().empty());

    size_t mostAtOnce = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame == kLastSpawnFrame) controller->StopSpawning();
        m_seconds += kFrame;
        m_Level->Tick(kFrame);
        controller->Tick(kFrame);
        const float now = static_cast<float>(frame) * kFrame;
        const std::vector<wvh::WVHCustomerGroup*>& groups = controller->GetGroups();
        NoteDepartures(groups, now);
        for (const wvh::WVHCustomerGroup* group : groups) {
            ASSERT_FALSE(group->GetMembers().empty()) << "an empty group is deleted in its frame";
            Observe(group, LifeOf(group, now));
        }
        mostAtOnce = std::max(mostAtOnce, groups.size());
    }

    // Groups came one after another while tables were free, every table in use at once.
    ASSERT_GE(m_lives.size(), 3u);
    EXPECT_EQ(mostAtOnce, 3u);
    EXPECT_LT(m_lives.front().spawned, 0.1f);
    // Each group the controller started was seen, and none was served.
    EXPECT_EQ(controller->GetLostGroupCount(), static_cast<int32_t>(m_lives.size()));
    for (const GroupLife& life : m_lives) {
        SCOPED_TRACE("group spawned at " + std::to_string(life.spawned) + " s");
        ASSERT_NE(life.table, nullptr);
        EXPECT_FALSE(life.actors.empty());
        for (size_t i = 0; i < life.reachedSeat.size(); ++i) EXPECT_TRUE(life.reachedSeat[i]) << "member " << i;
        EXPECT_TRUE(life.tableOccupied);
        EXPECT_GT(life.orderSize, 0u);
        EXPECT_TRUE(life.orderBubbleWhileWaiting);
        // Easy: the group arrives with all five hearts and loses them one at a time.
        std::vector<int32_t> fall;
        for (int32_t hearts = 5; hearts >= 0; --hearts) fall.push_back(hearts);
        EXPECT_EQ(life.hearts, fall);
        EXPECT_TRUE(life.failed);
        EXPECT_TRUE(life.tableFreeOnFailure);
        EXPECT_GE(life.left, 0.0f) << "still in the shop at the end";
        EXPECT_TRUE(life.membersMarkedWhenLeft);
        EXPECT_FALSE(life.bubbleAtLastSight) << "the failed group's bubble closed and went before it left";
    }

    // Nothing in the customers' data or their bubbles is missing. The complaints expected
    // are this headless run's: it loads no fonts, so the prop logics that draw numbers (the tea shelf's stock,
    // the refiller that counts on it, the kiln's progress) cannot start, and the demo has no
    // constants file (the defaults apply).
    const std::vector<std::string> known = {"Unable to load Script from infos/constants.lua",
                                            "unable to initialize object refillable_pickup",
                                            "unable to initialize object refiller",
                                            "unable to initialize object progressive_state_changer",
                                            "Zero sum set of refillable items specified for refiller"};
    ExpectOnlyKnownProblems(log, known);

    // The shop is empty again: no group, no customer, every table free.
    EXPECT_TRUE(controller->GetGroups().empty());
    for (const wvh::WVHObj* object : m_Level->GetObjects()) EXPECT_NE(object->GetDataName(), "Guest");
    for (const wvh::WVHTableGroup* table : controller->GetTableGroups())
        EXPECT_FALSE(table->m_Taken) << table->m_GroupName.name;
}

}  // namespace demo_customers_test
