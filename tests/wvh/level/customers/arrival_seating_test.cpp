// How a party arrives: its size against the table's seats, the seat each member takes, the
// half-second steps between the members setting off, the action sets they get; the take-out
// customer refused while every queue is full; and the reservation afterwards: action sets
// aimed at the table, a new reservation with its seats, and which props a group uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/random.h"
#include "tests/wvh/level/customers/arrival_fixture.h"
#include "wvh/objects/actions/wvh_action.h"

namespace arrivaltest {
namespace {

using SeatingTest = ArrivalTest;

// "keyword@prop kind" for every queued action of the actor ("-" for no prop).
std::vector<std::string> QueuedActions(const wvh::WVHActor& actor) {
    std::vector<std::string> out;
    for (const auto& action : actor.GetActionQueue()) {
        const wvh::WVHProp* prop = action->GetProp();
        out.push_back(action->GetKeyword().name + "@" + (prop ? prop->GetDataName() : std::string("-")));
    }
    return out;
}

TEST_F(SeatingTest, APartyIsNeverLargerThanItsTable) {
    wvh::WVHTableGroup* table = TableGroup("g1", 2, {5, 5});
    bool threeDrawn = false;
    for (uint32_t seed = 1; seed <= 16; seed += 2) {
        math::Random copy(seed);
        threeDrawn = threeDrawn || copy.RangeInt(2, 3) == 3;
        math::Random::Instance().Seed(seed);
        auto group = Group();
        ASSERT_TRUE(group->Init("Pair", names::HashedName("Table"))) << seed;
        EXPECT_EQ(group->GetMembers().size(), 2u) << seed;
        group->SetTableReservation(nullptr, false);
    }
    EXPECT_TRUE(threeDrawn) << "some seed should have drawn a party of three";
    EXPECT_FALSE(table->m_Taken);
}

// Members take the free seat lowest on the screen (the largest row above 0), the first of
// equals; with no free seat below row 0 left, the first seat of the group, taken or not.
TEST_F(SeatingTest, MembersTakeSeatsByRowAndSetOffHalfASecondApart) {
    struct Case {
        std::vector<int32_t> rows;
        std::vector<size_t> seats;  // index of each member's seat in the group's list
    };
    int32_t column = 0;
    for (const Case& c : {Case{{4, 6, 6}, {1, 2, 0}}, Case{{0, 0, 0}, {0, 0, 0}}, Case{{6, 0, 3}, {0, 2, 0}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.rows));
        const std::string name = "g" + std::to_string(column);
        wvh::WVHTableGroup* table = TableGroup(name, column, c.rows);
        column += 3;
        auto group = Group();
        ASSERT_TRUE(group->Init("Trio", names::HashedName("Table")));
        ASSERT_EQ(group->GetTable(), table);
        const auto& members = group->GetMembers();
        ASSERT_EQ(members.size(), 3u);
        for (size_t i = 0; i < members.size(); ++i) {
            SCOPED_TRACE(i);
            const wvh::WVHActor& actor = *members[i].actor;
            EXPECT_EQ(members[i].seat, table->m_Seats[c.seats[i]]);
            EXPECT_EQ(members[i].state, names::HashedName("new"));
            EXPECT_FLOAT_EQ(actor.GetStartDelay(), 0.5f * static_cast<float>(i));
            EXPECT_EQ(actor.GetTileX(), kSpawnX);
            EXPECT_EQ(actor.GetTileY(), kSpawnY);
            // Only kinds that exist are made ("Nobody" is skipped).
            EXPECT_TRUE(actor.GetDataName() == "Guest" || actor.GetDataName() == "Guest2") << actor.GetDataName();
            EXPECT_EQ(QueuedActions(actor), (std::vector<std::string>{"glow@Chair", "show_actor@Table"}));
            EXPECT_EQ(actor.GetActionQueue().front()->GetProp(), members[i].seat);
            EXPECT_EQ(actor.GetActionQueue().back()->GetProp(), table->m_Table);
        }
        // The table stays taken, so the next case's group finds only its own.
    }
}

TEST_F(SeatingTest, NoFreeTableMeansNoGroupAndNoMessage) {
    wvh::WVHTableGroup* table = TableGroup("g1", 2, {5, 5, 5});
    table->m_Taken = true;
    auto group = Group();
    EXPECT_FALSE(group->Init("Pair", names::HashedName("Table")));
    EXPECT_TRUE(group->LackedRoom()) << "the shop is full, the data is fine";
    EXPECT_EQ(CountLiveActors(), 0);
    EXPECT_TRUE(table->m_Taken) << "somebody else's reservation stays";
}

// A take-out customer joins a queue; the level refuses one while every queue is full (a
// queue holding the stage's MaxQueue customers, 2 here), and none is left standing then.
TEST_F(SeatingTest, ATakeoutCustomerComesOnlyWhileAQueueHasRoom) {
    Prop("Counter", 4, 4, "t1");
    struct Case {
        std::vector<int32_t> waiting;
        bool comes;
    };
    for (const Case& c : {Case{{}, false}, Case{{2, 2}, false}, Case{{3, 2}, false}, Case{{2, 1}, true}}) {
        SCOPED_TRACE(::testing::PrintToString(c.waiting));
        level.GetWaypoints(names::HashedName("QUEUE_SPOT")).clear();
        QueueSpots(c.waiting);
        const int32_t before = CountLiveActors();
        auto group = Group();
        EXPECT_EQ(group->Init("Single", names::HashedName("Counter")), c.comes);
        EXPECT_TRUE(group->IsTakeout());
        EXPECT_EQ(group->GetTable(), nullptr);
        EXPECT_EQ(CountLiveActors(), before + (c.comes ? 1 : 0));
        if (!c.comes) {
            EXPECT_TRUE(group->GetMembers().empty());
            EXPECT_EQ(group->LackedRoom(), !c.waiting.empty()) << "a full queue is a busy shop; no queue, the data's fault";
            continue;
        }
        ASSERT_EQ(group->GetMembers().size(), 1u);
        const wvh::WVHCustomerGroupBase::Member& member = group->GetMembers().front();
        EXPECT_EQ(member.seat, nullptr);
        EXPECT_EQ(member.actor->GetTileX(), kSpawnX);
        EXPECT_EQ(member.actor->GetTileY(), kSpawnY);
        EXPECT_EQ(QueuedActions(*member.actor), (std::vector<std::string>{"hide_actor@-"}));
        EXPECT_FLOAT_EQ(group->GetWorkTime(), group->GetInfo().workCycle);
    }
}

TEST_F(SeatingTest, CustomerActionsReplaceEveryQueueAndAimAtTheTable) {
    wvh::WVHTableGroup* table = TableGroup("g1", 2, {5, 5, 5});
    Prop("Counter", 6, 6, "t1");
    QueueSpots({0});
    auto seated = Group();
    ASSERT_TRUE(seated->Init("Trio", names::HashedName("Table")));
    auto takeout = Group();
    ASSERT_TRUE(takeout->Init("Single", names::HashedName("Counter")));

    seated->SetCustomerActions("hide_actor");
    takeout->SetCustomerActions("show_actor");
    for (const auto& member : seated->GetMembers())
        EXPECT_EQ(QueuedActions(*member.actor), (std::vector<std::string>{"hide_actor@Table"}));
    EXPECT_EQ(QueuedActions(*takeout->GetMembers().front().actor), (std::vector<std::string>{"show_actor@-"}));

    // Once the take-out customer has a table, later sets are aimed at it.
    takeout->SetTableReservation(table, false);
    takeout->SetCustomerActions("glow");
    EXPECT_EQ(QueuedActions(*takeout->GetMembers().front().actor), (std::vector<std::string>{"glow@Table"}));
}

// Assigning seats used to hand member i seat i even past the reservation's last seat.
TEST_F(SeatingTest, ANewReservationSeatsMembersOnlyWhileSeatsLast) {
    wvh::WVHTableGroup* first = TableGroup("g1", 0, {5, 5, 5});
    wvh::WVHTableGroup* second = TableGroup("g2", 4, {7, 7}, "Bar");
    auto group = Group();
    ASSERT_TRUE(group->Init("Trio", names::HashedName("Table")));
    ASSERT_EQ(group->GetTable(), first);

    group->SetTableReservation(second, true);
    EXPECT_FALSE(first->m_Taken);
    EXPECT_TRUE(second->m_Taken);
    EXPECT_EQ(group->GetTable(), second);
    const auto& members = group->GetMembers();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].seat, second->m_Seats[0]);
    EXPECT_EQ(members[1].seat, second->m_Seats[1]);
    EXPECT_EQ(members[2].seat, nullptr);

    // Without assigning, the reservation is only remembered: not taken, seats unchanged.
    group->SetTableReservation(first, false);
    EXPECT_FALSE(second->m_Taken);
    EXPECT_FALSE(first->m_Taken);
    EXPECT_EQ(members[0].seat, second->m_Seats[0]);

    group->SetTableReservation(nullptr, true);
    EXPECT_EQ(group->GetTable(), nullptr);
    EXPECT_FALSE(first->m_Taken);
}

TEST_F(SeatingTest, AGroupUsesTheTableAndSeatsOfItsReservationOnly) {
    wvh::WVHTableGroup* mine = TableGroup("g1", 0, {5, 5, 5});
    wvh::WVHTableGroup* other = TableGroup("g2", 4, {7, 7}, "Bar");
    wvh::WVHProp* counter = Prop("Counter", 8, 8, "t1");
    QueueSpots({0});
    auto seated = Group();
    ASSERT_TRUE(seated->Init("Trio", names::HashedName("Table")));
    auto takeout = Group();
    ASSERT_TRUE(takeout->Init("Single", names::HashedName("Counter")));

    struct Case {
        const wvh::WVHCustomerGroup* group;
        const wvh::WVHProp* prop;
        bool uses;
    };
    for (const Case& c : {
             Case{seated.get(), mine->m_Seats[1], true},
             Case{seated.get(), mine->m_Table, true},
             Case{seated.get(), other->m_Table, false},
             Case{seated.get(), other->m_Seats[0], false},
             Case{seated.get(), nullptr, false},
             Case{takeout.get(), counter, false},
             Case{takeout.get(), mine->m_Seats[0], false},
         }) {
        EXPECT_EQ(c.group->UsesProp(c.prop), c.uses)
            << (c.group == seated.get() ? "seated " : "take-out ") << (c.prop ? c.prop->GetDataName() : "none");
    }
}

}  // namespace
}  // namespace arrivaltest
