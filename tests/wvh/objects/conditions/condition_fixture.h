#pragma once
// What the condition and conditional-action tests share: a working folder with a Props and a
// PropStates table, a 5 x 5 stand-in level that finds its props, a controller with an
// inventory, a customer group with hearts, an order and a table, a recording HUD, and the
// actor "hero" (not a customer unless a test makes it one).
//
// Prop kinds: "counter" (grants "tea", logic keyword "dispenser", states "on", "off"),
// "shelf" (grants "cake", states "off", "on"), "table" (states "free").

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/recorders.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace conditiontest {

// What happened to the probe actions ("t_probe"), in order: "init:<params>@<prop data name
// or none>" and "start:<params>@<prop>".
std::vector<std::string>& ProbeJournal();

// Finishes inside OnStart; journals its Init and its start with its issuing prop.
class ProbeAction : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
    bool Init(const std::string& params, wvh::WVHProp* prop) override;
    bool OnStart() override;
};

// The stand-in level, and it finds its props by kind and by logic keyword.
class ShopLevel : public testsupport::StandInLevel {
public:
    // By current kind only (the props here keep their first kind).
    void FindPropsByName(const names::HashedName& name, std::vector<wvh::WVHProp*>& out, bool initialKind) override;
    // By the logic keyword of the prop's kind.
    void FindPropsByLogic(const names::HashedName& logic, std::vector<wvh::WVHProp*>& out) override;
};

class ShopGroup : public testsupport::StandInCustomerGroup {
public:
    int32_t hearts = 5;
    std::vector<names::HashedName> order;

    void SetTable(wvh::WVHTableGroup* table) { m_Table = table; }
    void SetSeat(wvh::WVHActor* actor, wvh::WVHProp* seat);
    int32_t GetHearts() const override { return hearts; }
    bool HasOrderItem(const names::HashedName& item) const override;
};

class ShopController : public testsupport::StandInController {
public:
    std::vector<names::HashedName> inventory;  // held items, oldest first
    bool full = false;
    // What FindGroupUsingProp answers for every prop; not owned.
    wvh::WVHCustomerGroupBase* groupUsingProps = nullptr;
    // Alias map and prop-name map; a name missing from a map maps to itself.
    std::map<std::string, std::string> aliases, propNames;
    std::map<std::string, std::string> orderReplacements;

    void SetScore(int32_t score) { m_Score = score; }
    bool RemoveInventoryItem(const names::HashedName& item, wvh::WVHProp* prop) override;
    bool HasInventoryItem(const names::HashedName& item) const override;
    bool IsInventoryFull() const override { return full; }
    std::string GetReplacementOrderItem(const std::string& item) const override;
    std::string ResolvePropAlias(const std::string& name) const override;
    std::string ResolvePropName(const std::string& name) const override;
    wvh::WVHCustomerGroupBase* FindGroupUsingProp(const wvh::WVHProp*) const override { return groupUsingProps; }
};

// A logic whose progress a test sets.
class ProgressLogic : public wvh::WVHPropLogic {
public:
    ProgressLogic(wvh::WVHProp* owner, int32_t progress) : WVHPropLogic(owner), m_progress(progress) {}
    int32_t GetProgress() override { return m_progress; }

private:
    int32_t m_progress;
};

// A prop that takes a logic from the test (no logic kinds are registered).
class TestProp : public wvh::WVHProp {
public:
    using WVHProp::WVHProp;
    void InstallLogic(int32_t progress);
};

// An actor whose customer flag a test sets.
class TestActor : public wvh::WVHActor {
public:
    using WVHActor::SetCustomer;
    using WVHActor::WVHActor;
};

class ConditionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A prop of that kind at the tile, owned by the level; null when Init refused it.
    TestProp* AddProp(const std::string& kind, int32_t x = 1, int32_t y = 1);
    // The hero joins the group as its first member.
    void MakeHeroCustomer();
    // Queues the set on the hero with the issuing prop and runs one frame.
    void Run(const std::string& actions, wvh::WVHProp* prop = nullptr);
    // The data name of the hero's current action's issuing prop, and of each queued one's.
    std::vector<std::string> QueueProps() const;
    static const wvh::WVHPropInfo& Kind(const std::string& name);

    testsupport::TempDir dir;
    // The neighbours outlive the level, whose objects may still reach them when deleted.
    ShopController controller;
    ShopGroup group;
    testsupport::RecordingGameUI hud;
    ShopLevel level;
    TestActor* hero = nullptr;  // owned by the level

private:
    char m_previous[4096] = {};
};

}  // namespace conditiontest
