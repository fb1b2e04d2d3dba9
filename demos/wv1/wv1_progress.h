#pragma once
// The game's save store. The store is the framework's (which keeps each player's framework
// profile and awards with that player and starts a new player with hints on); the
// achievements' global values travel in the save file as a chunk of their own
// (AchievementsChunk). A refused new name opens the framework's name prompt
// (wvh/ui/popups/wvh_name_prompt.h). The game's settings and achievements are game/wv1_game_settings.h and
// game/wv1_achievements.h.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/game_rms_chunk.h"
#include "engine/gameflow/achievements/achievements.h"
#include "wvh/data/profile/wvh_game_rms.h"

namespace gameflow {
class UIPopupManager;
}  // namespace gameflow

namespace wv1 {

// The achievement stores in the save's global chunk block ("ACHV"). A save without the chunk
// (an older one) loads with no progress.
class AchievementsChunk : public save::GameRMSChunk {
public:
    static constexpr uint32_t kId = 0x56484341;  // "ACHV" read as bytes
    static std::unique_ptr<save::GameRMSChunk> Create();

    uint32_t GetID() const override { return kId; }
    uint32_t GetVersion() const override { return 1; }
    bool HasGlobalData() const override { return true; }
    bool LoadGlobal(vfs::VFSFile& file, uint32_t storedVersion) override;
    bool SaveGlobal(util::AbstractFile& file) override;
    void Reset() override;
};

class WV1GameRMS : public wvh::WVHGameRMS {
public:
    // The name prompt opens on the popups; null means the process's popup manager.
    explicit WV1GameRMS(save::SaveHost& host, gameflow::UIPopupManager* popups = nullptr);
    // Registers the achievements' chunk kind.
    void Init() override;
    // After loading, the achievements' chunk exists even when the file had none.
    void Load() override;
};

}  // namespace wv1
