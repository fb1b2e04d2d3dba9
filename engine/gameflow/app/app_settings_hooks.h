#pragma once
// AppSettingsHooks: the settings dialogs' questions to the application, answered by the
// application object: its display flag and window checks, its cheat and start-up state,
// the window title, closing, and its achievements. Registered while the application lives.

#include <cstdint>
#include <string>

#include "engine/gameflow/settings/settings_app_hooks.h"

namespace gameflow {

class GameApp;

class AppSettingsHooks : public SettingsAppHooks {
public:
    explicit AppSettingsHooks(GameApp& app) : m_app(app) {}

    bool HasApplication() override { return true; }
    bool IsFullscreen() override;
    void SetFullscreen(bool on) override;
    bool AllowsFullscreen() override;
    bool CheatsAllowed() override;
    bool IsQuitting() override;
    bool IsStartingUp() override;
    bool CanSupportWindowedMode(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight,
                                bool& fallback43) override;
    // For the application's current display mode.
    void RefreshPixelOffsets() override;
    void RefreshSettingsPanel() override;
    void SetWindowTitle(const std::string& key) override;
    void DestroyWindow() override;
    bool HasAchievements() override;
    // The achievements' award pop-ups follow the notification option.
    void SetAchievementPopups(bool on) override;

private:
    GameApp& m_app;
};

}  // namespace gameflow
