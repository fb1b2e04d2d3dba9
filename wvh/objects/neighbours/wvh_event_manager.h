#pragma once
// wvh::WVHEventManager: the level event as the scene objects see it. The framework factory
// makes the level's event manager; what the cutscene rules ask of it is whether the level's
// event has been completed.

namespace wvh {

class WVHEventManager {
public:
    virtual ~WVHEventManager() = default;

    // True when the level has an event and all of its goal parts are done.
    virtual bool IsComplete() const = 0;
};

}  // namespace wvh
