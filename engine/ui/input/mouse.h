#pragma once
// input::Mouse: the process-wide record of up to 11 pointers (pointer 0 is the system
// mouse) and their three buttons. The window handler feeds it moves, presses, releases,
// wheel turns and the pointer entering or leaving the window, in normalised window
// coordinates; the game-flow manager advances it once per frame. From these it derives
// double clicks, hover, long presses, held buttons and drag and drop, and hands every
// event to the registered mouse listeners (see mouse_listener.h for the order).
//
// While the renderer's device is not ready (or there is no renderer) events are dropped
// and the pointers are not updated; the idle time still counts.
//
// Main thread only, unless SetThreadSafe switches the lock on: every entry point then
// holds it, also around the listener calls.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/input/input_lock.h"
#include "engine/ui/input/mouse_state.h"

namespace input {

class MouseListener;

class Mouse {
public:
    static constexpr int32_t kPointerCount = 11;

    // The one mouse, built by Init on the first call.
    static Mouse& GetInstance();

    // The defaults below, every pointer at rest at (0, 0), an empty listener list, no
    // lock. Listeners still alive are forgotten.
    void Init();

    // Tuning, in seconds and normalised units; the application may change it at start.
    float m_hoverDelay = 0.2f;
    // 20 pixels of the logical screen's width at the time Init ran.
    float m_longPressRadius = 0.0f;
    float m_longPressDelay = 1.0f;
    // A second press this soon after the previous one is a double click; off while not
    // positive.
    float m_doubleClickTime = -1.0f;
    // How far the pointer moves with the left button down before a drag starts.
    float m_dragDistance = 0.001f;

    // Events from the window. Only Release names a pointer; the others are pointer 0's.
    void OnMouseMove(const math::Vec2& position);
    void OnMousePress(int32_t button);
    void OnMouseRelease(int32_t button, int32_t id);
    // Listeners get only the sign of the delta.
    void OnMouseWheel(int32_t delta);
    void OnMouseEnter();
    void OnMouseLeave();

    // Once per frame: re-sorts the listeners when one was added, then updates every
    // pointer (hover, long press, held buttons, drag and drop). Always true.
    bool Update(float dt);
    // On frames without Update: only the idle time advances. Always true.
    bool AdvanceIdle(float dt);

    // Where the system cursor is, clamped to [0, 1], while the window has the focus;
    // otherwise pointer 0's stored position.
    math::Vec2 GetCursorPos();
    // Pointer 0's stored position.
    const math::Vec2& GetPosition() const { return m_pointers[0].position; }
    // Null for an id outside 0 to 10.
    const MousePointer* GetPointer(int32_t id) const;
    // Buttons down over all pointers.
    int32_t CountButtonsDown() const;
    // Seconds since the last event (moves count only beyond a small jitter).
    float GetIdleTime() const { return m_idleTime; }

    // A listener not yet present takes the first free entry or is appended, and the list
    // is re-sorted at the next Update. Removing leaves a free entry, so a listener may
    // remove itself or another while it is being called.
    void AddListener(MouseListener* listener);
    void RemoveListener(MouseListener* listener);

    void SetThreadSafe(bool on) { m_lock.SetEnabled(on); }
    bool IsThreadSafe() const { return m_lock.IsEnabled(); }

private:
    Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // A move counts as activity only when it leaves the last active position by more
    // than a small jitter.
    void NoteActivity(const math::Vec2& position);
    // Every other event counts as activity; it goes on only while the device is ready.
    bool AcceptEvent();
    // Calls `primary` (for pointer 0 only) and then `perPointer` on every active
    // listener present when the delivery began.
    template <typename Primary, typename PerPointer>
    void Deliver(int32_t id, Primary primary, PerPointer perPointer);
    void SortListeners();
    void UpdatePointer(float dt, int32_t id);
    void UpdateHoverAndDragMotion(float dt, int32_t id);
    void UpdateLongPress(float dt, int32_t id);
    void UpdateHeldButtons(int32_t id);
    void UpdateDragAndDrop(int32_t id);

    MousePointer m_pointers[kPointerCount];
    std::vector<MouseListener*> m_listeners;
    bool m_resortRequested = false;
    math::Vec2 m_lastActivePosition;
    float m_idleTime = 0.0f;
    InputLock m_lock;
};

}  // namespace input
