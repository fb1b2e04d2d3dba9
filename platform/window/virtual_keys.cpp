// The table from SDL scancodes (0-511) to Windows virtual-key codes, and the key-state
// query by code.
#include "platform/window/virtual_keys.h"

#include <SDL2/SDL.h>

#include <array>

#include "platform/window/desktop.h"
#include "platform/window/virtual_key_codes.h"

namespace platform {

namespace {

using KeyTable = std::array<uint8_t, SDL_NUM_SCANCODES>;

// Both ends are included, and the scancodes between them must follow one another in the same order
// as the codes.
void Range(KeyTable& table, int first, int last, uint32_t firstCode) {
    for (int sc = first; sc <= last; ++sc) table[sc] = static_cast<uint8_t>(firstCode + (sc - first));
}

// Entries not set here stay 0, which VirtualKeyOf hands on as "no code".
KeyTable BuildTable() {
    KeyTable t{};
    Range(t, SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A');
    Range(t, SDL_SCANCODE_1, SDL_SCANCODE_9, '1');
    // Set apart from the range because SDL places 0 after 9, while the character codes place it
    // before 1.
    t[SDL_SCANCODE_0] = '0';
    t[SDL_SCANCODE_RETURN] = vk::kReturn;
    t[SDL_SCANCODE_ESCAPE] = vk::kEscape;
    t[SDL_SCANCODE_BACKSPACE] = vk::kBackspace;
    t[SDL_SCANCODE_TAB] = vk::kTab;
    t[SDL_SCANCODE_SPACE] = vk::kSpace;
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
    // F1 to F12 become 112 to 123. F13 to F24 carry on from 124 below, in a second call because
    // SDL's scancodes for them do not follow F12.
    Range(t, SDL_SCANCODE_F1, SDL_SCANCODE_F12, 112);
    t[SDL_SCANCODE_PRINTSCREEN] = 0x2C;
    t[SDL_SCANCODE_SCROLLLOCK] = 0x91;
    t[SDL_SCANCODE_PAUSE] = 0x13;
    t[SDL_SCANCODE_INSERT] = vk::kInsert;
    t[SDL_SCANCODE_HOME] = vk::kHome;
    t[SDL_SCANCODE_PAGEUP] = vk::kPageUp;
    t[SDL_SCANCODE_DELETE] = vk::kDelete;
    t[SDL_SCANCODE_END] = vk::kEnd;
    t[SDL_SCANCODE_PAGEDOWN] = vk::kPageDown;
    t[SDL_SCANCODE_LEFT] = vk::kLeft;
    t[SDL_SCANCODE_UP] = vk::kUp;
    t[SDL_SCANCODE_RIGHT] = vk::kRight;
    t[SDL_SCANCODE_DOWN] = vk::kDown;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x90;
    t[SDL_SCANCODE_KP_DIVIDE] = 0x6F;
    t[SDL_SCANCODE_KP_MULTIPLY] = 0x6A;
    t[SDL_SCANCODE_KP_MINUS] = 0x6D;
    t[SDL_SCANCODE_KP_PLUS] = 0x6B;
    // Shares its code with the main Return key, so the code alone cannot tell the two apart.
    t[SDL_SCANCODE_KP_ENTER] = vk::kReturn;
    Range(t, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, 0x61);
    t[SDL_SCANCODE_KP_0] = 0x60;
    t[SDL_SCANCODE_KP_PERIOD] = 0x6E;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 0xE2;
    t[SDL_SCANCODE_APPLICATION] = 0x5D;
    Range(t, SDL_SCANCODE_F13, SDL_SCANCODE_F24, 124);
    // The messages name the modifier pair, not the side.
    t[SDL_SCANCODE_LCTRL] = t[SDL_SCANCODE_RCTRL] = vk::kControl;
    t[SDL_SCANCODE_LSHIFT] = t[SDL_SCANCODE_RSHIFT] = vk::kShift;
    t[SDL_SCANCODE_LALT] = t[SDL_SCANCODE_RALT] = vk::kAlt;
    t[SDL_SCANCODE_LGUI] = 0x5B;
    t[SDL_SCANCODE_RGUI] = 0x5C;
    return t;
}

// Built on the first call and constant from then on.
const KeyTable& Table() {
    static const KeyTable table = BuildTable();
    return table;
}

bool ModifierHeld(SDL_Keymod mask) { return (SDL_GetModState() & mask) != 0; }

}  // namespace

// The layout is asked first. On a French layout the key in the Q position carries the keycode 'a'
// and gives 65 ('A'), while the top-row key whose keycode is '&' falls through to its place and
// gives '1'.
uint32_t VirtualKeyOf(int32_t scancode, int32_t keycode) {
    if (keycode >= 'a' && keycode <= 'z') return static_cast<uint32_t>(keycode - 'a' + 'A');
    if (keycode >= '0' && keycode <= '9') return static_cast<uint32_t>(keycode);
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return Table()[static_cast<size_t>(scancode)];
}

int32_t ScancodeOfVirtualKey(uint32_t virtualKey) {
    // Keys without a code also yield 0 from VirtualKeyOf, so without this check the search would
    // return the first of them.
    if (virtualKey == 0) return SDL_SCANCODE_UNKNOWN;
    // Where several keys share a code the lowest scancode wins: 13 finds the main Return, not the
    // keypad's Enter. The one-sided modifier codes find nothing, since the table holds only the
    // pair codes.
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        if (VirtualKeyOf(sc, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc))) == virtualKey) return sc;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Modifiers are answered from SDL's modifier state. The one-sided codes depend on that, because
// the table never produces them and the scan below would miss them.
bool IsVirtualKeyDown(uint32_t virtualKey) {
    switch (virtualKey) {
        case vk::kShift:
            return ModifierHeld(KMOD_SHIFT);
        case vk::kControl:
            return ModifierHeld(KMOD_CTRL);
        case vk::kAlt:
            return ModifierHeld(KMOD_ALT);
        case vk::kLeftShift:
            return ModifierHeld(KMOD_LSHIFT);
        case vk::kRightShift:
            return ModifierHeld(KMOD_RSHIFT);
        case vk::kLeftControl:
            return ModifierHeld(KMOD_LCTRL);
        case vk::kRightControl:
            return ModifierHeld(KMOD_RCTRL);
        case vk::kLeftAlt:
            return ModifierHeld(KMOD_LALT);
        case vk::kRightAlt:
            return ModifierHeld(KMOD_RALT);
        default:
            break;
    }
    // Table entries are single bytes, so no key can match a larger code; 0 would match any held
    // key that has no code.
    if (virtualKey == 0 || virtualKey > 0xFF) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // Goes through all held keys rather than stopping at ScancodeOfVirtualKey's first match, so a
    // code shared by two keys counts as down when either is held.
    for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc) {
        if (keys[sc] && VirtualKeyOf(sc, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc))) == virtualKey) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
