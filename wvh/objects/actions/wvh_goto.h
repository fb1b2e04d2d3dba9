#pragma once
// The walking actions: the actor walks tile by tile along a path from the level's path pool
// towards a target tile. The walk reads the engine clock itself (scaled by the level's time
// scale, nothing while the level is paused) and advances in sub-steps of at most
// kMaxSubStep seconds, so that no tile arrival is skipped on a long frame.
//
// The actor record's footsteps loop plays from the first step to the arrival.

#include <cstdint>
#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHLevelBase;
class WVHTilePathBase;
class WVHWPBase;

class WVHGoto : public WVHAction {
public:
    static constexpr float kMaxSubStep = 0.01f;    // seconds
    static constexpr float kFirstStepTime = 0.5f;  // seconds, until the first start

    explicit WVHGoto(WVHActor* owner);
    // The path goes back to the pool; the footsteps stop.
    ~WVHGoto() override;

    // A fresh path towards the target, the first step taken; without a path the actor
    // stands idle and the walk stays current. True.
    bool OnStart() override;
    // Ignores dt except on its first call: the time is read from the engine clock.
    void Tick(float dt) override;
    void DrawDebug(const math::Vec2& offset, float scale) override;
    bool IsWalk() override { return true; }
    // Footsteps only: the paused flag stays clear, so a walk put back in the queue starts
    // again with OnStart.
    void Pause() override;
    void Resume() override;

    int32_t GetTargetX() const { return m_TargetX; }
    int32_t GetTargetY() const { return m_TargetY; }
    int32_t GetNextX() const { return m_NextX; }
    int32_t GetNextY() const { return m_NextY; }
    bool HasPath() const { return m_Path != nullptr; }
    bool AreFootstepsOn() const { return m_FootstepsOn; }

protected:
    void SetTarget(int32_t x, int32_t y) {
        m_TargetX = x;
        m_TargetY = y;
    }
    // The walking tick's time and sub-steps.
    void TickWalk(float dt);
    // The next tile, or the arrival.
    void TakeNextStep();
    void StartFootsteps();
    void StopFootsteps();
    WVHLevelBase* Level() const;

private:
    void ReleasePath();
    void AdvanceSubStep(float step);

    WVHTilePathBase* m_Path = nullptr;
    int32_t m_TargetX = 0;
    int32_t m_TargetY = 0;
    int32_t m_NextX = 0;
    int32_t m_NextY = 0;
    math::Counter m_StepTimer;
    names::HashedName m_Footsteps;
    bool m_FootstepsOn = false;
    bool m_FootstepsSaved = false;
    double m_LastClock = 0.0;  // 0: no clock reading yet
};

// "go_pos[x, y]": to that tile.
class WVHGoPos : public WVHGoto {
public:
    using WVHGoto::WVHGoto;
    bool Init(const std::string& params, WVHProp* prop) override;
};

// "go_rel_pos[x, y]": that far from the actor's tile.
class WVHGoRelPos : public WVHGoto {
public:
    using WVHGoto::WVHGoto;
    bool Init(const std::string& params, WVHProp* prop) override;
};

// "go_wp[n]" and "go_exit[n]": a waypoint of the level's cutscene or exits list, the one of
// that number (the last in list order) or a random one without a number.
class WVHGotoWP : public WVHGoto {
public:
    WVHGotoWP(WVHActor* owner, int32_t kind) : WVHGoto(owner), m_Kind(kind) {}
    bool Init(const std::string& params, WVHProp* prop) override;
    int32_t GetWaypointKind() const { return m_Kind; }

private:
    int32_t m_Kind;
};

// "go_actor[name, dx, dy]": next to a live actor (or a member of that actor group).
class WVHGotoActor : public WVHGoto {
public:
    using WVHGoto::WVHGoto;
    bool Init(const std::string& params, WVHProp* prop) override;
};

// "go_prop[name]": the tile of a prop picked at random among the level's props whose logic
// keyword is the name, else among the props of that kind (the name resolved through the
// controller's prop-name map). Creation fails when there is none.
class WVHGotoProp : public WVHGoto {
public:
    using WVHGoto::WVHGoto;
    bool Init(const std::string& params, WVHProp* prop) override;
};

// "go_here[dx, dy]": the issuing prop's access spot plus the offsets.
class WVHGotoHere : public WVHGoto {
public:
    using WVHGoto::WVHGoto;
    bool Init(const std::string& params, WVHProp* prop) override;

    // The tile from which the prop at (x, y) is used, for an actor that approaches from the
    // prop's access direction ("UP", "DOWN", "LEFT", "RIGHT" or "SIDE"): the first tile in
    // that direction that is outside the grid or free (walkable and not blocked). "SIDE"
    // takes the nearer of left and right, left on a tie. Customers, and other directions,
    // use the prop's own tile.
    static void FindAccessSpot(WVHLevelBase& level, const std::string& accessDir, bool customer, int32_t& x, int32_t& y);

protected:
    // The access spot plus the offsets in the parameter text; done at once without a prop.
    bool AimAtProp();
};

// "go_spawn": the actor's spawn waypoint in the current stage.
class WVHGoSpawn : public WVHGoto {
public:
    using WVHGoto::WVHGoto;
    bool Init(const std::string& params, WVHProp* prop) override;
};

// A walk to a place in a waypoint's queue that follows the queue as it moves up, and moves
// to another open queue when that one is shorter.
class WVHQueue : public WVHGotoWP {
public:
    WVHQueue(WVHActor* owner, int32_t kind) : WVHGotoWP(owner, kind) {}
    // The actor stands in its queue.
    bool IsWaitingForPlayer() override { return m_Arrived; }
    WVHWPBase* GetQueueSpot() const { return m_Spot; }

protected:
    // The walk, then the queue: a better open queue, a changed place, and staying current
    // until the actor is first in its queue.
    void TickQueue(float dt);
    void SetQueueSpot(WVHWPBase* spot) { m_Spot = spot; }

private:
    WVHWPBase* m_Spot = nullptr;
    bool m_Arrived = false;
};

// "go_cashier": into the shortest queue at a "QUEUE_SPOT" waypoint.
class WVHGotoCashier : public WVHQueue {
public:
    explicit WVHGotoCashier(WVHActor* owner);
    // Refused when the actor already stands in a queue.
    bool Init(const std::string& params, WVHProp* prop) override;
    // Done at once without queue spots.
    bool OnStart() override;
    // The first tick chooses the queue.
    void Tick(float dt) override;
    // A customer group without a table gets the nearest free one, and the rest of the set
    // is issued by that table's prop.
    void OnEnd() override;

private:
    // The shortest queue is joined and the walk aims at the actor's place in it.
    bool ChooseQueue();
};

// Registers the walking keywords (keep semantics: existing entries stay).
void RegisterWalkingActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
