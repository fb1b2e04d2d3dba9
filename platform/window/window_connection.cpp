// The window's watch on its connection to the window system. Kept apart: the X11 headers
// SDL's window-manager info brings define names (Window, None, Status) that clash elsewhere.
//
// When the X server goes away, Xlib calls its I/O error handler and then the connection's
// exit handler; both of Xlib's own end the process from inside whatever call noticed the
// break (often the frame's present): the game would leave through the exit handlers in the
// middle of a frame, unsaved. The window's handlers only note the loss and return; Xlib then
// marks the connection dead, later calls on it fail at once, and the game leaves through its
// usual shutdown.
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

Display* X11DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// For every connection of the process; the exit handler tells the window.
int IgnoreBrokenConnection(Display*) { return 0; }

// `user` is the window's flag, or null once the window is gone.
void NoteConnectionLost(Display*, void* user) {
    if (user) static_cast<std::atomic<bool>*>(user)->store(true);
}

}  // namespace
#endif

void Window::WatchDisplayConnection() {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(m_window);
    if (!display) return;
    XSetIOErrorHandler(&IgnoreBrokenConnection);
    XSetIOErrorExitHandler(display, &NoteConnectionLost, &m_displayLost);
#endif
}

void Window::StopWatchingDisplayConnection() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (Display* display = X11DisplayOf(m_window)) XSetIOErrorExitHandler(display, &NoteConnectionLost, nullptr);
#endif
}

}  // namespace platform
