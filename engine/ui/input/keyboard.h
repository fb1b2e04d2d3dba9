#pragma once
// input::Keyboard: the process-wide record of which keys are down. The window handler
// feeds it key and character events while the window has the focus; the game-flow
// manager advances it once per frame. Key events become calls on the registered keyboard
// listeners, in registration order.
//
// Keys are Windows virtual-key codes (A-Z 65-90, 0-9 48-57, F1-F12 112-123, ...) and
// index a table of 512 records; codes of 512 or more are ignored. Characters are UTF-16
// code units.
//
// Main thread only, unless SetThreadSafe switches the lock on: every entry point then
// holds it, also around the listener calls.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/input/input_lock.h"
#include "engine/ui/input/key_state.h"

namespace input {

class KeyboardListener;

class Keyboard {
public:
    static constexpr uint32_t kKeyCount = 512;
    static constexpr uint32_t kReleasedRingSize = 10;

    // The one keyboard, built and reset on the first call.
    static Keyboard& GetInstance();

    // Back to the state of construction: every record up, an empty ring and listener
    // list, no lock, no idle time. Listeners still alive are forgotten.
    void Reset();

    // Key messages. A key-down for a key already down (auto-repeat) changes nothing and
    // calls no listener; a key-up for a key that is up likewise.
    void OnKeyDown(uint32_t key);
    void OnKeyUp(uint32_t key);
    // A code below 32 (backspace, tab, return and the other control characters) is
    // dropped; the listeners get the rest.
    void OnChar(uint32_t character);

    // Once per frame: clears the changed flags and raises OnKeyHeld for every key down.
    // On an inactive frame (InputHost) every key is let go without any call, and the
    // result is false.
    bool Update(float dt);
    // On frames without Update: only the idle time advances. Always true.
    bool AdvanceIdle(float dt);

    bool IsKeyDown(uint32_t key) const;
    // Down, and went down since the last Update.
    bool IsKeyPressed(uint32_t key) const;
    // The record, or null for a code of 512 or more.
    const KeyState* GetKeyState(uint32_t key) const;

    // Seconds since the last key or character event.
    float GetIdleTime() const { return m_idleTime; }

    // The last released keys: slot i of the ring, and the slot the next release fills
    // (the oldest entry once the ring has gone round).
    uint32_t GetReleasedKey(uint32_t slot) const { return m_released[slot % kReleasedRingSize]; }
    uint32_t GetReleasedIndex() const { return m_releasedIndex; }

    // Appends a listener not yet in the list. Removing keeps the order of the others;
    // a listener removed while listeners are being called is not called afterwards.
    void AddListener(KeyboardListener* listener);
    void RemoveListener(KeyboardListener* listener);

    void SetThreadSafe(bool on) { m_lock.SetEnabled(on); }
    bool IsThreadSafe() const { return m_lock.IsEnabled(); }

private:
    Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Calls `call` on every active listener present when the delivery began.
    template <typename Call>
    void Deliver(Call call);
    void ReleaseAllKeys();

    std::array<KeyState, kKeyCount> m_keys;
    std::array<uint32_t, kReleasedRingSize> m_released{};
    uint32_t m_releasedIndex = 0;
    // Entries removed during a delivery become null and are dropped when it ends.
    std::vector<KeyboardListener*> m_listeners;
    int32_t m_delivering = 0;
    bool m_compactPending = false;
    InputLock m_lock;
    float m_idleTime = 0.0f;
};

}  // namespace input
