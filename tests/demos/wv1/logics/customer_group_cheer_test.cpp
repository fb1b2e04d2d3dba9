// The game's customer group when a member's work on an order is done: a seated group's members
// cheer at their table; a take-out group never does; a group without a table has nothing to
// cheer at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/wv1_customer_group.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace customer_group_cheer_test {

using Names = std::vector<std::string>;

// The group with its members, table and take-out flag set as its arrival would set them.
class SeatedGroup : public wv1::WV1CustomerGroup {
public:
    using WV1CustomerGroup::WV1CustomerGroup;
    void Seat(const std::vector<wvh::WVHActor*>& members, wvh::WVHTableGroup* table, bool takeout) {
        for (wvh::WVHActor* actor : members) m_Members.push_back(Member{actor, names::HashedName("WORKING"), nullptr});
        m_Table = table;
        m_Takeout = takeout;
    }
};

class CheerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        m_dir.Write(wvh::WVHPropStateData::kFileName, "PropStates = { { Name = 'free' } }\n");
        m_dir.Write(wvh::WVHPropData::kFileName, "Props = { { Name = 'Table1', States = 'free' } }\n");
        m_dir.Write(wvh::WVHActorData::kFileName, "Actors = { { Name = 'Guest' }, { Name = 'Friend' } }\n");
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHPropData::Instance().Load();
        wvh::WVHActorData::Instance().Load();
        wvh::WVHConfig::SetInstance(&m_config);
        m_Level = std::make_unique<wvh::WVHLevel>();
        m_guest = Actor("Guest", 2, 2);
        m_friend = Actor("Friend", 3, 2);
        auto ownedTable = std::make_unique<wvh::WVHProp>(m_Level.get());
        m_Table = ownedTable.get();
        m_Table->SetTypeName("PROP");
        m_Table->SetTilePosition(2, 3);
        ASSERT_TRUE(m_Table->Init("Table1"));
        m_Level->AddObject(std::move(ownedTable));
        m_record.m_Table = m_Table;
    }
    void TearDown() override {
        m_Group.reset();
        m_Level.reset();
        wvh::WVHConfig::SetInstance(nullptr);
    }

    wvh::WVHActor* Actor(const std::string& kind, int32_t x, int32_t y) {
        auto ownedActor = std::make_unique<wvh::WVHActor>(m_Level.get());
        auto* actor = ownedActor.get();
        actor->SetTypeName("ACTOR");
        actor->SetTilePosition(x, y);
        EXPECT_TRUE(actor->Init(kind)) << kind;
        m_Level->AddObject(std::move(ownedActor));
        return actor;
    }

    SeatedGroup& Group(wvh::WVHTableGroup* table, bool takeout) {
        m_Group = std::make_unique<SeatedGroup>(m_Level.get());
        m_Group->Seat({m_guest, m_friend}, table, takeout);
        return *m_Group;
    }

    // "keyword[params]" of the actor's queued actions, with the issuing prop's name and the label.
    static Names Queue(const wvh::WVHActor* actor) {
        Names names;
        for (const auto& action : actor->GetActionQueue()) {
            const wvh::WVHProp* prop = action->GetProp();
            names.push_back(action->GetKeyword().name + "[" + action->GetParamText() + "] by " +
                            (prop ? prop->GetDataName() : "none") + " (" + (action->GetLabel() ? action->GetLabel() : "") +
                            ")");
        }
        return names;
    }

    testsupport::TempDir m_dir;
    scripttest::WorkingFolder m_folder{m_dir.Path()};
    wvh::WVHConfig m_config;
    std::unique_ptr<wvh::WVHLevel> m_Level;
    std::unique_ptr<SeatedGroup> m_Group;
    wvh::WVHActor* m_guest = nullptr;
    wvh::WVHActor* m_friend = nullptr;
    wvh::WVHProp* m_Table = nullptr;
    wvh::WVHTableGroup m_record;
};

// Each member whose work is done cheers, issued by the table, leader or not.
TEST_F(CheerTest, ASeatedGroupCheersAtItsTable) {
    SeatedGroup& group = Group(&m_record, false);
    group.OnWorkCompleteNonTakeout(m_guest);
    group.OnWorkCompleteNonTakeout(m_friend);
    const Names cheer{"play_anim[cheer] by Table1 (WV1CustomerGroup::OnWorkCompleteNonTakeout)"};
    EXPECT_EQ(Queue(m_guest), cheer);
    EXPECT_EQ(Queue(m_friend), cheer);
}

// A take-out group does nothing at all: no cheer; a group without a table has nothing to cheer
// at.
TEST_F(CheerTest, ATakeoutGroupOrOneWithoutATableNeverCheers) {
    struct Case {
        const char* name;
        bool takeout;
        bool table;
    };
    for (const Case& c : {Case{"take-out", true, true}, Case{"no table", false, false}}) {
        SCOPED_TRACE(c.name);
        SeatedGroup& group = Group(c.table ? &m_record : nullptr, c.takeout);
        group.OnWorkCompleteNonTakeout(m_guest);
        group.OnWorkCompleteNonTakeout(m_friend);
        EXPECT_TRUE(Queue(m_guest).empty());
        EXPECT_TRUE(Queue(m_friend).empty());
    }
}

}  // namespace customer_group_cheer_test
