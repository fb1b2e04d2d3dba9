#include "wvh/data/profile/wvh_save_data.h"

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/wvh_config.h"

namespace wvh {

WVHSaveData& WVHSaveData::Instance() {
    static WVHSaveData& list = *new WVHSaveData();
    return list;
}

WVHSaveData::WVHSaveData() : m_keywords(true) {}

WVHSaveData::~WVHSaveData() = default;

// ---- Lua text --------------------------------------------------------------------------------

bool WVHSaveData::Load(script::ReadLua& reader) {
    if (!reader.BeginTable("WVH")) return true;
    if (!reader.BeginTable("Profiles")) {
        reader.EndTable();
        return true;
    }
    for (int32_t entry = 0; reader.BeginTableIndex(entry); ++entry) {
        std::unique_ptr<WVHProfile> profile = WVHConfig::Instance().CreateProfile();
        bool loaded = profile && profile->Load(reader);
        reader.EndTable();
        if (!loaded) {
            LOG_ERROR << "Error loading a profile! (index " << entry << "!)";
            continue;
        }
        if (!SetProfileAt(std::move(profile), m_count)) LOG_ERROR << "Too many profiles: entry " << entry << " dropped";
    }
    reader.EndTable();
    reader.EndTable();
    return true;
}

bool WVHSaveData::Save(script::WriteLua& writer) const {
    writer.BeginTable("WVH");
    writer.BeginTable("Profiles");
    for (int32_t i = 0; i < m_count; ++i) {
        writer.BeginTable(nullptr);
        m_profiles[i]->Save(writer);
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
        const bool wasCurrent = m_current == m_profiles[index].get();
        m_profiles[index] = std::move(profile);
        if (wasCurrent) m_current = stored;
    } else {
        if (m_count >= kMaxProfiles) return nullptr;
        m_profiles[m_count++] = std::move(profile);
    }
    if (!m_current) m_current = stored;
    return stored;
}

WVHProfile* WVHSaveData::SetCurrentProfile(int32_t index) {
    if (IsIndex(index)) m_current = m_profiles[index].get();
    return m_current;
}

WVHProfile* WVHSaveData::GetProfile(int32_t index) const { return IsIndex(index) ? m_profiles[index].get() : nullptr; }

void WVHSaveData::DeleteProfile(int32_t index) {
    if (!IsIndex(index)) return;
    if (m_current == m_profiles[index].get()) m_current = index > 0 ? m_profiles[index - 1].get() : nullptr;
    m_profiles[index].reset();
    for (int32_t i = index; i + 1 < m_count; ++i) m_profiles[i] = std::move(m_profiles[i + 1]);
    m_keywords.RemoveProfile(index);
    --m_count;
}

std::unique_ptr<WVHProfile> WVHSaveData::CreateNamedProfile(const std::string& name) const {
    std::unique_ptr<WVHProfile> profile = WVHConfig::Instance().CreateProfile();
    if (profile) profile->m_Name = name;
    return profile;
}

void WVHSaveData::ResetProfile(int32_t index) {
    if (!IsIndex(index) || !m_profiles[index]) return;
    const bool wasCurrent = m_current == m_profiles[index].get();
    std::unique_ptr<WVHProfile> fresh = CreateNamedProfile(m_profiles[index]->m_Name);
    if (!fresh) return;
    m_profiles[index] = std::move(fresh);
    m_keywords.ClearScope(index);
    if (wasCurrent) m_current = m_profiles[index].get();
}

void WVHSaveData::Clear() {
    m_current = nullptr;
    for (auto& profile : m_profiles) profile.reset();
    m_count = 0;
    m_keywords.ClearAll();
}

}  // namespace wvh
