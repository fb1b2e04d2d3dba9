// Display queries: how many displays, their desktop modes, mode lists and bounds.
#include "platform/window/window.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {

namespace {

// Formats of 24 or 32 bits of colour are stored in 4 bytes and count as 32-bit modes.
int32_t BitsOf(Uint32 format) {
    const int bytes = SDL_BYTESPERPIXEL(format);
    return bytes >= 3 ? 32 : bytes * 8;
}

}  // namespace

int32_t Window::GetDisplayCount() const {
    const int count = SDL_GetNumVideoDisplays();
    return count > 0 ? count : 0;
}

std::string Window::GetDisplayName(int32_t display) const {
    const char* name = SDL_GetDisplayName(display);
    return name ? name : "";
}

bool Window::GetDesktopMode(int32_t display, DisplayMode& out) const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        return false;
    }
    out = DisplayMode{mode.w, mode.h, mode.refresh_rate, BitsOf(mode.format)};
    return true;
}

bool Window::GetCurrentDisplayMode(int32_t display, DisplayMode& out) const {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return false;
    }
    out = DisplayMode{mode.w, mode.h, mode.refresh_rate, BitsOf(mode.format)};
    return true;
}

std::vector<DisplayMode> Window::GetDisplayModes(int32_t display) const {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || BitsOf(mode.format) != 32 || mode.w <= 0 || mode.h <= 0) {
            continue;
        }
        const DisplayMode entry{mode.w, mode.h, mode.refresh_rate, 32};
        if (std::find(modes.begin(), modes.end(), entry) == modes.end()) {
            modes.push_back(entry);
        }
    }
    // Some drivers (the headless one among them) list no usable mode; a display can
    // always run its desktop mode.
    DisplayMode desktop;
    if (modes.empty() && GetDesktopMode(display, desktop) && desktop.bitsPerPixel == 32) {
        modes.push_back(desktop);
    }
    return modes;
}

bool Window::GetDisplayBounds(int32_t display, ScreenRect& out) const {
    SDL_Rect rect;
    if (SDL_GetDisplayBounds(display, &rect) != 0) {
        return false;
    }
    out = ScreenRect{rect.x, rect.y, rect.w, rect.h};
    return true;
}

int32_t Window::GetDisplayIndex() const {
    const int index = SDL_GetWindowDisplayIndex(m_window);
    return index >= 0 ? index : 0;
}

}  // namespace platform
