// The framework store's profile hooks: the list follows the engine's adds, selections,
// resets and deletes, and a refused name opens the prompt.
#include "wvh/data/profile/wvh_game_rms.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/profile/wvh_world_map.h"
#include "wvh/data/progress_tables.h"

namespace wvh {

WVHGameRMS::WVHGameRMS(save::SaveHost& host) : save::GameRMS(host) {}

WVHGameRMS::~WVHGameRMS() = default;

// Only the extension goes: the folder and the name keep their letter case, or the file
// would land in another folder (or under another name) on a case-sensitive file system.
std::string WVHGameRMS::GetTemporaryPath() const {
    const std::string& path = GetPath();
    const size_t separator = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (hasExtension ? path.substr(0, dot) : path) + ".tmp";
}

// ---- Profiles ---------------------------------------------------------------------------------

bool WVHGameRMS::AddProfile(const std::string& name, const std::string& text2, const std::string& text3) {
    if (GetProfileCount() >= WVHSaveData::kMaxProfiles) return false;
    // The list needs a name to make its profile; a record without one would stand alone.
    if (name.empty()) return false;
    m_PendingName = name;
    return save::GameRMS::AddProfile(name, text2, text3);
}

bool WVHGameRMS::OnProfileAdded(int32_t index) {
    WVHSaveData& list = WVHSaveData::Instance();
    std::unique_ptr<WVHProfile> profile = m_PendingName.empty() ? nullptr : list.CreateNamedProfile(m_PendingName);
    if (!list.SetProfileAt(std::move(profile), index)) {
        LOG_ERROR << "Unable to add the framework profile " << index << "; the profile is removed again";
        // The engine's record must not outlive its list profile: every later save would
        // fail on it.
        DeleteProfile(index);
        return false;
    }
    SetHints(true);
    SetProfile(index);
    return true;
}

void WVHGameRMS::OnProfileSelected(int32_t index) {
    WVHSaveData& list = WVHSaveData::Instance();
    const WVHProfile* current = list.SetCurrentProfile(index);
    WVHWorldMap* map = WVHWorldMap::GetCurrent();
    if (!map || !current) return;
    const WVHStagesInfo* stage = WVHStagesData::Instance().FindByName(current->m_LastVisitedLevel);
    if (!stage) return;
    map->SetCurrentStage(stage->index);
    map->ClearWalk();
}

void WVHGameRMS::OnProfileReset(int32_t index) {
    WVHSaveData& list = WVHSaveData::Instance();
    if (index < list.GetCount())
        list.ResetProfile(index);
    else
        list.GetKeywords().ClearScope(index);  // a new slot starts without old values
    if (gameflow::AchievementStore* achievements = GetFrameworkAchievements()) achievements->ClearProfile(index);
}

void WVHGameRMS::OnProfileDeleted(int32_t index) {
    WVHSaveData::Instance().DeleteProfile(index);
    if (gameflow::AchievementStore* achievements = GetFrameworkAchievements()) achievements->RemoveProfile(index);
}

// Loading fills the list afresh.
void WVHGameRMS::OnReset() { WVHSaveData::Instance().Clear(); }

void WVHGameRMS::SetError(int32_t code) {
    NameRefusal reason;
    switch (code) {
        case kErrorNameEmpty:
            reason = NameRefusal::Empty;
            break;
        case kErrorNameTooLong:
            reason = NameRefusal::TooLong;
            break;
        case kErrorNameBlank:
            reason = NameRefusal::Blank;
            break;
        case kErrorNameUsed:
            reason = NameRefusal::Used;
            break;
        default:
            save::GameRMS::SetError(code);
            return;
    }
    if (m_OnNameRefused) m_OnNameRefused(reason);
}

// ---- Menu queries -----------------------------------------------------------------------------

std::string WVHGameRMS::GetProfileImage(int32_t index) const {
    const WVHProfile* profile = WVHSaveData::Instance().GetProfile(index);
    return profile ? profile->m_ProfileImage : std::string();
}

int32_t WVHGameRMS::GetProfileStage(int32_t index) const {
    const WVHProfile* profile = WVHSaveData::Instance().GetProfile(index);
    if (!profile || profile->m_HighestStageUnlocked <= 0) return 1;
    return std::clamp(profile->m_HighestStageUnlocked, 1, kMaxStage);
}

}  // namespace wvh
