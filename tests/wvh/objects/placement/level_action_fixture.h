#pragma once
// What the placement and the item-and-score action tests share: a working folder with the
// tables they read (the prop kinds "crate", granting "tea", and "lamp", granting nothing; the
// items "tea" and "cake"; the upgrade effect "quick_hands"), a 6 x 6 stand-in level with
// cutscene waypoints 1 (1, 1), 2 (2, 2) and again 2 (3, 3) and one exit (5, 5), a controller
// with an inventory, a customer group that counts its hearts, a recording HUD, and the actor
// "hero" at (0, 0), which runs the sets.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/recorders.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace levelactiontest {

// The stand-in level, and it records the score with its silver flag and the event's steps.
class RecordingLevel : public testsupport::StandInLevel {
public:
    void AddScore(int32_t points, bool silver) override { scores.emplace_back(points, silver); }
    void AdvanceEvent() override { ++eventSteps; }

    std::vector<std::pair<int32_t, bool>> scores;
    int32_t eventSteps = 0;
};

// A controller with an inventory: "add tea" and "remove tea@crate" (the prop's data name, or
// "none") are recorded; a removal of an item not held changes nothing.
class InventoryController : public testsupport::StandInController {
public:
    std::vector<std::string> inventory;
    std::vector<std::string> calls;
    // The prop menu's replacements of order items; a missing name maps to itself.
    std::map<std::string, std::string> replacements;

    bool AddInventoryItem(const wvh::WVHItemInfo* item, wvh::WVHProp* source) override;
    bool RemoveInventoryItem(const names::HashedName& item, wvh::WVHProp* prop) override;
    std::string GetReplacementOrderItem(const std::string& item) const override;
};

// A group that keeps its hearts (0 to 5) as the level's would.
class HeartsGroup : public testsupport::StandInCustomerGroup {
public:
    int32_t hearts = 3;
    void AddPatience(int32_t n) override;
    int32_t GetHearts() const override { return hearts; }
    // The member's customer state; empty for a non-member or a cleared state.
    std::string MemberState(const wvh::WVHActor* actor) const;
};

class TestActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
};

class LevelActionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An actor of that data name at the tile, owned by the level.
    TestActor* AddActor(const std::string& name, int32_t x, int32_t y);
    // A prop of that kind at the tile, owned by the level; null when Init refused it.
    wvh::WVHProp* AddProp(const std::string& kind, int32_t x, int32_t y);
    // Queues the set on the actor (the hero by default) with the issuing prop and runs one
    // frame of the level.
    void Run(const std::string& actions, wvh::WVHProp* prop = nullptr, wvh::WVHActor* actor = nullptr);
    // One frame of the level: removals, then every object's tick.
    void Frame(float dt) { level.Update(dt); }
    // The actor's queue is empty and nothing runs.
    static bool IsIdle(const wvh::WVHActor& actor);

    testsupport::TempDir dir;
    // The neighbours outlive the level, whose objects may still reach them when deleted.
    InventoryController controller;
    HeartsGroup group;
    testsupport::RecordingGameUI hud;
    RecordingLevel level;
    TestActor* hero = nullptr;  // owned by the level

private:
    char m_previous[4096] = {};
};

}  // namespace levelactiontest
