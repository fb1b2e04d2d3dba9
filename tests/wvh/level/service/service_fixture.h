#pragma once
// What the service tests share: the customer-group tests' level, actors, props and group,
// with a player's actor (the actor group "self") beside the customers, Items entries with
// score values and finished looks, a HUD that records the item flights, and a controller that
// records the awards a delivery earns. The group's action sets are numbered waits, so that an
// actor's queue shows which set went where.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/wvh/recorders.h"
#include "tests/wvh/level/customers/group_fixture.h"

namespace servicetest {

// Adds the flights out of the inventory to the HUD's journal ("FlyItemFromSlot(Table1, 0)").
class ServiceHUD : public testsupport::RecordingGameUI {
public:
    void FlyItemFromSlot(wvh::WVHObj* to, int32_t slot) override;
};

// A level whose HUD is the test's recorder.
class ServiceLevel : public grouptest::GroupLevel {
public:
    ~ServiceLevel() override { EndHUDLoan(); }
    void UseHUD(wvh::WVHGameUIBase* hud) { LendHUD(hud); }
};

// Writes the awards to a journal ("FullOrderBonus", "DeliveryCombo", "ResetDeliveryCombo");
// its inventory slots are set directly.
class ServiceController : public grouptest::GroupController {
public:
    using GroupController::GroupController;
    void AwardFullOrderBonus(wvh::WVHCustomerGroup* paying) override;
    void AwardDeliveryCombo(wvh::WVHCustomerGroup* paying, float deliveryTime) override;
    void ResetDeliveryCombo() override { awards.push_back("ResetDeliveryCombo"); }

    // The slots in order, "" for an empty one; the rest stay empty.
    void SetSlots(const std::vector<std::string>& names);
    // The occupied slots' names, in order.
    std::vector<std::string> Slots() const;

    std::vector<std::string> awards;
    std::vector<float> deliveryTimes;
};

// The test group with the rest of its set-up in reach, writing the group calls that its
// callbacks make to a journal ("NonTakeout Guest", "PaidCompleted Guest").
class ServiceGroup : public grouptest::TestGroup {
public:
    using TestGroup::TestGroup;
    void SetTakeout(bool takeout) { m_Takeout = takeout; }
    void SetDelivered(const std::vector<std::string>& delivered) { m_Delivered = delivered; }
    void SetOrderShownTime(float seconds) { m_OrderShownTime = seconds; }
    const std::string& FinishedSprite() const { return m_FinishedSprite; }
    void OnWorkCompleteNonTakeout(wvh::WVHActor* actor) override;
    void OnPaidCompleted(wvh::WVHActor* actor) override;

    std::vector<std::string> callbacks;
};

class ServiceTest : public grouptest::GroupTest {
protected:
    void SetUp() override;
    // Also empties the figure cache that a test may have filled.
    void TearDown() override;

    // Every member gets the state and the group follows (running the state's entry).
    void EnterState(const std::string& state);
    // The table group "Table1" at (3, 3), reserved by the group.
    wvh::WVHProp* ReserveTable();
    // The actor's current action and queue: "wait[12], OnClick" (a callback by its name, the
    // group's prefix left out).
    static std::string Queue(const wvh::WVHActor* actor);

    ServiceHUD hud;
    ServiceController* service = nullptr;  // the fixture's controller
    ServiceGroup* served = nullptr;        // the fixture's group
    wvh::WVHCustomerLogicInfo logic;
    wvh::WVHTableGroup reservation;
};

}  // namespace servicetest
