/*
 * Keeps the player profiles in a packed row of slots, together with a pointer to the current one
 * and a key store whose scopes go by the same slot numbers. Load makes each profile through
 * WVHConfig and hands it to SetProfileAt, which owns it from then on; Save writes the slots in
 * order. Both handle the profiles' text only, not the key values. The current pointer owns
 * nothing, so code that replaces or removes a slot must also move the pointer, and deleting or
 * resetting must treat the matching scope too.
 */
#include "wvh/data/profile/wvh_save_data.h"

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/wvh_config.h"

namespace wvh {

WVHSaveData& WVHSaveData::Instance() {
    // Created on first use and never destroyed, so it can still be used while other static objects
    // are torn down at exit.
    static WVHSaveData& list = *new WVHSaveData();
    return list;
}

WVHSaveData::WVHSaveData() : m_Keywords(true) {}

WVHSaveData::~WVHSaveData() = default;

// ---- Lua text --------------------------------------------------------------------------------

bool WVHSaveData::Load(script::ReadLua& reader) {
    if (!reader.BeginTable("WVH")) return true;
    if (!reader.BeginTable("Profiles")) {
        reader.EndTable();
        return true;
    }
    // Stops at the first position that holds no table. The list is not cleared first, so entries
    // are added behind profiles already held.
    for (int32_t entry = 0; reader.BeginTableIndex(entry); ++entry) {
        std::unique_ptr<WVHProfile> profile = WVHConfig::Instance().CreateProfile();
        bool loaded = profile && profile->Load(reader);
        // Closed before the result is checked, so that skipping a failed entry leaves the reader
        // at the right level.
        reader.EndTable();
        if (!loaded) {
            LOG_ERROR << "Error loading a profile! (index " << entry << "!)";
            continue;
        }
        // Using the count as index appends, so a failed entry leaves no gap: if entry 1 of 0 to 2
        // fails, entry 2 lands in slot 1.
        if (!SetProfileAt(std::move(profile), m_Count)) LOG_ERROR << "Too many profiles: entry " << entry << " dropped";
    }
    reader.EndTable();
    reader.EndTable();
    return true;
}

bool WVHSaveData::Save(script::WriteLua& writer) const {
    writer.BeginTable("WVH");
    writer.BeginTable("Profiles");
    for (int32_t i = 0; i < m_Count; ++i) {
        writer.BeginTable(nullptr);
        m_Profiles[i]->Save(writer);
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.EndTable(false);
    return true;
}

// ---- Slots -------------------------------------------------------------------------------------

WVHProfile* WVHSaveData::SetProfileAt(std::unique_ptr<WVHProfile> profile, int32_t index) {
    if (!profile) return nullptr;
    WVHProfile* stored = profile.get();
    if (IsIndex(index)) {
        // Must be asked before the assignment below, which destroys the old profile.
        const bool wasCurrent = m_Current == m_Profiles[index].get();
        m_Profiles[index] = std::move(profile);
        if (wasCurrent) m_Current = stored;
    } else {
        // An index outside the list is not kept: with two profiles, index 4 fills slot 2. When the
        // list is full the passed profile is destroyed on return.
        if (m_Count >= kMaxProfiles) return nullptr;
        m_Profiles[m_Count++] = std::move(profile);
    }
    if (!m_Current) m_Current = stored;
    return stored;
}

WVHProfile* WVHSaveData::SetCurrentProfile(int32_t index) {
    if (IsIndex(index)) m_Current = m_Profiles[index].get();
    return m_Current;
}

WVHProfile* WVHSaveData::GetProfile(int32_t index) const { return IsIndex(index) ? m_Profiles[index].get() : nullptr; }

void WVHSaveData::DeleteProfile(int32_t index) {
    if (!IsIndex(index)) return;
    // The previous slot takes over; deleting a current slot 0 leaves no current profile until one
    // is set.
    if (m_Current == m_Profiles[index].get()) m_Current = index > 0 ? m_Profiles[index - 1].get() : nullptr;
    m_Profiles[index].reset();
    // Only ownership moves down, the profile objects stay where they are, so m_Current remains
    // valid.
    for (int32_t i = index; i + 1 < m_Count; ++i) m_Profiles[i] = std::move(m_Profiles[i + 1]);
    m_Keywords.RemoveProfile(index);
    --m_Count;
}

std::unique_ptr<WVHProfile> WVHSaveData::CreateNamedProfile(const std::string& name) const {
    std::unique_ptr<WVHProfile> profile = WVHConfig::Instance().CreateProfile();
    if (profile) profile->m_Name = name;
    return profile;
}

void WVHSaveData::ResetProfile(int32_t index) {
    if (!IsIndex(index) || !m_Profiles[index]) return;
    const bool wasCurrent = m_Current == m_Profiles[index].get();
    std::unique_ptr<WVHProfile> fresh = CreateNamedProfile(m_Profiles[index]->m_Name);
    // Nothing has been touched yet, so a failed creation keeps the old profile and its key values.
    if (!fresh) return;
    m_Profiles[index] = std::move(fresh);
    m_Keywords.ClearScope(index);
    if (wasCurrent) m_Current = m_Profiles[index].get();
}

void WVHSaveData::Clear() {
    m_Current = nullptr;
    for (auto& profile : m_Profiles) profile.reset();
    m_Count = 0;
    m_Keywords.ClearAll();
}

}  // namespace wvh
