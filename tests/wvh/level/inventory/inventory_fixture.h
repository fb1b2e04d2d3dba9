#pragma once
// What the inventory tests share: small Items, Props and PropStates tables in a temporary
// working folder, a real level holding props that grant items, a HUD that writes every call it
// gets to a journal, and the real controller with its slots and auto-form state in reach.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"

namespace inventorytest {

// Writes "<call> <object> <args>" per call the controller makes; objects by their data name.
class RecordingHUD : public wvh::WVHGameUIBase {
public:
    void SetVisible(bool) override {}
    std::unique_ptr<wvh::WVHMiniTimerBase> CreateMiniTimer(const std::string&, math::Counter*, const math::Vec2&, int32_t,
                                                       float) override {
        return nullptr;
    }
    math::Vec2 GetTimerSize(int32_t) const override { return {}; }
    void QueuePickup(const wvh::WVHItemInfo*) override { calls.push_back("QueuePickup"); }
    const wvh::WVHItemInfo* GetLastQueuedPickup() const override { return nullptr; }
    void UnqueuePickup(bool newest) override { calls.push_back(newest ? "Unqueue newest" : "Unqueue oldest"); }
    void FlyItemBetween(wvh::WVHObj*, wvh::WVHObj*, const wvh::WVHItemInfo*) override { calls.push_back("FlyBetween"); }
    void ShowAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;
    void MergeAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;
    void FailAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;
    void FinishAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;
    void FlyItemToSlot(wvh::WVHObj* from, int32_t slot) override;
    void FlyItemFromSlot(wvh::WVHObj* to, int32_t slot) override;

    std::vector<std::string> calls;

private:
    void Bubble(const char* call, wvh::WVHProp* prop, const std::vector<std::string>& items);
};

// A level whose HUD is the test's recorder; its own comes back for the teardown.
class InventoryLevel : public wvh::WVHLevel {
public:
    ~InventoryLevel() override;
    void UseHUD(wvh::WVHGameUIBase* hud) { LendHUD(hud); }
};

// A customer group that has ordered and does nothing else.
class OrderedGroup : public wvh::WVHCustomerGroup {
public:
    OrderedGroup(wvh::WVHLevel* level, const std::vector<std::string>& order) : WVHCustomerGroup(level) {
        m_Order = order;
    }
};

class InventoryController : public wvh::WVHController {
public:
    using WVHController::WVHController;

    void SetCapacity(int32_t capacity) { m_InventoryCapacity = capacity; }
    // The six slots, "" for an empty one; fewer names leave the rest empty.
    void SetSlots(const std::vector<std::string>& names);
    std::vector<std::string> Slots() const;
    // An auto-form in progress in that slot with those ingredients and the recipes that
    // start with the first of them.
    void SetPending(int32_t slot, const std::vector<std::string>& ingredients);
    const std::vector<std::vector<std::string>>& Candidates() const { return m_AutoformCandidates; }
    using WVHController::AdoptGroup;

    void ResetDeliveryCombo() override { ++comboResets; }
    int32_t comboResets = 0;
};

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The Items entry of that name; fails the test when the table lacks it.
    const wvh::WVHItemInfo* Item(const std::string& name);
    // The level's prop of that name, made and added on first use.
    wvh::WVHProp* Prop(const std::string& name);

    testsupport::TempDir dir;
    RecordingHUD hud;
    InventoryLevel level;
    InventoryController controller{&level};

private:
    char m_previous[4096] = {};
    std::vector<wvh::WVHProp*> m_props;
};

}  // namespace inventorytest
