#pragma once
// wv1::InputReport: in developer mode, a COMMENT line in the log at the end of each frame that
// took pointer or key events, for tools that drive the game from outside: once the line
// counts an event, a whole frame has run with it (hover, drags and the keys' chords were
// looked at), so the next event may follow. The line:
//
//   Input taken: moves=12 presses=3 releases=3 wheels=0 keys=4 at=640,480
//
// - moves, presses (double clicks among them), releases, wheels: the pointer events the
//   game took since the report began; keys: key downs and ups together, as the keyboard
//   takes them (the window system keeps Alt to itself).
// - at: where the pointer is, in window pixels (rounded), through the part of the window the
//   picture is shown in (bands beside it on a display of another shape).
// Events the mouse drops (no drawing device) are not counted. Main thread only.

#include <cstdint>
#include <string>

#include "demos/wv1/devtools/wv1_play_report.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse_listener.h"

namespace wv1 {

class InputReport : public input::MouseListener, public input::KeyboardListener {
public:
    static constexpr const char* kPrefix = "Input taken: ";

    struct Counts {
        int64_t moves = 0;
        int64_t presses = 0;
        int64_t releases = 0;
        int64_t wheels = 0;
        int64_t keys = 0;

        bool operator==(const Counts&) const = default;
    };

    // Once per frame, at its end: the line when an event came since the last one. The
    // window's mapping places the pointer.
    void Tick(const WindowMapping& window);
    // The line for the counts so far, prefix included.
    std::string Describe(const WindowMapping& window) const;
    const Counts& GetCounts() const { return m_counts; }

    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) override;
    void OnDoubleClick(const input::MouseButtonState& button, const math::Vec2& pressPosition) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer) override;
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyUp(const input::KeyState& key) override;

private:
    Counts m_counts;
    Counts m_logged;
    math::Vec2 m_position;  // normalised window coordinates
};

}  // namespace wv1
