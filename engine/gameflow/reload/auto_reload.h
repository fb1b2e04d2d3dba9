#pragma once
// AutoReload: the developer's reload keys. With Ctrl and Alt held, F rebuilds every font
// and I drops every resource that is not persistent, so that each is read again from disk
// when next used. Other code may bind further keys. The application makes it (Instance)
// only in developer mode; it then listens to the keyboard for the rest of the process.
// Main thread only.

#include <cstdint>

#include "engine/core/containers/named_set.h"
#include "engine/ui/input/keyboard_listener.h"

namespace gameflow {

class AutoReload : public input::KeyboardListener {
public:
    using Callback = void (*)(uint32_t user);

    struct ReloadData {
        int32_t key = 0;  // a Windows virtual-key code
        Callback callback = nullptr;
        uint32_t user = 0;
    };

    static constexpr int32_t kFontsKey = 70;      // F
    static constexpr int32_t kResourcesKey = 73;  // I

    // Built on the first call, registered with the keyboard.
    static AutoReload& Instance();

    // Binds the key; nothing when it has a binding already.
    void Register(int32_t key, Callback callback);
    // Runs the key's binding while Ctrl and Alt are both held.
    void OnKeyDown(const input::KeyState& key) override;

private:
    AutoReload();

    num::NamedSet<ReloadData> m_bindings{true, true, false};
};

}  // namespace gameflow
