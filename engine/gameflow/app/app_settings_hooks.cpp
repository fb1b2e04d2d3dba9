/*
 * Passes the settings dialogs' questions and requests on to the application object it holds by
 * reference. It keeps no state of its own, so answers reflect the application at the moment of the
 * call, and the application must outlive it.
 */
#include "engine/gameflow/app/app_settings_hooks.h"

#include "engine/gameflow/app/game_app.h"

namespace gameflow {

bool AppSettingsHooks::IsFullscreen() { return m_app.IsFullscreen(); }

// Only writes the application's flag; the window is not switched here. IsFullscreen and
// RefreshPixelOffsets go by the application's display mode, so set the flag before refreshing.
void AppSettingsHooks::SetFullscreen(bool on) { m_app.m_fullscreen = on; }

bool AppSettingsHooks::AllowsFullscreen() { return m_app.AllowsFullscreen(); }

bool AppSettingsHooks::CheatsAllowed() { return m_app.CheatsAllowed(); }

bool AppSettingsHooks::IsQuitting() { return m_app.IsQuitting(); }

bool AppSettingsHooks::IsStartingUp() { return m_app.IsStarting(); }

bool AppSettingsHooks::CanSupportWindowedMode(int32_t width, int32_t height, int32_t desktopWidth,
                                              int32_t desktopHeight, bool& fallback43) {
    return m_app.CanSupportWindowedMode(width, height, desktopWidth, desktopHeight, fallback43);
}

void AppSettingsHooks::RefreshPixelOffsets() { m_app.RefreshPixelOffsets(m_app.IsFullscreen()); }

// Despite its name OpenSettings opens nothing: it sets the panel up again if the settings popup is
// already open, and otherwise returns.
void AppSettingsHooks::RefreshSettingsPanel() { m_app.OpenSettings(); }

void AppSettingsHooks::SetWindowTitle(const std::string& key) { m_app.SetWindowTitle(key); }

void AppSettingsHooks::DestroyWindow() { m_app.DestroyWindow(); }

bool AppSettingsHooks::HasAchievements() { return m_app.GetAchievements() != nullptr; }

// Without an achievements object the request is dropped, not remembered for later.
void AppSettingsHooks::SetAchievementPopups(bool on) {
    if (Achievements* achievements = m_app.GetAchievements()) achievements->SetPopupsOn(on);
}

}  // namespace gameflow
