#pragma once
// The game's save store, settings dialogs and achievements. The store is the framework's
// (which keeps each player's framework profile and awards with that player and starts a new
// player with hints on); the achievements' global values travel in the save file as a
// chunk of their own (AchievementsChunk). Opening the settings panel sets the keyword
// "settings_opened" and choosing another language sets "language_changed", which the
// achievement tables listen for. Award pop-ups wait while a dialog (settings, players, a
// question) is open, and each one shown is logged ("Achievement shown: <name>").
//
// WV1DemoSettings and WV1DemoAchievements are the settings and achievements the application
// runs with. The settings are the game's (game/wv1_game_settings.h: the difficulty boxes, the
// five-player limit, the knob and row pictures) with the demo's keywords, and the players'
// new-player dialog of the engine (name, language). The game's own achievements, with the
// self-closing award pop-up, are game/wv1_achievements.h.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/game_rms_chunk.h"
#include "engine/gameflow/achievements/achievements.h"
#include "demos/wv1/game/wv1_game_settings.h"
#include "engine/gameflow/settings/game_settings.h"
#include "wvh/data/profile/wvh_game_rms.h"

namespace wv1 {

inline constexpr const char* kSettingsOpenedKeyword = "settings_opened";
inline constexpr const char* kLanguageChangedKeyword = "language_changed";

// The achievement stores in the save's global chunk block ("ACHV"). A save without the chunk
// (an older one) loads with no progress.
class AchievementsChunk : public GameRMSChunk {
public:
    static constexpr uint32_t kId = 0x56484341;  // "ACHV" read as bytes
    static std::unique_ptr<GameRMSChunk> Create();

    uint32_t GetID() const override { return kId; }
    uint32_t GetVersion() const override { return 1; }
    bool HasGlobalData() const override { return true; }
    bool LoadGlobal(vfs::VFSFile& file, uint32_t storedVersion) override;
    bool SaveGlobal(util::AbstractFile& file) override;
    void Reset() override;
};

class WV1GameRMS : public wvh::WVHGameRMS {
public:
    using WVHGameRMS::WVHGameRMS;
    // Registers the achievements' chunk kind.
    void Init() override;
    // After loading, the achievements' chunk exists even when the file had none.
    void Load() override;
};

class WV1DemoSettings : public WV1GameSettings {
public:
    // A fill without binding is the panel being opened (or refreshed while open).
    void SetupSettingsPanel(gameflow::UIPopup* popup, bool bind) override;
    void ApplyLanguage(ui::UIWidget* clicked) override;
    // The engine's new-player dialog: its name and language boxes and buttons.
    void SetupCreateProfile(gameflow::UIPopup* popup, bool bind) override {
        gameflow::GameSettings::SetupCreateProfile(popup, bind);
    }
};

class WV1DemoAchievements : public gameflow::Achievements {
public:
    WV1DemoAchievements();
    bool CanShowPopups() const override;

private:
    static void OnPopupShown(gameflow::AchievementInfo* record, void* self, uint32_t user);
};

}  // namespace wv1
