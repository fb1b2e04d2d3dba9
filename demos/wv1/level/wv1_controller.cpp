#include "demos/wv1/level/wv1_controller.h"

#include <string>
#include <vector>

#include "engine/gameflow/achievements/achievement_store.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wv1 {

namespace {

const names::HashedName& WaitingToPay() {
    static const names::HashedName state("WAITING_TO_PAY");
    return state;
}

}  // namespace

WV1Controller::WV1Controller(wvh::WVHLevel* level) : WVHController(level) {}

WV1Controller::~WV1Controller() = default;

void WV1Controller::NotifyGroups(const names::HashedName& notification) {
    // Counted first: the event may pay the waiting groups and move them on.
    if (CountGroupsInState(WaitingToPay()) > 0) {
        if (gameflow::AchievementStore* achievements = wvh::GetFrameworkAchievements())
            achievements->IncCounter(kRegisterUsed);
    }
    WVHController::NotifyGroups(notification);
}

void WV1Controller::OnInventoryItemDiscarded() { ++m_ItemsDiscarded; }

void WV1Controller::AwardDeliveryCombo(wvh::WVHCustomerGroup* group, float deliveryTime) {
    WVHController::AwardDeliveryCombo(group, deliveryTime);
    if (m_OrdersInARow < kInARowGoal) return;
    if (gameflow::AchievementStore* achievements = wvh::GetFrameworkAchievements())
        achievements->SetKeyword(kInARowKeyword);
}

void WV1Controller::StartLevel() {
    WVHController::StartLevel();
    m_ItemsDiscarded = 0;
}

// Whether or not the goal was reached: the highest stage open, the upgrades owned and the
// stages where the mouse was found. With the goal reached also the clean tables and the items
// thrown away.
void WV1Controller::AwardLevelReward(bool goalReached) {
    WVHController::AwardLevelReward(goalReached);
    gameflow::AchievementStore* achievements = wvh::GetFrameworkAchievements();
    if (!achievements) return;
    // The stage just unlocked does not count as reached.
    if (const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile())
        achievements->SetCounter(kHighestLevel, profile->m_HighestStageUnlocked - 1);
    if (goalReached) {
        if (AreAllTablesClean()) achievements->SetKeyword(kAllCleanKeyword);
        if (m_ItemsDiscarded >= kItemsDeletedGoal) achievements->SetKeyword(kItemsDeletedKeyword);
    }
    achievements->SetCounter(kUpgradesPurchased, wvh::WVHUpgradeSystem::Instance().CountOwnedUpgrades());
    achievements->SetCounter(kMouseFound, CountMouseFoundStages());
}

bool WV1Controller::AreAllTablesClean() const {
    if (!m_Level) return false;
    std::vector<wvh::WVHProp*> tables;
    m_Level->FindPropsByLogic(names::HashedName("table"), tables);
    if (tables.empty()) return false;
    for (const wvh::WVHProp* table : tables)
        if (table->GetStateName().name.find("dirty") != std::string::npos) return false;
    return true;
}

// The profile holds "mouse_found" = 1 for the stages played before; for the stage being played
// the level's flag stands in until the flag is saved to the profile.
int32_t WV1Controller::CountMouseFoundStages() const {
    const std::string current = m_Level ? m_Level->GetStageName() : std::string();
    const int32_t currentKey = names::HashedNameKey(current);
    const bool flagged = m_Level && m_Level->HasFlag(names::HashedName(kMouseFound));
    int32_t found = 0;
    wvh::WVHStagesData::Instance().ForEach([&](const wvh::WVHStagesInfo& stage) {
        if (!current.empty() && stage.name.hash == currentKey) {
            if (wvh::GetProfileValue(current, kMouseFound) > 0 || flagged) ++found;
        } else if (wvh::GetProfileValue(stage.name.name, kMouseFound) >= 1) {
            ++found;
        }
    });
    return found;
}

// Not silent: a state's entry actions run, as for any other change of state.
void WV1Controller::OnCleaningEvents() {
    static const names::HashedName tableCleaning("table_cleaning");
    static const names::HashedName easelCleaning("easel_cleaning");
    for (const auto& record : m_TableGroups) {
        wvh::WVHProp* table = record ? record->m_Table : nullptr;
        if (!table) continue;
        const names::HashedName& state = table->GetStateName();
        if (state == tableCleaning)
            table->SetState("table_dirty", false);
        else if (state == easelCleaning)
            table->SetState("easel_dirty", false);
    }
}

}  // namespace wv1
