#pragma once
// WV1Actor: the game's walking character, the framework's actor with a busy timer for the
// achievement that rewards keeping the heroine busy. While the level plays, an actor of the
// group "self" counts the time it spends doing something; every full minute without an idle
// frame (no current action and nothing queued) sets the achievement keyword
// "no_idle_60_done". An idle frame starts the minute again; frames outside play neither count
// nor reset it. The timer is not saved.

#include "engine/core/math/counter.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wv1 {

class WV1Actor : public wvh::WVHActor {
public:
    static constexpr float kBusySeconds = 60.0f;
    static constexpr const char* kBusyKeyword = "no_idle_60_done";
    // The actor group whose busy time counts: the player's own characters.
    static constexpr const char* kCountedGroup = "self";

    explicit WV1Actor(wvh::WVHLevelBase* level);
    ~WV1Actor() override;

    // The framework's frame, then the busy timer (see above).
    void Tick(float dt) override;

    const math::Counter& GetBusyTimer() const { return m_busyTimer; }

private:
    // The level is in its play mode and the actor's Groups name "self".
    bool CountsBusyTime() const;
    bool IsIdle() const;

    math::Counter m_busyTimer;
};

}  // namespace wv1
