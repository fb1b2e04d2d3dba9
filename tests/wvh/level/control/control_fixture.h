#pragma once
// What the controller tests share: a level whose stage record, stage name, difficulty,
// cutscene answer and tile size a test sets; a framework factory that makes a controller
// with its protected lists in reach and customer groups whose set-up and frame step a test
// scripts (every call they get is written to one journal); small Customers, Props and
// PropStates tables in a temporary working folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"

namespace controltest {

// How the test groups behave, and what they were asked.
struct GroupScript {
    bool initSucceeds = true;
    // A failing Init says the shop had no room for the group (no free table, a full queue).
    bool lacksRoom = false;
    int32_t members = 1;
    // The actors the next successful Init gives its members (then members null actors).
    std::vector<wvh::WVHActor*> nextActors;
    // The group state every group answers.
    names::HashedName state;
    // "type/serviceProp" per Init call, in order.
    std::vector<std::string> inits;
    // "<id>.<call>" per call the groups get; a group's id is its number of creation (g1, g2 ...).
    std::vector<std::string> journal;
    int32_t made = 0;
};

// A customer group that does what the script says; its members are the actors it was
// given (or null actors) and it never reaches into them.
class TestGroup : public wvh::WVHCustomerGroup {
public:
    TestGroup(wvh::WVHLevel* level, GroupScript* script);
    ~TestGroup() override;

    bool Init(const std::string& typeName, const names::HashedName& serviceProp) override;
    void Tick(float dt) override;
    void ReleaseMembers() override { Note("ReleaseMembers"); }
    void SetAllMembersState(const names::HashedName& state) override { Note("SetAllMembersState " + state.name); }
    const names::HashedName& UpdateGroupState() override;
    void OnNotify(const names::HashedName& notification) override { Note("OnNotify " + notification.name); }
    void AddPatience(int32_t n) override { Note("AddPatience " + std::to_string(n)); }
    void RenderBubble(const math::Vec2& camera, float zoom) override;
    void RenderDebug(const math::Vec2& camera, float zoom) override;

    const std::string& Id() const { return m_id; }
    // The next Tick leaves the group without members.
    bool emptyOnTick = false;

private:
    void Note(const std::string& call) { m_Script->journal.push_back(m_id + "." + call); }

    GroupScript* m_Script;
    std::string m_id;
};

// The controller with what the tests read of its protected state.
class ExposedController : public wvh::WVHController {
public:
    using WVHController::WVHController;
    const std::vector<math::Vec2>& UnlockPositions() const { return m_UnlockEffectPositions; }
    int32_t GroupsStarted() const { return m_GroupsStarted; }
    int32_t OrdersInARow() const { return m_OrdersInARow; }
    void SetCounters(int32_t started, int32_t served, int32_t inARow) {
        m_GroupsStarted = started;
        m_GroupsServed = served;
        m_OrdersInARow = inARow;
    }
    void SetPendingAutoformSlot(int32_t slot) { m_PendingAutoformSlot = slot; }
    std::vector<wvh::WVHCustomerGroup*>& PayingGroups() { return m_PayingGroups; }
};

class ControlConfig : public wvh::WVHConfig {
public:
    explicit ControlConfig(GroupScript* script) : m_Script(script) {}
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHCustomerGroupBase> CreateCustomerGroup(wvh::WVHLevelBase* level) override;

private:
    GroupScript* m_Script;
};

class ControlLevel : public wvh::WVHLevel {
public:
    ~ControlLevel() override { m_Stage = nullptr; }
    void UseStage(const wvh::WVHStagesInfo* stage) { m_Stage = stage; }
    void UseStageName(const std::string& name) { m_StageName = name; }
    void UseDifficulty(int32_t difficulty) { m_StageDifficulty = difficulty; }
    // Tiles of that size in level units, the grid at the origin.
    void UseTileSize(float size) {
        m_GridOrigin = math::Vec2(0.0f, 0.0f);
        m_TileWidth = size;
        m_TileHeight = size;
    }
    bool IsCutscenePlaying() const override { return cutscene; }

    bool cutscene = false;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes and loads the Customers table; an empty text leaves the table without entries.
    void LoadCustomers(const std::string& entries);
    ExposedController& Controller();
    // The controller's groups as test groups, oldest first.
    std::vector<TestGroup*> Groups();
    // The ids of the groups, oldest first ("g1, g3").
    std::string GroupIds();

    testsupport::TempDir m_dir;
    GroupScript m_Script;
    ControlConfig m_config{&m_Script};
    wvh::WVHStagesInfo m_Stage;
    std::unique_ptr<ControlLevel> m_Level;

private:
    std::string m_previousDir;
};

}  // namespace controltest
