#pragma once
// input::WindowInputBridge: the UI's end of the window's input. It hands the window
// handler's events to the keyboard and mouse states, and while a window is attached it is
// the devices' InputHost, answering from that window. ConnectWindowInput installs the one
// bridge of the process; it stays for the rest of the process. Main thread only.

#include "engine/graphics/window/window_input.h"
#include "engine/ui/input/input_host.h"

namespace input {

class WindowInputBridge : public graphics::WindowInputSink, public InputHost {
public:
    // ---- WindowInputSink ---------------------------------------------------------------

    // An attached window becomes the input host; when it goes, the defaults come back
    // unless another host was installed meanwhile.
    void OnHostChanged(graphics::WindowInputHost* host) override;
    void OnKeyDown(uint32_t virtualKey) override;
    void OnKeyUp(uint32_t virtualKey) override;
    void OnChar(char16_t unit) override;
    void OnMouseMove(const math::Vec2& position) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMousePress(int32_t button) override;
    void OnMouseRelease(int32_t button) override;
    void OnMouseWheel(int32_t delta) override;
    bool IsInputIdle(float seconds) override;

    // ---- InputHost: the attached window's answers, the defaults without one --------------

    bool IsInactiveFrame() override;
    bool GetCursorPos(math::Vec2& position) override;
    bool IsSystemKeyDown(uint32_t virtualKey) override;
    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const std::u16string& text) override;
};

// Installs the process's bridge as the window's input sink (again, if something else was
// installed since).
void ConnectWindowInput();

}  // namespace input
