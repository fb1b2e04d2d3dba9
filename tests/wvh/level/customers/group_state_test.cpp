// The group state follows its members once they all agree, and each new state's entry actions
// run once: the order shown on WAITING, the payment bubble, the table cleared for the work,
// the leader's paying ended, the table freed on failure and the group dissolved when done.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time/clock.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/level/customers/group_fixture.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace grouptest {
namespace {

namespace state = wvh::customer_state;

TEST_F(GroupTest, MemberStatesAreSetByActorAndAnEmptyNameHashesToMinusOne) {
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    wvh::WVHActor* friendly = Actor("Friend", 3, 2);
    // The stranger is made from the same "Guest" data as the first member, so a look-up by name
    // instead of by actor would wrongly find that member.
    wvh::WVHActor* stranger = Actor("Guest", 5, 5);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(stranger, nullptr);
    group->AddMember(guest);
    group->AddMember(friendly);

    // The hash ignores letter case while the name is kept as it was written, so "Working" equals
    // WORKING by hash only. State comparisons should therefore use the hash.
    group->SetMemberState(friendly, "Working");
    EXPECT_EQ(group->GetMembers()[1].state.hash, state::WORKING().hash);
    EXPECT_EQ(group->GetMembers()[1].state.name, "Working");
    EXPECT_EQ(group->GetMembers()[0].state.name, "new");

    // An actor outside the group is passed over without touching either member.
    group->SetMemberState(stranger, "DONE");
    EXPECT_EQ(group->GetMembers()[0].state.name, "new");
    EXPECT_EQ(group->GetMembers()[1].state.name, "Working");

    group->SetMemberState(guest, "");
    EXPECT_EQ(group->GetMembers()[0].state.hash, -1);

    group->SetAllMembersState(state::PAID());
    for (const auto& member : group->GetMembers()) EXPECT_EQ(member.state.hash, state::PAID().hash);
}

TEST_F(GroupTest, TheGroupStateFollowsOnlyWhenAllMembersAgreeAndWaitingShowsTheOrder) {
    // The time source is a lambda without captures, so the time it reads has to be static. The
    // separate assignment resets it if the test runs again in the same process.
    static double now = 0.0;
    now = 0.0;
    util::Clock::Instance().SetTimeSource([] { return now; });
    util::Clock::Instance().GetTime();  // the origin
    // The clock counts from its first reading, made just above at 0. Moving the time on only now
    // makes the order's stamp come out as 42.5; set before that reading, it would become the
    // origin itself.
    now = 42.5;
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    wvh::WVHActor* friendly = Actor("Friend", 3, 2);
    wvh::WVHProp* table = Prop("Table1", 2, 3);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(table, nullptr);
    wvh::WVHTableGroup reservation;
    reservation.m_Table = table;
    reservation.m_Taken = true;
    group->UseTable(&reservation);
    group->AddMember(guest);
    group->AddMember(friendly);
    group->SetOrder({"Tea", "Cake"});
    group->SetProvided({Item("Flour"), Item("Egg")});

    // One member waits and the other does not, so the group has to stay in START, with no bubble
    // and nothing on the table.
    Start(guest, "service");  // "waiting"; the friend is still "new"
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::START().hash);
    EXPECT_EQ(group->GetBubble(), nullptr);
    EXPECT_EQ(table->GetPlacedObject(), nullptr);

    // The two members now hold "waiting" and "WAITING", which agree because states are compared by
    // hash.
    group->SetMemberState(friendly, "WAITING");
    // The update returns the new state and has already run its entry actions: the order bubble,
    // the first provided item placed on the table, and the time stamp.
    EXPECT_EQ(group->UpdateGroupState().hash, state::WAITING().hash);
    ASSERT_EQ(group->orderBubbles.size(), 1u);
    EXPECT_EQ(group->orderBubbles[0], (std::vector<std::string>{"tea_cup", "cake_slice"}));
    EXPECT_NE(dynamic_cast<wvh::WVHBubble*>(group->GetBubble()), nullptr);
    EXPECT_EQ(table->GetPlacedObject(), Item("Flour"));
    EXPECT_FLOAT_EQ(group->GetOrderShownTime(), 42.5f);

    // Once per change: agreeing again changes nothing.
    group->Tick(0.0f);
    EXPECT_EQ(group->orderBubbles.size(), 1u);
    // The clock is a singleton, so the test's time source is taken out again before other tests
    // read it.
    util::Clock::Instance().SetTimeSource({});
}

TEST_F(GroupTest, WaitingWithoutAnOrderOrTableShowsNothing) {
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest, "waiting");
    // The state change does not depend on having anything to show. With no order there is no
    // bubble and the order time stays 0, and the provided item has nowhere to go.
    group->SetProvided({Item("Flour")});  // no table to put it on
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::WAITING().hash);
    EXPECT_TRUE(group->orderBubbles.empty());
    EXPECT_EQ(group->GetBubble(), nullptr);
    EXPECT_FLOAT_EQ(group->GetOrderShownTime(), 0.0f);
}

TEST_F(GroupTest, AGroupWithoutMembersKeepsItsState) {
    EXPECT_EQ(group->UpdateGroupState().hash, state::START().hash);
    // An empty group has nobody to carry the new state, and an empty member list must not count as
    // agreement, so START remains.
    group->SetAllMembersState(state::FAILURE());
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::START().hash);
}

TEST_F(GroupTest, ServiceableOutsideTheBusyStates) {
    struct Case {
        const char* state;
        bool serviceable;
    };
    // The busy states are the exceptions: WORKING, WAITING_TO_PAY, WAITING_IN_QUEUE, PAID and
    // FAILURE. A state the game does not know, such as made_up_state, counts as serviceable, and
    // letter case makes no difference.
    const Case cases[] = {
        {"START", true},           {"new", true},
        {"waiting", true},         {"WAITING_PROP", true},
        {"WORK_DONE", true},       {"DONE", true},
        {"made_up_state", true},   {"WORKING", false},
        {"waiting_to_pay", false}, {"WAITING_IN_QUEUE", false},
        {"PAID", false},           {"FAILURE", false},
    };
    for (const Case& c : cases) {
        TestGroup tested(level.get());
        wvh::WVHActor* guest = Actor("Guest", 1, 1);
        ASSERT_NE(guest, nullptr);
        // A single member always agrees with itself, so one update gives the group this state,
        // with the name spelled as in the case.
        tested.AddMember(guest, c.state);
        tested.UpdateGroupState();
        EXPECT_EQ(tested.GetGroupState().name, c.state);
        EXPECT_EQ(tested.IsServiceable(), c.serviceable) << c.state;
        guest->RequestRemove();
    }
}

TEST_F(GroupTest, WorkingClearsTheTableAndATakeoutGroupHasNoneToClear) {
    for (const bool seated : {true, false}) {
        TestGroup tested(level.get());
        wvh::WVHActor* guest = Actor("Guest", 1, 1);
        wvh::WVHProp* table = Prop("Table1", 2, 1);
        ASSERT_NE(guest, nullptr);
        ASSERT_NE(table, nullptr);
        table->SetPlacedObject(Item("Flour"));
        wvh::WVHTableGroup reservation;
        reservation.m_Table = table;
        // In the take-out round the table exists and holds Flour but the group has no reservation
        // for it, so entering WORKING must leave the item where it is.
        if (seated) tested.UseTable(&reservation);
        tested.AddMember(guest, "WORKING");
        tested.Tick(0.0f);
        EXPECT_EQ(tested.GetGroupState().hash, state::WORKING().hash);
        EXPECT_EQ(table->GetPlacedObject(), seated ? nullptr : Item("Flour")) << (seated ? "seated" : "take-out");
    }
}

TEST_F(GroupTest, PayingShowsThePaymentBubbleTheControllerTakesThePaidNoticeAndPaidEndsThePaying) {
    wvh::WVHActor* leader = Actor("Guest", 2, 2);
    wvh::WVHActor* friendly = Actor("Friend", 3, 2);
    wvh::WVHProp* takeout = Prop("Counter", 2, 3);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(takeout, nullptr);
    controller->RegisterTable("takeout", takeout);
    group->AddMember(leader);
    group->AddMember(friendly);
    auto owned = std::make_unique<testsupport::RecordingBubble>();
    group->SetBubble(std::move(owned), false);

    // Before paying, "PAID" means nothing to the group.
    group->OnNotify(names::HashedName("PAID"));
    EXPECT_TRUE(controller->payments.empty());

    Start(leader, "paying");  // sets every member WAITING_TO_PAY
    wvh::WVHAction* paying = leader->GetCurrentAction();
    ASSERT_NE(paying, nullptr);
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::WAITING_TO_PAY().hash);
    EXPECT_NE(dynamic_cast<wvh::WVHBubble*>(group->GetBubble()), nullptr) << "the payment bubble replaces the old one";
    EXPECT_FALSE(group->IsServiceable());

    group->OnNotify(names::HashedName("CLOSED"));
    EXPECT_TRUE(controller->payments.empty());
    // The notice is matched without regard to case. It hands the group to the controller, yet the
    // leader's action goes on until the group itself enters PAID.
    group->OnNotify(names::HashedName("paid"));
    EXPECT_EQ(controller->payments, (std::vector<wvh::WVHCustomerGroup*>{group.get()}));

    EXPECT_FALSE(paying->IsDone());
    // The test plays the part of whoever confirms the payment. Entering PAID then ends the
    // leader's action by interrupting it, which is why both IsDone and IsInterrupted hold.
    group->SetAllMembersState(state::PAID());
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::PAID().hash);
    EXPECT_TRUE(paying->IsDone());
    EXPECT_TRUE(paying->IsInterrupted());
    // The group has left WAITING_TO_PAY, so a repeated notice must not be booked as a second
    // payment.
    group->OnNotify(names::HashedName("PAID"));
    EXPECT_EQ(controller->payments.size(), 1u);
}

TEST_F(GroupTest, PaidLeavesALeaderThatIsNotPayingAlone) {
    wvh::WVHActor* leader = Actor("Guest", 2, 2);
    ASSERT_NE(leader, nullptr);
    group->AddMember(leader, "PAID");
    Start(leader, "service");
    wvh::WVHAction* waiting = leader->GetCurrentAction();
    ASSERT_NE(waiting, nullptr);
    // Starting the service action moved the member to "waiting", so PAID has to be set again
    // before the tick.
    group->SetAllMembersState(state::PAID());
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::PAID().hash);
    // Entering PAID ends a leader's action only if it is the paying one; another action in
    // progress is left running.
    EXPECT_FALSE(waiting->IsDone());
}

TEST_F(GroupTest, FailureFreesTheTableAndDoneDissolvesTheGroup) {
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    wvh::WVHActor* friendly = Actor("Friend", 3, 2);
    wvh::WVHProp* tableProp = Prop("Table1", 2, 3);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(tableProp, nullptr);
    // The table is registered with the controller because freeing it on failure goes through
    // there; FailureWithoutAControllerKeepsTheReservation shows the other case.
    wvh::WVHTableGroup* table = controller->RegisterTable("t1", tableProp);
    table->m_Taken = true;
    tableProp->SetPlacedObject(Item("Flour"));
    group->UseTable(table);
    group->AddMember(guest, "waiting");
    group->AddMember(friendly, "waiting");
    group->SetBubble(std::make_unique<testsupport::RecordingBubble>(), false);

    // Failure gives up the table, its placed item and the bubble in one tick, but the members stay
    // in the level, since they still have to walk out.
    group->SetAllMembersState(state::FAILURE());
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::FAILURE().hash);
    EXPECT_FALSE(table->m_Taken);
    EXPECT_EQ(tableProp->GetPlacedObject(), nullptr);
    EXPECT_EQ(group->GetBubble(), nullptr);
    EXPECT_EQ(group->GetTable(), nullptr) << "the failed party walks out without a table";
    EXPECT_FALSE(guest->IsRemoveRequested());

    // DONE is the step that asks for the actors' removal and empties the member list, so the group
    // holds no pointers to actors about to go.
    group->SetAllMembersState(state::DONE());
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::DONE().hash);
    EXPECT_TRUE(group->GetMembers().empty());
    EXPECT_EQ(group->GetTable(), nullptr);
    EXPECT_TRUE(guest->IsRemoveRequested());
    EXPECT_TRUE(friendly->IsRemoveRequested());
}

TEST_F(GroupTest, FailureWithoutAControllerKeepsTheReservation) {
    // Without a controller nobody can free the table: the group still enters FAILURE and must cope
    // with the missing pointer, while the reservation stays taken.
    level->UseController(nullptr);
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    wvh::WVHTableGroup reservation;
    reservation.m_Taken = true;
    group->UseTable(&reservation);
    group->AddMember(guest, "FAILURE");
    group->Tick(0.0f);
    EXPECT_EQ(group->GetGroupState().hash, state::FAILURE().hash);
    EXPECT_TRUE(reservation.m_Taken);
}

TEST_F(GroupTest, ReleaseMembersMarksEveryMemberForRemoval) {
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    wvh::WVHActor* friendly = Actor("Friend", 3, 2);
    wvh::WVHActor* stranger = Actor("Guest", 4, 2);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(stranger, nullptr);
    group->AddMember(guest);
    group->AddMember(friendly);
    // Called directly, this only requests removal and keeps the list, unlike entering DONE, which
    // also empties it. The stranger shows that actors outside the group are not touched.
    group->ReleaseMembers();
    EXPECT_TRUE(guest->IsRemoveRequested());
    EXPECT_TRUE(friendly->IsRemoveRequested());
    EXPECT_FALSE(stranger->IsRemoveRequested());
    EXPECT_EQ(group->GetMembers().size(), 2u) << "the members stay listed";
}

}  // namespace
}  // namespace grouptest
