// The profile's operations on its fields, the data tables and the list's key store.
#include "wvh/data/profile/wvh_profile.h"

#include <algorithm>

#include "engine/gameflow/achievements/achievement_store.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/profile/wvh_world_map.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"

namespace wvh {

namespace {

constexpr const char* kCoinCounter = "end_level_coin_total";

// The helpers below reach the list's store through here, so what they read and write belongs to
// the store's current scope and not to the profile object they are called on.
gameflow::Keywords& KeyStore() { return WVHSaveData::Instance().GetKeywords(); }

// The world map of the map state, made on demand; null without that state.
WVHWorldMap* MapOfMapState() {
    // A missing state and a state that offers no map both end in null: dynamic_cast passes a null
    // pointer through and gives null for an object of another type.
    gameflow::GameState* state = gameflow::GameFlowManager::Instance().FindState(WVHConfig::GetMapStateName());
    auto* source = dynamic_cast<WVHWorldMapSource*>(state);
    return source ? source->GetMap() : nullptr;
}

}  // namespace

int32_t GetProfileKeyValue(const std::string& key) { return KeyStore().Get(key, true, false); }

void SetProfileKeyValue(const std::string& key, int32_t value) { KeyStore().Set(key, true, value, false); }

int32_t GetProfileValue(const std::string& section, const std::string& key) {
    // Section "a" with key "b" becomes the key "a.b"; GetSectionValues relies on this form when it
    // collects a section.
    return GetProfileKeyValue(section + "." + key);
}

void SetProfileValue(const std::string& section, const std::string& key, int32_t value) {
    SetProfileKeyValue(section + "." + key, value);
}

// ---- Stages and regions -------------------------------------------------------------------

bool WVHProfile::IsStageUnlocked(const std::string& stage) const {
    const WVHStagesInfo* info = WVHStagesData::Instance().FindByName(stage);
    // The highest stage is itself open: with the default of 1, index 1 is unlocked and index 2 is
    // not.
    return info && m_HighestStageUnlocked >= info->index;
}

bool WVHProfile::IsStagePassed(const std::string& stage) const {
    const WVHStagesInfo* info = WVHStagesData::Instance().FindByName(stage);
    // The score comes from the store's current scope, so the answer is about the current profile
    // even when another profile is asked.
    return info && GetLevelHighScore(stage) >= info->score1Star;
}

bool WVHProfile::IsRegionUnlocked(int32_t region) const {
    const WVHMapRegionInfo* info = WVHMapRegionData::Instance().GetByIndex(region);
    // A region whose first level is 6 stays closed at highest stage 5 and opens once passing stage
    // 5 raises that to 6.
    return info && info->firstLevelID <= m_HighestStageUnlocked;
}

// Step order matters: the map compares the passed Index with the highest stage before it
// is raised. A better score always replaces the stored record; a pass at a higher
// difficulty replaces an existing record even with a lower score.
void WVHProfile::RecordLevelResult(const std::string& level, int32_t score, int32_t cs, int32_t cl,
                                   int32_t difficulty, bool passed) {
    const WVHStagesInfo* stage = WVHStagesData::Instance().FindByName(level);
    // A level the Stages table does not know leaves the map, the highest stage and the key store
    // untouched.
    if (!stage) return;
    if (passed) {
        if (WVHWorldMap* map = MapOfMapState()) map->OnStagePassed(stage->index);
        // Passing stage 4 while 4 is the highest opens 5; replaying stage 2 afterwards changes
        // nothing.
        if (stage->index >= m_HighestStageUnlocked) m_HighestStageUnlocked = stage->index + 1;
    }
    // GetLevelResults leaves these alone when no High is stored, so they need a starting value.
    int32_t storedCs = 0, storedCl = 0, storedCd = 0;
    const int32_t high = GetLevelResults(level, storedCs, storedCl, storedCd);
    // With 500 stored at difficulty 0, a pass with 300 at difficulty 1 replaces it, while a failed
    // run with 300 does not. A failed run with 600 does, as the first test ignores passed. An
    // equal score at the same difficulty keeps the old record.
    if (score > high || (passed && high > 0 && difficulty > storedCd))
        SetLevelResults(level, score, cs, cl, difficulty);
}

// ---- Upgrades and money -------------------------------------------------------------------

bool WVHProfile::HasUpgrade(const std::string& name) const {
    return std::find(m_Upgrades.begin(), m_Upgrades.end(), name) != m_Upgrades.end();
}

void WVHProfile::AddUpgrade(const std::string& name) {
    // Unknown and repeated names are dropped silently; LoadUpgrades depends on this to filter the
    // names it reads from text.
    if (WVHUpgradeData::Instance().FindByHash(names::HashedNameKey(name)) && !HasUpgrade(name)) m_Upgrades.push_back(name);
}

// Negative amounts lower only the balance, so the counter sums what was earned and does not fall
// when money is spent.
void WVHProfile::AddMoney(int32_t amount) {
    if (amount > 0) {
        if (gameflow::AchievementStore* achievements = GetFrameworkAchievements())
            achievements->SetCounter(kCoinCounter, achievements->GetCounter(kCoinCounter) + amount);
    }
    // Runs with or without an achievement store. The sum is not clamped here; Load holds the
    // balance to its range when the text is read back.
    m_Money += amount;
}

// ---- Key store ------------------------------------------------------------------------------

int32_t WVHProfile::GetLevelHighScore(const std::string& level) const { return GetProfileKeyValue(level + "High"); }

int32_t WVHProfile::GetLevelResults(const std::string& level, int32_t& cs, int32_t& cl, int32_t& cd) const {
    const int32_t high = GetLevelHighScore(level);
    // A High of 0 means no result, and the caller's values stay as they were.
    if (high > 0) {
        cs = GetProfileKeyValue(level + "CS");
        cl = GetProfileKeyValue(level + "CL");
        cd = GetProfileKeyValue(level + "CD");
    }
    return high;
}

void WVHProfile::SetLevelResults(const std::string& level, int32_t high, int32_t cs, int32_t cl, int32_t cd) {
    // High decides whether the other three are read back, so all four keys must be written
    // together.
    SetProfileKeyValue(level + "High", high);
    SetProfileKeyValue(level + "CS", cs);
    SetProfileKeyValue(level + "CL", cl);
    SetProfileKeyValue(level + "CD", cd);
}

bool WVHProfile::IsComplete(const std::string& name) const { return GetProfileKeyValue(name + "_complete") > 0; }

void WVHProfile::SetComplete(const std::string& name) { SetProfileKeyValue(name + "_complete", 1); }

void WVHProfile::GetSectionValues(const std::string& section, std::vector<SectionValue>& out) const {
    // Emptied before the scope is looked up, so a missing scope gives an empty list and not the
    // caller's old entries.
    out.clear();
    const gameflow::Keywords::Scope* scope = KeyStore().GetCurrentScope();
    if (!scope) return;
    // The dot is part of the prefix, which keeps section "map" from picking up "maps.x".
    const std::string prefix = section + ".";
    for (const auto item : *scope) {
        const std::string& name = item.value->name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // In section "shop" the stored name "shop.hat" is returned under the hashed name "hat".
        out.push_back({names::HashedName(name.substr(prefix.size())), item.value->value});
    }
}

// ---- Tips and the prop menu -----------------------------------------------------------------

bool WVHProfile::IsTipShown(int32_t nameHash) const {
    // Tips are matched by hash alone; the text is kept because Save writes the name.
    return std::any_of(m_TutorialShownTips.begin(), m_TutorialShownTips.end(),
                       [nameHash](const names::HashedName& tip) { return tip.hash == nameHash; });
}

void WVHProfile::SetTipShown(const std::string& name, bool shown) {
    const names::HashedName tip(name);
    if (shown) {
        if (!IsTipShown(tip.hash)) m_TutorialShownTips.push_back(tip);
        return;
    }
    // Hiding a tip that was not shown removes nothing.
    std::erase_if(m_TutorialShownTips, [&tip](const names::HashedName& held) { return held.hash == tip.hash; });
}

void WVHProfile::CopyMenuChoices(int32_t stageIndex, std::map<int32_t, std::string>& out) const {
    WVHPropMenuData::Instance().ForEach([&](const WVHPropMenuInfo& entry) {
        // Both ends are included: an entry available from 3 until 7 counts at stage 7 but not at
        // 8.
        if (stageIndex < entry.availableFromIndex || stageIndex > entry.availableUntilIndex) return;
        auto choice = m_Menu.find(entry.slot);
        // The output map is not cleared, and a slot without a choice is left as it is, so entries
        // the caller put there beforehand survive.
        if (choice != m_Menu.end()) out[entry.slot] = choice->second;
    });
}

}  // namespace wvh
