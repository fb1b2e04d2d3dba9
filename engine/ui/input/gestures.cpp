/*
 * Keeps ten touch records and a duplicate-free list of unowned listener pointers in one shared
 * object, and presents a touch as a mouse button record on request.
 */
#include "engine/ui/input/gestures.h"

#include <algorithm>

namespace input {

Gestures& Gestures::GetInstance() {
    // Allocated and never deleted, so listeners destroyed during program exit can still
    // unregister.
    static Gestures& gestures = *new Gestures();
    return gestures;
}

Gestures::Gestures() { Init(); }

void Gestures::Init() {
    for (TouchRecord& touch : m_touches) touch = TouchRecord{};
    m_listeners.clear();
}

bool Gestures::GetTouch(int32_t index, MouseButtonState& button) const {
    if (index < 0 || index >= kTouchCount) return false;
    const TouchRecord& touch = m_touches[index];
    // Touch 0 and touches 3 to 9 all report button 0.
    button.button = (index == 1 || index == 2) ? static_cast<uint32_t>(index) : 0u;
    button.down = touch.down;
    button.pressPosition = touch.position;
    return true;
}

TouchRecord* Gestures::GetTouchRecord(int32_t index) {
    return index >= 0 && index < kTouchCount ? &m_touches[index] : nullptr;
}

void Gestures::AddListener(GestureListener* listener) {
    if (!listener) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void Gestures::RemoveListener(GestureListener* listener) { std::erase(m_listeners, listener); }

}  // namespace input
