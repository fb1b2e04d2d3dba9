/*
 * Turns mouse messages and a per-frame Update into listener calls. Messages write the position and
 * button records and call the listeners at once; Update then derives hover, long press, held
 * buttons, drag and drop from those records and the time passed. Pointer 0 is the one that moves
 * and presses write to, while a release names its pointer. Without a ready device, messages only
 * affect the idle time. Removed listeners leave null entries that later additions reuse, and the
 * list is sorted by priority in the Update after an addition.
 */
#include "engine/ui/input/mouse.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/clock.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/input/input_host.h"
#include "engine/ui/input/mouse_listener.h"

namespace input {

namespace {

constexpr float kLongPressRadiusPixels = 20.0f;
// A pointer that moved less than this between two updates counts as still.
constexpr float kStillDistance = 0.001f;
// Squared distance a move must cover from the last active position to count as activity.
constexpr float kActivityDistanceSquared = 0.00001f;
// Far outside the normalised range, so the first move counts as activity wherever it lands.
const math::Vec2 kNoActivityYet(-9999.0f, -9999.0f);

bool IsDeviceReady() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    return graphics && graphics->IsDeviceReady();
}

float DistanceSquared(const math::Vec2& a, const math::Vec2& b) {
    const math::Vec2 d = a - b;
    return math::Vec2::Dot(d, d);
}

bool IsValidButton(int32_t button) { return button >= 0 && button < MousePointer::kButtonCount; }

}  // namespace

Mouse& Mouse::GetInstance() {
    static Mouse& mouse = *new Mouse();
    return mouse;
}

Mouse::Mouse() { Init(); }

void Mouse::Init() {
    m_hoverDelay = 0.2f;
    // Positions are normalised, so the pixel radius is scaled by the inverse width as it stands at
    // this call: with invWidth 0.001, 20 pixels become 0.02.
    m_longPressRadius = kLongPressRadiusPixels * math::GetScreenMetrics().invWidth;
    m_longPressDelay = 1.0f;
    // A negative window turns double clicks off, as no elapsed time is below it.
    m_doubleClickTime = -1.0f;
    m_dragDistance = 0.001f;
    for (MousePointer& pointer : m_pointers) {
        pointer = MousePointer{};
        for (int32_t b = 0; b < MousePointer::kButtonCount; ++b) {
            pointer.buttons[b].button = static_cast<uint32_t>(b);
        }
    }
    m_listeners.clear();
    m_resortRequested = false;
    m_lastActivePosition = kNoActivityYet;
    m_idleTime = 0.0f;
    m_lock.SetEnabled(false);
}

// Walks the list in order. For pointer 0 each active listener gets the form without an id and then
// the form with it; for other pointers only the second. The count is fixed at the start, so a
// listener appended meanwhile is not reached, but one placed in a blank entry further on is.
template <typename Primary, typename PerPointer>
void Mouse::Deliver(int32_t id, Primary primary, PerPointer perPointer) {
    InputLock::Scope scope(m_lock);
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count; ++i) {
        MouseListener* listener = m_listeners[i];
        if (!listener || !listener->IsActive()) continue;
        if (id == 0) {
            primary(*listener);
            // The primary form may have removed (or destroyed) the listener.
            if (m_listeners[i] != listener) continue;
        }
        perPointer(*listener);
    }
}

void Mouse::NoteActivity(const math::Vec2& position) {
    // The reference position moves only when the threshold is met, so slow drift adds up. Steps of
    // 0.001 in one direction give squared distances of 0.000001, 0.000004, 0.000009 and 0.000016,
    // and the fourth counts as activity.
    if (DistanceSquared(position, m_lastActivePosition) >= kActivityDistanceSquared) {
        m_lastActivePosition = position;
        m_idleTime = 0.0f;
    }
}

bool Mouse::AcceptEvent() {
    // Reset before the device check, so an event that is then dropped still ends the idle period.
    m_idleTime = 0.0f;
    return IsDeviceReady();
}

void Mouse::OnMouseMove(const math::Vec2& position) {
    InputLock::Scope scope(m_lock);
    NoteActivity(position);
    if (!IsDeviceReady()) return;
    MousePointer& pointer = m_pointers[0];
    const math::Vec2 previous = pointer.position;
    // Stored before the delivery, so a listener that queries the pointer sees the new position.
    // The pointer's previousPosition is left for UpdatePointer, which measures motion per update.
    pointer.position = position;
    Deliver(
        0, [&](MouseListener& l) { l.OnMouseMove(previous, position); },
        [&](MouseListener& l) { l.OnMouseMove(previous, position, 0); });
}

void Mouse::OnMousePress(int32_t button) {
    InputLock::Scope scope(m_lock);
    if (!AcceptEvent()) return;
    if (!IsValidButton(button)) {
        LOG_ERROR << "Mouse button out of range: " << button;
        return;
    }
    MousePointer& pointer = m_pointers[0];
    MouseButtonState& state = pointer.buttons[button];
    const float now = util::Clock::Instance().GetTime();
    // With double clicks on, the stored time is the previous press's (see the release).
    const float sinceLast = now - state.time;
    // The elapsed time had to be taken first, because a fresh press overwrites the stored time
    // here. A press of a button already down keeps its old time.
    if (state.down) {
        state.changed = false;
    } else {
        state.time = now;
        state.changed = true;
        state.down = true;
    }
    // A double click replaces OnMouseDown. With a window of 0.3, presses at 10.0, 10.2 and 10.4
    // give one OnMouseDown and then two double clicks, since each is measured from the press
    // before it.
    if (m_doubleClickTime > sinceLast) {
        // The press position stays the first click's.
        Deliver(
            0, [&](MouseListener& l) { l.OnDoubleClick(state, state.pressPosition); },
            [&](MouseListener& l) { l.OnDoubleClick(state, state.pressPosition, 0); });
    } else {
        state.pressPosition = pointer.position;
        Deliver(
            0, [&](MouseListener& l) { l.OnMouseDown(state, pointer.position); },
            [&](MouseListener& l) { l.OnMouseDown(state, pointer.position, 0); });
    }
}

void Mouse::OnMouseRelease(int32_t button, int32_t id) {
    InputLock::Scope scope(m_lock);
    if (!AcceptEvent()) return;
    if (id < 0 || id >= kPointerCount) {
        LOG_ERROR << "MouseID out of range";
        return;
    }
    if (!IsValidButton(button)) {
        LOG_ERROR << "Mouse button out of range: " << button;
        return;
    }
    MousePointer& pointer = m_pointers[id];
    MouseButtonState& state = pointer.buttons[button];
    if (state.down) {
        state.changed = true;
        state.down = false;
        // With double clicks on, the stored time must remain that of the press, or the next
        // interval would be measured from the release.
        if (m_doubleClickTime <= 0.0f) state.time = util::Clock::Instance().GetTime();
    } else {
        state.changed = false;
    }
    // Sent even when the button was already up; the changed flag is then false.
    Deliver(
        id, [&](MouseListener& l) { l.OnMouseUp(state, pointer); },
        [&](MouseListener& l) { l.OnMouseUp(state, pointer, id); });
}

void Mouse::OnMouseWheel(int32_t delta) {
    InputLock::Scope scope(m_lock);
    if (!AcceptEvent()) return;
    // Only the direction is passed on: deltas of 120 and 240 both arrive as 1.
    const int32_t sign = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    const MousePointer& pointer = m_pointers[0];
    Deliver(
        0, [&](MouseListener& l) { l.OnMouseWheel(sign, pointer); },
        [&](MouseListener& l) { l.OnMouseWheel(sign, pointer, 0); });
}

void Mouse::OnMouseEnter() {
    InputLock::Scope scope(m_lock);
    if (!AcceptEvent()) return;
    const MousePointer& pointer = m_pointers[0];
    Deliver(
        0, [&](MouseListener& l) { l.OnMouseEnter(pointer); },
        [&](MouseListener& l) { l.OnMouseEnter(pointer, 0); });
}

void Mouse::OnMouseLeave() {
    InputLock::Scope scope(m_lock);
    if (!AcceptEvent()) return;
    const MousePointer& pointer = m_pointers[0];
    Deliver(
        0, [&](MouseListener& l) { l.OnMouseLeave(pointer); },
        [&](MouseListener& l) { l.OnMouseLeave(pointer, 0); });
}

bool Mouse::Update(float dt) {
    InputLock::Scope scope(m_lock);
    m_idleTime += dt;
    // Sorting waits for this point so that adding a listener during a delivery does not reorder
    // the list under the running loop.
    if (m_resortRequested) {
        m_resortRequested = false;
        SortListeners();
    }
    if (!IsDeviceReady()) return true;
    for (int32_t id = 0; id < kPointerCount; ++id) UpdatePointer(dt, id);
    return true;
}

bool Mouse::AdvanceIdle(float dt) {
    InputLock::Scope scope(m_lock);
    m_idleTime += dt;
    return true;
}

void Mouse::SortListeners() {
    // Removed entries are still in the list, so ComparePriority can be handed null pointers. Equal
    // priorities keep their present order.
    std::stable_sort(m_listeners.begin(), m_listeners.end(), &MouseListener::ComparePriority);
}

void Mouse::UpdatePointer(float dt, int32_t id) {
    // The order matters: the long press step reads the changed flags that UpdateHeldButtons
    // clears, and the previous position is copied last because the hover step measures motion
    // against it.
    UpdateHoverAndDragMotion(dt, id);
    UpdateLongPress(dt, id);
    UpdateHeldButtons(id);
    UpdateDragAndDrop(id);
    MousePointer& pointer = m_pointers[id];
    pointer.previousPosition = pointer.position;
}

void Mouse::UpdateHoverAndDragMotion(float dt, int32_t id) {
    MousePointer& pointer = m_pointers[id];
    const float moved = (pointer.position - pointer.previousPosition).Length();
    if (moved < kStillDistance) {
        pointer.hoverTime += dt;
        // The hover time is not reset after a call, so OnMouseHover repeats each update until the
        // pointer moves. With a delay of 0.2 and updates of 0.0625 seconds, the fourth still
        // update (0.25) is the first to raise it.
        if (pointer.hoverTime > m_hoverDelay) {
            Deliver(
                id, [&](MouseListener& l) { l.OnMouseHover(pointer); },
                [&](MouseListener& l) { l.OnMouseHover(pointer, id); });
        }
        return;
    }
    pointer.hoverTime = 0.0f;
    if (pointer.dragging) {
        Deliver(
            id, [&](MouseListener& l) { l.OnDrag(pointer.dragStart, pointer); },
            [&](MouseListener& l) { l.OnDrag(pointer.dragStart, pointer, id); });
    }
}

void Mouse::UpdateLongPress(float dt, int32_t id) {
    MousePointer& pointer = m_pointers[id];
    const float radiusSquared = m_longPressRadius * m_longPressRadius;
    for (MouseButtonState& button : pointer.buttons) {
        // A negative held time marks a press that no longer qualifies. Once the pointer leaves the
        // radius, coming back does not resume the count; only a new press sets it to zero.
        const bool counting = button.down && button.heldTime >= 0.0f &&
                              DistanceSquared(pointer.position, button.pressPosition) < radiusSquared;
        if (counting) {
            button.heldTime += dt;
            // Raised again on each later update while the press qualifies. With a delay of 1.0 and
            // updates of 0.25 seconds, the fourth count reaches exactly 1.0 and the fifth makes
            // the first call.
            if (button.heldTime > m_longPressDelay) {
                Deliver(
                    id, [&](MouseListener& l) { l.OnMouseLongPress(button, pointer); },
                    [&](MouseListener& l) { l.OnMouseLongPress(button, pointer, id); });
            }
        } else {
            button.heldTime = -1.0f;
        }
        // Counting starts with the update after the press.
        if (button.down && button.changed) button.heldTime = 0.0f;
    }
}

void Mouse::UpdateHeldButtons(int32_t id) {
    MousePointer& pointer = m_pointers[id];
    for (MouseButtonState& button : pointer.buttons) {
        // Cleared for released buttons too, so a release is also marked as changed only until this
        // step.
        button.changed = false;
        if (button.down) {
            Deliver(
                id, [&](MouseListener& l) { l.OnMouseHeld(button, pointer); },
                [&](MouseListener& l) { l.OnMouseHeld(button, pointer, id); });
        }
    }
}

void Mouse::UpdateDragAndDrop(int32_t id) {
    MousePointer& pointer = m_pointers[id];
    const MouseButtonState& left = pointer.buttons[kMouseLeft];
    if (left.down) {
        if (!pointer.dragArmed) {
            pointer.dragArmed = true;
            pointer.dragging = false;
            // The drag starts where the pointer is when an update first sees the button down,
            // which can differ from the press position.
            pointer.dragStart = pointer.position;
        }
        if (!pointer.dragging &&
            DistanceSquared(pointer.position, pointer.dragStart) >= m_dragDistance * m_dragDistance) {
            // Stays set until release, even if the pointer returns to its start. The motion step
            // has already run in this update, so OnDrag can come from the next one at the
            // earliest.
            pointer.dragging = true;
        }
        return;
    }
    if (!pointer.dragArmed) return;
    // A release without enough movement is a plain click and raises no OnDrop.
    if (pointer.dragging) {
        Deliver(
            id, [&](MouseListener& l) { l.OnDrop(pointer.dragStart, pointer); },
            [&](MouseListener& l) { l.OnDrop(pointer.dragStart, pointer, id); });
    }
    // Cleared after the delivery, so OnDrop listeners still see the pointer as dragging.
    pointer.dragging = false;
    pointer.dragArmed = false;
}

math::Vec2 Mouse::GetCursorPos() {
    InputLock::Scope scope(m_lock);
    math::Vec2 position;
    // When the host has no cursor to give, the last position stored by a move is returned, without
    // clamping.
    if (!GetInputHost().GetCursorPos(position)) return m_pointers[0].position;
    return {std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
}

const MousePointer* Mouse::GetPointer(int32_t id) const {
    return id >= 0 && id < kPointerCount ? &m_pointers[id] : nullptr;
}

int32_t Mouse::CountButtonsDown() const {
    int32_t count = 0;
    for (const MousePointer& pointer : m_pointers) {
        for (const MouseButtonState& button : pointer.buttons) count += button.down ? 1 : 0;
    }
    return count;
}

void Mouse::AddListener(MouseListener* listener) {
    InputLock::Scope scope(m_lock);
    if (!listener) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    // Removal only blanks entries, so reusing one keeps the list from growing as listeners come
    // and go.
    auto freeEntry = std::find(m_listeners.begin(), m_listeners.end(), nullptr);
    if (freeEntry != m_listeners.end()) {
        *freeEntry = listener;
    } else {
        m_listeners.push_back(listener);
    }
    m_resortRequested = true;
}

void Mouse::RemoveListener(MouseListener* listener) {
    InputLock::Scope scope(m_lock);
    if (!listener) return;
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    // Blanked rather than erased, because a running delivery holds an index into the list and
    // compares this entry after its first call.
    if (it != m_listeners.end()) *it = nullptr;
}

}  // namespace input
