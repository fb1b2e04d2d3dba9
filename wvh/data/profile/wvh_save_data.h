#pragma once
// wvh::WVHSaveData: the profile list, one per process: up to five profiles in slots filled
// from the first without gaps, the current one, and the key store (Keywords with clamping,
// so no value goes below 0). The key store's profile scopes follow the save store's current
// profile index; the framework save store keeps the list and the save store's profiles in
// the same order.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/keywords/keywords.h"

namespace script {
class ReadLua;
class WriteLua;
}  // namespace script

namespace wvh {

class WVHProfile;

class WVHSaveData {
public:
    static constexpr int32_t kMaxProfiles = 5;

    static WVHSaveData& Instance();

    WVHSaveData();
    virtual ~WVHSaveData();
    WVHSaveData(const WVHSaveData&) = delete;
    WVHSaveData& operator=(const WVHSaveData&) = delete;

    // ---- Lua text of the whole list ("WVH" holding "Profiles") ---------------------------
    // Loads each entry into the next free slot; a profile that does not load is logged and
    // dropped, and entries beyond the fifth slot are dropped. Chooses no current profile.
    virtual bool Load(script::ReadLua& reader);
    virtual bool Save(script::WriteLua& writer) const;

    // ---- Slots --------------------------------------------------------------------------
    // Takes the profile into an existing slot (destroying the one there), else appends it.
    // Answers the stored profile, or null when it was refused (five stored already, or no
    // profile): a refused profile is destroyed. The stored profile becomes current when the
    // replaced one was, or when none is.
    WVHProfile* SetProfileAt(std::unique_ptr<WVHProfile> profile, int32_t index);
    // The slot's profile becomes current; an index out of range changes nothing.
    WVHProfile* SetCurrentProfile(int32_t index);
    WVHProfile* GetCurrentProfile() const { return m_Current; }
    // Null outside 0..count-1.
    WVHProfile* GetProfile(int32_t index) const;
    int32_t GetCount() const { return m_Count; }
    // The previous slot's profile becomes current when the deleted one was (none for slot
    // 0); later profiles and key scopes move down one slot.
    void DeleteProfile(int32_t index);
    // A new profile with that name from the factory; null when the factory made none.
    std::unique_ptr<WVHProfile> CreateNamedProfile(const std::string& name) const;
    // A new profile with the old one's name in its slot, its key scope emptied.
    void ResetProfile(int32_t index);
    // Destroys every profile and empties the key store.
    void Clear();

    gameflow::Keywords& GetKeywords() { return m_Keywords; }

private:
    bool IsIndex(int32_t index) const { return index >= 0 && index < m_Count; }

    WVHProfile* m_Current = nullptr;
    std::unique_ptr<WVHProfile> m_Profiles[kMaxProfiles];
    int32_t m_Count = 0;
    gameflow::Keywords m_Keywords;
};

}  // namespace wvh
