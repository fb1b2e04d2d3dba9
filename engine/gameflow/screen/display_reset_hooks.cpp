/*
 * Keeps a list of listener pointers it does not own and calls them around a display reset.
 * Constructing a listener does not list it, Add does; its destructor takes it off again, so the
 * list keeps no pointer to a destroyed listener.
 */
#include "engine/gameflow/screen/display_reset_hooks.h"

#include <algorithm>

namespace gameflow {

DisplayResetListener::~DisplayResetListener() { DisplayResetHooks::Instance().Remove(this); }

DisplayResetHooks& DisplayResetHooks::Instance() {
    // Never deleted, because a listener destroyed during program exit still calls Remove.
    static DisplayResetHooks& hooks = *new DisplayResetHooks();
    return hooks;
}

void DisplayResetHooks::Add(DisplayResetListener* listener) {
    if (listener && !Contains(listener)) m_listeners.push_back(listener);
}

void DisplayResetHooks::Remove(DisplayResetListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

bool DisplayResetHooks::Contains(const DisplayResetListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

template <typename Call>
void DisplayResetHooks::RunEach(Call call) {
    // A listener may add or remove listeners while it is called: walk a copy and skip
    // whoever left meanwhile.
    const std::vector<DisplayResetListener*> listeners = m_listeners;
    for (DisplayResetListener* listener : listeners) {
        // The pointer is looked up before it is used: if A deletes B during the run, the copy
        // still holds B.
        if (Contains(listener)) call(*listener);
    }
}

void DisplayResetHooks::RunLost() {
    RunEach([](DisplayResetListener& listener) { listener.OnDisplayLost(); });
}

void DisplayResetHooks::RunRestored() {
    RunEach([](DisplayResetListener& listener) { listener.OnDisplayRestored(); });
}

}  // namespace gameflow
