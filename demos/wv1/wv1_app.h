#pragma once
// WV1App: the game's application object. It mounts the game's archives, makes the fonts and
// the language's font set, registers the game's screens (wv1_states.h) with the game-flow
// manager and enters the loading screen, which ends the start-up once everything is loaded.
// Diagnostics may listen to the steps the screens reach (SetStepListener).

#include <memory>
#include <string>
#include <utility>

#include "demos/wv1/wv1_states.h"
#include "engine/core/math/vector.h"
#include "engine/gameflow/app/game_app.h"

// The environment variable of the developer switch.
inline constexpr const char* kDeveloperVariable = "WV1_DEVELOPER";

class WV1App : public GameApp {
public:
    // The logical size starts at the default logical screen (math::kDefaultScreenWidth x
    // math::kDefaultScreenHeight).
    WV1App(std::unique_ptr<WindowHandler> handler, const std::string& name, const std::string& logPath);
    ~WV1App() override;

    // The screens made by InitGame report their steps to it.
    void SetStepListener(wv1::StepListener listener) { m_onStep = std::move(listener); }

    // ---- GameApp ---------------------------------------------------------------------
    // The achievements' timers and pop-ups run with the frame, then the frame itself.
    bool Tick() override;
    // The developer tools go before the engine shuts down.
    bool Shutdown() override;
    // The engine's save store, settings dialogs and achievements, with the game's additions
    // (wv1_progress.h).
    std::unique_ptr<GameRMS> CreateSaveStore() override;
    std::unique_ptr<Achievements> CreateAchievements() override;
    std::unique_ptr<GameSettings> CreateSettings() override;
    void OnInitFonts() override;
    void InitInput() override {}
    void SetupConsole() override {}
    // Opens the sound output with the game's sounds, registers the screens, sets up the
    // settings dialogs and the default main menu's buttons, enters the first screen and ends
    // the start-up (the warnings are checked).
    void InitGame() override;
    std::string GetSaveFileName() const override { return "mabelsthimbles.rms"; }
    // Every "*.arc" of the data folder not mounted yet, in name order.
    void MountArchives() override;
    bool PauseWhenInactive() const override { return false; }
    // The developer switch: WV1_DEVELOPER=1 in the environment when the application is made
    // turns developer mode and cheats on (the cheat panel, the screenshot tool, the reload
    // keys); without it both stay off.
    bool CheatsAllowed() const override { return m_developer; }
    bool DeveloperMode() const override { return m_developer; }
    bool LocalizesPaths() const override { return false; }
    bool UseVersionTags() const override { return false; }

    // Places the play field for the logical size; nothing to place yet.
    void ReloadPlayspace() {}
    // Where the level's view starts on the screen and its zoom (screen units); the level
    // state adds its own offsets.
    const math::Vec2& GetPlayfieldOffset() const { return m_playfieldOffset; }
    float GetPlayfieldZoom() const { return m_playfieldZoom; }

private:
    wv1::StepListener m_onStep;
    bool m_developer = false;
    math::Vec2 m_playfieldOffset{0.0f, 0.0f};
    float m_playfieldZoom = 1.0f;
};
