#pragma once
// WindowHandlerWin32: the window handler on the platform window layer (platform/window).
// It opens the one window of the game, pumps its events once per frame into the keyboard
// and mouse states, follows focus (pausing and resuming the audio device and the game
// state), paces frames, keeps one instance of the game running, creates the renderer and
// rebuilds the display after mode switches. It is the input devices' WindowInputHost while
// it lives. The game derives it to name itself (GetName).
//
// The application, the game flow, strings, fonts and sound are reached through
// WindowAppHooks, the keyboard and the mouse through WindowInputSink. Sleeping goes through
// a replaceable function so that tests can record it.
//
// One per process: construction registers it (WindowHandler::Instance and the input host),
// destruction unregisters it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/window/sdl/icon_resources.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/graphics/window/window_input.h"

namespace platform {
class InstanceLock;
class VideoSystem;
class Window;
struct WindowEvent;
}  // namespace platform

namespace graphics {

class WindowHandlerWin32 : public WindowHandler, public WindowInputHost {
public:
    using SleepFunction = void (*)(uint32_t milliseconds);

    // Opens the video system and reads the desktop (DetectWidescreenMode): the launcher's
    // aspect rule reads the desktop size recorded here.
    WindowHandlerWin32();
    ~WindowHandlerWin32() override;

    // ---- WindowHandler -----------------------------------------------------------------

    // Logs "Starting up application " + class name; refuses when another instance holds
    // the lock file in the save folder ("Already one instance of game running!", logged and
    // shown in a box); opens
    // the window hidden and centred on the desktop at the size asked (shrunk by
    // FitSmallScreen when FitsSmallScreens); records it as the window and base size.
    bool InitWindow(const std::string& className, const std::string& title, int32_t x, int32_t y, int32_t width,
                    int32_t height) override;
    // Installs the device renderer unless a renderer factory is installed, creates and
    // starts it; on failure a message box and false.
    bool InitGraphics() override;
    // Hides the window and sets idle and quit; the window itself, which holds the
    // renderer's device, stays until the handler goes.
    void DestroyWindow() override;
    bool Tick(float dt) override;
    // Fonts give up their glyph caches, the device is reset for the window size and mode,
    // then panels, fonts and the screen scaler are rebuilt (WindowAppHooks).
    void ResetDisplay() override;
    bool OnGainFocus() override;
    bool OnLooseFocus() override;
    bool PaceFrame() override;
    bool Minimize() override;
    bool Show() override;
    bool Restore() override;
    void SwitchToFullscreen() override;
    void SwitchToWindowed(int32_t width, int32_t height) override;
    void SwitchBorderlessWindow(bool on) override;
    void GetFrameSize(uint32_t& width, uint32_t& height) const override;
    bool SupportsBorderless() const override { return true; }
    std::string GetSystemLanguage() override;
    // "<data home>/<company>/<name>/", made private to the user when missing; empty (and
    // the player told once, with the save-game error box: progress will not be kept) when
    // it cannot be made or no file can be written in it.
    std::string GetSaveFolder() override;
    bool GetCurrentDisplayMode(int32_t& width, int32_t& height, int32_t& depth) override;
    // The desktop's mode is never changed: fullscreen covers the display at its own mode
    // and the renderer scales. True when the screen already has the size.
    bool SetResolution(int32_t width, int32_t height, int32_t depth) override;
    bool RestoreResolution() override;
    bool DetectWidescreenMode() override;
    void GetLetterbox(float& left, float& top, float& right, float& bottom) override;
    void GetShownArea(float& left, float& top, float& right, float& bottom) override;
    bool CanChangeMode() override;
    void SetTitleW(const std::u16string& text) override;
    void SetTitle(const std::string& text) override;
    bool IsInputIdle(float seconds) override;
    // Only well-formed http and https addresses are opened; anything else is logged and
    // refused.
    void OpenURL(const std::string& address) override;
    // Not available on this platform: false, and the message stays empty.
    bool SetWallpaper(const std::string& file, std::string* message) override;
    // Logged, and shown as a modal box where there is a display.
    void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
    std::string GetOSName() override;
    // Posts the window's close request to its event queue.
    bool RequestClose() override;

    // ---- Added virtual operations, in table order ----------------------------------------

    // A file dropped on the window; nothing here.
    virtual bool OnFileDropped(const std::string& file) { return true; }
    // The number of the program's icon resource (icon_resources.h) the window shows; 0: none.
    virtual int32_t GetIconResourceId() const { return 0; }
    // The window's icon: the resource of GetIconResourceId; the small icon is the same.
    virtual gameflow::IconResource GetLargeIcon() const;
    virtual gameflow::IconResource GetSmallIcon() const { return GetLargeIcon(); }
    virtual bool FitsSmallScreens() const { return false; }
    // Shrinks a window that the desktop cannot hold to 1024 (wide) or 800 wide and 600 (or
    // the desktop's height) high; the small-screen scales become the ratio to the desktop.
    virtual bool FitSmallScreen(int32_t& width, int32_t& height, int32_t desktopWidth, int32_t desktopHeight);
    // Around a drag of the window: the audio pauses (when the state asks) and resumes.
    virtual void OnWindowSizeMoveStart();
    virtual void OnWindowSizeMoveEnd();
    virtual bool HasFocus() const { return m_state.hasFocus; }
    // Passed to the renderer when it picks a widescreen mode.
    virtual bool PrefersBackBufferMode() const { return true; }
    virtual void Quit(int32_t a, int32_t b);

    // ---- The window procedure and its helpers --------------------------------------------

    // One event of the window, as the pump hands it over.
    void HandleEvent(const platform::WindowEvent& event);
    // Client pixels to normalised window units with the letterbox bars taken out: a point
    // on the game area's left edge gives 0, on its right edge 1.
    void ClientToNormalized(int32_t x, int32_t y, float& normalisedX, float& normalisedY);
    // A button (0 left, 1 right, 2 middle) went down or up: the mouse is captured while
    // any is held, and the mouse state told.
    void OnMouseButton(int32_t button, bool pressed);
    // Logs "Error <code>" and shows the failure text with the code in a box.
    void PopupLastError(const std::string& text, int32_t code);
    // Why the player could not see the game's window, in one line: the video system did not
    // start, or it fell back to a headless driver because there is no display (see
    // platform::GetMissingDisplayReason). Empty when a window can be seen.
    std::string GetMissingDisplayReason() const;

    // Session and power messages, which this window system does not deliver: the lock
    // screen, sleep, and the monitor being switched off. Kept for platforms and tests that
    // report them.
    void OnSessionLock();
    void OnSessionUnlock();
    void OnPowerSuspend();
    void OnPowerResume();
    void OnMonitorPowerOff();

    // Follows a turn of the display: fullscreen toggles through the settings, a window
    // takes the turned size.
    void UpdateWindowOrientation();
    // The mouse is over the game area or the window is fullscreen.
    bool IsGameAreaActive() const;

    // ---- WindowInputHost ------------------------------------------------------------------

    // Unfocused while the application pauses when inactive.
    bool IsInactiveFrame() override;
    // The system cursor, normalised, while the window has the focus.
    bool GetCursorPos(math::Vec2& position) override;
    bool IsSystemKeyDown(uint32_t virtualKey) override;
    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const std::u16string& text) override;

    // ---- Other -----------------------------------------------------------------------------

    // Takes the one-instance lock (a lock file named after the game in the save folder)
    // unless this handler holds it already. False only while another instance of the game
    // holds it; without a save folder nothing can be detected and the answer is true.
    // InitWindow asks it; the entry point may ask earlier, before it opens the log.
    bool HoldsInstanceLock();

    void SetSleepFunction(SleepFunction sleep) { m_sleep = sleep; }
    // The scales FitSmallScreen left (window size over desktop size), 1 until then.
    float GetSmallScreenScaleX() const override { return m_smallScreenScaleX; }
    float GetSmallScreenScaleY() const override { return m_smallScreenScaleY; }
    bool IsOrientationUpdatePending() const { return m_orientationUpdatePending; }
    bool IsRestorePending() const { return m_restorePending; }
    int32_t GetRestoreTries() const { return m_restoreTries; }
    // Buttons held, bit n for button n.
    uint32_t GetHeldButtons() const { return m_heldButtons; }

private:
    // Shows the large icon on the window just made; a missing or broken picture leaves the
    // system's icon (a broken one is logged).
    void ApplyIcon();
    void Sleep(uint32_t milliseconds) const;
    void PumpEvents();
    // True when the focus changed (and OnGainFocus or OnLooseFocus ran).
    bool TrackFocus();
    void RunRestoreCountdown(float dt);
    // The audio half of a focus loss or a window drag: pauses when the state asks.
    void PauseAudioForState();
    void ResumeAudioForState();
    void RefreshClientRect();
    void OnKey(const platform::WindowEvent& event, bool down);
    void OnSystemKey(const platform::WindowEvent& event, bool down);
    void OnText(const std::u16string& text);
    void OnMouseMove(int32_t x, int32_t y);
    void OnMouseLeft();
    void OnCloseRequest();
    void OnDisplayChanged();
    // Releases the held buttons in the mouse state when the capture is lost.
    void ReleaseHeldButtons();
    // Hides the window, resets the display and shows it again, with the mode-switch guard.
    void RebuildWindow();

    std::unique_ptr<platform::VideoSystem> m_video;
    std::string m_videoError;  // why m_video could not be opened
    std::unique_ptr<platform::Window> m_ownWindow;
    std::unique_ptr<platform::InstanceLock> m_instanceLock;
    SleepFunction m_sleep = nullptr;

    // The client rectangle on the desktop.
    int32_t m_clientLeft = 0;
    int32_t m_clientTop = 0;
    int32_t m_clientRight = 0;
    int32_t m_clientBottom = 0;
    // After a monitor-power message, the next key, move, button or wheel gives the focus
    // back.
    bool m_wakeOnInput = false;
    bool m_modeSwitchGuard = false;
    bool m_restoreLater = false;
    bool m_restorePending = false;
    bool m_restored = true;
    float m_restoreCountdown = 0.0f;  // seconds
    int32_t m_restoreTries = 0;
    bool m_sizeMoveRunning = false;
    bool m_orientationUpdatePending = false;
    uint32_t m_heldButtons = 0;
    // The screen size saved when a focus loss restored the desktop's mode.
    int32_t m_savedScreenWidth = 0;
    int32_t m_savedScreenHeight = 0;
    // The player was told that the save folder cannot be made.
    bool m_toldSaveFolderError = false;
    std::string m_writableSaveFolder;  // the save folder once a file could be made in it
    float m_smallScreenScaleX = 1.0f;
    float m_smallScreenScaleY = 1.0f;
};

}  // namespace graphics
