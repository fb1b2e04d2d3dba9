#pragma once
// WindowHandler: the platform window as the rest of the system sees it. It opens the window
// and the renderer, pumps the window system's events once per frame, tracks focus, paces
// frames, switches display modes and answers questions about folders, language, titles
// and message boxes. The renderer reads the sizes and flags of WindowState and calls a few
// operations; the application shell calls the rest.
//
// This base answers as a handler without a window: the operations that need one do nothing
// and answer false. The platform handler (WindowHandlerWin32, engine/graphics/window/sdl)
// derives from it, and the game derives that one. One handler per process, registered with
// SetInstance; main thread only.

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

namespace graphics {

// The handler's sizes (pixels) and flags. The handler writes them; the renderer reads most
// of them and writes the native-fullscreen flag.
struct WindowState {
    // The base size: the window size asked for when the window was opened (the logical
    // window). The renderer's screen size after every reset and the target of
    // display-mode matching.
    uint32_t logicalWidth = 0;
    uint32_t logicalHeight = 0;
    // The window size: the client area and the back buffer the device is reset to; also
    // the viewport of every scene.
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    // The desktop's own mode, found at start-up.
    uint32_t desktopWidth = 0;
    uint32_t desktopHeight = 0;
    // The "Scale" option: the windowed outer size is multiplied by these.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool fullscreen = false;
    bool borderless = false;
    // The wide-desktop flag (the desktop's aspect ratio lies outside [0.7, 1.5] and its
    // long side exceeds 800): fullscreen takes the best widescreen mode.
    bool wideScreenChoice = false;
    // The wide-window flag (the base size's aspect ratio lies outside [0.7, 1.5]):
    // fullscreen on a regular desktop takes the best 4:3 mode.
    bool fourThreeChoice = false;
    // The renderer chose its widescreen mode: the fullscreen size is the desktop's own.
    bool nativeFullscreen = false;
    // The desktop's orientation now and when the program started.
    bool portraitNow = false;
    bool portraitAtStart = false;
    bool hasFocus = true;
    bool minimised = false;
    // True only while the frame-pacing sleep runs; idling while the last pacing slept the
    // long pause of an unfocused window (it keeps the renderer from warning about the
    // cooperative level).
    bool pacing = false;
    bool idlingUnfocused = false;
};

class WindowHandler {
public:
    // The registered handler, or null before one is registered.
    static WindowHandler* Instance();
    // Null unregisters. A handler unregisters itself when it is destroyed.
    static void SetInstance(WindowHandler* handler);

    WindowHandler() = default;
    virtual ~WindowHandler();
    WindowHandler(const WindowHandler&) = delete;
    WindowHandler& operator=(const WindowHandler&) = delete;

    // ---- Virtual operations, in table order ------------------------------------------

    virtual std::string GetPlatformName() const { return "unknown"; }
    // Opens the window, centred on the desktop (x and y are not used), hidden until the
    // renderer shows it. False when another instance of the game runs or the window
    // cannot be made (the player is told why).
    virtual bool InitWindow(const std::string& className, const std::string& title, int32_t x, int32_t y,
                            int32_t width, int32_t height);
    // Creates the renderer for the window and starts it; false (after a message box) when
    // that fails.
    virtual bool InitGraphics() { return false; }
    // The window goes and the application must end: sets idle and quit. Here it only logs.
    virtual void DestroyWindow();
    // The event pump, once per frame: the window's events reach the keyboard and mouse
    // states, then focus is tracked (OnGainFocus, OnLooseFocus).
    virtual bool Tick(float dt) { return true; }
    // Called by the UI state with 0 after drawing a frame, before presenting it.
    virtual bool OnFrameRendered(int32_t arg) { return true; }
    // Rebuilds the display after a mode change or a lost device.
    virtual void ResetDisplay() {}
    virtual bool OnGainFocus() { return true; }
    virtual bool OnLooseFocus() { return true; }
    // Sleeps 1 ms, or 100 ms while the window is unfocused and the application pauses
    // when inactive.
    virtual bool PaceFrame() { return true; }
    // At the application's shutdown, and when a loading frame sees the quit flag.
    virtual bool OnShutdown() { return true; }
    // SetTitle with the stored title.
    virtual void ApplyTitle();
    // What a window frame adds to the client area (both sides summed): 0 without a window,
    // when borderless, or where the window system does not tell. The platform handler asks
    // its window; this base knows no window system and answers 0.
    virtual void GetFrameSize(uint32_t& width, uint32_t& height) const;
    virtual bool Minimize() { return false; }
    virtual bool Show() { return false; }
    // Shows the window normal (not minimised) and brings it to the front.
    virtual bool Restore() { return Show(); }
    virtual void SwitchToFullscreen() {}
    virtual void SwitchToWindowed(int32_t width, int32_t height) {}
    virtual void SwitchBorderlessWindow(bool on) {}
    // False: a second instance refuses to start.
    virtual bool AllowsMultipleInstances() const { return false; }
    virtual bool IsBorderless() const;
    // Whether the settings offer the borderless-window switch.
    virtual bool SupportsBorderless() const { return false; }
    // The player's language as one of the names "english", "french", ...; never the raw
    // system setting.
    virtual std::string GetSystemLanguage() { return "english"; }
    // The per-user folder of the saves and the log, ending in "/"; empty when it cannot be
    // made (the player is told).
    virtual std::string GetSaveFolder() { return std::string(); }
    virtual std::string GetCompanyFolder() const { return "velmora"; }
    virtual std::string GetProductFolder() const { return std::string(); }
    // The "SaveFolder" configuration value.
    virtual void SetSaveFolder(const std::string& folder) { m_saveFolder = folder; }
    // Makes the cursor of the file the window's cursor.
    virtual bool LoadCursorFile(const std::string& file) { return false; }
    // The two-letter code of GetSystemLanguage ("en", "fr", ...); "en" for a language
    // without one.
    virtual std::string GetLanguageISO6391();
    // The desktop's size and depth found at start-up.
    virtual bool GetResolution(int32_t& width, int32_t& height, int32_t& depth);
    // The primary display's mode now.
    virtual bool GetCurrentDisplayMode(int32_t& width, int32_t& height, int32_t& depth) { return false; }
    // Gives the desktop another mode; the size is turned to the screen's orientation.
    virtual bool SetResolution(int32_t width, int32_t height, int32_t depth) { return false; }
    // Gives the desktop back the mode found at start-up.
    virtual bool RestoreResolution() { return false; }
    // Reads the desktop's mode and orientation; true for a wide desktop.
    virtual bool DetectWidescreenMode() { return false; }
    // The part of the window the game covers, in normalised window units.
    virtual void GetLetterbox(float& left, float& top, float& right, float& bottom);
    // Where the back buffer shows in the window, in normalised window units: all of it, unless
    // the window has another shape than the back buffer (a fullscreen mode the display did not
    // switch to), which then keeps its aspect between black bands.
    virtual void GetShownArea(float& left, float& top, float& right, float& bottom);
    // A display-mode switch may run now: not quitting, focused, not minimised, not busy,
    // not suspended.
    virtual bool CanChangeMode();
    virtual void SetTitleW(const std::u16string& text);
    // Stores the title (UTF-8).
    virtual void SetTitle(const std::string& text);
    virtual int32_t GetBaseWidth() const { return static_cast<int32_t>(m_state.logicalWidth); }
    virtual int32_t GetBaseHeight() const { return static_cast<int32_t>(m_state.logicalHeight); }
    // The "ForceWidth"/"ForceHeight" window size; both must be set to take effect.
    virtual void SetForcedSize(int32_t width, int32_t height);
    // The settings allow a display switch only while this answers true.
    virtual bool AllowsModeSwitch() const { return true; }
    // The window's size over the desktop's after a window too large for the desktop was
    // shrunk to fit; 1 when nothing was shrunk.
    virtual float GetSmallScreenScaleX() const { return 1.0f; }
    virtual float GetSmallScreenScaleY() const { return 1.0f; }
    // Keyboard and mouse both idle for longer than the seconds. A handler without input
    // answers false.
    virtual bool IsInputIdle(float seconds) { return false; }
    // Shows a web page (http and https only) in the player's browser.
    virtual void OpenURL(const std::string& address) {}
    // The desktop wallpaper from an image of the game; `message` (when given) receives
    // what to tell the player.
    virtual bool SetWallpaper(const std::string& file, std::string* message) { return false; }
    // A box with an OK button. Here it is written to the log and never blocks.
    virtual void ShowMessageBox(const std::u16string& caption, const std::u16string& text);
    virtual std::string GetOSName() { return "UNKNOWN"; }
    // The string-table key of the close question.
    virtual std::u16string GetQuitTextKey() const { return u"QUIT_YES_NO"; }
    // The application id; it names the game's save folder.
    virtual std::string GetName() const { return std::string(); }
    // False: closing the window quits at once, without a question.
    virtual bool ConfirmsClose() const { return false; }
    // Asks to close the window as its close button does; the next event pump handles it.
    // False without a window.
    virtual bool RequestClose() { return false; }

    // ---- State -----------------------------------------------------------------------

    WindowState& GetState() { return m_state; }
    const WindowState& GetState() const { return m_state; }

    // The window with its OpenGL context, null while there is none. Not owned.
    platform::Window* GetWindow() const { return m_window; }
    void SetWindow(platform::Window* window) { m_window = window; }

    // Either window scale lies outside 0.9999 to 1.0001.
    bool HasNonUnitScale() const;

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetClassName() const { return m_className; }
    // The folder given to SetSaveFolder.
    const std::string& GetStoredSaveFolder() const { return m_saveFolder; }

    // The window size (client area and back buffer), in pixels.
    int32_t GetWindowWidth() const { return static_cast<int32_t>(m_state.backBufferWidth); }
    int32_t GetWindowHeight() const { return static_cast<int32_t>(m_state.backBufferHeight); }
    // Window size = base size = the size given (windowed switches and the window's
    // opening do this).
    void SetWindowSize(int32_t width, int32_t height);
    int32_t GetForcedWidth() const { return m_forcedWidth; }
    int32_t GetForcedHeight() const { return m_forcedHeight; }
    int32_t GetDesktopDepth() const { return m_desktopDepth; }
    // The client area's top-left corner on the desktop.
    int32_t GetWindowX() const { return m_windowX; }
    int32_t GetWindowY() const { return m_windowY; }

    // The window is gone and the application must end.
    bool IsQuitting() const { return m_quit; }
    // The last PaceFrame slept the long pause; also set when the window goes.
    bool IsIdle() const { return m_idle; }
    bool IsFullscreen() const { return m_state.fullscreen; }
    void SetFullscreenFlag(bool on) { m_state.fullscreen = on; }
    bool IsFocused() const { return m_state.hasFocus; }
    bool IsMinimised() const { return m_state.minimised; }
    // The session is locked or the machine sleeps.
    bool IsSuspended() const { return m_suspended; }
    // An operation that must not be interrupted runs: mode changes are refused.
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool on) { m_busy = on; }
    bool IsWideDesktop() const { return m_state.wideScreenChoice; }
    bool IsWideWindow() const { return m_state.fourThreeChoice; }
    // The handler changed the desktop's display mode.
    bool HasChangedResolution() const { return m_resolutionChanged; }

    // The last mouse position: normalised and clamped to [0, 1], and in client pixels;
    // whether it lay inside the game area.
    float GetMouseX() const { return m_mouseX; }
    float GetMouseY() const { return m_mouseY; }
    int32_t GetRawMouseX() const { return m_rawMouseX; }
    int32_t GetRawMouseY() const { return m_rawMouseY; }
    bool IsMouseInside() const { return m_mouseInside; }

protected:
    // The language name of a two-letter code ("fr" -> "french"), empty for a code outside
    // the table of languages the game knows.
    static std::string LanguageOfISO6391(const std::string& code);

    WindowState m_state;
    platform::Window* m_window = nullptr;

    std::string m_saveFolder;
    std::string m_className;
    std::string m_title;
    int32_t m_desktopDepth = 0;
    int32_t m_forcedWidth = 0;
    int32_t m_forcedHeight = 0;
    int32_t m_windowX = 0;
    int32_t m_windowY = 0;
    bool m_idle = false;
    bool m_quit = false;
    bool m_resolutionChanged = false;
    bool m_busy = false;
    bool m_suspended = false;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    int32_t m_rawMouseX = 0;
    int32_t m_rawMouseY = 0;
    bool m_mouseInside = true;
};

}  // namespace graphics
