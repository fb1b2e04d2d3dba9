#pragma once
// What the customer-group tests share: a real level with real actors and props made through
// the object factory from small tables in a temporary folder, the real controller (recording
// the payments handed to it and finding the test's group for its members), and a group whose
// members, order, table and patience a test sets directly, as the group's own set-up would.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"

namespace grouptest {

// An order bubble that records what the group asks of it ("SetItems(tea_cup, cake)",
// "SetNodeVisible(coin1, 1)").
class RecordingOrderBubble : public wvh::WVHBubble {
public:
    using WVHBubble::WVHBubble;
    void SetItems(const std::vector<std::string>& sprites, bool transient, const std::string& customSuffix) override;
    void SetNodeVisible(const std::string& object, bool visible) override;

    std::vector<std::string> calls;
};

class TestGroup : public wvh::WVHCustomerGroup {
public:
    using WVHCustomerGroup::WVHCustomerGroup;

    void AddMember(wvh::WVHActor* actor, const std::string& state = "new");
    // The timer as Init leaves it: duration WaitCycle, remaining that part of it.
    void SetPatienceLeft(float part);
    void SetRemaining(float seconds) { m_Patience.m_remaining = seconds; }
    void SetLastHearts(int32_t hearts) { m_LastHearts = hearts; }
    void SetOrder(const std::vector<std::string>& order) { m_Order = order; }
    void SetProvided(const std::vector<const wvh::WVHItemInfo*>& provided) { m_Provided = provided; }
    void SetLogic(const wvh::WVHCustomerLogicInfo* logic) { m_Logic = logic; }
    void UseTable(wvh::WVHTableGroup* table) { m_Table = table; }
    float GetOrderShownTime() const { return m_OrderShownTime; }

    // Records the sprites, then makes the framework's bubble, or a recording one when asked.
    void CreateOrderBubble(const std::vector<std::string>& sprites) override;

    std::vector<std::vector<std::string>> orderBubbles;
    bool recordBubbles = false;
    RecordingOrderBubble* lastOrderBubble = nullptr;
};

// Finds the test's group for its members and keeps the groups handed to payment.
class GroupController : public wvh::WVHController {
public:
    explicit GroupController(wvh::WVHLevel* level) : WVHController(level) {}
    wvh::WVHCustomerGroupBase* FindGroupOfActor(const wvh::WVHActor* actor) const override;
    void OnGroupPays(wvh::WVHCustomerGroup* paying) override { payments.push_back(paying); }

    wvh::WVHCustomerGroup* group = nullptr;
    std::vector<wvh::WVHCustomerGroup*> payments;
};

// Records the sequence hints asked for ("Cake@Table1", "Pie@none").
class GroupLevel : public wvh::WVHLevel {
public:
    ~GroupLevel() override;
    void UseController(wvh::WVHControllerBase* controller) { LendController(controller); }
    void StartSequenceHint(const wvh::WVHItemInfo* item, wvh::WVHObj* table) override;

    std::vector<std::string> hints;
};

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made through the object factory on the tile and added to the level; null fails the test.
    wvh::WVHActor* Actor(const std::string& name, int32_t x, int32_t y);
    // A "Guest" at (2, 2) and a "Friend" at (3, 2), both members of the group; false when
    // either could not be made.
    bool AddGuestAndFriend(TestGroup& target, wvh::WVHActor*& guest, wvh::WVHActor*& friendly);
    wvh::WVHProp* Prop(const std::string& name, int32_t x, int32_t y);
    // The actor's queue gets the action set, and the actor's frame starts it.
    void Start(wvh::WVHActor* actor, const std::string& actions);
    // The Items entry of that name (fails the test when missing).
    const wvh::WVHItemInfo* Item(const std::string& name);

    testsupport::TempDir dir;
    std::unique_ptr<GroupLevel> level;
    std::unique_ptr<GroupController> controller;
    std::unique_ptr<TestGroup> group;

private:
    char m_previous[4096] = {};
};

}  // namespace grouptest
