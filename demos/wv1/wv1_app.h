#pragma once
// WV1App: the game's application object. It mounts the game's archives, makes the fonts and
// the language's font set, opens the sound with the game's sound content and enters the
// loading screen. When the loading screen has loaded everything it checks the start-up
// warnings, and the application then registers the game's screens (wv1_states.h), makes the
// settings and goes to the main menu. Diagnostics may listen to the steps the screens reach
// (SetStepListener).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "demos/wv1/wv1_states.h"
#include "engine/core/math/vector.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/ui_state.h"

namespace wv1 {

// The environment variable of the developer switch.
inline constexpr const char* kDeveloperVariable = "WV1_DEVELOPER";

class WV1App : public gameflow::GameApp {
public:
    // The version the window's title carries.
    static constexpr const char* kVersionText = "1.0.3";

    // The logical size starts at the default logical screen (math::kDefaultScreenWidth x
    // math::kDefaultScreenHeight).
    WV1App(std::unique_ptr<graphics::WindowHandler> handler, const std::string& name, const std::string& logPath);
    ~WV1App() override;

    // The screens made by InitGame report their steps to it.
    void SetStepListener(wv1::StepListener listener) { m_onStep = std::move(listener); }

    // ---- GameApp ---------------------------------------------------------------------
    // False at once until InitGame has run (a start-up that failed earlier ends the main
    // loop on its first step); then the achievements' timers and pop-ups, then the frame.
    bool Tick() override;
    // The developer tools go, then the engine shuts down (the base writes the save store).
    bool Shutdown() override;
    // The version numbers are not shown: the "version" child of each loaded panel among
    // "main_menu", "settings" and "credits" is emptied and hidden.
    void SetVersion(int32_t major, int32_t minor) override;
    // The base's configuration, then the distribution partner ("partner", default empty),
    // which the outside links carry.
    void LoadConfig(const std::string& fileName) override;
    // Every render target of the renderer's pool gets its buffer back after a device loss.
    void OnDeviceRecreated() override;
    // The engine's save store, settings dialogs and achievements, with the game's additions
    // (wv1_progress.h).
    std::unique_ptr<save::GameRMS> CreateSaveStore() override;
    std::unique_ptr<gameflow::Achievements> CreateAchievements() override;
    std::unique_ptr<gameflow::GameSettings> CreateSettings() override;
    void OnInitFonts() override;
    // Pixel snapping off; sprite images load when a sprite is added or first looked up.
    void InitInput() override;
    // The console is off (no overlay, no typing; lines sent to it still run) and does not
    // echo the lines it runs into its history.
    void SetupConsole() override;
    // Opens the sound output with the game's sound content (its start music plays once the
    // sound bank is cached), places the play field for the screen, sets up the dialogs,
    // registers the loading screen and enters it; the ad panel is loaded hidden. Stops after
    // the sound when the window is closing.
    void InitGame() override;
    // Panels hidden from now on unload their images (the settings and the menu's buttons
    // are the game's own).
    void SetupMainMenu() override;
    // "mabelsthimbles_<SaveFile>.rms"; "mabelsthimbles.rms" when "SaveFile" is empty.
    std::string GetSaveFileName() const override { return SaveFileNameFor(GetSaveName()); }
    static std::string SaveFileNameFor(const std::string& saveBaseName);
    // Every "*.arc" of the data folder not mounted yet, in name order, behind the folders;
    // then the language's texts are read again (an archive may bring texts).
    void MountArchives() override;
    bool PauseWhenInactive() const override { return false; }
    // The game's menu binds its own buttons; the settings and their dialogs are the base's.
    bool UsesDefaultMainMenu() const override { return false; }
    // The base's warnings, then PrepareStates.
    void CheckAppWarnings() override;
    // The loading bar's 37 units from the start and the mouse's long-press and double-click
    // thresholds, then RegisterStates.
    void PrepareStates();
    // Once everything is loaded: frees what nothing uses, registers the game's screens,
    // makes the settings and their dialogs, hides the version, ends the start-up (full bar,
    // locks off, loading frames off), unloads the loading panel's images, preloads the
    // effect videos and goes to the main menu. Nothing when the window is closing; stops
    // after the settings when it closes meanwhile.
    void RegisterStates();
    // The log and the mouse and keyboard take lines and events from other threads (a
    // loading worker): their locks go on. RegisterStates switches them off again.
    virtual void EnableInputLocks();
    // A plain UI state on the camera, with no panel file of its own.
    virtual std::unique_ptr<gameflow::UIState> CreatePlainState(camera::AbstractCamera* camera);
    // The first two numbers of a "major.minor.patch" text; 1 and 0 where a number is missing.
    static void ParseVersion(const std::string& text, int32_t& major, int32_t& minor);
    // The developer switch: WV1_DEVELOPER=1 in the environment when the application is made
    // turns developer mode and cheats on (the cheat panel, the screenshot tool, the reload
    // keys); without it both stay off.
    bool CheatsAllowed() const override { return m_developer; }
    bool DeveloperMode() const override { return m_developer; }
    bool LocalizesPaths() const override { return false; }
    bool UseVersionTags() const override { return false; }

    // The UI variant and the play field for the window: wider than 3:2 is the wide setup
    // (no variant tag), else the narrow one (panels in their "tablet" variant). The play
    // field of 2048 x 1536 units fills the window's width beside the column the child
    // "panel" of "ui/gamescreen.ui" takes (its width in screen units). Called by the
    // launcher before the window opens and again by InitGame.
    void ReloadPlayspace();
    // The wide setup's choice for a logical size (strictly wider than 3:2).
    static bool IsWideSetup(int32_t logicalWidth, int32_t logicalHeight);

    struct Playfield {
        float renderScale = 1.0f;  // pixels per play-field unit
        math::Vec2 renderOffset{0.0f, 0.0f};
    };
    // The play field for a client area of width x height pixels (both above 0), a column of
    // `column` screen units beside it and the logical height.
    static Playfield PlacePlayfield(bool wide, float width, float height, float column, int32_t logicalHeight);

    // What ReloadPlayspace worked out: pixels per play-field unit and the field's offset.
    float GetRenderScale() const { return m_renderScale; }
    const math::Vec2& GetRenderOffset() const { return m_renderOffset; }
    // The level's view in its own units (screen fractions): the part of the screen's width
    // the play field takes, and where it starts.
    const math::Vec2& GetPlayfieldOffset() const { return m_playfieldOffset; }
    float GetPlayfieldZoom() const { return m_playfieldZoom; }

    // The distribution partner read by LoadConfig.
    const std::string& GetPartner() const { return m_partner; }
    // True until InitGame has run.
    bool IsInitializing() const { return !m_initialized; }

private:
    // Hands each step to the listener set at the time (none once it is removed).
    wv1::StepListener StepForwarder();
    bool IsWindowClosing() const;

    wv1::StepListener m_onStep;
    bool m_developer = false;
    bool m_initialized = false;
    std::string m_partner;
    float m_renderScale = 1.0f;
    math::Vec2 m_renderOffset{0.0f, 0.0f};
    math::Vec2 m_playfieldOffset{0.0f, 0.0f};
    float m_playfieldZoom = 1.0f;
};

}  // namespace wv1
