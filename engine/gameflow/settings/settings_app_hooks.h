#pragma once
// SettingsAppHooks: what the settings dialogs ask of the application object (its display
// flags, its checks before a display switch, the window title, closing the game and the
// achievements' pop-up switch). The application registers its own with SetInstance; until
// then the defaults answer as a process without an application. Main thread only.

#include <cstdint>
#include <string>

namespace gameflow {

class SettingsAppHooks {
public:
    // The registered hooks, or a process-wide default set.
    static SettingsAppHooks& Get();
    // Null goes back to the default set. Hooks unregister themselves when destroyed.
    static void SetInstance(SettingsAppHooks* hooks);

    SettingsAppHooks() = default;
    virtual ~SettingsAppHooks();
    SettingsAppHooks(const SettingsAppHooks&) = delete;
    SettingsAppHooks& operator=(const SettingsAppHooks&) = delete;

    virtual bool HasApplication() { return false; }
    // The application's own fullscreen flag (the display mode it runs in now).
    virtual bool IsFullscreen() { return false; }
    virtual void SetFullscreen(bool on) {}
    // The game may run fullscreen at all.
    virtual bool AllowsFullscreen() { return true; }
    // The display mode follows the current profile.
    virtual bool KeepsDisplayModePerProfile() { return false; }
    virtual bool CheatsAllowed() { return false; }
    virtual bool IsQuitting() { return false; }
    // From the start of a reload until the application's warning check.
    virtual bool IsStartingUp() { return false; }
    // Whether a window of width x height fits the desktop; fallback43 asks for a 4:3 window.
    virtual bool CanSupportWindowedMode(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight,
                                        bool& fallback43) {
        fallback43 = false;
        return true;
    }
    // The pixel offsets of the new display mode.
    virtual void RefreshPixelOffsets() {}
    // Fills an open settings panel again from the stored options.
    virtual void RefreshSettingsPanel() {}
    // The window title from a string-table key.
    virtual void SetWindowTitle(const std::string& key) {}
    // Asks the application to close.
    virtual void DestroyWindow() {}
    // The application has its achievements object.
    virtual bool HasAchievements() { return false; }
    // Turns the achievements' award pop-ups on or off.
    virtual void SetAchievementPopups(bool on) {}
};

}  // namespace gameflow
