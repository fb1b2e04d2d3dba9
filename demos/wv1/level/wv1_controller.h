#pragma once
// WV1Controller: the game's level controller. Over the framework's controller it feeds the
// achievement system with the game's statistics: a counter for every group event that finds a
// customer waiting at the register, a keyword for a run of deliveries in a row, and at the
// end of a level the highest stage, the clean tables, the items thrown away, the upgrades
// bought and the stages where the mouse was found. It counts the items the player discards
// during a level, and puts a table or an easel that was being cleaned back to dirty when a
// story scene starts, so that the cleaning has to be started again afterwards.
//
// Every statistic is skipped when there is no achievement store (the framework's, which is
// the application's unless one was installed in its place).

#include <cstdint>

#include "wvh/level/control/wvh_controller.h"

namespace wv1 {

class WV1Controller : public wvh::WVHController {
public:
    // The counters and keywords the controller reports.
    static constexpr const char* kRegisterUsed = "register_used";
    static constexpr const char* kInARowKeyword = "four_in_a_row_done";
    static constexpr const char* kHighestLevel = "highest_level";
    static constexpr const char* kAllCleanKeyword = "end_level_all_clean";
    static constexpr const char* kItemsDeletedKeyword = "20_items_deleted_success";
    static constexpr const char* kUpgradesPurchased = "upgrades_purchased";
    static constexpr const char* kMouseFound = "mouse_found";  // also the level flag and profile key
    // A delivery that brings the in-a-row count to this sets the in-a-row keyword.
    static constexpr int32_t kInARowGoal = 3;
    // Discarding this many items in a level that reaches its goal sets the keyword.
    static constexpr int32_t kItemsDeletedGoal = 20;

    explicit WV1Controller(wvh::WVHLevel* level);
    ~WV1Controller() override;

    // Counts "register_used" when some group waits to pay, before the event reaches the
    // groups (a "PAID" event pays the waiting group).
    void NotifyGroups(const names::HashedName& notification) override;
    // One more item thrown away this level.
    void OnInventoryItemDiscarded() override;
    // After the framework's bonuses: the in-a-row keyword from kInARowGoal deliveries on.
    void AwardDeliveryCombo(wvh::WVHCustomerGroup* group, float deliveryTime) override;
    // The framework's reset, then no item discarded.
    void StartLevel() override;
    // After the framework's reward: the end-of-level statistics (see the .cpp).
    void AwardLevelReward(bool goalReached) override;
    // Tables and easels being cleaned go back to dirty.
    void OnCleaningEvents() override;

    int32_t GetItemsDiscarded() const { return m_ItemsDiscarded; }

private:
    // The level has at least one "table" prop and none of them is in a "dirty" state.
    bool AreAllTablesClean() const;
    // The stages of the Stages table where the profile (or, for the stage being played, the
    // level's flag) records the mouse as found.
    int32_t CountMouseFoundStages() const;

    int32_t m_ItemsDiscarded = 0;
};

}  // namespace wv1
