#pragma once
// gameflow::DisplayResetHooks: what must be rebuilt around a reset of the display (a switch
// between windowed, borderless and fullscreen, a turn of the display, a lost device). The
// window handler's reset runs the list twice: RunLost before the renderer's device is
// reset, RunRestored once the reset succeeded (not after a failed one). The UI panels
// refresh their media and the screen scaler gives up and recreates its target through it;
// the fonts' glyph caches are the window handler's own steps.
//
// Listeners are called in the order they registered. A listener leaves the list when it is
// destroyed; one removed during a run is not called after its removal, one added during a
// run waits for the next run. Main thread only.

#include <cstddef>
#include <vector>

namespace gameflow {

class DisplayResetListener {
public:
    DisplayResetListener() = default;
    // Leaves the list.
    virtual ~DisplayResetListener();
    DisplayResetListener(const DisplayResetListener&) = delete;
    DisplayResetListener& operator=(const DisplayResetListener&) = delete;

    // Before the device is reset: give up what lives on it.
    virtual void OnDisplayLost() {}
    // After a successful reset: make it again.
    virtual void OnDisplayRestored() {}
};

class DisplayResetHooks {
public:
    static DisplayResetHooks& Instance();

    DisplayResetHooks() = default;
    DisplayResetHooks(const DisplayResetHooks&) = delete;
    DisplayResetHooks& operator=(const DisplayResetHooks&) = delete;

    // Null and a listener already listed are ignored.
    void Add(DisplayResetListener* listener);
    void Remove(DisplayResetListener* listener);
    bool Contains(const DisplayResetListener* listener) const;
    size_t Count() const { return m_listeners.size(); }

    void RunLost();
    void RunRestored();

private:
    template <typename Call>
    void RunEach(Call call);

    std::vector<DisplayResetListener*> m_listeners;
};

}  // namespace gameflow
