/*
 * Turns the calls a mouse listener receives into lines of text, so that a test can compare order
 * and arguments in one go. Each override formats its arguments and passes them to Note, for the
 * form without a pointer id, or to NoteAt, for the form with one. Note also runs a one-time
 * action, with which a test can change the listeners in the middle of a delivery. All listeners of
 * a test write to the same log, and their names tell the entries apart.
 */
#pragma once
// A mouse listener that writes every call it gets into a log shared by the test, as
// "<name>:<event> <details>", e.g. "A:down b0 (0.5,0.5)". Per-pointer forms are written
// with "#<id>" after the event name, and only when asked for.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/input/mouse_listener.h"

namespace inputtest {

inline std::string Pos(const math::Vec2& p) {
    // %g drops trailing zeros and keeps six significant digits, so 0.5f gives "0.5" and 0.2005f
    // gives "0.2005". Two such numbers fit well within 64 characters.
    char text[64];
    std::snprintf(text, sizeof(text), "(%g,%g)", p.x, p.y);
    return text;
}

class RecordingMouseListener : public input::MouseListener {
public:
    using Button = input::MouseButtonState;
    using Pointer = input::MousePointer;

    // The log is kept by reference and must outlive the listener; a listener local to a test body
    // meets this with the fixture's log.
    RecordingMouseListener(std::string name, std::vector<std::string>& log, int32_t priority = 0)
        : m_name(std::move(name)), m_log(log), m_priority(priority) {}

    // The value is set only after the base class has been built, so a call from the base
    // constructor could not reach it.
    int32_t GetPriority() override { return m_priority; }

    // The position is that of the event, as passed in, and not read from a pointer.
    void OnMouseDown(const Button& b, const math::Vec2& p) override { Note("down", B(b) + " " + Pos(p)); }
    void OnMouseDown(const Button& b, const math::Vec2& p, int32_t id) override {
        NoteAt("down", id, B(b) + " " + Pos(p));
    }
    void OnDoubleClick(const Button& b, const math::Vec2& p) override { Note("dbl", B(b) + " " + Pos(p)); }
    void OnDoubleClick(const Button& b, const math::Vec2& p, int32_t id) override {
        NoteAt("dbl", id, B(b) + " " + Pos(p));
    }
    // Only the button is written here; the pointer's position is left out, so expected entries end
    // after "b0".
    void OnMouseUp(const Button& b, const Pointer& p) override { Note("up", B(b)); }
    void OnMouseUp(const Button& b, const Pointer& p, int32_t id) override { NoteAt("up", id, B(b)); }
    void OnMouseHeld(const Button& b, const Pointer& p) override { Note("held", B(b)); }
    void OnMouseHeld(const Button& b, const Pointer& p, int32_t id) override { NoteAt("held", id, B(b)); }
    void OnMouseLongPress(const Button& b, const Pointer& p) override { Note("long", B(b)); }
    void OnMouseLongPress(const Button& b, const Pointer& p, int32_t id) override {
        NoteAt("long", id, B(b));
    }
    void OnMouseWheel(int32_t sign, const Pointer& p) override { Note("wheel", std::to_string(sign)); }
    void OnMouseWheel(int32_t sign, const Pointer& p, int32_t id) override {
        NoteAt("wheel", id, std::to_string(sign));
    }
    void OnMouseHover(const Pointer& p) override { Note("hover", Pos(p.position)); }
    void OnMouseHover(const Pointer& p, int32_t id) override { NoteAt("hover", id, Pos(p.position)); }
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override {
        Note("move", Pos(from) + "->" + Pos(to));
    }
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to, int32_t id) override {
        NoteAt("move", id, Pos(from) + "->" + Pos(to));
    }
    // Writes the start of the drag and then the pointer's present position, e.g. "L:drag
    // (0.2,0.2)->(0.4,0.25)".
    void OnDrag(const math::Vec2& start, const Pointer& p) override {
        Note("drag", Pos(start) + "->" + Pos(p.position));
    }
    void OnDrag(const math::Vec2& start, const Pointer& p, int32_t id) override {
        NoteAt("drag", id, Pos(start) + "->" + Pos(p.position));
    }
    void OnDrop(const math::Vec2& start, const Pointer& p) override {
        Note("drop", Pos(start) + "->" + Pos(p.position));
    }
    void OnDrop(const math::Vec2& start, const Pointer& p, int32_t id) override {
        NoteAt("drop", id, Pos(start) + "->" + Pos(p.position));
    }
    void OnMouseEnter(const Pointer& p) override { Note("enter", Pos(p.position)); }
    void OnMouseEnter(const Pointer& p, int32_t id) override { NoteAt("enter", id, Pos(p.position)); }
    void OnMouseLeave(const Pointer& p) override { Note("leave", Pos(p.position)); }
    void OnMouseLeave(const Pointer& p, int32_t id) override { NoteAt("leave", id, Pos(p.position)); }

    // Also log the per-pointer forms.
    bool recordPerPointer = false;
    // Runs once, inside the next primary-form call, after its entry is logged.
    std::function<void()> onNextPrimary;

private:
    static std::string B(const Button& b) { return "b" + std::to_string(b.button); }

    // Logs first and acts second, so the entry stands before anything the action causes.
    void Note(const char* event, const std::string& details) {
        m_log.push_back(m_name + ":" + event + " " + details);
        if (onNextPrimary) {
            // The action is moved to a local because it may destroy this object and the member
            // with it. The member is emptied before the call, so an event sent by the action does
            // not run it again; a moved-from std::function is not sure to be empty.
            auto action = std::move(onNextPrimary);
            onNextPrimary = nullptr;
            action();  // may destroy this listener: nothing of it is touched afterwards
        }
    }
    // Does not run onNextPrimary, so an action waits for a primary form even when per-pointer
    // calls come first.
    void NoteAt(const char* event, int32_t id, const std::string& details) {
        if (recordPerPointer) m_log.push_back(m_name + ":" + event + "#" + std::to_string(id) + " " + details);
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    int32_t m_priority;
};

}  // namespace inputtest
