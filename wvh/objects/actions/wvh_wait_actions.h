#pragma once
// The actions that hold their owner's queue: they stay current over several frames and finish
// from their Tick, or are ended from outside. None of them refuses to start, so a malformed
// wait finishes at once and the rest of its set goes on.
//   "wait[seconds]", "wait_counter[seconds]"  whole seconds; empty or negative: a random 0.01
//                                             to 1 s
//   "wait_timer[a, b]"      a + (random modulo b) seconds, with a mini timer over the actor
//                           (one value n: b = a = n); b of 0 or below: a alone
//   "wait_random[n]"        random modulo n seconds (0 to n - 1); n of 0 or below: 0
//   "wait_random[a, b]"     a + (random modulo b); b of 0 or below: a alone
//   "wait_prop_state[state]" until the issuing prop's state has exactly that name (capitals
//                           count); a customer waits as "WAITING_PROP" meanwhile
//   "wait_click[object]"    until the player clicks an object of that name; the level ends it
//   "sync[name, count]"     until count actors and props (at least 2) joined the meeting point
//   "sync_group"            until every member of the owner's customer group (or, outside a
//                           group, every actor of the playing cutscene) runs "sync_group" too
// Numbers are read as atoi reads them; the random draws come from math::Random.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"

namespace wvh {

class WVHWait : public WVHAction {
public:
    explicit WVHWait(WVHActor* owner) : WVHAction(owner) { m_Timer.Start(1.0f); }

    void DescribeParams() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    // Done once the remaining time falls below 0: a wait of 0 ends in its first tick.
    void Tick(float dt) override;
    const math::Counter& GetTimer() const { return m_Timer; }

protected:
    math::Counter m_Timer;
};

// The seconds of a random wait: base + (a draw modulo spread), or base alone when the spread
// is 0 or below (there is nothing to draw from).
int32_t RandomWaitSeconds(int32_t base, int32_t spread);

class WVHWaitTimer : public WVHWait {
public:
    static constexpr const char* kWidgetPrefix = "pa_timer_";
    static constexpr float kWidgetScale = 0.5f;

    using WVHWait::WVHWait;
    ~WVHWaitTimer() override;
    void DescribeParams() override;
    bool OnStart() override;
    void Render(const math::Vec2& offset, float scale) override;
    WVHMiniTimerBase* GetWidget() const { return m_Widget.get(); }

private:
    std::unique_ptr<WVHMiniTimerBase> m_Widget;
};

class WVHWaitRandom : public WVHWait {
public:
    using WVHWait::WVHWait;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHWaitPropState : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    void Tick(float dt) override;
    bool IsWaitingForPlayer() override { return true; }
};

class WVHWaitClick : public WVHAction {
public:
    using WVHAction::WVHAction;
    // The registration goes with the action, however it ends.
    ~WVHWaitClick() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    void OnEnd() override;

private:
    void Unregister();
    bool m_Registered = false;
};

class WVHSync : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    void Tick(float dt) override;

private:
    names::HashedName m_Name;
};

class WVHSyncGroup : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    void Tick(float dt) override;

private:
    // True when every actor listed runs an action of this keyword (actors without a current
    // action skipped when skipIdle); then all those actions end together.
    bool ReleaseWhenAllReady(const std::vector<WVHActor*>& actors, bool skipIdle);
};

// Registers "wait_timer", "wait_counter", "sync_group", "sync", "wait", "wait_click",
// "wait_prop_state" and "wait_random" (keep semantics: existing entries stay).
void RegisterWaitActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
