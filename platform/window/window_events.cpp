// The window's events: SDL's queue translated into WindowEvent records.
#include <SDL2/SDL.h>

#include "engine/core/strings/unicode.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

namespace platform {

namespace {

// SDL's buttons 1 left, 2 middle, 3 right become 0 left, 1 right, 2 middle; -1 for the
// side buttons, which the engine does not use.
int32_t ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

bool TranslateKey(const SDL_KeyboardEvent& key, WindowEvent& out) {
    out.virtualKey = VirtualKeyOf(key.keysym.scancode, key.keysym.sym);
    if (out.virtualKey == 0) return false;
    out.kind = key.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
    out.repeat = key.repeat != 0;
    out.altDown = (key.keysym.mod & KMOD_ALT) != 0;
    out.ctrlDown = (key.keysym.mod & KMOD_CTRL) != 0;
    out.shiftDown = (key.keysym.mod & KMOD_SHIFT) != 0;
    return true;
}

bool TranslateWheel(const SDL_MouseWheelEvent& wheel, WindowEvent& out) {
    int32_t notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return false;  // sideways only
    out.kind = WindowEventKind::MouseWheel;
    out.wheel = notches;
    return true;
}

}  // namespace

void Window::NoteWindowEvent(uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: m_focused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: m_minimised = false; break;
        default: break;
    }
}

bool Window::PollEvent(WindowEvent& event) {
    const Uint32 id = GetId();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        event = WindowEvent{};
        switch (e.type) {
            case SDL_QUIT:
                event.kind = WindowEventKind::CloseRequest;
                return true;
            case SDL_DISPLAYEVENT:
                event.kind = WindowEventKind::DisplayChanged;
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) break;
                NoteWindowEvent(e.window.event);
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = WindowEventKind::FocusGained; return true;
                    case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = WindowEventKind::FocusLost; return true;
                    case SDL_WINDOWEVENT_MINIMIZED: event.kind = WindowEventKind::Minimised; return true;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: event.kind = WindowEventKind::Restored; return true;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        event.kind = WindowEventKind::Resized;
                        event.x = e.window.data1;
                        event.y = e.window.data2;
                        return true;
                    case SDL_WINDOWEVENT_ENTER: event.kind = WindowEventKind::MouseEnter; return true;
                    case SDL_WINDOWEVENT_LEAVE: event.kind = WindowEventKind::MouseLeave; return true;
                    case SDL_WINDOWEVENT_CLOSE: event.kind = WindowEventKind::CloseRequest; return true;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.windowID != id && e.key.windowID != 0) break;
                if (TranslateKey(e.key, event)) return true;
                break;
            case SDL_TEXTINPUT:
                if (e.text.windowID != id && e.text.windowID != 0) break;
                event.kind = WindowEventKind::Text;
                event.text = util::Utf8ToWide(e.text.text);
                if (!event.text.empty()) return true;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.windowID != id && e.motion.windowID != 0) break;
                event.kind = WindowEventKind::MouseMove;
                event.x = e.motion.x;
                event.y = e.motion.y;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID != id && e.button.windowID != 0) break;
                event.button = ButtonOf(e.button.button);
                if (event.button < 0) break;
                event.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseButtonDown
                                                           : WindowEventKind::MouseButtonUp;
                event.x = e.button.x;
                event.y = e.button.y;
                return true;
            case SDL_MOUSEWHEEL:
                if (e.wheel.windowID != id && e.wheel.windowID != 0) break;
                if (TranslateWheel(e.wheel, event)) return true;
                break;
            case SDL_DROPFILE: {
                const bool ours = e.drop.windowID == id || e.drop.windowID == 0;
                if (ours && e.drop.file) event.file = e.drop.file;
                SDL_free(e.drop.file);
                if (!event.file.empty()) {
                    event.kind = WindowEventKind::FileDropped;
                    return true;
                }
                break;
            }
            case SDL_DROPTEXT:
                SDL_free(e.drop.file);
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace platform
