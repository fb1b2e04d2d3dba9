#pragma once
// The window's input, seen from the window layer: what the window handler hands to the
// input devices above it (WindowInputSink) and what those devices ask of the window
// (WindowInputHost). The UI layer installs the one sink that forwards to its keyboard and
// mouse states; until then the defaults below drop every event and answer as a process
// without input devices. Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace graphics {

// What the input devices ask of the window: the window handler answers while it is attached.
class WindowInputHost {
public:
    virtual ~WindowInputHost() = default;

    // True on a frame the window spends out of focus while the application pauses when
    // inactive: the keyboard then lets go of every key.
    virtual bool IsInactiveFrame() = 0;
    // The system cursor in normalised window coordinates (the letterbox already taken
    // out). False while the window has no focus or the system cannot tell.
    virtual bool GetCursorPos(math::Vec2& position) = 0;
    // The system's own idea of a key (virtual-key code).
    virtual bool IsSystemKeyDown(uint32_t virtualKey) = 0;
    // The clipboard's text as UTF-8; false when it holds none (the string is left alone).
    virtual bool GetClipboardText(std::string& text) = 0;
    virtual bool SetClipboardText(const std::u16string& text) = 0;
};

class WindowInputSink {
public:
    // The installed sink, or a process-wide default that drops everything.
    static WindowInputSink& Get();
    // Null goes back to the default. A sink installed while a host is attached is told of
    // it at once, so the order of window and sink does not matter. A sink unregisters itself
    // when destroyed.
    static void SetInstance(WindowInputSink* sink);

    // The window handler attaches itself while it lives; the sink is told each change.
    // Detaching a host that is no longer the attached one changes nothing.
    static void AttachHost(WindowInputHost* host);
    static void DetachHost(WindowInputHost* host);
    // The attached host, or null.
    static WindowInputHost* GetHost();

    WindowInputSink() = default;
    virtual ~WindowInputSink();
    WindowInputSink(const WindowInputSink&) = delete;
    WindowInputSink& operator=(const WindowInputSink&) = delete;

    // A host was attached (non-null) or the attached one went (null).
    virtual void OnHostChanged(WindowInputHost* host) {}

    // ---- Keyboard: Windows virtual-key codes and UTF-16 code units ------------------------
    virtual void OnKeyDown(uint32_t virtualKey) {}
    virtual void OnKeyUp(uint32_t virtualKey) {}
    virtual void OnChar(char16_t unit) {}

    // ---- Mouse: positions in normalised window units, buttons 0 left, 1 right, 2 middle -----
    virtual void OnMouseMove(const math::Vec2& position) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnMousePress(int32_t button) {}
    virtual void OnMouseRelease(int32_t button) {}
    // In the window system's wheel units (120 a notch).
    virtual void OnMouseWheel(int32_t delta) {}

    // True when neither the keyboard nor the mouse saw input for longer than `seconds`.
    virtual bool IsInputIdle(float seconds) { return false; }
};

}  // namespace graphics
