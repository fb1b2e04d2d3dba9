// After a complete delivery: the work that ends once, for the leader; the finished look left
// on the table; the callbacks that carry the members on; the hand-over after paying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/wvh/level/service/service_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace servicetest {
namespace {

TEST_F(ServiceTest, TheWorkEndsOnceAndOnlyForTheLeader) {
    ReserveTable();
    wvh::WVHActor* guest = nullptr;
    wvh::WVHActor* friendly = nullptr;
    ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));
    // Of the two delivered items only Cake leaves a finished look: it is the one, whatever
    // the draw.
    served->SetDelivered({"Tea", "Cake"});

    group->OnWorkComplete(friendly);
    group->OnWorkComplete(nullptr);
    EXPECT_FALSE(group->IsWorkDone());
    EXPECT_EQ(Queue(guest), "");
    EXPECT_EQ(Queue(friendly), "");

    group->OnWorkComplete(guest);
    EXPECT_TRUE(group->IsWorkDone());
    EXPECT_TRUE(group->GetDelivered().empty());
    EXPECT_EQ(served->FinishedSprite(), "cake_done");
    EXPECT_EQ(Queue(guest), "wait[15], wait[16], OnPaidCompleted");
    EXPECT_EQ(Queue(friendly), "wait[15], wait[]");

    served->SetDelivered({"Scone"});
    group->OnWorkComplete(guest);
    EXPECT_EQ(Queue(guest), "wait[15], wait[16], OnPaidCompleted");
    EXPECT_EQ(group->GetDelivered(), std::vector<std::string>{"Scone"});
}

TEST_F(ServiceTest, WithoutATableTheWorkDoesNotEnd) {
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest);
    served->SetDelivered({"Cake"});
    group->OnWorkComplete(guest);
    EXPECT_FALSE(group->IsWorkDone());
    EXPECT_EQ(Queue(guest), "");
}

TEST_F(ServiceTest, NoFinishedLookWithoutADeliveredItemThatHasOne) {
    ReserveTable();
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest);
    served->SetDelivered({"Tea", "Scone"});
    group->OnWorkComplete(guest);
    EXPECT_TRUE(group->IsWorkDone());
    EXPECT_EQ(served->FinishedSprite(), "");
}

// Only the leader's callback shows the finished look, on the table's item spot (which the
// work had emptied).
TEST_F(ServiceTest, TheLeadersCallbackShowsTheFinishedLookOnTheTable) {
    dir.Write("vanim/table.va1",
              vanimtest::ToVa1({vanimtest::Square("top", "vanim/wood.png", 0.0f, 0.0f, -8.0f, 8.0f),
                                vanimtest::Square("itemplacementx1", "vanim/plate.png", 1.0f, 0.0f, -12.0f, 4.0f)}));
    dir.Write(wvh::WVHPropData::kFileName, "Props = { { Name = 'Table1', States = 'idle', BaseAnim = 'table' } }\n");
    wvh::WVHPropData::Instance().Load();
    bones::VAnimCache::Instance().Clear();
    ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
    wvh::WVHProp* table = ReserveTable();
    bones::VAnimInstance::ObjectData* spot =
        table->GetAnimation().FindObject(wvh::WVHConfig::GetItemPlacementId().hash);
    ASSERT_NE(spot, nullptr);
    wvh::WVHActor* guest = nullptr;
    wvh::WVHActor* friendly = nullptr;
    ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));
    table->SetPlacedObject(Item("Tea"));
    EnterState("WORKING");
    ASSERT_FALSE(spot->IsVisible());
    served->SetDelivered({"Tea", "Cake"});
    group->OnWorkComplete(guest);

    group->OnWorkCompleteNonTakeout(friendly);
    EXPECT_FALSE(spot->IsVisible());
    group->OnWorkCompleteNonTakeout(guest);
    EXPECT_TRUE(spot->IsVisible());
    EXPECT_EQ(spot->GetOverrideImage(), "cake_done");

    // Paid: the table is cleared for the next party.
    group->OnPaidCompleted(guest);
    EXPECT_FALSE(spot->IsVisible());
}

// The members' callbacks run from their queues and reach the group the actor belongs to at
// that moment: none once it has dissolved.
TEST_F(ServiceTest, TheMembersCallbacksRunFromTheirQueues) {
    ReserveTable();
    wvh::WVHActor* guest = nullptr;
    wvh::WVHActor* friendly = nullptr;
    ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));
    logic.onFullOrderDelivered = "";
    logic.onWorking = "wait[0]";
    logic.onWorkDone = "";
    logic.onPay = "wait[0]";
    logic.onComplete = "wait[0]";
    group->SetOrder({"Cake"});
    service->SetSlots({"Cake"});

    ASSERT_TRUE(group->OnService(nullptr));
    for (int frame = 0; frame < 10; ++frame) {
        friendly->Tick(0.1f);
        guest->Tick(0.1f);
    }
    // The work itself is ended by the data's "working" action; here the leader is told.
    EXPECT_EQ(served->callbacks, (std::vector<std::string>{"NonTakeout Friend", "NonTakeout Guest"}));
    group->OnWorkComplete(guest);
    for (int frame = 0; frame < 10; ++frame) guest->Tick(0.1f);
    EXPECT_EQ(served->callbacks.back(), "PaidCompleted Guest");
    EXPECT_EQ(group->GetTable(), nullptr);

    // A group that is gone is not called back.
    served->callbacks.clear();
    group->SetOrder({"Cake"});
    service->SetSlots({"Cake"});
    ReserveTable();
    ASSERT_TRUE(group->OnService(nullptr));
    controller->group = nullptr;
    for (int frame = 0; frame < 10; ++frame) guest->Tick(0.1f);
    EXPECT_TRUE(served->callbacks.empty());
    EXPECT_EQ(Queue(guest), "");
    controller->group = group.get();
}

TEST_F(ServiceTest, AfterPayingTheMembersLeaveTheTableComesFreeAndTheLeaderIsMarked) {
    wvh::WVHProp* table = ReserveTable();
    table->SetPlacedObject(Item("Cake"));
    wvh::WVHActor* guest = nullptr;
    wvh::WVHActor* friendly = nullptr;
    ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));

    group->OnPaidCompleted(guest);
    EXPECT_EQ(Queue(guest), "wait[17]");
    EXPECT_EQ(Queue(friendly), "wait[17]");
    EXPECT_FALSE(reservation.m_Taken);
    EXPECT_EQ(table->GetPlacedObject(), nullptr);
    EXPECT_EQ(group->GetTable(), nullptr);
    EXPECT_EQ(group->GetMembers()[0].state.name, "PAID_COMPLETE");
    EXPECT_EQ(group->GetMembers()[1].state.name, "new");

    // Without a controller the reservation is forgotten, not freed.
    ReserveTable();
    level->UseController(nullptr);
    group->OnPaidCompleted(guest);
    EXPECT_TRUE(reservation.m_Taken);
    EXPECT_EQ(group->GetTable(), nullptr);
    EXPECT_EQ(Queue(friendly), "wait[17], wait[17]");
    level->UseController(controller.get());
}

}  // namespace
}  // namespace servicetest
