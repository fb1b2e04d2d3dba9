// The table from SDL scancodes (0-511) to Windows virtual-key codes, and the key-state
// query by code.
#include "platform/window/virtual_keys.h"

#include <SDL2/SDL.h>

#include <array>

#include "platform/window/desktop.h"

namespace platform {

namespace {

constexpr uint32_t kVkShift = 16;
constexpr uint32_t kVkControl = 17;
constexpr uint32_t kVkAlt = 18;
constexpr uint32_t kVkLeftShift = 0xA0;
constexpr uint32_t kVkRightShift = 0xA1;
constexpr uint32_t kVkLeftControl = 0xA2;
constexpr uint32_t kVkRightControl = 0xA3;
constexpr uint32_t kVkLeftAlt = 0xA4;
constexpr uint32_t kVkRightAlt = 0xA5;

using KeyTable = std::array<uint8_t, SDL_NUM_SCANCODES>;

void Range(KeyTable& table, int first, int last, uint32_t firstCode) {
    for (int sc = first; sc <= last; ++sc) table[sc] = static_cast<uint8_t>(firstCode + (sc - first));
}

KeyTable BuildTable() {
    KeyTable t{};
    Range(t, SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A');
    Range(t, SDL_SCANCODE_1, SDL_SCANCODE_9, '1');
    t[SDL_SCANCODE_0] = '0';
    t[SDL_SCANCODE_RETURN] = 13;
    t[SDL_SCANCODE_ESCAPE] = 27;
    t[SDL_SCANCODE_BACKSPACE] = 8;
    t[SDL_SCANCODE_TAB] = 9;
    t[SDL_SCANCODE_SPACE] = 32;
    t[SDL_SCANCODE_MINUS] = 0xBD;
    t[SDL_SCANCODE_EQUALS] = 0xBB;
    t[SDL_SCANCODE_LEFTBRACKET] = 0xDB;
    t[SDL_SCANCODE_RIGHTBRACKET] = 0xDD;
    t[SDL_SCANCODE_BACKSLASH] = 0xDC;
    t[SDL_SCANCODE_NONUSHASH] = 0xDC;
    t[SDL_SCANCODE_SEMICOLON] = 0xBA;
    t[SDL_SCANCODE_APOSTROPHE] = 0xDE;
    t[SDL_SCANCODE_GRAVE] = 0xC0;
    t[SDL_SCANCODE_COMMA] = 0xBC;
    t[SDL_SCANCODE_PERIOD] = 0xBE;
    t[SDL_SCANCODE_SLASH] = 0xBF;
    t[SDL_SCANCODE_CAPSLOCK] = 0x14;
    Range(t, SDL_SCANCODE_F1, SDL_SCANCODE_F12, 112);
    t[SDL_SCANCODE_PRINTSCREEN] = 0x2C;
    t[SDL_SCANCODE_SCROLLLOCK] = 0x91;
    t[SDL_SCANCODE_PAUSE] = 0x13;
    t[SDL_SCANCODE_INSERT] = 45;
    t[SDL_SCANCODE_HOME] = 36;
    t[SDL_SCANCODE_PAGEUP] = 33;
    t[SDL_SCANCODE_DELETE] = 46;
    t[SDL_SCANCODE_END] = 35;
    t[SDL_SCANCODE_PAGEDOWN] = 34;
    t[SDL_SCANCODE_LEFT] = 37;
    t[SDL_SCANCODE_UP] = 38;
    t[SDL_SCANCODE_RIGHT] = 39;
    t[SDL_SCANCODE_DOWN] = 40;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x90;
    t[SDL_SCANCODE_KP_DIVIDE] = 0x6F;
    t[SDL_SCANCODE_KP_MULTIPLY] = 0x6A;
    t[SDL_SCANCODE_KP_MINUS] = 0x6D;
    t[SDL_SCANCODE_KP_PLUS] = 0x6B;
    t[SDL_SCANCODE_KP_ENTER] = 13;
    Range(t, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, 0x61);
    t[SDL_SCANCODE_KP_0] = 0x60;
    t[SDL_SCANCODE_KP_PERIOD] = 0x6E;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 0xE2;
    t[SDL_SCANCODE_APPLICATION] = 0x5D;
    Range(t, SDL_SCANCODE_F13, SDL_SCANCODE_F24, 124);
    // The messages name the modifier pair, not the side.
    t[SDL_SCANCODE_LCTRL] = t[SDL_SCANCODE_RCTRL] = kVkControl;
    t[SDL_SCANCODE_LSHIFT] = t[SDL_SCANCODE_RSHIFT] = kVkShift;
    t[SDL_SCANCODE_LALT] = t[SDL_SCANCODE_RALT] = kVkAlt;
    t[SDL_SCANCODE_LGUI] = 0x5B;
    t[SDL_SCANCODE_RGUI] = 0x5C;
    return t;
}

const KeyTable& Table() {
    static const KeyTable table = BuildTable();
    return table;
}

bool ModifierHeld(SDL_Keymod mask) { return (SDL_GetModState() & mask) != 0; }

}  // namespace

uint32_t VirtualKeyOf(int32_t scancode, int32_t keycode) {
    if (keycode >= 'a' && keycode <= 'z') return static_cast<uint32_t>(keycode - 'a' + 'A');
    if (keycode >= '0' && keycode <= '9') return static_cast<uint32_t>(keycode);
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return Table()[static_cast<size_t>(scancode)];
}

int32_t ScancodeOfVirtualKey(uint32_t virtualKey) {
    if (virtualKey == 0) return SDL_SCANCODE_UNKNOWN;
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        if (VirtualKeyOf(sc, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc))) == virtualKey) return sc;
    }
    return SDL_SCANCODE_UNKNOWN;
}

bool IsVirtualKeyDown(uint32_t virtualKey) {
    switch (virtualKey) {
        case kVkShift: return ModifierHeld(KMOD_SHIFT);
        case kVkControl: return ModifierHeld(KMOD_CTRL);
        case kVkAlt: return ModifierHeld(KMOD_ALT);
        case kVkLeftShift: return ModifierHeld(KMOD_LSHIFT);
        case kVkRightShift: return ModifierHeld(KMOD_RSHIFT);
        case kVkLeftControl: return ModifierHeld(KMOD_LCTRL);
        case kVkRightControl: return ModifierHeld(KMOD_RCTRL);
        case kVkLeftAlt: return ModifierHeld(KMOD_LALT);
        case kVkRightAlt: return ModifierHeld(KMOD_RALT);
        default: break;
    }
    if (virtualKey == 0 || virtualKey > 0xFF) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc) {
        if (keys[sc] && VirtualKeyOf(sc, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc))) == virtualKey) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
