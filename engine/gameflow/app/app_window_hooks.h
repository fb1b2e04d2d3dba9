#pragma once
// AppWindowHooks: the window handler's questions to the application, answered by the
// application object. Registered while the application lives. The game-flow questions keep
// their answers without a game state until the game-flow manager answers them.

#include <string>

#include "engine/graphics/window/sdl/window_app_hooks.h"

namespace gameflow {

class GameApp;

class AppWindowHooks : public graphics::WindowAppHooks {
public:
    explicit AppWindowHooks(GameApp& app) : m_app(app) {}

    bool HasApplication() override { return true; }
    bool PauseWhenInactive() override;
    void OnFullscreenKey() override;
    bool IsShuttingDown() override;
    std::string GetDefaultLanguage() override;
    std::string GetLanguageFile(const std::string& language) override;
    bool GetConfigBool(const std::string& key, bool fallback) override;
    // The current game state answers; without one, the defaults.
    bool PauseOnFocusLoss(bool fullscreen) override;
    bool ResumeAudioOnFocus() override;
    void OnStatePause() override;
    void OnStateResume() override;
    // The focus pause rule counts from this time.
    void OnFocusGained(float time) override;
    // The popup manager's yes/no box.
    bool AskYesNo(const std::u16string& messageKey, std::function<void()> onYes) override;
    // The settings object, when there is one.
    void ToggleFullscreenQuietly() override;
    // The display-reset listeners (screen scaler, UI panels) give up and rebuild what lives
    // on the device.
    void OnDisplayLost() override;
    void OnDisplayRestored() override;
    // The font manager's textures.
    void ReleaseFontTextures() override;
    void ReloadFonts() override;
    // The string table.
    std::u16string GetString(const std::string& key, const std::u16string& fallback) override;
    // The sound device and the audio manager's voice.
    bool IsAudioPaused() override;
    void PauseAudio() override;
    void ResumeAudio() override;

private:
    GameApp& m_app;
};

}  // namespace gameflow
