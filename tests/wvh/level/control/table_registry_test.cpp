// The table registry with real props whose "table", "seat" and "table_takeout" logics
// register them: records by group name, the two-pass random reservation by size and first
// kind, release, and the nearest free take-out table within ten level units.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/wvh/level/control/control_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace controltest {
namespace {

using Props = std::vector<wvh::WVHProp*>;

const char* const kProps =
    "Props = {\n"
    "  { Name = 'Table', States = 'free', ActiveLogic = 'table' },\n"
    "  { Name = 'Booth', States = 'free', ActiveLogic = 'table' },\n"
    "  { Name = 'Chair', States = 'free', ActiveLogic = 'seat' },\n"
    "  { Name = 'Stool', States = 'free', ActiveLogic = 'seat' },\n"
    "  { Name = 'Takeout', States = 'free', ActiveLogic = 'table_takeout' },\n"
    "  { Name = 'Crate', States = 'free' },\n"
    "}\n";

class TableRegistryTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_dir.Write(wvh::WVHPropData::kFileName, kProps);
        m_dir.Write(wvh::WVHPropStateData::kFileName, "PropStates = { { Name = 'free' } }\n");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        // One level unit per tile: tile distances are level distances.
        m_Level->UseTileSize(1.0f);
    }
    void TearDown() override {
        m_Actor.reset();
        m_props.clear();
        ControlTest::TearDown();
    }

    // A prop of the kind in the group at tile (x, y) whose logic has started (and registered
    // it); the test owns it.
    wvh::WVHProp* Prop(const std::string& kind, const std::string& group, int32_t x, int32_t y) {
        auto prop = std::make_unique<wvh::WVHProp>(m_Level.get());
        prop->SetTypeName("PROP");
        prop->SetGroup(group);
        EXPECT_TRUE(prop->SetTilePosition(x, y)) << kind;
        EXPECT_TRUE(prop->Init(kind)) << kind;
        prop->GetLogic();
        m_props.push_back(std::move(prop));
        return m_props.back().get();
    }
    // A table of the kind with that many seats of the seat kind, in a row on row y.
    wvh::WVHTableGroup* TableGroup(const std::string& group, const std::string& tableKind, const std::string& seatKind,
                                   int32_t seats, int32_t y) {
        Prop(tableKind, group, 0, y);
        for (int32_t i = 0; i < seats; ++i) Prop(seatKind, group, i + 1, y);
        return Find(group);
    }
    wvh::WVHTableGroup* Find(const std::string& group) {
        for (wvh::WVHTableGroup* table : Controller().GetTableGroups())
            if (table->m_GroupName == names::HashedName(group)) return table;
        return nullptr;
    }
    wvh::WVHActor& ActorAt(int32_t x, int32_t y) {
        m_Actor = std::make_unique<wvh::WVHActor>(m_Level.get());
        m_Actor->SetTilePosition(x, y);
        return *m_Actor;
    }
    // The records ReserveTable answers for seeds 1 to 60, each seed also used to draw the
    // expected index rand() mod count into the candidates.
    void ExpectDraws(int32_t minSize, int32_t maxSize, const char* kind,
                     const std::vector<wvh::WVHTableGroup*>& candidates) {
        std::vector<bool> seen(candidates.size(), false);
        for (unsigned seed = 1; seed <= 60; ++seed) {
            std::srand(seed);
            const size_t index = static_cast<size_t>(std::rand()) % candidates.size();
            std::srand(seed);
            wvh::WVHTableGroup* reserved = Controller().ReserveTable(minSize, maxSize, names::HashedName(kind));
            ASSERT_EQ(reserved, candidates[index]) << "seed " << seed;
            EXPECT_FALSE(reserved->m_Taken) << "the caller marks the reservation";
            seen[index] = true;
        }
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "candidate " << i;
    }

    std::vector<std::unique_ptr<wvh::WVHProp>> m_props;
    std::unique_ptr<wvh::WVHActor> m_Actor;
};

TEST_F(TableRegistryTest, PropsRegisterByGroupNameOnceEachAndALaterTableReplaces) {
    wvh::WVHProp* first = Prop("Table", "GroupA", 0, 0);
    wvh::WVHProp* chair = Prop("Chair", "GroupA", 1, 0);
    wvh::WVHProp* stool = Prop("Stool", "groupa", 2, 0);
    wvh::WVHProp* other = Prop("Chair", "GroupB", 3, 0);
    ASSERT_EQ(Controller().GetTableGroups().size(), 2u);
    wvh::WVHTableGroup* a = Controller().GetTableGroups()[0];
    EXPECT_EQ(a->m_GroupName.name, "GroupA");
    EXPECT_EQ(a->m_Table, first);
    EXPECT_EQ(a->m_Seats, (Props{chair, stool}));
    EXPECT_FALSE(a->m_Taken);
    wvh::WVHTableGroup* b = Controller().GetTableGroups()[1];
    EXPECT_EQ(b->m_Table, nullptr);
    EXPECT_EQ(b->m_Seats, (Props{other}));
    // A missing seat is not held: it would count as a place at the table.
    EXPECT_EQ(Controller().RegisterSeat("GroupB", nullptr), b);
    EXPECT_EQ(b->m_Seats, (Props{other}));

    // The same seat again stays once; a second table takes the first one's place.
    EXPECT_EQ(Controller().RegisterSeat("GROUPA", chair), a);
    EXPECT_EQ(a->m_Seats, (Props{chair, stool}));
    wvh::WVHProp* second = Prop("Booth", "GroupA", 4, 0);
    EXPECT_EQ(a->m_Table, second);
    EXPECT_EQ(Controller().GetTableGroups().size(), 2u);

    // Props without a group name share the record of the empty name.
    wvh::WVHTableGroup* unnamed = Controller().RegisterTable("", first);
    EXPECT_EQ(unnamed->m_GroupName.hash, -1);
    EXPECT_EQ(Controller().RegisterSeat("", chair), unnamed);
    EXPECT_EQ(Controller().GetTableGroups().size(), 3u);
}

// Groups of 6, 2 and 4 seats, made in that order: the party's size range comes first, then
// any group big enough; the draw is rand() mod the candidate count.
TEST_F(TableRegistryTest, AReservationDrawsAmongTheSizeMatchesFirstThenTheBigEnough) {
    wvh::WVHTableGroup* six = TableGroup("G6", "Table", "Chair", 6, 0);
    wvh::WVHTableGroup* two = TableGroup("G2", "Table", "Chair", 2, 1);
    wvh::WVHTableGroup* four = TableGroup("G4", "Table", "Chair", 4, 2);
    ASSERT_TRUE(six && two && four);
    ASSERT_EQ(six->m_Seats.size(), 6u);

    {
        SCOPED_TRACE("3 to 4");
        ExpectDraws(3, 4, "Table", {four, six});
    }
    {
        SCOPED_TRACE("2 to 2");
        ExpectDraws(2, 2, "Table", {two, six, four});
    }
    {
        SCOPED_TRACE("5 to 6");
        ExpectDraws(5, 6, "Table", {six});
    }
    EXPECT_EQ(Controller().ReserveTable(7, 9, names::HashedName("Table")), nullptr);
}

TEST_F(TableRegistryTest, TheKindMatchesTheTableOrTheFirstSeatOfAFreeGroupWithATable) {
    wvh::WVHTableGroup* booth = TableGroup("Booth1", "Booth", "Chair", 2, 0);
    wvh::WVHTableGroup* table = TableGroup("Table1", "Table", "Stool", 2, 1);
    // Seats without a table are never reserved, whatever their kind.
    Prop("Chair", "Loose", 0, 3);
    Prop("Chair", "Loose", 1, 3);
    struct Case {
        const char* kind;
        wvh::WVHTableGroup* expected;
    };
    for (const Case& c : {Case{"Booth", booth}, Case{"chair", booth}, Case{"Table", table}, Case{"Stool", table},
                          Case{"Crate", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Controller().ReserveTable(1, 2, names::HashedName(c.kind)), c.expected);
    }

    // A taken group is skipped until it is released.
    booth->m_Taken = true;
    EXPECT_EQ(Controller().ReserveTable(1, 2, names::HashedName("Chair")), nullptr);
    Controller().ReleaseTable(booth);
    EXPECT_FALSE(booth->m_Taken);
    EXPECT_EQ(Controller().ReserveTable(1, 2, names::HashedName("Chair")), booth);
    Controller().ReleaseTable(nullptr);
}

// The actor stands at the origin; distances are in level units.
TEST_F(TableRegistryTest, TheNearestFreeTakeoutTableWithinTenUnitsIsFound) {
    wvh::WVHActor& actor = ActorAt(0, 0);
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), nullptr);

    // Exactly ten units away is too far; a little nearer is found.
    wvh::WVHProp* far = Prop("Takeout", "Far", 6, 8);
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), nullptr);
    wvh::WVHProp* nearer = Prop("Takeout", "Nearer", 5, 8);
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), Find("Nearer"));
    ASSERT_EQ(Find("Nearer")->m_Table, nearer);
    ASSERT_NE(far, nullptr);

    // An ordinary table is never a take-out table, however near; seats alone are no table.
    Prop("Table", "Dining", 1, 0);
    Prop("Chair", "Seats", 0, 1);
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), Find("Nearer"));

    // Of two equally near tables the first registered wins; a taken one is skipped.
    Prop("Takeout", "East", 4, 3);
    Prop("Takeout", "South", 3, 4);
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), Find("East"));
    Find("East")->m_Taken = true;
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), Find("South"));
    Find("South")->m_Taken = true;
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), Find("Nearer"));
    Controller().ReleaseTable(Find("East"));
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), Find("East"));

    // A table prop without any logic does not say it is not a take-out table.
    wvh::WVHProp* crate = Prop("Crate", "", 1, 1);
    ASSERT_EQ(crate->GetLogic(), nullptr);
    Controller().RegisterTable("CrateTable", crate);
    EXPECT_EQ(Controller().FindNearestFreeTable(&actor), Find("CrateTable"));
    EXPECT_EQ(Controller().FindNearestFreeTable(nullptr), nullptr);
}

// A level that starts again forgets the records; the props register anew as their logics
// start for the stage.
TEST_F(TableRegistryTest, StartingTheLevelDropsTheRecordsAndPropsRegisterAgain) {
    wvh::WVHProp* table = Prop("Table", "GroupA", 0, 0);
    wvh::WVHProp* chair = Prop("Chair", "GroupA", 1, 0);
    Controller().StartLevel();
    EXPECT_TRUE(Controller().GetTableGroups().empty());
    for (wvh::WVHProp* prop : {table, chair}) {
        ASSERT_TRUE(prop->Reinit());
        prop->GetLogic();
    }
    ASSERT_EQ(Controller().GetTableGroups().size(), 1u);
    EXPECT_EQ(Find("GroupA")->m_Table, table);
    EXPECT_EQ(Find("GroupA")->m_Seats, (Props{chair}));
}

}  // namespace
}  // namespace controltest
