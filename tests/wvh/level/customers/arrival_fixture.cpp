/*
 * Builds the world that arrival tests run in. SetUp enters a temporary folder, writes and loads
 * the tables, then joins level, controller and stage; tests add props through Prop or TableGroup
 * before a customer group's Init looks for a table. Init calls back into GetOrder, which answers
 * with the test's own order and keeps the question for checking. LoadSeatedTables serves the
 * drawing tests, which have other base fixtures and so bring their own file writer.
 */
#include "tests/wvh/level/customers/arrival_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"

namespace arrivaltest {

namespace {

// Logic "Plain" hands out one distinct action per moment, so a test can tell them apart.
// "Weighted", "Even" and "Lopsided" name no actor that exists: their set-up ends right after
// the logic is chosen.
const char* const kCustomers =
    "Customers = {\n"
    "  { Name = 'Pair', MinSize = 2, MaxSize = 3, Actors = 'Guest', Logic = 'Plain', WaitCycle = 40,\n"
    "    WorkCycle = 7 },\n"
    "  { Name = 'Trio', MinSize = 3, MaxSize = 3, Actors = 'Guest, Nobody, Guest2', Logic = 'Plain' },\n"
    "  { Name = 'Single', MinSize = 1, MaxSize = 1, Actors = 'Guest', Logic = 'Plain', WaitCycle = 30 },\n"
    "  { Name = 'Weighted', Actors = 'Nobody', Logic = 'Plain[3], Other[1]' },\n"
    "  { Name = 'Even', Actors = 'Nobody', Logic = 'Plain, Other' },\n"
    "  { Name = 'Lopsided', Actors = 'Nobody', Logic = 'Plain[2], Other' },\n"
    "  { Name = 'NoLogic', Actors = 'Guest', Logic = '' },\n"
    "  { Name = 'BadLogic', Actors = 'Guest', Logic = 'Missing' },\n"
    "  { Name = 'NoActors', Actors = 'Nobody, Ghost', Logic = 'Plain' },\n"
    "}\n";
// Both logics carry the same actions, so a test of the weighted pick can tell them apart only by
// name.
const char* const kLogic =
    "CustomerLogic = {\n"
    "  { Name = 'Plain', OnStart = 'glow', OnArrive = 'show_actor', OnStartTakeout = 'hide_actor' },\n"
    "  { Name = 'Other', OnStart = 'glow', OnArrive = 'show_actor', OnStartTakeout = 'hide_actor' },\n"
    "}\n";
// 'Nobody' and 'Ghost' must stay absent here: the error cases and the weighted-pick groups count
// on them matching no actor.
const char* const kActors =
    "Actors = {\n"
    "  { Name = 'Guest', Groups = 'customer' },\n"
    "  { Name = 'Guest2', Groups = 'customer' },\n"
    "}\n";
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Table', States = 'free', ActiveLogic = 'table' },\n"
    "  { Name = 'Bar', States = 'free', ActiveLogic = 'table' },\n"
    "  { Name = 'Chair', States = 'free', ActiveLogic = 'seat[frontface, sit]' },\n"
    "  { Name = 'Counter', States = 'free', ActiveLogic = 'table_takeout' },\n"
    "}\n";
const char* const kPropStates = "PropStates = { { Name = 'free' } }\n";

}  // namespace

// Copies the order as it stands, even when empty; an empty one makes the group's Init fail after
// its party was made, which is how tests reach that path.
void OrderController::GetOrder(const names::HashedName& customerType, const names::HashedName& serviceProp, int32_t memberCount,
                               std::vector<std::string>& items, std::vector<const wvh::WVHItemInfo*>& provided) {
    askedType = customerType.name;
    askedProp = serviceProp.name;
    askedMembers = memberCount;
    items = order;
    provided.clear();
}

void ArrivalTest::SetUp() {
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    // Load takes no path, so the working directory has to be the temporary folder before the
    // tables are loaded.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write(wvh::WVHCustomerGroupData::kFileName, kCustomers);
    dir.Write(wvh::WVHCustomerLogicData::kFileName, kLogic);
    dir.Write(wvh::WVHActorData::kFileName, kActors);
    dir.Write(wvh::WVHPropData::kFileName, kProps);
    dir.Write(wvh::WVHPropStateData::kFileName, kPropStates);
    wvh::WVHCustomerGroupData::Instance().Load();
    wvh::WVHCustomerLogicData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();

    // Tiles run from 0 to 9 both ways, which puts the spawn tile (0, 9) in the last row.
    level.UseGrid(10, 10, {0.0f, 0.0f}, 0.05f, 0.04f);
    controller = std::make_unique<OrderController>(&level);
    level.UseController(controller.get());
    stage.maxQueue = 2;
    level.UseStage(&stage);
    level.AddWaypoint(wvh::WVHWPBase::kBasic, kSpawnX, kSpawnY);
}

// The fixture's members, the temporary folder among them, are destroyed only after this, so the
// process has already left the folder by then.
void ArrivalTest::TearDown() { ASSERT_EQ(chdir(m_previous), 0); }

// Tile and group are set before GetLogic, because registration with the controller happens there
// and TableGroup later searches by group name.
wvh::WVHProp* ArrivalTest::Prop(const std::string& kind, int32_t x, int32_t y, const std::string& group) {
    auto prop = std::make_unique<wvh::WVHProp>(&level);
    prop->SetTypeName("PROP");
    prop->SetTilePosition(x, y);
    prop->SetGroup(group);
    EXPECT_TRUE(prop->Init(kind)) << kind;
    // The logic is made on first use; a table or seat registers with the controller then.
    prop->GetLogic();
    // Taken before the move, which leaves the unique_ptr empty; the level owns the prop from then
    // on.
    wvh::WVHProp* placed = prop.get();
    level.AddObject(std::move(prop));
    return placed;
}

wvh::WVHTableGroup* ArrivalTest::TableGroup(const std::string& group, int32_t x, const std::vector<int32_t>& rows,
                                            const std::string& tableKind) {
    Prop(tableKind, x, 1, group);
    // With x = 2 and rows {5, 5, 5} the seats stand at (2, 5), (3, 5) and (4, 5), the table at (2,
    // 1).
    for (size_t i = 0; i < rows.size(); ++i) Prop("Chair", x + static_cast<int32_t>(i), rows[i], group);
    for (wvh::WVHTableGroup* table : controller->GetTableGroups()) {
        if (table->m_GroupName == names::HashedName(group)) return table;
    }
    ADD_FAILURE() << "no table group " << group;
    // ADD_FAILURE only records the failure, and callers use the result unchecked, so the run stops
    // here instead of returning null.
    std::abort();
}

// Skips actors marked for removal but still listed, so a failed Init can be checked at once.
int32_t ArrivalTest::CountLiveActors() const {
    int32_t count = 0;
    for (const wvh::WVHObj* object : level.GetObjects()) {
        if (object->IsActor() && !object->IsRemoveRequested()) ++count;
    }
    return count;
}

// Spot i lies at (5 + i, 8): {2, 0} gives two waiting at (5, 8) and none at (6, 8). A sixth entry
// would fall on column 10, outside the grid.
void ArrivalTest::QueueSpots(const std::vector<int32_t>& waiting) {
    for (size_t i = 0; i < waiting.size(); ++i)
        level.AddWaypoint(wvh::WVHWPBase::kQueueSpot, 5 + static_cast<int32_t>(i), 8, waiting[i]);
}

void LoadSeatedTables(const FileWriter& write, const std::string& customers, const std::string& props) {
    write(wvh::WVHCustomerGroupData::kFileName, customers);
    write(wvh::WVHCustomerLogicData::kFileName, "CustomerLogic = { { Name = 'Plain' } }\n");
    // BaseAnim is the front part of the figure names: playing "frontface_sitting" needs a figure
    // called guest_frontface_sitting.
    write(wvh::WVHBoneRigData::kFileName, "BoneRigs = { { Name = 'GuestRig', BaseAnim = 'guest' } }\n");
    write(wvh::WVHActorData::kFileName, "Actors = { { Name = 'Guest', Groups = 'customer', BoneRig = 'GuestRig' } }\n");
    write(wvh::WVHPropData::kFileName, props);
    write(wvh::WVHPropStateData::kFileName, "PropStates = { { Name = 'free' } }\n");
    wvh::WVHCustomerGroupData::Instance().Load();
    wvh::WVHCustomerLogicData::Instance().Load();
    wvh::WVHBoneRigData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
}

}  // namespace arrivaltest
