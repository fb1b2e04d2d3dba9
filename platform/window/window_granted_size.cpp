// Asking the windowing system for the window's size. Kept apart: the X11 headers SDL's
// window-manager info brings define names (Window, None, Status) that clash elsewhere.
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace platform {

void Window::GetGrantedSize(int32_t& width, int32_t& height) const {
    GetDrawableSize(width, height);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (IsDisplayLost()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) != 0) {
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
    }
#endif
}

}  // namespace platform
