#pragma once
// input::InputHost: what the keyboard and the mouse state ask of the window. The window
// handler installs its own at start-up; until then, and in tools without a window, the
// defaults answer as a window that never had the focus: no inactive frames, no system
// cursor, no modifier held, an empty clipboard.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace input {

class InputHost {
public:
    virtual ~InputHost() = default;

    // True on a frame the window spends out of focus while the application pauses when
    // inactive: the keyboard then lets go of every key.
    virtual bool IsInactiveFrame() { return false; }

    // The system cursor in normalised window coordinates (the letterbox already taken
    // out). False while the window has no focus or the system cannot tell.
    virtual bool GetCursorPos(math::Vec2& position) { return false; }

    // The system's own idea of a key (virtual-key code), independent of the keyboard
    // state's table; the modifier queries read it.
    virtual bool IsSystemKeyDown(uint32_t virtualKey) { return false; }

    // The clipboard's text as UTF-8. False when the clipboard cannot be opened or holds
    // no text; the string is then left alone.
    virtual bool GetClipboardText(std::string& text) { return false; }
    // Replaces the clipboard's content with the text. False when that fails.
    virtual bool SetClipboardText(const std::u16string& text) { return false; }
};

// The host is not owned and must outlive its installation; null puts the defaults back.
void SetInputHost(InputHost* host);
InputHost& GetInputHost();

}  // namespace input
