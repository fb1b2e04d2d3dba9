// Window creation, placement and presentation over SDL2.
#include "platform/window/window.h"

#include <SDL2/SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/base/report.h"

namespace platform {

namespace {

// Asked for before the window exists: on some window systems the pixel format of the
// window is fixed when it is created. Without an explicit alpha size the default
// framebuffer has no alpha.
void RequestContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

// Every thread that allocates (software GL's rasterizer threads, started with the context,
// the mixer, the video decoders, loading workers) got a C allocator arena of its own, each
// keeping its freed blocks apart from the others: at the idle menu about 20 arenas held 6
// MB that one shared heap reuses. Those threads allocate little, so sharing the main heap's
// lock costs nothing measurable. Set before the context starts its threads.
void ShareOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

std::unique_ptr<Window> Refuse(const std::string& text, std::string* reason) {
    base::Report(base::Level::Error) << text;
    if (reason) {
        *reason = text;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string* reason) {
    if (desc.width <= 0 || desc.height <= 0) {
        return Refuse("Unable to open a window of " + std::to_string(desc.width) + " x " + std::to_string(desc.height) +
                          " pixels",
                      reason);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Refuse(std::string("Unable to start the video system: ") + SDL_GetError(), reason);
    }
    RequestContextAttributes();
    // Closing the window is the game's own decision (it may ask first): it must not also
    // arrive as a request to end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (desc.borderless) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (desc.fullscreenDesktop) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int x = desc.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(desc.display)) : desc.x;
    const int y = desc.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(desc.display)) : desc.y;
    ShareOneHeap();
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), x, y, desc.width, desc.height, flags);
    if (!window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Refuse("Unable to open a window with OpenGL: " + error, reason);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Refuse("Unable to create an OpenGL 3.3 core context: " + error, reason);
    }
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::Window(SDL_Window* window, void* context) : m_window(window), m_context(context) {
    const char* driver = SDL_GetCurrentVideoDriver();
    m_paced = driver && SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0;
    TunePacer();
    const Uint32 flags = SDL_GetWindowFlags(window);
    m_focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    m_minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
    WatchDisplayConnection();
}

Window::~Window() {
    StopWatchingDisplayConnection();
    // Over a broken connection SDL would wait forever for answers that never come (the
    // unmap of the hidden window): the window, its context and the video system are left
    // to the end of the process.
    if (IsDisplayLost()) return;
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::GetVideoDriverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void Window::GetClientSize(int32_t& width, int32_t& height) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    width = w;
    height = h;
}

void Window::SetClientSize(int32_t width, int32_t height) {
    if (!IsDisplayLost()) SDL_SetWindowSize(m_window, width, height);
}

void Window::GetPosition(int32_t& x, int32_t& y) const {
    int px = 0, py = 0;
    SDL_GetWindowPosition(m_window, &px, &py);
    x = px;
    y = py;
}

void Window::SetPosition(int32_t x, int32_t y) {
    if (!IsDisplayLost()) SDL_SetWindowPosition(m_window, x, y);
}

void Window::GetFrameSizes(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) const {
    int t = 0, l = 0, b = 0, r = 0;
    if (SDL_GetWindowBordersSize(m_window, &t, &l, &b, &r) != 0) {
        t = l = b = r = 0;
    }
    top = t;
    left = l;
    bottom = b;
    right = r;
}

void Window::SetBordered(bool bordered) {
    if (!IsDisplayLost()) SDL_SetWindowBordered(m_window, bordered ? SDL_TRUE : SDL_FALSE);
}

bool Window::SetFullscreenDesktop(bool on) {
    if (IsDisplayLost()) return false;
    if (m_coversDisplay || (on && !IsFullscreen() && !HasWindowManager())) return CoverDisplay(on);
    // Without a window manager nobody resizes a window made fullscreen: it would keep its
    // windowed size while the picture is drawn for the whole display, and show only a corner
    // of it. It takes the display's place and size itself first.
    SDL_Rect bounds;
    if (on && !IsFullscreen() && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &bounds) == 0) {
        SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
        SDL_SetWindowSize(m_window, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        base::Report(base::Level::Warning)
            << "Unable to " << (on ? "enter" : "leave") << " fullscreen: " << SDL_GetError();
        return false;
    }
    return true;
}

bool Window::CoverDisplay(bool on) {
    if (on == m_coversDisplay) return true;
    if (on) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &bounds) != 0) {
            base::Report(base::Level::Warning) << "Unable to enter fullscreen: " << SDL_GetError();
            return false;
        }
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        SDL_GetWindowSize(m_window, &width, &height);
        m_uncovered = ScreenRect{x, y, width, height};
        SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
        SDL_SetWindowSize(m_window, bounds.w, bounds.h);
    } else {
        SDL_SetWindowSize(m_window, m_uncovered.width, m_uncovered.height);
        SDL_SetWindowPosition(m_window, m_uncovered.x, m_uncovered.y);
    }
    m_coversDisplay = on;
    return true;
}

bool Window::IsFullscreen() const {
    return m_coversDisplay || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Over a broken connection SDL would wait forever for the window to be mapped or unmapped.
void Window::Show() {
    if (!IsDisplayLost()) SDL_ShowWindow(m_window);
}

void Window::Hide() {
    if (!IsDisplayLost()) SDL_HideWindow(m_window);
}

bool Window::IsShown() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) != 0; }

uint32_t Window::GetId() const { return SDL_GetWindowID(m_window); }

void Window::SetTitle(const std::string& title) {
    if (!IsDisplayLost()) SDL_SetWindowTitle(m_window, title.c_str());
}

bool Window::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
    if (!argb || width <= 0 || height <= 0 || IsDisplayLost()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void Window::Minimise() {
    if (!IsDisplayLost()) SDL_MinimizeWindow(m_window);
}

void Window::Restore() {
    if (IsDisplayLost()) return;
    SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void Window::Raise() {
    if (!IsDisplayLost()) SDL_RaiseWindow(m_window);
}

void Window::CaptureMouse(bool on) {
    // Refused where the window system has no capture or the window lacks the focus; the
    // events inside the window still arrive.
    if (!IsDisplayLost()) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void Window::GetCursorPosition(int32_t& x, int32_t& y) const {
    int localX = 0, localY = 0;
    if (SDL_GetMouseFocus() == m_window) {
        SDL_GetMouseState(&localX, &localY);
        x = localX;
        y = localY;
        return;
    }
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(m_window, &windowX, &windowY);
    x = globalX - windowX;
    y = globalY - windowY;
}

bool Window::MakeContextCurrent() { return SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) == 0; }

void Window::GetDrawableSize(int32_t& width, int32_t& height) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    width = w;
    height = h;
}

bool Window::SetSwapInterval(int32_t interval) {
    const bool set = SDL_GL_SetSwapInterval(interval) == 0;
    TunePacer();
    return set;
}

void Window::TunePacer() {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0) m_pacer.SetRefreshRate(mode.refresh_rate);
    m_pacer.SetSwapWaits(SDL_GL_GetSwapInterval() != 0);
}

void Window::SwapBuffers() {
    if (IsDisplayLost()) return;
    if (m_paced)
        m_pacer.Present([this] { SDL_GL_SwapWindow(m_window); });
    else
        SDL_GL_SwapWindow(m_window);
}

bool Window::SetGammaRamp(const GammaRamp& ramp, std::string* reason) {
    if (IsDisplayLost()) {
        if (reason) *reason = "the connection to the display was lost";
        return false;
    }
    SDL_ClearError();
    if (SDL_SetWindowGammaRamp(m_window, ramp.red, ramp.green, ramp.blue) == 0) {
        return true;
    }
    if (reason) {
        const char* error = SDL_GetError();
        *reason = (error && *error) ? error
                                    : "gamma ramps are not supported by the " + GetVideoDriverName() + " video driver";
    }
    return false;
}

}  // namespace platform
