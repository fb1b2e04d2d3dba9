/*
 * Registers on construction and unregisters on destruction, both through the keyboard pointer
 * stored at construction.
 */
#include "engine/ui/input/keyboard_listener.h"

#include "engine/ui/input/keyboard.h"

namespace input {

KeyboardListener::KeyboardListener() : m_keyboard(&Keyboard::GetInstance()) {
    m_keyboard->AddListener(this);
}

KeyboardListener::~KeyboardListener() { m_keyboard->RemoveListener(this); }

}  // namespace input
