// The window's events: SDL's queue translated into WindowEvent records.
#include <SDL2/SDL.h>

#include <cstring>

#include "platform/base/utf.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

namespace platform {

namespace {

// SDL's buttons 1 left, 2 middle, 3 right become 0 left, 1 right, 2 middle; -1 for the
// side buttons, which the engine does not use.
int32_t ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Fails for a key that VirtualKeyOf gives no code, so a key event that reaches the caller never
// carries virtualKey 0. Scancode and keysym are both passed on because the lookup takes the key's
// place as well as its meaning in the layout.
bool TranslateKey(const SDL_KeyboardEvent& key, WindowEvent& out) {
    out.virtualKey = VirtualKeyOf(key.keysym.scancode, key.keysym.sym);
    if (out.virtualKey == 0) return false;
    out.kind = key.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
    out.repeat = key.repeat != 0;
    // Each KMOD mask covers the left and the right key, so either side sets the flag.
    out.altDown = (key.keysym.mod & KMOD_ALT) != 0;
    out.ctrlDown = (key.keysym.mod & KMOD_CTRL) != 0;
    out.shiftDown = (key.keysym.mod & KMOD_SHIFT) != 0;
    return true;
}

bool TranslateWheel(const SDL_MouseWheelEvent& wheel, WindowEvent& out) {
    int32_t notches = wheel.y;
    // SDL marks a wheel as flipped when the system has reversed its direction. Negating undoes
    // that: y = -1 with FLIPPED gives 1 notch, turned away from the player.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return false;  // sideways only
    out.kind = WindowEventKind::MouseWheel;
    out.wheel = notches;
    return true;
}

// Input events without a window (0) go to the one game window.
bool ForWindow(Uint32 eventWindow, Uint32 id) { return eventWindow == id || eventWindow == 0; }

bool TranslateWindowEvent(const SDL_WindowEvent& window, WindowEvent& out) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = WindowEventKind::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = WindowEventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = WindowEventKind::Minimised;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximising also ends the minimised state, so it shares the kind with restoring.
        // NoteWindowEvent groups the same two events; keep both switches in step.
        case SDL_WINDOWEVENT_MAXIMIZED:
            out.kind = WindowEventKind::Restored;
            return true;
        // SDL sends SIZE_CHANGED for every change of size, including those the program asks for,
        // and RESIZED only in addition for outside changes. Translating both would report one
        // resize twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.kind = WindowEventKind::Resized;
            out.x = window.data1;
            out.y = window.data2;
            return true;
        case SDL_WINDOWEVENT_ENTER:
            out.kind = WindowEventKind::MouseEnter;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.kind = WindowEventKind::MouseLeave;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = WindowEventKind::CloseRequest;
            return true;
        default:
            return false;
    }
}

bool TranslateText(const SDL_TextInputEvent& text, WindowEvent& out) {
    out.kind = WindowEventKind::Text;
    out.text = base::Utf8ToWide(text.text);
    // Text that converts to nothing is dropped, so a Text event always holds at least one code
    // unit.
    return !out.text.empty();
}

bool TranslateMotion(const SDL_MouseMotionEvent& motion, WindowEvent& out) {
    out.kind = WindowEventKind::MouseMove;
    out.x = motion.x;
    out.y = motion.y;
    return true;
}

bool TranslateButton(const SDL_MouseButtonEvent& button, WindowEvent& out) {
    out.button = ButtonOf(button.button);
    // By now out.button already holds -1; PollEvent clears the record before it translates the
    // next event.
    if (out.button < 0) return false;
    out.kind = button.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseButtonDown : WindowEventKind::MouseButtonUp;
    out.x = button.x;
    out.y = button.y;
    return true;
}

// Frees SDL's copy of the path whether or not the drop is ours.
bool TakeDroppedFile(const SDL_DropEvent& drop, Uint32 id, WindowEvent& out) {
    // An event of another window or one without a path leaves out.file empty, which the test below
    // takes as "nothing to deliver". This relies on the caller passing a freshly reset record.
    if (ForWindow(drop.windowID, id) && drop.file) out.file = drop.file;
    SDL_free(drop.file);
    if (out.file.empty()) return false;
    out.kind = WindowEventKind::FileDropped;
    return true;
}

// One event of SDL's queue as a WindowEvent; false for other windows' events and events the
// engine does not use.
bool TranslateEvent(const SDL_Event& e, Uint32 id, WindowEvent& out) {
    // SDL_Event is a union, so the type decides which member may be read; each case touches only
    // its own.
    switch (e.type) {
        case SDL_QUIT:
            out.kind = WindowEventKind::QuitRequest;
            return true;
        case SDL_DISPLAYEVENT:
            out.kind = WindowEventKind::DisplayChanged;
            return true;
        case SDL_WINDOWEVENT:
            // Unlike the input events, a window event must name this window exactly; 0 is not
            // accepted. PollEvent applies the same test before NoteWindowEvent, so the noted state
            // and the delivered events agree.
            return e.window.windowID == id && TranslateWindowEvent(e.window, out);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return ForWindow(e.key.windowID, id) && TranslateKey(e.key, out);
        case SDL_TEXTINPUT:
            return ForWindow(e.text.windowID, id) && TranslateText(e.text, out);
        case SDL_MOUSEMOTION:
            return ForWindow(e.motion.windowID, id) && TranslateMotion(e.motion, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return ForWindow(e.button.windowID, id) && TranslateButton(e.button, out);
        case SDL_MOUSEWHEEL:
            return ForWindow(e.wheel.windowID, id) && TranslateWheel(e.wheel, out);
        case SDL_DROPFILE:
            return TakeDroppedFile(e.drop, id, out);
        case SDL_DROPTEXT:
            // SDL allocates the dropped text too and leaves freeing it to the receiver, so it is
            // released even though nobody gets it.
            SDL_free(e.drop.file);
            return false;
        default:
            return false;
    }
}

// The reverse of ButtonOf. SDL numbers its buttons from 1, so 0 is free to mean "no such button",
// which BuildMouse refuses.
Uint8 SdlButtonOf(int32_t button) {
    switch (button) {
        case 0:
            return SDL_BUTTON_LEFT;
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_MIDDLE;
        default:
            return 0;
    }
}

// The window event (SDL_WindowEventID) of an event kind; 0 for kinds that are not one.
Uint8 WindowEventIdOf(WindowEventKind kind) {
    switch (kind) {
        case WindowEventKind::MouseEnter:
            return SDL_WINDOWEVENT_ENTER;
        case WindowEventKind::MouseLeave:
            return SDL_WINDOWEVENT_LEAVE;
        case WindowEventKind::FocusGained:
            return SDL_WINDOWEVENT_FOCUS_GAINED;
        case WindowEventKind::FocusLost:
            return SDL_WINDOWEVENT_FOCUS_LOST;
        case WindowEventKind::Minimised:
            return SDL_WINDOWEVENT_MINIMIZED;
        // Goes out as RESTORED although MAXIMIZED also translates to this kind; either one comes
        // back from PollEvent as Restored.
        case WindowEventKind::Restored:
            return SDL_WINDOWEVENT_RESTORED;
        case WindowEventKind::Resized:
            return SDL_WINDOWEVENT_SIZE_CHANGED;
        case WindowEventKind::CloseRequest:
            return SDL_WINDOWEVENT_CLOSE;
        default:
            return 0;
    }
}

// The Build functions set only the fields that matter and count on PostEvent having zeroed the
// event first. BuildKey is the counterpart of TranslateKey.
bool BuildKey(const WindowEvent& event, Uint32 windowId, SDL_Event& e) {
    const int32_t scancode = ScancodeOfVirtualKey(event.virtualKey);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    const bool down = event.kind == WindowEventKind::KeyDown;
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = event.repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // TranslateKey hands the keysym to VirtualKeyOf along with the scancode, so it is filled in
    // from the current layout.
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    Uint16 mod = KMOD_NONE;
    // The record does not say which side was held, so the left key stands for both; the masks in
    // TranslateKey accept it.
    if (event.altDown) mod |= KMOD_LALT;
    if (event.ctrlDown) mod |= KMOD_LCTRL;
    if (event.shiftDown) mod |= KMOD_LSHIFT;
    e.key.keysym.mod = mod;
    return true;
}

bool BuildText(const WindowEvent& event, Uint32 windowId, SDL_Event& e) {
    const std::string text = base::WideToUtf8(event.text);
    // SDL's text buffer is a fixed 32 bytes including the closing zero. Ten characters of three
    // bytes (30) fit, eleven (33) do not, and such text is refused whole, not cut.
    if (text.empty() || text.size() >= sizeof(e.text.text)) return false;
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId;
    std::memcpy(e.text.text, text.c_str(), text.size() + 1);
    return true;
}

bool BuildMouse(const WindowEvent& event, Uint32 windowId, SDL_Event& e) {
    switch (event.kind) {
        case WindowEventKind::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = windowId;
            e.motion.x = event.x;
            e.motion.y = event.y;
            return true;
        case WindowEventKind::MouseButtonDown:
        case WindowEventKind::MouseButtonUp: {
            const bool down = event.kind == WindowEventKind::MouseButtonDown;
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = windowId;
            e.button.button = SdlButtonOf(event.button);
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = event.x;
            e.button.y = event.y;
            // An unknown button became 0 above; the half-filled event is then never pushed.
            return e.button.button != 0;
        }
        case WindowEventKind::MouseWheel:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = windowId;
            e.wheel.y = event.wheel;
            // With the normal direction TranslateWheel keeps the sign, so 2 notches posted come
            // back as 2.
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            return event.wheel != 0;
        default:
            return false;
    }
}

}  // namespace

// PollEvent calls this for the window's own events as they leave the queue, so the flags change in
// step with what the caller has been told. Events that leave both flags alone fall through to the
// default.
void Window::NoteWindowEvent(uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_focused = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimised = false;
            break;
        default:
            break;
    }
}

// Once the connection is lost the queue is no longer read: the first call reports DisplayLost,
// later ones return false, and events still waiting are not delivered. A loss noticed inside
// SDL_PollEvent is reported by the next call.
bool Window::PollEvent(WindowEvent& event) {
    if (IsDisplayLost()) {
        if (m_lossReported) return false;
        m_lossReported = true;
        event = WindowEvent{};
        event.kind = WindowEventKind::DisplayLost;
        return true;
    }
    const Uint32 id = GetId();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Reset for every event, since a rejected one may have left fields behind, such as a
        // button of -1, and TakeDroppedFile needs an empty path to start from.
        event = WindowEvent{};
        // Done before translating, so HasInputFocus and IsMinimised already match the event when
        // the caller receives it.
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == id) NoteWindowEvent(e.window.event);
        if (TranslateEvent(e, id, event)) return true;
    }
    return false;
}

bool Window::PostEvent(const WindowEvent& event) {
    const Uint32 id = GetId();
    SDL_Event e;
    // Fields that no branch sets, such as the sideways wheel movement, must read as 0 and not as
    // leftover stack bytes.
    std::memset(&e, 0, sizeof(e));
    bool built = false;
    switch (event.kind) {
        case WindowEventKind::KeyDown:
        case WindowEventKind::KeyUp:
            built = BuildKey(event, id, e);
            break;
        case WindowEventKind::Text:
            built = BuildText(event, id, e);
            break;
        case WindowEventKind::MouseMove:
        case WindowEventKind::MouseButtonDown:
        case WindowEventKind::MouseButtonUp:
        case WindowEventKind::MouseWheel:
            built = BuildMouse(event, id, e);
            break;
        case WindowEventKind::FileDropped:
            if (event.file.empty()) return false;
            e.type = SDL_DROPFILE;
            e.drop.windowID = id;
            // The copy must come from SDL's allocator, because TakeDroppedFile releases it with
            // SDL_free.
            e.drop.file = SDL_strdup(event.file.c_str());  // freed by PollEvent
            built = e.drop.file != nullptr;
            break;
        case WindowEventKind::QuitRequest:
            e.type = SDL_QUIT;
            built = true;
            break;
        case WindowEventKind::DisplayChanged:
            e.type = SDL_DISPLAYEVENT;
            e.display.display = 0;
            // Any display event translates to DisplayChanged, as TranslateEvent looks only at the
            // type.
            e.display.event = SDL_DISPLAYEVENT_ORIENTATION;
            built = true;
            break;
        default:
            // The remaining kinds travel as window events. DisplayLost has no SDL number, gets 0
            // and is refused. A posted focus or minimise event also passes through NoteWindowEvent
            // when polled, so it changes the noted state although the real window did not change.
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = id;
            e.window.event = WindowEventIdOf(event.kind);
            // Only Resized reads these back, as the new width and height.
            e.window.data1 = event.x;
            e.window.data2 = event.y;
            built = e.window.event != 0;
            break;
    }
    if (!built) return false;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on failure. Once it is queued, the path copy belongs to the queue; otherwise it is
    // still ours and is freed below.
    if (SDL_PushEvent(&e) == 1) return true;
    if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
    return false;
}

}  // namespace platform
