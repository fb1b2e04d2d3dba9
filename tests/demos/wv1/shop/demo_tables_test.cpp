// The demo shop's tables as the level and its controller see them: stage "demo_01" loaded
// from the game's data folder, every prop's logic made (as on the props' first use), the
// controller's table registry holds the shop's table groups of the stage's service prop
// kind, and customer parties reserve each of them once until one is released.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/names/name_hash.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

// Makes the level's real controller; the other services stay unmade.
class DemoConfig : public wvh::WVHConfig {
public:
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override {
        return std::make_unique<wvh::WVHController>(dynamic_cast<wvh::WVHLevel*>(level));
    }
};

class DemoTables : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
        wvh::ReloadFrameworkTables();
        wvh::WVHConfig::SetInstance(&m_config);
    }
    void TearDown() override {
        wvh::WVHConfig::SetInstance(nullptr);
        ASSERT_EQ(chdir(m_previous), 0);
    }

    char m_previous[4096] = {};
    DemoConfig m_config;
};

TEST_F(DemoTables, EveryTableGroupOfTheServicePropKindIsReservedOnceUntilReleased) {
    wvh::WVHLevel level;
    ASSERT_TRUE(level.SetStage("demo_01"));
    auto* controller = dynamic_cast<wvh::WVHController*>(level.GetController());
    ASSERT_NE(controller, nullptr);
    for (wvh::WVHObj* object : level.GetObjects()) {
        if (object->IsProp()) static_cast<wvh::WVHProp*>(object)->GetLogic();
    }

    const names::HashedName table("Table");
    int32_t seatedGroups = 0;
    for (const wvh::WVHTableGroup* group : controller->GetTableGroups()) {
        SCOPED_TRACE(group->m_GroupName.name);
        ASSERT_NE(group->m_Table, nullptr);
        if (group->m_Table->GetRememberedName().hash != table.hash) continue;
        ++seatedGroups;
        EXPECT_EQ(group->m_Seats.size(), 2u);
        for (const wvh::WVHProp* seat : group->m_Seats) EXPECT_GT(seat->GetTileY(), 0);
    }
    EXPECT_EQ(seatedGroups, 3);

    // Parties of one or two (the visitors' sizes) take the groups one by one, each once.
    std::srand(7);
    std::set<wvh::WVHTableGroup*> reserved;
    for (int32_t i = 0; i < seatedGroups; ++i) {
        wvh::WVHTableGroup* group = controller->ReserveTable(1, 2, table);
        ASSERT_NE(group, nullptr) << i;
        EXPECT_EQ(group->m_Table->GetRememberedName().hash, table.hash);
        EXPECT_TRUE(reserved.insert(group).second) << group->m_GroupName.name;
        group->m_Taken = true;
    }
    EXPECT_EQ(controller->ReserveTable(1, 2, table), nullptr);
    wvh::WVHTableGroup* freed = *reserved.begin();
    controller->ReleaseTable(freed);
    EXPECT_EQ(controller->ReserveTable(1, 2, table), freed);
}

// The table and seat logics register the shop's table groups as they are made; the stage's
// set-up makes every prop's logic right after the controller empties its registry, so the
// groups are known before any prop is used, and again (each once, with the level's own
// props) when the level starts over.
TEST_F(DemoTables, TheStageSetUpRegistersTheTableGroupsBeforeAnyPropIsUsed) {
    wvh::WVHLevel level;
    ASSERT_TRUE(level.SetStage("demo_01"));
    auto* controller = dynamic_cast<wvh::WVHController*>(level.GetController());
    ASSERT_NE(controller, nullptr);
    const names::HashedName table("Table");
    for (int32_t start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "set-up" : "started over");
        std::set<const wvh::WVHProp*> levelProps;
        for (wvh::WVHObj* object : level.GetObjects()) {
            if (object->IsProp()) levelProps.insert(static_cast<wvh::WVHProp*>(object));
        }
        int32_t tables = 0;
        std::set<std::string> names;
        for (const wvh::WVHTableGroup* group : controller->GetTableGroups()) {
            SCOPED_TRACE(group->m_GroupName.name);
            EXPECT_TRUE(names.insert(group->m_GroupName.name).second);
            EXPECT_FALSE(group->m_Taken);
            ASSERT_NE(group->m_Table, nullptr);
            EXPECT_EQ(levelProps.count(group->m_Table), 1u);
            for (const wvh::WVHProp* seat : group->m_Seats) EXPECT_EQ(levelProps.count(seat), 1u);
            if (group->m_Table->GetRememberedName().hash != table.hash) continue;
            ++tables;
            EXPECT_EQ(group->m_Seats.size(), 2u);
        }
        EXPECT_EQ(tables, 3);
        std::srand(3);
        EXPECT_NE(controller->ReserveTable(1, 2, table), nullptr);
        level.StartLevel(false);
    }
}

}  // namespace
