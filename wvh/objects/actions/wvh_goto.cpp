/*
 * Walks actors from tile to tile and works out where each walking keyword leads. Most targets are
 * fixed in Init; WVHGoto::OnStart then plans a path to the target on the level's graph, and
 * TickWalk moves the actor along it, with TakeNextStep choosing the next tile whenever the step
 * timer runs out. The cashier walk instead picks its queue during Tick and plans again whenever
 * its place in the queue changes. A walk holds a path and a footsteps loop, both given back at the
 * latest in the destructor.
 */
#include "wvh/objects/actions/wvh_goto.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/time/clock.h"
#include "wvh/data/progress_tables.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_graph_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// The facing word of a step by (dx, dy).
const char* FacingForStep(int32_t dx, int32_t dy) {
    // Horizontal movement wins on a diagonal: (1, -1) gives rightface. A step of (0, 0), as at the
    // end of a walk, falls through to frontface.
    if (dx < 0) return "leftface";
    if (dx > 0) return "rightface";
    if (dy < 0) return "backface";
    return "frontface";
}

}  // namespace

WVHGoto::WVHGoto(WVHActor* owner) : WVHAction(owner) {
    // A provisional step time; OnStart replaces it with the actor's own once there is a path.
    m_StepTimer.Start(kFirstStepTime);
    if (owner) m_Footsteps = owner->GetInfo().footstepsSound;
}

// Covers a walk destroyed halfway. Giving back a path goes through the owner to the graph, so a
// non-null owner must still be alive at this point.
WVHGoto::~WVHGoto() {
    StopFootsteps();
    ReleasePath();
}

WVHLevelBase* WVHGoto::Level() const { return GetOwner() ? GetOwner()->GetLevel() : nullptr; }

// The graph that created the path also destroys it, so the pointer must not be deleted here.
// Clearing it makes a second call harmless and stops TickWalk.
void WVHGoto::ReleasePath() {
    if (!m_Path) return;
    if (WVHLevelBase* level = Level()) {
        if (WVHGraphBase* graph = level->GetGraph()) graph->DestroyPath(m_Path);
    }
    m_Path = nullptr;
}

bool WVHGoto::OnStart() {
    WVHActor* actor = GetOwner();
    // A walk to any tile other than the actor's place in its queue takes the actor out of that
    // queue. Queue walks set their target to exactly that place first and so keep their
    // membership.
    if (WVHWPBase* waypoint = actor->GetWaypoint()) {
        int32_t x = 0;
        int32_t y = 0;
        waypoint->GetQueuePosition(actor, x, y);
        if (x != m_TargetX || y != m_TargetY) actor->SetWaypoint(nullptr);
    }
    ReleasePath();  // a walk started again plans afresh
    WVHGraphBase* graph = Level() ? Level()->GetGraph() : nullptr;
    if (graph) {
        graph->ResolveAllPaths();
        m_Path = graph->CreatePath();
    }
    // With no path object the actor just idles. The action is not marked done and TickWalk returns
    // at once, so it stays current until something else ends it.
    if (!m_Path) {
        actor->PlayAnimation(actor->GetIdleAnimation(), true, false);
        return true;
    }
    m_StepTimer.Start(actor->GetStepTime());
    m_Path->SolveXY(actor->GetTileX(), actor->GetTileY(), m_TargetX, m_TargetY);
    // Moves past the path's first entry, so that TakeNextStep starts with the one after it.
    m_Path->Advance();
    TakeNextStep();
    // If there was no tile to walk to, TakeNextStep has already marked the walk done, and no
    // footsteps loop may be started for it.
    if (!IsDone()) StartFootsteps();
    return true;
}

void WVHGoto::TakeNextStep() {
    WVHActor* actor = GetOwner();
    m_StepTimer.Restart();
    WVHTileBase* tile = m_Path ? m_Path->GetCurrentTile() : nullptr;
    // The tile is read before the path advances, so the next call finds the one after it. Null
    // means the path has nothing more to give, and the walk then ends where the actor stands, even
    // if that is not the target.
    if (tile) {
        m_NextX = tile->GetColumn();
        m_NextY = tile->GetRow();
        m_Path->Advance();
    } else {
        // Aiming at the actor's own tile makes the step (0, 0), which gives the animation
        // frontface_idle1 below.
        m_NextX = actor->GetTileX();
        m_NextY = actor->GetTileY();
        SetDone(true);
        if (WVHTileBase* here = Level()->GetTile(m_NextX, m_NextY)) here->OnActorEnter(actor);
        StopFootsteps();
    }
    // Needs both the new next tile and the actor's present one, so it comes after the branch
    // above. A step from (4, 2) to (3, 2) gives leftface_walk.
    const std::string facing = FacingForStep(m_NextX - actor->GetTileX(), m_NextY - actor->GetTileY());
    if (tile) {
        actor->PlayAnimation(facing + "_walk", true, false);
    } else {
        actor->PlayAnimation(facing + "_idle1", false, false);
    }
}

void WVHGoto::Tick(float dt) { TickWalk(dt); }

void WVHGoto::TickWalk(float dt) {
    if (!m_Path) return;
    WVHLevelBase* level = Level();
    const double now = util::Clock::Instance().GetTimeDouble();
    float time = dt;
    // From the second tick on, the walk measures its own time from the clock instead of using dt:
    // 0.05 seconds at time scale 2 count as 0.1. The reading is also renewed while the level is
    // paused, so the time spent in a pause is not caught up afterwards.
    if (m_LastClock != 0.0) {
        time = level->IsPaused() ? 0.0f : level->GetTimeScale() * static_cast<float>(now - m_LastClock);
    }
    // A clock that starts at 0 would read as "no reading yet": keep it just above.
    m_LastClock = now != 0.0 ? now : 1e-9;
    // Long frames are cut into pieces of at most kMaxSubStep (2.5 times that length takes three
    // passes), so several tiles can be entered in one frame. The body runs once even for a time of
    // 0, which still places the actor.
    do {
        const float step = std::min(time, kMaxSubStep);
        AdvanceSubStep(step);
        time -= step;
    } while (time > 0.0f && !IsDone());
}

void WVHGoto::AdvanceSubStep(float step) {
    WVHActor* actor = GetOwner();
    m_StepTimer.Advance(step);
    // The footsteps need no restart here: the loop manager keeps a wanted loop playing.
    actor->SetTilePositionBetween(actor->GetTileX(), actor->GetTileY(), m_NextX, m_NextY, m_StepTimer.GetProgress());
    if (m_StepTimer.IsDone()) {
        // The actor must stand on the new tile before TakeNextStep runs, since that reads the
        // actor's tile to find the facing and, at the end of the path, the final position.
        actor->SetTilePosition(m_NextX, m_NextY);
        if (WVHTileBase* tile = Level()->GetTile(m_NextX, m_NextY)) tile->OnActorEnter(actor);
        TakeNextStep();
    }
}

void WVHGoto::StartFootsteps() {
    // The loop manager counts wants: the on flag keeps this walk to one.
    if (m_FootstepsOn || m_Footsteps.IsEmpty()) return;
    audio::AudioManager::Instance().PlayLoop(m_Footsteps.name);
    m_FootstepsOn = true;
}

void WVHGoto::StopFootsteps() {
    if (!m_FootstepsOn) return;
    m_FootstepsOn = false;
    audio::AudioManager::Instance().StopLoop(m_Footsteps.name, false);
}

// Remembers whether the loop was running, so Resume does not give footsteps to a walk that had
// none. Pause and Resume must alternate: a second Pause would remember the already stopped state.
void WVHGoto::Pause() {
    m_FootstepsSaved = m_FootstepsOn;
    StopFootsteps();
}

void WVHGoto::Resume() {
    if (m_FootstepsSaved) StartFootsteps();
    m_FootstepsSaved = false;
}

void WVHGoto::DrawDebug(const math::Vec2& offset, float scale) {
    if (m_Path && IsDebugSwitchOn(DRAW_PATHS)) m_Path->DrawDebug(offset, scale);
}

// ---- Targets -------------------------------------------------------------------------------

namespace {

std::vector<std::string> GotoItems(const std::string& params) {
    std::vector<std::string> items;
    SplitActionList(params, items);
    return items;
}

// Both numbers of "x, y"; false unless there are exactly two.
bool ReadPair(const std::string& params, int32_t& x, int32_t& y) {
    const std::vector<std::string> items = GotoItems(params);
    // Only the number of items is checked. Text that is no number reads as 0, so "a, 3" gives (0,
    // 3).
    if (items.size() != 2) return false;
    x = std::atoi(items[0].c_str());
    y = std::atoi(items[1].c_str());
    return true;
}

}  // namespace

bool WVHGoPos::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadPair(params, x, y)) {
        LOG_BADDATA << "go_pos[x,y] needs two parameters.";
        return false;
    }
    SetTarget(x, y);
    return true;
}

bool WVHGoRelPos::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadPair(params, x, y)) {
        LOG_BADDATA << "go_rel_pos[x,y] needs two parameters.";
        return false;
    }
    // The offset counts from the actor's tile at Init, not at the start of the walk: from (4, 7),
    // go_rel_pos[-1, 2] aims at (3, 9) even if the actor has moved in between.
    SetTarget(GetOwner()->GetTileX() + x, GetOwner()->GetTileY() + y);
    return true;
}

bool WVHGotoWP::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    // Indexed by m_Kind, so the names must keep the order of the waypoint kind constants, and a
    // new kind needs its name at the matching position. The range check below guards the lookup.
    static const char* const kKindNames[] = {"BASIC", "QUEUE_SPOT", "EXITS", "CUTSCENE"};
    WVHLevelBase* level = Level();
    if (!level || m_Kind < 0 || m_Kind >= WVHWPBase::kKindCount) return false;
    const WVHWPList& list = level->GetWaypoints(names::HashedName(kKindNames[m_Kind]));
    const std::vector<std::string> items = GotoItems(params);
    WVHWPBase* chosen = nullptr;
    // Without a number one waypoint is drawn at random. The inner check avoids a modulo by zero;
    // an empty list leaves chosen null and Init fails.
    if (items.empty()) {
        if (!list.empty()) chosen = list[math::Random::Instance().Next() % list.size()].get();
    } else {
        // This is the waypoint's own number, not its position in the list.
        const int32_t number = std::atoi(items[0].c_str());
        for (const std::unique_ptr<WVHWPBase>& waypoint : list) {
            if (waypoint && waypoint->GetNumber() == number) chosen = waypoint.get();  // the last one wins
        }
    }
    if (!chosen) return false;
    SetTarget(chosen->GetTileX(), chosen->GetTileY());
    return true;
}

bool WVHGotoActor::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    const std::vector<std::string> items = GotoItems(params);
    if (items.empty()) {
        LOG_BADDATA << "No target actor specified for go_actor?";
        return false;
    }
    WVHLevelBase* level = Level();
    const names::HashedName name(items[0]);
    WVHActor* target = level ? level->FindActor(name, false) : nullptr;
    if (!target && level) target = level->FindActorInGroup(name);
    if (!target) {
        LOG_BADDATA << "Invalid actor for go_actor " << params;
        return false;
    }
    // The target's tile is read once, so an actor who walks on is not followed. The offsets are
    // optional: with the target at (3, 5), an offset of 1 alone gives (4, 5).
    int32_t x = target->GetTileX() + (items.size() > 1 ? std::atoi(items[1].c_str()) : 0);
    int32_t y = target->GetTileY() + (items.size() > 2 ? std::atoi(items[2].c_str()) : 0);
    GetOwner()->SendToLogics(prop, x, y);
    SetTarget(x, y);
    return true;
}

bool WVHGotoProp::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    WVHLevelBase* level = Level();
    if (!level) return false;
    const std::string name = util::Trim(params);
    // An empty name would match every prop without a logic.
    if (name.empty()) return false;
    std::vector<WVHProp*> props;
    // Props are sought by logic keyword first. The prop name, mapped by the controller if there is
    // one, is tried when that finds nothing.
    level->FindPropsByLogic(names::HashedName(name), props);
    if (props.empty()) {
        const WVHControllerBase* controller = level->GetController();
        level->FindPropsByName(names::HashedName(controller ? controller->ResolvePropName(name) : name), props, false);
    }
    if (props.empty()) return false;
    WVHProp* chosen = props[math::Random::Instance().Next() % props.size()];
    int32_t x = chosen->GetTileX();
    int32_t y = chosen->GetTileY();
    GetOwner()->SendToLogics(prop, x, y);
    SetTarget(x, y);
    return true;
}

void WVHGotoHere::FindAccessSpot(WVHLevelBase& level, const std::string& accessDir, bool customer, int32_t& x, int32_t& y) {
    // Customers keep the prop's own tile; the access direction matters for other actors. A
    // direction that matches none of the words below also leaves x and y as they are.
    if (customer) return;
    // The first tile from (x, y) by (dx, dy) that is outside the grid or free to stand on.
    auto walk = [&level](int32_t fromX, int32_t fromY, int32_t dx, int32_t dy, int32_t& outX, int32_t& outY) {
        // The start is passed by value, so a caller may use x and y as both start and result. The
        // search begins one tile away from the start, and it ends because tiles outside the grid
        // are null.
        outX = fromX;
        outY = fromY;
        for (;;) {
            outX += dx;
            outY += dy;
            WVHTileBase* tile = level.GetTile(outX, outY);
            if (!tile || (tile->IsWalkable() && !tile->m_Blocked)) return;
        }
    };
    const names::HashedName dir(accessDir);
    if (dir == names::HashedName("UP")) {
        walk(x, y, 0, -1, x, y);
    } else if (dir == names::HashedName("DOWN")) {
        walk(x, y, 0, 1, x, y);
    } else if (dir == names::HashedName("LEFT")) {
        walk(x, y, -1, 0, x, y);
    } else if (dir == names::HashedName("RIGHT")) {
        walk(x, y, 1, 0, x, y);
    } else if (dir == names::HashedName("SIDE")) {
        int32_t leftX = 0;
        int32_t rightX = 0;
        int32_t row = 0;
        walk(x, y, -1, 0, leftX, row);
        walk(x, y, 1, 0, rightX, row);
        // Takes the nearer side, the left one on a tie: for a prop in column 5 with spots in
        // columns 2 and 6 the distances are 3 and 1, so x becomes 6. The row stays unchanged.
        x = (x - leftX) <= (rightX - x) ? leftX : rightX;
    }
}

bool WVHGotoHere::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    // AimAtProp reads the prop and the text back from the action, so the base Init has to run
    // first. Its answer is ignored: without a usable prop it marks the action done, and Init still
    // succeeds.
    AimAtProp();
    return true;
}

bool WVHGotoHere::AimAtProp() {
    WVHProp* prop = GetProp();
    if (!prop || !prop->GetPropInfo() || !Level()) {
        SetDone(true);
        return false;
    }
    int32_t x = prop->GetTileX();
    int32_t y = prop->GetTileY();
    FindAccessSpot(*Level(), prop->GetPropInfo()->accessDir.name, GetOwner()->IsCustomer(), x, y);
    // The offsets are added to the access spot, not to the prop's tile: with the spot at (5, 3),
    // go_here[0, 1] aims at (5, 4). The result is not tested again for being walkable.
    const std::vector<std::string> items = GotoItems(GetParamText());
    if (!items.empty()) x += std::atoi(items[0].c_str());
    if (items.size() > 1) y += std::atoi(items[1].c_str());
    GetOwner()->SendToLogics(prop, x, y);
    SetTarget(x, y);
    return true;
}

bool WVHGoSpawn::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    SetInterruptible(true);
    WVHLevelBase* level = Level();
    const WVHStagesInfo* stage = level ? WVHStagesData::Instance().FindByName(level->GetStageName()) : nullptr;
    WVHWPBase* spawn = nullptr;
    if (stage) {
        // The stage lists actors by data name with an index, which is matched against the numbers
        // of the BASIC waypoints: an entry with index 3 leads to the waypoint numbered 3. If
        // several match, the last one wins.
        const names::HashedName self(GetOwner()->GetDataName());
        for (const names::IndexedName& entry : stage->actors) {
            if (entry.name != self) continue;
            for (const std::unique_ptr<WVHWPBase>& waypoint : level->GetWaypoints(names::HashedName("BASIC"))) {
                if (waypoint && waypoint->GetNumber() == entry.index) spawn = waypoint.get();
            }
        }
    }
    // An actor without a spawn point has nowhere to go, so the action finishes at once instead of
    // failing.
    if (!spawn) {
        SetDone(true);
        return true;
    }
    SetTarget(spawn->GetTileX(), spawn->GetTileY());
    return true;
}

// ---- Queues --------------------------------------------------------------------------------

void WVHQueue::TickQueue(float dt) {
    TickWalk(dt);
    if (IsInterrupted() || !m_Spot) return;
    WVHActor* actor = GetOwner();
    if (IsDone()) m_Arrived = true;
    WVHWPBase* open = Level()->FindQueueSpot(names::HashedName("QUEUE_SPOT"), true);
    // An actor who is not first moves over to the open spot if it is another one of the same kind.
    // The first in line stays, so a place at the front is not given up.
    if (open && open != m_Spot && open->GetKind() == m_Spot->GetKind() && !m_Spot->IsFirstInQueue(actor)) {
        m_Arrived = true;
        actor->SetWaypoint(open);
        m_Spot = open;
    }
    int32_t x = 0;
    int32_t y = 0;
    m_Spot->GetQueuePosition(actor, x, y);
    if (x != GetTargetX() || y != GetTargetY()) {
        SetTarget(x, y);
        // Done is cleared before the restart because OnStart may set it again when there is no
        // step to take. The target is set earlier still, or OnStart would take the actor out of
        // the queue.
        SetDone(false);
        WVHGoto::OnStart();
    }
    // Reaching a place in the line does not finish the action; being first does. An actor standing
    // third has done cleared here on each tick and moves up as the places change.
    if (!m_Spot->IsFirstInQueue(actor)) SetDone(false);
}

WVHGotoCashier::WVHGotoCashier(WVHActor* owner) : WVHQueue(owner, WVHWPBase::kQueueSpot) {}

bool WVHGotoCashier::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    const WVHWPBase* joined = GetOwner()->GetWaypoint();
    // An actor who already belongs to a queue spot cannot queue a second time, so Init refuses.
    if (joined && joined->GetKind() == WVHWPBase::kQueueSpot) return false;
    SetTarget(0, 0);
    SetQueueSpot(nullptr);
    return true;
}

bool WVHGotoCashier::OnStart() {
    // A level without queue spots has no cashier line to join, and the action counts as finished
    // straight away.
    if (!Level() || Level()->GetWaypoints(names::HashedName("QUEUE_SPOT")).empty()) {
        SetDone(true);
        return true;
    }
    return WVHGoto::OnStart();
}

bool WVHGotoCashier::ChooseQueue() {
    WVHActor* actor = GetOwner();
    WVHLevelBase* level = Level();
    WVHWPBase* spot = level->FindQueueSpot(names::HashedName("QUEUE_SPOT"), false);
    if (spot) {
        actor->SetWaypoint(spot);
        SetQueueSpot(spot);
        int32_t x = 0;
        int32_t y = 0;
        spot->GetQueuePosition(actor, x, y);
        // The order matters: the actor joins the spot, asks for its place, makes that the target
        // and then starts. OnStart drops the waypoint if the target differs from the queue place.
        SetTarget(x, y);
        WVHGoto::OnStart();
    } else {
        actor->PlayAnimation(actor->GetIdleAnimation(), true, false);
    }
    WVHControllerBase* controller = level->GetController();
    if (WVHCustomerGroupBase* group = controller ? controller->FindGroupOfActor(actor) : nullptr) {
        const names::HashedName waiting("WAITING_IN_QUEUE");
        // The state is set when it is not yet the waiting one, and this happens whether or not a
        // spot was found.
        if (group->UpdateGroupState() != waiting) group->SetAllMembersState(waiting);
    }
    return spot != nullptr;
}

void WVHGotoCashier::Tick(float dt) {
    // While no spot is found, TickQueue is not reached, so the actor does not move towards the
    // placeholder target (0, 0) from Init. The choice is tried again on the next tick.
    if (!GetQueueSpot() && !ChooseQueue()) return;
    TickQueue(dt);
}

void WVHGotoCashier::OnEnd() {
    // An interrupted wait reserves no table. Otherwise a group without a table gets the nearest
    // free one, if there is any.
    if (IsInterrupted()) return;
    WVHActor* actor = GetOwner();
    WVHControllerBase* controller = Level() ? Level()->GetController() : nullptr;
    WVHCustomerGroupBase* group = controller ? controller->FindGroupOfActor(actor) : nullptr;
    if (!group || group->GetTable()) return;
    WVHTableGroup* table = controller->FindNearestFreeTable(actor);
    if (!table) return;
    group->SetTableReservation(table, false);
    // The remaining actions of the set now refer to the reserved table's prop.
    for (WVHAction* next = GetNextInSet(); next; next = next->GetNextInSet()) next->SetProp(table->m_Table);
}

// ---- Registration --------------------------------------------------------------------------

namespace {

template <int32_t Kind>
std::unique_ptr<WVHAction> MakeGotoWP(WVHActor* owner) {
    return std::make_unique<WVHGotoWP>(owner, Kind);
}

}  // namespace

void RegisterWalkingActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("go_pos", &MakeAction<WVHGoPos>);
    factory.Register("go_rel_pos", &MakeAction<WVHGoRelPos>);
    // Both keywords use WVHGotoWP and differ in the waypoint kind alone: go_wp chooses among the
    // CUTSCENE waypoints, go_exit among the EXITS.
    factory.Register("go_wp", &MakeGotoWP<WVHWPBase::kCutscene>);
    factory.Register("go_exit", &MakeGotoWP<WVHWPBase::kExits>);
    factory.Register("go_actor", &MakeAction<WVHGotoActor>);
    factory.Register("go_prop", &MakeAction<WVHGotoProp>);
    factory.Register("go_here", &MakeAction<WVHGotoHere>);
    factory.Register("go_spawn", &MakeAction<WVHGoSpawn>);
    factory.Register("go_cashier", &MakeAction<WVHGotoCashier>);
}

}  // namespace wvh
