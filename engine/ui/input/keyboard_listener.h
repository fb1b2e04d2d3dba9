#pragma once
// input::KeyboardListener: the interface of everything that reacts to keys (the UI
// manager, game states, the console, boot pages). A listener registers with the keyboard
// when its base is constructed and leaves it when its base is destroyed; listeners are
// called in registration order. Classes combine it with MouseListener and GestureListener.

#include <cstdint>

#include "engine/ui/input/key_state.h"

namespace input {

class Keyboard;

class KeyboardListener {
public:
    KeyboardListener();
    virtual ~KeyboardListener();
    KeyboardListener(const KeyboardListener&) = delete;
    KeyboardListener& operator=(const KeyboardListener&) = delete;

    // The key went down (auto-repeat does not raise it again).
    virtual void OnKeyDown(const KeyState& key) {}
    virtual void OnKeyUp(const KeyState& key) {}
    // One UTF-16 code unit of typed text, 32 or above; a character outside the basic
    // plane arrives as its two surrogates, one call each.
    virtual void OnChar(uint32_t character) {}
    // Once per frame for every key that is down.
    virtual void OnKeyHeld(const KeyState& key) {}
    // A further key handler the keyboard never raises; owners may call it themselves.
    virtual void OnKeyOther(const KeyState& key) {}

    // An inactive listener stays registered but is skipped.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    Keyboard* GetKeyboard() const { return m_keyboard; }

private:
    bool m_active = true;
    Keyboard* m_keyboard = nullptr;
};

}  // namespace input
