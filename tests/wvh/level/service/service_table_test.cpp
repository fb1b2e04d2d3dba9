// The player at the group's table: the click that sends the player's actor there, the use of
// the table that takes the brought item or delivers, and what a busy group swallows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wvh/level/service/service_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace servicetest {
namespace {

struct ClickCase {
    const char* state;
    bool taken;
    bool sendsPlayer;
};

TEST_F(ServiceTest, AClickOnTheTableSendsThePlayerOnlyWhileTheGroupWaits) {
    wvh::WVHProp* table = ReserveTable();
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    wvh::WVHActor* hero = Actor("Hero", 5, 5);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(hero, nullptr);
    group->AddMember(guest, "START");
    group->SetOrder({"Tea"});
    const std::vector<ClickCase> cases = {
        {"START", false, false},         {"WAITING", true, true},           {"WORKING", true, false},
        {"WAITING_TO_PAY", true, false}, {"WAITING_IN_QUEUE", true, false}, {"PAID", true, false},
        {"WORK_DONE", false, false},     {"FAILURE", false, false},
    };
    for (const ClickCase& test : cases) {
        SCOPED_TRACE(test.state);
        EnterState(test.state);
        hero->ClearActions();
        const int32_t uses = table->GetUseCount();
        EXPECT_EQ(group->OnClick(table), test.taken);
        if (test.sendsPlayer) {
            EXPECT_EQ(Queue(hero), "wait[12], OnClick");
            EXPECT_EQ(table->GetUseCount(), uses + 1);
        } else {
            EXPECT_EQ(Queue(hero), "");
            EXPECT_EQ(table->GetUseCount(), uses);
        }
        if (HasFailure()) break;
    }
}

TEST_F(ServiceTest, ThePlayerCollectsTheBroughtItemFirstAndTheClickIsCountedUntilThePlayerArrives) {
    wvh::WVHProp* table = ReserveTable();
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(guest, nullptr);
    group->AddMember(guest);
    group->SetOrder({"Tea"});
    group->SetProvided({Item("Scone")});
    EnterState("WAITING");
    ASSERT_EQ(table->GetPlacedObject(), Item("Scone"));
    logic.onCollect = "wait[0]";
    logic.onServe = "wait[0]";

    // Without a player's actor the click is still the group's, and nothing is counted.
    EXPECT_TRUE(group->OnClick(table));
    EXPECT_EQ(table->GetUseCount(), 0);

    wvh::WVHActor* hero = Actor("Hero", 5, 5);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(group->OnClick(table));
    EXPECT_EQ(Queue(hero), "wait[0], wait[0], OnClick");
    EXPECT_EQ(table->GetUseCount(), 1);
    // The waits end at once; the callback lowers the count again when the hero gets to it.
    for (int frame = 0; frame < 10; ++frame) hero->Tick(0.1f);
    EXPECT_EQ(Queue(hero), "");
    EXPECT_EQ(table->GetUseCount(), 0);

    // Without a reservation the click is not the group's.
    group->UseTable(nullptr);
    EXPECT_FALSE(group->OnClick(table));
    EXPECT_EQ(Queue(hero), "");
}

struct UseCase {
    const char* name;
    const char* actor;  // "Hero" (self), "Guest" (a customer) or "" (none)
    const char* state;
    const char* placed;                  // on the table, "" for nothing
    std::vector<std::string> inventory;  // before the use
    bool taken;                          // the table's own activation does not run
    std::vector<std::string> inventoryAfter;
    std::vector<std::string> orderAfter;
};

TEST_F(ServiceTest, TableUsesAreTakenOverUnlessAPickUpOrDeliverySucceeds) {
    wvh::WVHProp* table = ReserveTable();
    wvh::WVHActor* hero = Actor("Hero", 5, 5);
    wvh::WVHActor* guest = Actor("Guest", 2, 2);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(guest, nullptr);
    const std::vector<UseCase> cases = {
        {"no actor", "", "WAITING", "", {"Tea"}, false, {"Tea"}, {"Tea"}},
        {"the player takes the brought item", "Hero", "WAITING", "Scone", {}, false, {"Scone"}, {"Tea"}},
        {"the player delivers", "Hero", "WAITING", "", {"Tea"}, false, {}, {}},
        {"the player has nothing ordered", "Hero", "WAITING", "", {"Scone"}, true, {"Scone"}, {"Tea"}},
        {"the player at a working group", "Hero", "WORKING", "", {"Tea"}, true, {"Tea"}, {"Tea"}},
        {"a customer at a waiting group", "Guest", "WAITING", "", {"Tea"}, true, {"Tea"}, {"Tea"}},
        {"a customer at a paying group", "Guest", "WAITING_TO_PAY", "", {}, true, {}, {"Tea"}},
        {"a customer at a failed group", "Guest", "FAILURE", "", {}, true, {}, {"Tea"}},
        {"a customer once the work is done", "Guest", "WORK_DONE", "", {}, false, {}, {"Tea"}},
        {"the player before the group waits", "Hero", "START", "", {"Tea"}, false, {"Tea"}, {"Tea"}},
    };
    for (const UseCase& test : cases) {
        SCOPED_TRACE(test.name);
        ServiceGroup fresh(level.get());
        controller->group = &fresh;
        fresh.SetLogic(&logic);
        fresh.UseTable(&reservation);
        fresh.SetOrder({"Tea"});
        fresh.AddMember(guest, test.state);
        fresh.UpdateGroupState();
        table->SetPlacedObject(*test.placed ? Item(test.placed) : nullptr);
        service->SetSlots(test.inventory);
        wvh::WVHActor* user = std::string(test.actor) == "Hero" ? hero : *test.actor ? guest : nullptr;

        EXPECT_EQ(fresh.OnTableUsed(user), test.taken);
        EXPECT_EQ(service->Slots(), test.inventoryAfter);
        EXPECT_EQ(fresh.GetOrder(), test.orderAfter);
        fresh.UseTable(nullptr);
        controller->group = group.get();
    }
}

TEST_F(ServiceTest, AFullInventoryLeavesTheBroughtItemOnTheTableAndDropsTheOldestQueuedPickUp) {
    wvh::WVHProp* table = ReserveTable();
    table->SetPlacedObject(Item("Scone"));
    hud.QueuePickup(Item("Scone"));
    hud.QueuePickup(Item("Tea"));
    service->SetSlots({"Tea", "Tea", "Cake"});  // three: the capacity

    EXPECT_TRUE(group->TakePlacedObject(nullptr));
    EXPECT_EQ(table->GetPlacedObject(), Item("Scone"));
    EXPECT_EQ(hud.pickups, std::vector<const wvh::WVHItemInfo*>{Item("Tea")});
    EXPECT_EQ(service->Slots(), (std::vector<std::string>{"Tea", "Tea", "Cake"}));

    // Room again: the item moves into the inventory and leaves the table.
    service->SetSlots({"Tea"});
    EXPECT_TRUE(group->TakePlacedObject(nullptr));
    EXPECT_EQ(table->GetPlacedObject(), nullptr);
    EXPECT_EQ(service->Slots(), (std::vector<std::string>{"Tea", "Scone"}));
    // Nothing left to take.
    EXPECT_FALSE(group->TakePlacedObject(nullptr));

    // Without a controller the item stays.
    table->SetPlacedObject(Item("Scone"));
    level->UseController(nullptr);
    EXPECT_FALSE(group->TakePlacedObject(nullptr));
    EXPECT_EQ(table->GetPlacedObject(), Item("Scone"));
    level->UseController(controller.get());
}

}  // namespace
}  // namespace servicetest
