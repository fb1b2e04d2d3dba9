#pragma once
// WindowHandler: the game window as the renderer sees it. The application shell owns the
// window, decides when to switch modes and when to reset the device, and derives its own
// handler from this one; the renderer reads the sizes and flags below and calls the few
// operations at the end. One handler per process, registered with SetInstance before the
// renderer starts. Main thread only.

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

// The handler's sizes (pixels) and flags. The shell writes them; the renderer reads most of
// them and writes the native-fullscreen flag.
struct WindowState {
    // The logical render size the launcher fixed: the renderer's screen size after every
    // reset and the target of display-mode matching.
    uint32_t logicalWidth = 0;
    uint32_t logicalHeight = 0;
    // The back buffer the device is reset to; also the viewport of every scene.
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
    // Fullscreen modes are picked with the best widescreen or the best 4:3 choice.
    bool wideScreenChoice = false;
    bool fourThreeChoice = false;
    // The fullscreen size asked for is the desktop's own.
    bool nativeFullscreen = false;
    // The desktop's orientation now and when the program started.
    bool portraitNow = false;
    bool portraitAtStart = false;
    bool hasFocus = true;
    bool minimised = false;
    // True only while the frame-pacing sleep runs; idling also while that sleep is due to
    // lost focus (it keeps the renderer from warning about the cooperative level).
    bool pacing = false;
    bool idlingUnfocused = false;
};

class WindowHandler {
public:
    // The registered handler, or null before the shell registers one.
    static WindowHandler* Instance();
    // Null unregisters. A handler unregisters itself when it is destroyed.
    static void SetInstance(WindowHandler* handler);

    WindowHandler() = default;
    virtual ~WindowHandler();
    WindowHandler(const WindowHandler&) = delete;
    WindowHandler& operator=(const WindowHandler&) = delete;

    WindowState& GetState() { return m_state; }
    const WindowState& GetState() const { return m_state; }

    // The window with its OpenGL context, null while there is none (no display, or a video
    // driver without OpenGL). Not owned.
    platform::Window* GetWindow() const { return m_window; }
    void SetWindow(platform::Window* window) { m_window = window; }

    // Either window scale lies outside 0.9999 to 1.0001.
    bool HasNonUnitScale() const;

    // The borderless-window setting.
    virtual bool IsBorderless() const;
    // Closes the window and so ends the application; here it only logs, the shell closes
    // its window.
    virtual void DestroyWindow();
    // What a window frame adds to the client area (both sides summed): the window's frame
    // thickness, 0 without a window or where the window system does not tell.
    virtual void GetFrameSize(uint32_t& width, uint32_t& height) const;
    // A box with an OK button; here it is written to the log and never blocks.
    virtual void ShowMessageBox(const std::u16string& caption, const std::u16string& text);

protected:
    WindowState m_state;
    platform::Window* m_window = nullptr;
};
