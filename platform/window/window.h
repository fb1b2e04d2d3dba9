#pragma once
// The game window and its OpenGL context: one SDL window with an OpenGL 3.3 core context
// (8-bit red, green, blue and alpha, 24-bit depth, 8-bit stencil), the displays it can go
// on, the presentation of finished frames, and the window's events translated into the
// terms the engine uses (Windows virtual-key codes, UTF-16 characters, client pixels).
// Nothing outside platform/ sees SDL: the engine's window handler and the graphics-device
// layer reach the window through this; desktop.h holds the services that need no window.
//
// Sizes are in pixels. Display indices count from 0. All calls belong to the main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/frame_pacer.h"

struct SDL_Window;

namespace platform {

// One way a display can be driven. Only 32-bit modes are offered; bitsPerPixel is 32 for
// every listed mode (16 only for a desktop that runs in 16 bits).
struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;  // Hz; 0 when the display does not say
    int32_t bitsPerPixel = 32;
    bool operator==(const DisplayMode&) const = default;
};

struct ScreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct WindowDesc {
    std::string title;
    int32_t width = 1024;  // client area
    int32_t height = 768;
    bool centred = true;  // centre on `display`; otherwise place the client area at x, y
    int32_t display = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool borderless = false;
    bool fullscreenDesktop = false;  // cover the display at its desktop mode
    bool hidden = false;
};

enum class WindowEventKind {
    KeyDown,
    KeyUp,
    Text,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    MouseEnter,
    MouseLeave,
    FocusGained,
    FocusLost,
    Minimised,
    Restored,  // from minimised or maximised back to a normal window
    Resized,
    CloseRequest,  // the window's close button or the window manager
    QuitRequest,   // a termination signal: the session or the system ends the program
    DisplayLost,   // the connection to the window system broke: nothing can be shown any more
    FileDropped,
    DisplayChanged,  // a display turned, came or went
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::KeyDown;
    // Keys: the Windows virtual-key code (A-Z 65-90, 0-9 48-57, F1-F12 112-123, Shift 16,
    // Ctrl 17, Alt 18, ...), never 0; letters and digits follow the keyboard layout,
    // other keys their place on the keyboard.
    uint32_t virtualKey = 0;
    // Keys: an automatic repeat while the key is held.
    bool repeat = false;
    // Keys: the modifiers held when the key went down or up.
    bool altDown = false;
    bool ctrlDown = false;
    bool shiftDown = false;
    // Text: the typed characters as UTF-16 code units (two for a character beyond the
    // basic plane).
    std::u16string text;
    // Mouse events: the pointer in client pixels, which lie outside the client area while
    // the mouse is captured. Resized: the new client size.
    int32_t x = 0;
    int32_t y = 0;
    // Buttons: 0 left, 1 right, 2 middle.
    int32_t button = 0;
    // Wheel: notches, positive when turned away from the player.
    int32_t wheel = 0;
    // FileDropped: the file's path (UTF-8).
    std::string file;
};

// 256 entries per channel; entry i is the output level for input level i (0 to 65535).
struct GammaRamp {
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};

class Window {
public:
    // Opens the video system, the window and its GL context. Null when any of them cannot
    // be had (no video driver, a driver without OpenGL, no OpenGL 3.3 core); `reason`
    // then says why in one line.
    static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* reason);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Displays. Valid whenever a window exists.
    int32_t GetDisplayCount() const;
    std::string GetDisplayName(int32_t display) const;
    bool GetDesktopMode(int32_t display, DisplayMode& out) const;
    // The mode the display runs now (the desktop's unless a program changed it).
    bool GetCurrentDisplayMode(int32_t display, DisplayMode& out) const;
    // Every 32-bit mode of the display, largest first, without duplicates; at least the
    // desktop mode when the display is 32-bit.
    std::vector<DisplayMode> GetDisplayModes(int32_t display) const;
    bool GetDisplayBounds(int32_t display, ScreenRect& out) const;
    // The display that holds the window's centre.
    int32_t GetDisplayIndex() const;
    // The video driver in use ("x11", "offscreen", ...).
    std::string GetVideoDriverName() const;

    // Placement. Sizes are of the client area; the position is of the client area's
    // top-left corner on the desktop.
    void GetClientSize(int32_t& width, int32_t& height) const;
    void SetClientSize(int32_t width, int32_t height);
    void GetPosition(int32_t& x, int32_t& y) const;
    void SetPosition(int32_t x, int32_t y);
    // Thickness of the frame around the client area; all 0 when the window system does not
    // tell (headless drivers, borderless windows).
    void GetFrameSizes(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) const;
    // Where the window system allows it; headless drivers keep the window as it is.
    void SetBordered(bool bordered);
    // Covers the window's display at its desktop mode, or returns to a normal window. On a
    // desktop without a window manager (a bare X server) nobody acts on a fullscreen request:
    // the window then covers its display itself, as a window at the display's place and size,
    // and returns to its earlier place and size (SDL would wait 100 ms for an answer at
    // every showing of a fullscreen window there).
    bool SetFullscreenDesktop(bool on);
    bool IsFullscreen() const;
    void Show();
    void Hide();
    bool IsShown() const;
    // SDL's number for the window; events carry it.
    uint32_t GetId() const;
    void SetTitle(const std::string& title);  // UTF-8
    // The window's icon from 32-bit pixels, 0xAARRGGBB each, rows top to bottom; false when
    // the picture is empty or the system refuses it.
    bool SetIcon(const uint32_t* argb, int32_t width, int32_t height);
    void Minimise();
    // Back to a normal window from minimised, in front of the others.
    void Restore();
    void Raise();

    // Events. PollEvent takes the next event of this window (or of the whole program:
    // close requests, display changes) off the queue, translated; false when none is
    // waiting. Events the engine has no use for are dropped on the way.
    bool PollEvent(WindowEvent& event);
    // Puts an event on the queue as the window system would deliver it to this window: the
    // next PollEvent hands it back translated (keys by the first key that has the code).
    // To replay recorded input. False when the queue refuses it or a key code belongs to
    // no key.
    bool PostEvent(const WindowEvent& event);
    // Focus and minimised state as the window's events last told (at creation, as the
    // window system said).
    bool HasInputFocus() const { return m_focused; }
    // The connection to the window system broke (the X server went away). PollEvent then
    // hands out one DisplayLost event; presenting does nothing from then on, and the other
    // calls fail quietly instead of ending the process.
    bool IsDisplayLost() const { return m_displayLost.load(); }
    bool IsMinimised() const { return m_minimised; }
    // While on, mouse events keep coming when the pointer leaves the window. Window
    // systems that cannot capture ignore it.
    void CaptureMouse(bool on);
    // Where the system cursor is, in client pixels (it may lie outside the client area).
    void GetCursorPosition(int32_t& x, int32_t& y) const;

    // The GL context. It is current after Create; MakeContextCurrent is for code that has
    // switched contexts.
    bool MakeContextCurrent();
    // Pixels of the window's default framebuffer (equal to the client size unless the
    // display scales).
    void GetDrawableSize(int32_t& width, int32_t& height) const;
    // The size the windowing system really gave the window, asked of it (a round trip on
    // X11). GetDrawableSize answers what the window asked for, which a desktop without a
    // window manager may never grant (a fullscreen request, for one).
    void GetGrantedSize(int32_t& width, int32_t& height) const;
    // 0 presents at once, 1 waits for the vertical blank. False when the driver refuses.
    // Either way a window on a display never shows frames faster than the display
    // refreshes: where the swap does not wait, SwapBuffers sleeps until the next refresh.
    bool SetSwapInterval(int32_t interval);
    // Shows the finished frame.
    void SwapBuffers();
    // False (with the driver's reason) where the window system has no gamma ramps, such as
    // headless drivers; the display is then unchanged.
    bool SetGammaRamp(const GammaRamp& ramp, std::string* reason);

private:
    Window(SDL_Window* window, void* context);
    // Follows the focus and minimised state through a window event (SDL_WindowEvent's
    // event number).
    void NoteWindowEvent(uint8_t event);
    // On X11, a broken connection sets m_displayLost instead of ending the process (Xlib's
    // own answer is exit() from inside whichever call noticed it). Stop leaves the process's
    // connection ignoring a later break, for the window is gone.
    void WatchDisplayConnection();
    void StopWatchingDisplayConnection();
    // Tells the pacer the display's refresh rate and whether the swap itself waits for it.
    void TunePacer();
    // False on an X server where no window manager runs (none announces itself on the root
    // window); true elsewhere, headless drivers included.
    bool HasWindowManager() const;
    // Fullscreen without a window manager: the window at its display's place and size.
    bool CoverDisplay(bool on);

    SDL_Window* m_window;
    void* m_context;  // SDL_GLContext
    // Paces the swaps of a window on a display; a headless driver has none to wait for.
    FramePacer m_pacer;
    bool m_paced = false;
    bool m_focused = false;
    bool m_minimised = false;
    // Set by the connection's handler, which may run inside any call into the window system.
    std::atomic<bool> m_displayLost{false};
    bool m_lossReported = false;
    // Set while CoverDisplay keeps the window over its display; the place and size it had.
    bool m_coversDisplay = false;
    ScreenRect m_uncovered;
};

}  // namespace platform
