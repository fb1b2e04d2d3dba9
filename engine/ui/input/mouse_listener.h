#pragma once
// input::MouseListener: the interface of everything that reacts to the mouse (the UI
// manager, game states, the console, boot pages). A listener registers with the mouse when
// its base is constructed and leaves it when its base is destroyed. Every active listener
// gets every event; none stops the others. The order is by GetPriority, higher first, and
// among equal priorities the newer listener first; the mouse reads priorities when it
// re-sorts, on the update after each registration.
//
// Each event has two operations of one name: the primary-pointer form, raised only for
// pointer 0 (the system mouse), then the per-pointer form with the pointer's id, raised
// for every pointer. Positions are normalised window coordinates.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/ui/input/mouse_state.h"

namespace input {

class Mouse;

class MouseListener {
public:
    MouseListener();
    virtual ~MouseListener();
    MouseListener(const MouseListener&) = delete;
    MouseListener& operator=(const MouseListener&) = delete;

    virtual void OnMouseDown(const MouseButtonState& button, const math::Vec2& position) {}
    virtual void OnMouseDown(const MouseButtonState& button, const math::Vec2& position, int32_t id) {}
    // In place of OnMouseDown for the second press of a double click; the position is
    // where the first press was.
    virtual void OnDoubleClick(const MouseButtonState& button, const math::Vec2& pressPosition) {}
    virtual void OnDoubleClick(const MouseButtonState& button, const math::Vec2& pressPosition,
                               int32_t id) {}
    virtual void OnMouseUp(const MouseButtonState& button, const MousePointer& pointer) {}
    virtual void OnMouseUp(const MouseButtonState& button, const MousePointer& pointer, int32_t id) {}
    // Every update while the button is down.
    virtual void OnMouseHeld(const MouseButtonState& button, const MousePointer& pointer) {}
    virtual void OnMouseHeld(const MouseButtonState& button, const MousePointer& pointer, int32_t id) {}
    // Never raised by the mouse state; owners may call it themselves.
    virtual void OnMouseRepeat(const MouseButtonState& button, const MousePointer& pointer) {}
    virtual void OnMouseRepeat(const MouseButtonState& button, const MousePointer& pointer,
                               int32_t id) {}
    // Every update once the button has been held still for the long-press delay.
    virtual void OnMouseLongPress(const MouseButtonState& button, const MousePointer& pointer) {}
    virtual void OnMouseLongPress(const MouseButtonState& button, const MousePointer& pointer,
                                  int32_t id) {}
    // The sign of the wheel turn: -1, 0 or 1.
    virtual void OnMouseWheel(int32_t sign, const MousePointer& pointer) {}
    virtual void OnMouseWheel(int32_t sign, const MousePointer& pointer, int32_t id) {}
    // Every update once the pointer has been still for the hover delay.
    virtual void OnMouseHover(const MousePointer& pointer) {}
    virtual void OnMouseHover(const MousePointer& pointer, int32_t id) {}
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {}
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {}
    // Every update in which a dragging pointer moved.
    virtual void OnDrag(const math::Vec2& dragStart, const MousePointer& pointer) {}
    virtual void OnDrag(const math::Vec2& dragStart, const MousePointer& pointer, int32_t id) {}
    // The update after the left button was let go at the end of a drag.
    virtual void OnDrop(const math::Vec2& dragStart, const MousePointer& pointer) {}
    virtual void OnDrop(const math::Vec2& dragStart, const MousePointer& pointer, int32_t id) {}
    virtual void OnMouseEnter(const MousePointer& pointer) {}
    virtual void OnMouseEnter(const MousePointer& pointer, int32_t id) {}
    virtual void OnMouseLeave(const MousePointer& pointer) {}
    virtual void OnMouseLeave(const MousePointer& pointer, int32_t id) {}
    virtual int32_t GetPriority() { return 0; }

    // True when `a` is called before `b`: null entries first, then the higher priority,
    // then the larger creation serial.
    static bool ComparePriority(MouseListener* a, MouseListener* b);

    // An inactive listener stays registered but is skipped.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    Mouse* GetMouse() const { return m_mouse; }
    // Later listeners have larger serials.
    int32_t GetSerial() const { return m_serial; }

private:
    bool m_active = true;
    Mouse* m_mouse = nullptr;
    int32_t m_serial = 0;
};

}  // namespace input
