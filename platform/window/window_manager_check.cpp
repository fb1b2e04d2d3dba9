// Whether a window manager looks after the window. Kept apart: the X11 headers SDL's
// window-manager info brings define names (Window, None, Status) that clash elsewhere.
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace platform {

// A window manager that follows the desktop conventions names its check window in the root
// window's _NET_SUPPORTING_WM_CHECK property; a bare X server has no such property.
bool Window::HasWindowManager() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &value) == Success &&
                       type == XA_WINDOW && count == 1;
    if (value) XFree(value);
    return named;
#else
    return true;
#endif
}

}  // namespace platform
