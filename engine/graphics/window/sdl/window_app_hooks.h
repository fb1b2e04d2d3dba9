#pragma once
// WindowAppHooks: what the window handler asks of the application object, the game flow
// and the engine layers above it (strings, fonts, audio). The application registers its own
// with SetInstance (and forwards the state questions to the game-flow manager); until then
// the defaults below answer as a process without an application, without a current game
// state, without a string table, fonts or sound. Main thread only.

#include <functional>
#include <string>

namespace graphics {

class WindowAppHooks {
public:
    // The registered hooks, or a process-wide default set.
    static WindowAppHooks& Get();
    // Null goes back to the default set. Hooks unregister themselves when destroyed.
    static void SetInstance(WindowAppHooks* hooks);

    WindowAppHooks() = default;
    virtual ~WindowAppHooks();
    WindowAppHooks(const WindowAppHooks&) = delete;
    WindowAppHooks& operator=(const WindowAppHooks&) = delete;

    // ---- The application ---------------------------------------------------------------

    // True once an application object exists: the system language is then checked
    // against the application's language files.
    virtual bool HasApplication() { return false; }
    // The application idles while the window has no focus: frames are paced with the long
    // pause and the keyboard lets go of its keys.
    virtual bool PauseWhenInactive() { return true; }
    // Alt+Enter.
    virtual void OnFullscreenKey() {}
    // The application is shutting down: a turn of the display is then not followed.
    virtual bool IsShuttingDown() { return false; }
    virtual std::string GetDefaultLanguage() { return "english"; }
    virtual std::string GetLanguageFile(const std::string& language) { return "localization/" + language + ".bin"; }
    // A boolean key of the configuration ("DisableRenderTargets"), or the fallback.
    virtual bool GetConfigBool(const std::string& key, bool fallback) { return fallback; }

    // ---- The game flow -----------------------------------------------------------------

    // The current game state's answers; the defaults are the answers without a state.
    virtual bool PauseOnFocusLoss(bool fullscreen) { return true; }
    virtual bool ResumeAudioOnFocus() { return true; }
    // The current state's OnPause and OnResume.
    virtual void OnStatePause() {}
    virtual void OnStateResume() {}
    // The frame-clock time (seconds) at which the window gained the focus; the game-flow
    // manager's pause rule counts from it.
    virtual void OnFocusGained(float time) {}
    // Opens the yes/no popup "Yesno" (buttons "YES_TXT" and "NO_TXT") with the message of
    // the string-table key; Yes calls `onYes`, No only closes the popup. False when the
    // popup cannot open.
    virtual bool AskYesNo(const std::u16string& messageKey, std::function<void()> onYes) { return false; }
    // The settings switch fullscreen on or off without asking (the display turned).
    virtual void ToggleFullscreenQuietly() {}

    // ---- Display rebuild (ResetDisplay) --------------------------------------------------

    // Before the device is reset: the screen scaler gives up its target.
    virtual void OnDisplayLost() {}
    // After a successful reset, before the fonts reload: every loaded UI panel refreshes
    // its media and the screen scaler recreates its target.
    virtual void OnDisplayRestored() {}
    // Around the device reset: the fonts give up their glyph textures before it and rebuild
    // them after a successful one (between OnDisplayRestored and the renderer's restore).
    virtual void ReleaseFontTextures() {}
    virtual void ReloadFonts() {}

    // ---- Strings and sound -----------------------------------------------------------------

    // The string table's text for the key, or the fallback when the table has none.
    virtual std::u16string GetString(const std::string& key, const std::u16string& fallback) { return fallback; }
    // The sound device: a focus loss suspends the voice being spoken and pauses the device;
    // the focus coming back resumes a paused device.
    virtual bool IsAudioPaused() { return false; }
    virtual void PauseAudio() {}
    virtual void ResumeAudio() {}
};

}  // namespace graphics
