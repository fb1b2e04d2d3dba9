/*
 * Turns key messages into changes in a table of records and tells the listeners about each change.
 * A press or release marks its record as changed, and the next Update clears the mark before it
 * reports the held keys. Listeners run with the re-entrant lock held, so they may call back in,
 * and one removed during a delivery is blanked rather than erased.
 */
#include "engine/ui/input/keyboard.h"

#include <algorithm>

#include "engine/core/time/clock.h"
#include "engine/ui/input/input_host.h"
#include "engine/ui/input/keyboard_listener.h"

namespace input {

namespace {

constexpr uint32_t kFirstPrintable = 32;

}  // namespace

Keyboard& Keyboard::GetInstance() {
    static Keyboard& keyboard = *new Keyboard();
    return keyboard;
}

Keyboard::Keyboard() { Reset(); }

void Keyboard::Reset() {
    for (uint32_t i = 0; i < kKeyCount; ++i) m_keys[i] = KeyState{i, false, false, 0.0f};
    m_released.fill(0);
    m_releasedIndex = 0;
    m_listeners.clear();
    m_delivering = 0;
    m_compactPending = false;
    m_lock.SetEnabled(false);
    m_idleTime = 0.0f;
}

template <typename Call>
void Keyboard::Deliver(Call call) {
    ++m_delivering;
    // The count is taken once, so a listener appended during the loop is not called in this pass.
    // Indexing stays valid if that append reallocates the list.
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count; ++i) {
        KeyboardListener* listener = m_listeners[i];
        if (listener && listener->IsActive()) call(*listener);
    }
    // Only the outermost delivery compacts. When one is nested in another, the inner one leaves
    // the counter at 1, and erasing then would shift entries under the outer loop.
    if (--m_delivering == 0 && m_compactPending) {
        m_compactPending = false;
        std::erase(m_listeners, nullptr);
    }
}

void Keyboard::OnKeyDown(uint32_t key) {
    InputLock::Scope scope(m_lock);
    m_idleTime = 0.0f;
    if (key >= kKeyCount) return;
    KeyState& state = m_keys[key];
    state.changed = !state.down;
    state.down = true;
    if (!state.changed) return;
    state.time = util::Clock::Instance().GetTime();
    Deliver([&state](KeyboardListener& listener) { listener.OnKeyDown(state); });
}

void Keyboard::OnKeyUp(uint32_t key) {
    InputLock::Scope scope(m_lock);
    m_idleTime = 0.0f;
    if (key >= kKeyCount) return;
    KeyState& state = m_keys[key];
    state.changed = state.down;
    state.down = false;
    if (!state.changed) return;
    state.time = util::Clock::Instance().GetTime();
    Deliver([&state](KeyboardListener& listener) { listener.OnKeyUp(state); });
    // Stored after the delivery, so OnKeyUp listeners do not find this key in the ring yet. From
    // slot 9 the index wraps: (9 + 1) % 10 = 0.
    m_released[m_releasedIndex] = key;
    m_releasedIndex = (m_releasedIndex + 1) % kReleasedRingSize;
}

void Keyboard::OnChar(uint32_t character) {
    InputLock::Scope scope(m_lock);
    m_idleTime = 0.0f;
    // The idle time is already reset here, so a dropped backspace still counts as activity.
    if (character < kFirstPrintable) return;
    Deliver([character](KeyboardListener& listener) { listener.OnChar(character); });
}

bool Keyboard::Update(float dt) {
    InputLock::Scope scope(m_lock);
    m_idleTime += dt;
    if (GetInputHost().IsInactiveFrame()) {
        // Keys let go this way raise no OnKeyUp and do not enter the released ring.
        ReleaseAllKeys();
        return false;
    }
    for (KeyState& state : m_keys) {
        state.changed = false;
        if (state.down) {
            Deliver([&state](KeyboardListener& listener) { listener.OnKeyHeld(state); });
        }
    }
    return true;
}

void Keyboard::ReleaseAllKeys() {
    for (KeyState& state : m_keys) {
        state.changed = false;
        state.down = false;
    }
}

bool Keyboard::AdvanceIdle(float dt) {
    InputLock::Scope scope(m_lock);
    m_idleTime += dt;
    return true;
}

bool Keyboard::IsKeyDown(uint32_t key) const { return key < kKeyCount && m_keys[key].down; }

bool Keyboard::IsKeyPressed(uint32_t key) const {
    return key < kKeyCount && m_keys[key].down && m_keys[key].changed;
}

const KeyState* Keyboard::GetKeyState(uint32_t key) const {
    return key < kKeyCount ? &m_keys[key] : nullptr;
}

void Keyboard::AddListener(KeyboardListener* listener) {
    InputLock::Scope scope(m_lock);
    if (!listener) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void Keyboard::RemoveListener(KeyboardListener* listener) {
    InputLock::Scope scope(m_lock);
    if (!listener) return;
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return;
    // Blanking keeps the indices of the running delivery valid, and its loop skips null entries.
    if (m_delivering > 0) {
        *it = nullptr;
        m_compactPending = true;
    } else {
        m_listeners.erase(it);
    }
}

}  // namespace input
