// Deliveries: which order entries the inventory serves, what the controller awards for a
// delivery, and what the group does once its order is complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time/clock.h"
#include "tests/wvh/level/service/service_fixture.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace servicetest {
namespace {

struct DeliveryCase {
    const char* name;
    std::vector<std::string> order;
    // The inventory at each delivery, in order.
    std::vector<std::vector<std::string>> deliveries;
    std::vector<std::string> awards;
    std::vector<std::string> orderLeft;
};

// The full-order bonus needs the whole order, of more than one item, in one delivery; the
// combo goes on only with the order's last item and is reset by a partial delivery.
TEST_F(ServiceTest, EachDeliveryEarnsTheAwardsOfWhatItCompletes) {
    const std::vector<DeliveryCase> cases = {
        {"two items, the second first, together",
         {"Tea", "Cake"},
         {{"Cake", "Tea"}},
         {"FullOrderBonus", "DeliveryCombo"},
         {}},
        {"one item", {"Tea"}, {{"Tea"}}, {"DeliveryCombo"}, {}},
        {"two items one at a time", {"Tea", "Cake"}, {{"Tea"}, {"Cake"}}, {"ResetDeliveryCombo", "DeliveryCombo"}, {}},
        {"the same item twice, one in hand", {"Tea", "Tea"}, {{"Tea"}}, {"ResetDeliveryCombo"}, {"Tea"}},
        {"the last two of three together",
         {"Tea", "Cake", "Scone"},
         {{"Cake"}, {"Scone", "Tea"}},
         {"ResetDeliveryCombo", "DeliveryCombo"},
         {}},
    };
    for (const DeliveryCase& test : cases) {
        SCOPED_TRACE(test.name);
        ServiceGroup fresh(level.get());
        controller->group = &fresh;
        fresh.SetLogic(&logic);
        fresh.SetOrder(test.order);
        service->awards.clear();
        for (const std::vector<std::string>& inventory : test.deliveries) {
            service->SetSlots(inventory);
            EXPECT_TRUE(fresh.OnService(nullptr));
            EXPECT_TRUE(service->Slots().empty()) << "every item in hand was ordered";
        }
        EXPECT_EQ(service->awards, test.awards);
        EXPECT_EQ(fresh.GetOrder(), test.orderLeft);
        controller->group = group.get();
    }
}

TEST_F(ServiceTest, AWholeOrderInOneDeliveryIsMatchedFromItsLastEntryAndSendsTheGroupToWork) {
    ReserveTable();
    wvh::WVHActor* guest = nullptr;
    wvh::WVHActor* friendly = nullptr;
    ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));
    group->GetInfo().likes.push_back(names::HashedName("cake"));
    group->SetOrder({"Tea", "Cake"});
    served->SetOrderShownTime(util::Clock::Instance().GetTime() - 4.0f);
    guest->AddActions("wait[30]", nullptr, "test");
    service->SetSlots({"Cake", "Tea", "Scone"});

    EXPECT_TRUE(group->OnService(nullptr));
    // Cake, the last entry, took slot 0 and Tea slot 1; each icon flies to the table once, from
    // its own slot (the later slot goes first, so the gap it leaves moves nothing still to go).
    // Scone stays.
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"FlyItemFromSlot(Table1, 1)", "FlyItemFromSlot(Table1, 0)"}));
    EXPECT_EQ(service->Slots(), std::vector<std::string>{"Scone"});
    EXPECT_TRUE(group->GetOrder().empty());
    EXPECT_EQ(group->GetDelivered(), (std::vector<std::string>{"Cake", "Tea"}));
    EXPECT_EQ(group->GetOrderValue(), 30);
    EXPECT_EQ(group->GetPreferredCount(), 1);
    ASSERT_EQ(service->deliveryTimes.size(), 1u);
    EXPECT_NEAR(service->deliveryTimes[0], 4.0f, 0.5f);
    // The members drop what they did, eat and call back when done.
    EXPECT_EQ(Queue(guest), "wait[13], wait[14], OnWorkCompleteNonTakeout");
    EXPECT_EQ(Queue(friendly), "wait[13], wait[14], OnWorkCompleteNonTakeout");
    EXPECT_FALSE(group->IsWorkDone());
}

TEST_F(ServiceTest, ADeliveryThatMatchesNothingChangesNothing) {
    ReserveTable();
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest);
    group->recordBubbles = true;
    group->SetOrder({"Tea", "Cake"});
    group->ShowOrder();
    const wvh::WVHBubbleBase* bubble = group->GetBubble();
    // Nothing in hand is ordered.
    service->SetSlots({"Scone", "Scone"});

    EXPECT_FALSE(group->OnService(nullptr));
    EXPECT_EQ(group->GetOrder(), (std::vector<std::string>{"Tea", "Cake"}));
    EXPECT_TRUE(group->GetDelivered().empty());
    EXPECT_EQ(service->Slots(), (std::vector<std::string>{"Scone", "Scone"}));
    EXPECT_EQ(group->GetBubble(), bubble);
    EXPECT_EQ(group->orderBubbles.size(), 1u);
    EXPECT_TRUE(service->awards.empty());
    EXPECT_TRUE(hud.calls.empty());
    EXPECT_EQ(Queue(guest), "");

    // A match ignores letter case; the rebuilt bubble shows what is left.
    service->SetSlots({"tea"});
    EXPECT_TRUE(group->OnService(nullptr));
    EXPECT_EQ(group->GetOrder(), std::vector<std::string>{"Cake"});
    ASSERT_EQ(group->orderBubbles.size(), 2u);
    EXPECT_EQ(group->orderBubbles.back(), std::vector<std::string>{"cake_slice"});
}

TEST_F(ServiceTest, ATakeoutGroupIsDoneWithItsWorkAtOnce) {
    ReserveTable();
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest);
    served->SetTakeout(true);
    group->SetOrder({"Cake"});
    service->SetSlots({"Cake"});

    EXPECT_TRUE(group->OnService(nullptr));
    EXPECT_TRUE(group->IsWorkDone());
    EXPECT_TRUE(group->GetDelivered().empty());
    EXPECT_EQ(Queue(guest), "wait[13], wait[15], wait[16], OnPaidCompleted");
    // A take-out order leaves nothing on a table.
    EXPECT_EQ(served->FinishedSprite(), "");
}

TEST_F(ServiceTest, WithoutAControllerNothingIsDelivered) {
    ReserveTable();
    level->UseController(nullptr);
    group->SetOrder({"Tea"});
    service->SetSlots({"Tea"});
    EXPECT_FALSE(group->OnService(nullptr));
    EXPECT_EQ(group->GetOrder(), std::vector<std::string>{"Tea"});
    level->UseController(controller.get());
}

}  // namespace
}  // namespace servicetest
