#pragma once
// What the arrival tests share: a real level (the look-up tests' level, whose grid, stage and
// controller a test sets) with a real controller whose order a test chooses, customer,
// customer-logic, actor, prop and prop-state tables of its own in a temporary folder, table
// groups of real props made with their "table" and "seat" logics, and waypoints to spawn at
// and queue on.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace arrivaltest {

// The real controller with the order a test chooses in place of the drawn one.
class OrderController : public wvh::WVHController {
public:
    explicit OrderController(wvh::WVHLevel* level) : WVHController(level) {}
    void GetOrder(const names::HashedName& customerType, const names::HashedName& serviceProp, int32_t memberCount,
                  std::vector<std::string>& items, std::vector<const wvh::WVHItemInfo*>& provided) override;
    int32_t GetGroupsStarted() const { return m_GroupsStarted; }

    std::vector<std::string> order{"tea"};
    // What the latest GetOrder was asked.
    std::string askedType;
    std::string askedProp;
    int32_t askedMembers = -1;
};

// The seated-drawing tests' tables: the given Customers and Props tables, a plain customer
// logic, a "Guest" customer on the rig "GuestRig" (figures "guest_*") and the prop state
// "free"; written through the test's own file writer and loaded.
using FileWriter = std::function<void(const std::string& path, const std::string& text)>;
void LoadSeatedTables(const FileWriter& write, const std::string& customers, const std::string& props);

class ArrivalTest : public ::testing::Test {
protected:
    // The spawn tile: every arriving customer starts here.
    static constexpr int32_t kSpawnX = 0;
    static constexpr int32_t kSpawnY = 9;

    void SetUp() override;
    void TearDown() override;

    // A table of that kind at (x, 1) and one seat per row in rows, at columns x, x + 1, ...,
    // all of the group; the seats register in the order given.
    wvh::WVHTableGroup* TableGroup(const std::string& group, int32_t x, const std::vector<int32_t>& rows,
                                   const std::string& tableKind = "Table");
    // A prop of that kind at the tile in the group, initialised and added to the level.
    wvh::WVHProp* Prop(const std::string& kind, int32_t x, int32_t y, const std::string& group);
    // A new group of the level (the test owns it).
    std::unique_ptr<wvh::WVHCustomerGroup> Group() { return std::make_unique<wvh::WVHCustomerGroup>(&level); }
    // Actors in the level that are not marked for removal.
    int32_t CountLiveActors() const;
    // Queue spots of the level, each with that many customers waiting.
    void QueueSpots(const std::vector<int32_t>& waiting);

    testsupport::TempDir dir;
    std::unique_ptr<OrderController> controller;
    wvh::WVHStagesInfo stage;
    querytest::QueryLevel level;  // after what it uses: it goes first

private:
    char m_previous[4096] = {};
};

}  // namespace arrivaltest
