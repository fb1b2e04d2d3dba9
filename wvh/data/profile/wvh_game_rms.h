#pragma once
// wvh::WVHGameRMS: the framework's save store. It writes the engine's chunked, compressed
// file and adds the framework's data to it: after each profile's record and chunk block,
// that profile's achievements, its profile text and its key-store scope; at the end of the
// file the time of the save. It keeps the profile list (WVHSaveData) in step with the
// engine's profiles and reports a new name it refuses, with the reason, to the listener its
// owner gives it (the UI tells the player; the store shows nothing itself).
//
// Framework block of one profile (little-endian), inside that profile's chunk:
//   achievements   the achievement store's profile block (absent without achievements)
//   0x0A           one byte, skipped unread
//   tag            u32 0x00777668 ("hvw" and a zero byte)
//   version        u32 4
//   length         u32 n, then the profile's Lua text (n bytes, no terminator)
//   key scope      the list key store's block of this profile
// Timestamp (after the global block): a chunk "CHNK", size 12, the save time as u32
// seconds since 1970. A bare 4-byte time without the chunk header is read as well.
//
// Profile text comes from a file the player can edit: it is read as Lua text only, in a
// state without libraries and with memory and running-time limits, and only its table
// "Profile" is read. At most five profiles: a sixth block in a file is refused, so the
// engine drops its record as it does for a damaged one and the slots stay aligned.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/save/game_rms.h"

namespace wvh {

class WVHGameRMS : public save::GameRMS {
public:
    static constexpr uint32_t kBlockTag = 0x00777668;
    static constexpr uint32_t kBlockVersion = 4;
    static constexpr uint8_t kBlockLead = 0x0A;
    static constexpr int32_t kMaxStage = 60;
    static constexpr uint32_t kMaxProfileText = 256 * 1024;  // bytes of one profile's text

    // Why a new player's name was refused (the engine's codes 12 to 15).
    enum class NameRefusal {
        Empty,    // nothing typed
        TooLong,  // 249 characters or more
        Blank,    // only blanks
        Used,     // another profile has it (letter case and outer blanks aside)
    };
    // Told of each refused name, on the thread that asked; empty: nobody listens.
    using NameRefusedListener = std::function<void(NameRefusal reason)>;

    // The achievements are the framework's (wvh_achievements.h).
    explicit WVHGameRMS(save::SaveHost& host);
    ~WVHGameRMS() override;

    // The owner's listener for refused names (replaces the previous one).
    void SetNameRefusedListener(NameRefusedListener listener) { m_OnNameRefused = std::move(listener); }

    // Five profiles at most; an empty name is refused before the engine is asked.
    bool AddProfile(const std::string& name, const std::string& text2, const std::string& text3) override;
    // Codes 12 to 15 (a refused new name) go to the name-refused listener with their reason;
    // the others go to the engine's store, which reports a save that was not written to its
    // host.
    void SetError(int32_t code) override;

    bool UsesChunkedLayout() const override { return true; }
    bool UsesCompression() const override { return true; }
    // The temporary file is the save path as given with ".tmp" for its extension.
    std::string GetTemporaryPath() const override;
    // A legacy file is rotated to the backup like any other.
    bool KeepsLegacyFile() const override { return false; }

    // The picture of the list's profile at that index; empty without one.
    std::string GetProfileImage(int32_t index) const;
    // The highest stage open to that profile, 1 to 60; 1 without a profile.
    int32_t GetProfileStage(int32_t index) const;
    // Seconds since 1970 of the last save written or loaded; 0 when unknown.
    uint32_t GetLastSaveTime() const { return m_LastSaveTime; }

protected:
    bool OnProfileAdded(int32_t index) override;
    void OnProfileSelected(int32_t index) override;
    void InitProfile(int32_t index) override { OnProfileReset(index); }
    void OnProfileDeleted(int32_t index) override;
    void OnReset() override;
    bool LoadCustom(vfs::VFSFile& image) override;
    bool SaveCustom(util::AbstractFile& image) override;
    bool LoadProfileCustom(vfs::VFSFile& image, int32_t index) override;
    bool SaveProfileCustom(util::AbstractFile& image, int32_t index) override;

    // A new record at that index: a fresh list profile and achievements there.
    virtual void OnProfileReset(int32_t index);

private:
    // The whole framework block of one profile into the list; false when it is refused.
    bool ReadProfileBlock(vfs::VFSFile& image, int32_t index);
    // Reads the 0x0A, the header and the text; false for a block that is not ours.
    bool ReadProfileText(vfs::VFSFile& image, std::string& text);
    // Reads the achievements block in front of the profile's block, when there is one.
    bool LoadProfileAchievements(vfs::VFSFile& image, int32_t index);
    // Engine profiles that came without a framework block get a fresh framework profile.
    void AdoptEngineProfiles();

    NameRefusedListener m_OnNameRefused;
    uint32_t m_LastSaveTime = 0;
    std::string m_PendingName;
};

}  // namespace wvh
