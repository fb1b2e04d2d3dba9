/*
 * Forwards window events to the one Keyboard and the one Mouse, and answers the devices' questions
 * from the attached window. The bridge stores nothing itself: events go straight to the
 * singletons, while each host query asks the sink for its current window and uses the InputHost
 * default when there is none. Events arrive through the sink, so ConnectWindowInput has to run
 * first.
 */
#include "engine/ui/input/window_input_bridge.h"

#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"

namespace input {

void WindowInputBridge::OnHostChanged(graphics::WindowInputHost* host) {
    if (host) {
        SetInputHost(this);
    } else if (&GetInputHost() == static_cast<InputHost*>(this)) {
        SetInputHost(nullptr);
    }
}

void WindowInputBridge::OnKeyDown(uint32_t virtualKey) { Keyboard::GetInstance().OnKeyDown(virtualKey); }

void WindowInputBridge::OnKeyUp(uint32_t virtualKey) { Keyboard::GetInstance().OnKeyUp(virtualKey); }

void WindowInputBridge::OnChar(char16_t unit) { Keyboard::GetInstance().OnChar(unit); }

void WindowInputBridge::OnMouseMove(const math::Vec2& position) { Mouse::GetInstance().OnMouseMove(position); }

void WindowInputBridge::OnMouseEnter() { Mouse::GetInstance().OnMouseEnter(); }

void WindowInputBridge::OnMouseLeave() { Mouse::GetInstance().OnMouseLeave(); }

void WindowInputBridge::OnMousePress(int32_t button) { Mouse::GetInstance().OnMousePress(button); }

// The window system has one pointer: its releases carry pointer 0.
void WindowInputBridge::OnMouseRelease(int32_t button) { Mouse::GetInstance().OnMouseRelease(button, 0); }

void WindowInputBridge::OnMouseWheel(int32_t delta) { Mouse::GetInstance().OnMouseWheel(delta); }

// Both devices must have been quiet for longer than the limit: with a limit of 5, a keyboard idle
// for 10 seconds and a mouse idle for 2 give false.
bool WindowInputBridge::IsInputIdle(float seconds) {
    return Keyboard::GetInstance().GetIdleTime() > seconds && Mouse::GetInstance().GetIdleTime() > seconds;
}

bool WindowInputBridge::IsInactiveFrame() {
    graphics::WindowInputHost* host = graphics::WindowInputSink::GetHost();
    // The InputHost:: qualifier matters here and in the queries below: a plain call would dispatch
    // back to this override and recurse.
    return host ? host->IsInactiveFrame() : InputHost::IsInactiveFrame();
}

bool WindowInputBridge::GetCursorPos(math::Vec2& position) {
    graphics::WindowInputHost* host = graphics::WindowInputSink::GetHost();
    return host ? host->GetCursorPos(position) : InputHost::GetCursorPos(position);
}

bool WindowInputBridge::IsSystemKeyDown(uint32_t virtualKey) {
    graphics::WindowInputHost* host = graphics::WindowInputSink::GetHost();
    return host ? host->IsSystemKeyDown(virtualKey) : InputHost::IsSystemKeyDown(virtualKey);
}

bool WindowInputBridge::GetClipboardText(std::string& text) {
    graphics::WindowInputHost* host = graphics::WindowInputSink::GetHost();
    return host ? host->GetClipboardText(text) : InputHost::GetClipboardText(text);
}

bool WindowInputBridge::SetClipboardText(const std::u16string& text) {
    graphics::WindowInputHost* host = graphics::WindowInputSink::GetHost();
    return host ? host->SetClipboardText(text) : InputHost::SetClipboardText(text);
}

void ConnectWindowInput() {
    // Allocated once and never deleted, so no static destructor removes the bridge at exit while
    // the sink may still point to it.
    static WindowInputBridge& bridge = *new WindowInputBridge();
    if (&graphics::WindowInputSink::Get() != &bridge) graphics::WindowInputSink::SetInstance(&bridge);
}

}  // namespace input
