// A customer group's set-up: the data errors with their messages, what a successful set-up
// leaves (order, patience, work time, the controller's count), the weighted choice of the
// customer logic, and a set-up failing after its party was made taking the party and the
// table back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/customers/arrival_fixture.h"

namespace arrivaltest {
namespace {

using InitTest = ArrivalTest;

TEST_F(InitTest, DataErrorsAreLoggedAndLeaveNothingBehind) {
    wvh::WVHTableGroup* table = TableGroup("g1", 2, {5, 5, 5});
    struct Case {
        const char* type;
        const char* serviceProp;
        const char* message;
    };
    for (const Case& c : {
             Case{"Missing", "Table", "Invalid customer group Missing"},
             Case{"BadLogic", "Table", "Invalid customer logic Missing in group BadLogic"},
             // No logic to choose: reported with an empty logic name.
             Case{"NoLogic", "Table", "Invalid customer logic  in group NoLogic"},
             Case{"NoActors", "Table", "No valid actors found in set: Nobody, Ghost in Customer Group NoActors"},
             Case{"Single", "Lamp", "No valid ServiceProps for customer group Single"},
         }) {
        SCOPED_TRACE(c.type);
        testsupport::LogCapture log;
        auto group = Group();
        EXPECT_FALSE(group->Init(c.type, names::HashedName(c.serviceProp)));
        ASSERT_EQ(log.Count(c.message), 1) << log.Text();
        for (const auto& entry : log.Entries()) {
            if (entry.text.find(c.message) != std::string::npos) {
                EXPECT_EQ(entry.level, util::MSG_BADDATA);
            }
        }
        EXPECT_TRUE(group->GetMembers().empty());
        EXPECT_EQ(group->GetTable(), nullptr);
        EXPECT_FALSE(table->m_Taken);
        EXPECT_EQ(CountLiveActors(), 0);
    }
    EXPECT_EQ(controller->GetGroupsStarted(), 0);
}

TEST_F(InitTest, WithoutAControllerNothingIsSetUpOrLogged) {
    TableGroup("g1", 2, {5, 5, 5});
    level.UseController(nullptr);
    testsupport::LogCapture log;
    auto group = Group();
    EXPECT_FALSE(group->Init("Single", names::HashedName("Table")));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ(CountLiveActors(), 0);
    level.UseController(controller.get());
}

TEST_F(InitTest, ASeatedGroupGetsItsOrderPatienceAndWorkTime) {
    wvh::WVHTableGroup* table = TableGroup("g1", 2, {5, 5, 5});
    controller->order = {"tea", "cake"};
    auto group = Group();
    ASSERT_TRUE(group->Init("Pair", names::HashedName("Table")));

    EXPECT_EQ(group->GetTypeName(), "Pair");
    EXPECT_EQ(group->GetServicePropName(), names::HashedName("Table"));
    EXPECT_FALSE(group->IsTakeout());
    EXPECT_EQ(group->GetTable(), table);
    EXPECT_TRUE(table->m_Taken);
    ASSERT_NE(group->GetLogic(), nullptr);
    EXPECT_EQ(group->GetLogic()->name, names::HashedName("Plain"));

    // The order was asked for the party that came.
    const auto members = static_cast<int32_t>(group->GetMembers().size());
    EXPECT_GE(members, 2);
    EXPECT_LE(members, 3);
    EXPECT_EQ(controller->askedType, "Pair");
    EXPECT_EQ(controller->askedProp, "Table");
    EXPECT_EQ(controller->askedMembers, members);
    EXPECT_EQ(group->GetOrder(), (std::vector<std::string>{"tea", "cake"}));

    // The patience runs over the (scaled) wait cycle and starts at the controller's share of it.
    const float wait = group->GetInfo().waitCycle;
    EXPECT_FLOAT_EQ(group->GetPatience().m_duration, wait);
    EXPECT_FLOAT_EQ(group->GetPatience().m_remaining, wait * controller->GetStartPatienceFactor());
    EXPECT_FLOAT_EQ(group->GetWorkTime(), group->GetInfo().workCycle);
    EXPECT_FLOAT_EQ(group->GetWorkTime(), 7.0f);
    EXPECT_EQ(group->GetOrderValue(), 0);
    EXPECT_EQ(group->GetPreferredCount(), 0);
    EXPECT_EQ(controller->GetGroupsStarted(), 1);
    EXPECT_EQ(CountLiveActors(), members);
}

// An order that cannot be filled used to leave the party walking in for a group that was
// deleted, and its table taken for the rest of the level.
TEST_F(InitTest, AnEmptyOrderTakesThePartyAndTheTableBack) {
    wvh::WVHTableGroup* table = TableGroup("g1", 2, {5, 5, 5});
    controller->order.clear();
    testsupport::LogCapture log;
    auto group = Group();
    EXPECT_FALSE(group->Init("Pair", names::HashedName("Table")));
    EXPECT_EQ(log.Count("No valid orders for customer Pair with prop Table"), 1) << log.Text();
    EXPECT_GE(controller->askedMembers, 2) << "the party was made before the order was drawn";
    EXPECT_EQ(CountLiveActors(), 0);
    EXPECT_TRUE(group->GetMembers().empty());
    EXPECT_EQ(group->GetTable(), nullptr);
    EXPECT_FALSE(table->m_Taken);
    EXPECT_EQ(controller->GetGroupsStarted(), 0);

    // The table serves the next group.
    controller->order = {"tea"};
    auto next = Group();
    EXPECT_TRUE(next->Init("Pair", names::HashedName("Table")));
    EXPECT_EQ(next->GetTable(), table);
}

// The logic is the first thing drawn with rand(), so a seed decides it: the group's choice is
// the weighted pick of its Logic list after the same seed, and over many seeds the weights
// show. These groups name no actor that exists, so each set-up ends right after the choice.
TEST_F(InitTest, TheLogicIsAWeightedPickOfTheLogicList) {
    struct Case {
        const char* type;
        double minShare;  // of "Plain", the first entry
        double maxShare;
    };
    constexpr int kSeeds = 400;
    for (const Case& c : {Case{"Weighted", 0.68, 0.82}, Case{"Even", 0.42, 0.58}, Case{"Lopsided", 1.0, 1.0}}) {
        SCOPED_TRACE(c.type);
        const names::IndexedNameList& logic = wvh::WVHCustomerGroupData::Instance().FindByName(c.type)->logic;
        int plain = 0;
        testsupport::LogCapture log;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            std::srand(static_cast<unsigned>(seed));
            const names::IndexedName* expected = logic.PickWeighted();
            std::srand(static_cast<unsigned>(seed));
            auto group = Group();
            EXPECT_FALSE(group->Init(c.type, names::HashedName("Table")));
            ASSERT_NE(group->GetLogic(), nullptr);
            ASSERT_EQ(group->GetLogic()->name, expected->name) << "seed " << seed;
            if (group->GetLogic()->name == names::HashedName("Plain")) ++plain;
        }
        const double share = static_cast<double>(plain) / kSeeds;
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
    }
}

}  // namespace
}  // namespace arrivaltest
