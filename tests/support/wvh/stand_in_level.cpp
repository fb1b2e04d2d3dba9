/*
 * A small working level for tests: a tile grid read from a Lua layout, waypoints with queues, path
 * finding over the grid, and lookups over the objects it holds. LoadLayout builds the tiles first
 * and the waypoints after them; paths then ask the level for tiles by column and row. Update
 * drives the objects, while syncs, flags and click waits are plain lists that scripted actions
 * fill and poll. Names are mostly compared by hash key. Stage changes are only written down or
 * stored, with no scene behind them.
 */
#include "tests/support/wvh/stand_in_level.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "engine/core/log/logger.h"
#include "wvh/objects/actions/wvh_action.h"
#include "tests/support/wvh/recorders.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace testsupport {

namespace {

// The position in this table is the kind number WaypointKind returns, so the order has to follow
// the kind constants of WVHWPBase.
const char* const kWaypointKinds[wvh::WVHWPBase::kKindCount] = {"BASIC", "QUEUE_SPOT", "EXITS", "CUTSCENE"};

// Any name but the three others gives the basic list.
int32_t WaypointKind(const names::HashedName& name) {
    for (int32_t kind = 1; kind < wvh::WVHWPBase::kKindCount; ++kind)
        if (names::HashedNameKey(kWaypointKinds[kind]) == name.hash) return kind;
    return wvh::WVHWPBase::kBasic;
}

}  // namespace

// ---- Waypoints ----------------------------------------------------------------------------

void StandInWaypoint::AddToQueue(wvh::WVHActor* actor) {
    // An actor already in line keeps its place; a second entry would push everyone behind it one
    // place back.
    if (m_Kind != kQueueSpot || std::find(m_queue.begin(), m_queue.end(), actor) != m_queue.end()) return;
    m_queue.push_back(actor);
}

void StandInWaypoint::RemoveFromQueue(wvh::WVHActor* actor) {
    if (m_Kind != kQueueSpot) return;
    // Erasing closes the gap, so everyone behind moves up a place and gets a new tile from
    // GetQueuePosition.
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), actor), m_queue.end());
}

void StandInWaypoint::GetQueuePosition(wvh::WVHActor* actor, int32_t& tileX, int32_t& tileY) const {
    // The waypoint's own tile is the answer for other kinds and for actors that are not in the
    // queue.
    tileX = m_TileX;
    tileY = m_TileY;
    const auto found = std::find(m_queue.begin(), m_queue.end(), actor);
    if (m_Kind != kQueueSpot || found == m_queue.end()) return;
    const int32_t place = static_cast<int32_t>(found - m_queue.begin());
    int32_t dx = 0;
    int32_t dy = 0;
    m_level.GetQueueDirection(dx, dy);
    static const int32_t kSideways[3] = {0, -2, 2};
    // Places zigzag in threes. With the queue running up (dx 0, dy -1) from tile (10, 20), place 0
    // stands at (10, 20), place 1 at (8, 16), place 2 at (12, 12) and place 3 at (10, 8).
    const int32_t side = kSideways[place % 3];
    // Along the queue 4 tiles per place; sideways across it.
    tileX += dx * 4 * place + (dx == 0 ? side : 0);
    tileY += dy * 4 * place + (dy == 0 ? side : 0);
}

bool StandInWaypoint::IsFirstInQueue(const wvh::WVHActor* actor) const {
    return m_Kind == kQueueSpot && !m_queue.empty() && m_queue.front() == actor;
}

// ---- Paths ----------------------------------------------------------------------------------

bool StandInPath::Solve(wvh::WVHTileBase* start, wvh::WVHTileBase* goal) {
    // Cleared before the null check, so a failed search leaves an empty path and GetCurrentTile
    // gives null. The goal is kept even then, for SolveAgain.
    m_tiles.clear();
    m_index = 0;
    m_Goal = goal;
    if (!start || !goal) return false;
    const int32_t columns = m_level.GetColumns();
    const auto index = [columns](const wvh::WVHTileBase* tile) {
        return static_cast<size_t>(tile->GetRow() * columns + tile->GetColumn());
    };
    // One entry per tile, serving both as the way back and as the visited mark. The start is its
    // own predecessor, which stops the search from re-entering it and makes start equal to goal a
    // path of one tile.
    std::vector<wvh::WVHTileBase*> cameFrom(static_cast<size_t>(columns * m_level.GetRows()), nullptr);
    std::deque<wvh::WVHTileBase*> open{start};
    cameFrom[index(start)] = start;
    static const int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Breadth first, so the goal is first reached in the fewest steps; m_WalkCost plays no part
    // here.
    while (!open.empty() && !cameFrom[index(goal)]) {
        wvh::WVHTileBase* at = open.front();
        open.pop_front();
        for (const auto& step : kSteps) {
            wvh::WVHTileBase* next = m_level.GetTile(at->GetColumn() + step[0], at->GetRow() + step[1]);
            // Only tiles being entered are tested. An actor standing on a blocked tile can still
            // walk off it, but a blocked goal is never reached unless it is also the start.
            // GetTile gives null past the edge, which ends the search there.
            if (!next || !next->IsWalkable() || next->m_Blocked || cameFrom[index(next)]) continue;
            cameFrom[index(next)] = at;
            open.push_back(next);
        }
    }
    if (!cameFrom[index(goal)]) return false;
    // Follows the predecessors from goal to start and then reverses them; the finished path
    // includes both ends.
    for (wvh::WVHTileBase* at = goal; at != start; at = cameFrom[index(at)]) m_tiles.push_back(at);
    m_tiles.push_back(start);
    std::reverse(m_tiles.begin(), m_tiles.end());
    return true;
}

bool StandInPath::SolveXY(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
    return Solve(m_level.GetTile(startX, startY), m_level.GetTile(goalX, goalY));
}

// Null means the path is walked to its end or was never found; Advance may therefore step past the
// last tile.
wvh::WVHTileBase* StandInPath::GetCurrentTile() { return m_index < m_tiles.size() ? m_tiles[m_index] : nullptr; }

void StandInPath::Advance() { ++m_index; }

// The current tile is looked up before Solve clears the list, and the goal is passed by value. A
// path already walked to its end has no current tile, so solving it again fails and leaves it
// empty.
bool StandInPath::SolveAgain() { return Solve(GetCurrentTile(), m_Goal); }

wvh::WVHTilePathBase* StandInGraph::CreatePath() {
    // The graph owns the path and the caller gets a bare pointer, good until DestroyPath. Each
    // path has its own allocation, so adding more does not move it.
    m_paths.push_back(std::make_unique<StandInPath>(m_level));
    return m_paths.back().get();
}

void StandInGraph::DestroyPath(wvh::WVHTilePathBase* path) {
    m_paths.erase(std::remove_if(m_paths.begin(), m_paths.end(),
                                 [path](const std::unique_ptr<StandInPath>& held) { return held.get() == path; }),
                  m_paths.end());
}

void StandInGraph::ResolveAllPaths() {
    for (const auto& path : m_paths) path->SolveAgain();
}

// ---- Level --------------------------------------------------------------------------------

StandInLevel::StandInLevel() : m_Graph(std::make_unique<StandInGraph>(*this)) {}

// The objects are cleared here, in the body, while the waypoints, tiles and graph still exist;
// members are destroyed only after it. The manager goes first, so IsCutscenePlaying answers false
// from then on.
StandInLevel::~StandInLevel() {
    m_cutsceneManager = nullptr;
    m_Objects.Clear();
}

bool StandInLevel::IsCutscenePlaying() const { return m_cutsceneManager && m_cutsceneManager->IsPlaying(); }

bool StandInLevel::SetStageTemporary(const std::string& level, const std::string& waypoints) {
    m_sceneChanges.push_back(level + "|" + waypoints);
    return true;
}

bool StandInLevel::RestoreScene() {
    // Shares the list with SetStageTemporary, so a test sees changes and restores in the order
    // they came.
    m_sceneChanges.push_back("restore");
    return true;
}

void StandInLevel::SetGrid(const math::Vec2& origin, float tileWidth, float tileHeight) {
    m_GridOrigin = origin;
    m_TileWidth = tileWidth;
    m_TileHeight = tileHeight;
}

bool StandInLevel::LoadLayout(const std::string& path) {
    // Tile pointers handed out earlier, including those held in paths, do not outlast this call.
    // When the file or its Layout table can't be read, the grid stays empty and GetTile gives null
    // everywhere.
    m_tiles.clear();
    m_columns = m_rows = 0;
    script::ReadLua reader;
    if (!reader.Open(path, script::ReadLua::kKeepCase) || !reader.BeginTable("Layout")) return false;
    float x = 0.0f;
    float y = 0.0f;
    reader.ReadFloat("OriginX", x, 0.0f);
    reader.ReadFloat("OriginY", y, 0.0f);
    float width = 0.0f;
    float height = 0.0f;
    reader.ReadFloat("TileWidth", width, 0.05f);
    reader.ReadFloat("TileHeight", height, 0.05f);
    SetGrid({x, y}, width, height);
    reader.ReadInt("MaxQueue", m_maxQueue, 3);
    reader.ReadString("QueueDir", m_queueDir, "up");
    reader.ReadString("Stage", m_StageName, "");
    std::string text;
    reader.ReadString("Tiles", text, "");
    std::vector<std::string> rows;
    for (size_t start = 0; start < text.size();) {
        // The last row has no bar after it, so the min turns "not found" into the end of the text.
        // "ab|c" gives "ab" and "c"; a bar at the very end adds no empty row.
        const size_t end = std::min(text.find('|', start), text.size());
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (rows.empty()) return false;
    m_rows = static_cast<int32_t>(rows.size());
    // The first row sets the width for all: longer rows are cut, and the missing tiles of shorter
    // ones keep their defaults.
    m_columns = static_cast<int32_t>(rows[0].size());
    // Tiles are added row by row because GetTile finds them at y * columns + x; with 5 columns,
    // column 2 of row 1 is entry 7.
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t column = 0; column < m_columns; ++column) m_tiles.emplace_back(column, row);
    for (int32_t row = 0; row < m_rows; ++row) {
        for (int32_t column = 0; column < m_columns && column < static_cast<int32_t>(rows[row].size()); ++column) {
            wvh::WVHTileBase& tile = m_tiles[static_cast<size_t>(row * m_columns + column)];
            const char c = rows[row][column];
            tile.m_Blocked = c == 'x';
            // A digit is the tile's cost, '3' giving 3.0; every other character, 'x' included,
            // costs 1.0.
            tile.m_WalkCost = c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 1.0f;
        }
    }
    ReadWaypoints(reader);
    return true;
}

void StandInLevel::ReadWaypoints(script::ReadLua& reader) {
    // Waypoints are optional: without the table the layout still loads, and there is nothing to
    // close.
    if (!reader.BeginTable("Waypoints")) return;
    if (reader.StartTableIteration(0)) {
        do {
            std::string kindName;
            int32_t x = 0;
            int32_t y = 0;
            int32_t number = 0;
            reader.ReadString("Kind", kindName, "BASIC");
            reader.ReadInt("x", x, 0);
            reader.ReadInt("y", y, 0);
            reader.ReadInt("Number", number, 0);
            const int32_t kind = WaypointKind(kindName);
            m_waypoints[kind].push_back(std::make_unique<StandInWaypoint>(*this, x, y, number, kind));
        } while (reader.NextTableElement());
        reader.EndTableIteration();
    }
    reader.EndTable();
}

void StandInLevel::GetQueueDirection(int32_t& dx, int32_t& dy) const {
    // Rows count downwards, so "up" is dy -1. It is also the answer for any direction not
    // recognised.
    dx = dy = 0;
    const int32_t hash = names::HashedNameKey(m_queueDir);
    if (hash == names::HashedNameKey("down"))
        dy = 1;
    else if (hash == names::HashedNameKey("left"))
        dx = -1;
    else if (hash == names::HashedNameKey("right"))
        dx = 1;
    else
        dy = -1;
}

void StandInLevel::Update(float dt) {
    // Removal comes before the tick, so an object that finishes during a tick stays in the list
    // until the next Update.
    m_Objects.RemoveFinished();
    m_Objects.TickAll(dt);
}

void StandInLevel::Pause() {
    for (wvh::WVHObj* object : m_Objects) object->Pause();
    m_Paused = true;
}

void StandInLevel::Resume() {
    for (wvh::WVHObj* object : m_Objects) object->Resume();
    m_Paused = false;
}

wvh::WVHActor* StandInLevel::FindActor(const names::HashedName& name, bool create) {
    for (wvh::WVHObj* object : m_Objects) {
        auto* actor = dynamic_cast<wvh::WVHActor*>(object);
        // Actors on their way out are passed over, so with create set a new actor can take the
        // name while the old one is still listed.
        if (actor && !actor->IsRemoveRequested() && names::HashedNameKey(actor->GetDataName()) == name.hash) return actor;
    }
    if (!create) return nullptr;
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("ACTOR", this, name.name);
    // The bare pointer is taken before ownership moves to the level and stays valid afterwards. If
    // the factory gives no actor, whatever it made is destroyed on return.
    auto* actor = dynamic_cast<wvh::WVHActor*>(made.get());
    if (!actor) return nullptr;
    AddObject(std::move(made));
    return actor;
}

wvh::WVHActor* StandInLevel::FindActorInGroup(const names::HashedName& group) {
    for (wvh::WVHObj* object : m_Objects) {
        if (!object->IsActor()) continue;
        auto* actor = static_cast<wvh::WVHActor*>(object);
        if (actor->GetInfo().groups.Contains(group)) return actor;
    }
    return nullptr;
}

wvh::WVHObj* StandInLevel::FindObjectByName(const std::string& name) {
    const int32_t hash = names::HashedNameKey(name);
    // Searches from the back, so of several objects with one name the last in the list is
    // returned, whereas FindActor returns the first.
    for (size_t i = m_Objects.Count(); i > 0; --i)
        if (names::HashedNameKey(m_Objects.At(i - 1)->GetDataName()) == hash) return m_Objects.At(i - 1);
    return nullptr;
}

void StandInLevel::FindObjectsByName(const std::string& name, std::vector<wvh::WVHObj*>& out) {
    // Like the other list lookups, this appends to out without clearing it. It compares the exact
    // text, not the hash key.
    for (wvh::WVHObj* object : m_Objects)
        if (object->GetDataName() == name) out.push_back(object);
}

void StandInLevel::FindPropsByName(const names::HashedName& name, std::vector<wvh::WVHProp*>& out, bool) {
    for (wvh::WVHObj* object : m_Objects) {
        if (object->IsProp() && names::HashedNameKey(object->GetDataName()) == name.hash)
            out.push_back(static_cast<wvh::WVHProp*>(object));
    }
}

void StandInLevel::FindPropsGrantingItem(const names::HashedName& item, std::vector<wvh::WVHProp*>& out) {
    for (wvh::WVHObj* object : m_Objects) {
        if (!object->IsProp()) continue;
        auto* prop = static_cast<wvh::WVHProp*>(object);
        // An empty item matches nothing; without that test it would match every prop that grants
        // no item.
        if (prop->GetPropInfo() && !item.IsEmpty() && prop->GetPropInfo()->grantItem == item) out.push_back(prop);
    }
}

void StandInLevel::GetCutsceneHiddenProps(std::vector<wvh::WVHProp*>& out) {
    for (wvh::WVHObj* object : m_Objects) {
        if (!object->IsProp()) continue;
        auto* prop = static_cast<wvh::WVHProp*>(object);
        if (prop->GetPropInfo() && prop->GetPropInfo()->hideDuringCutscene) out.push_back(prop);
    }
}

void StandInLevel::FindDecosByName(const names::HashedName& name, std::vector<wvh::WVHDeco*>& out) {
    for (wvh::WVHObj* object : m_Objects) {
        if (!object->IsDeco() || names::HashedNameKey(object->GetDataName()) != name.hash) continue;
        if (auto* deco = dynamic_cast<wvh::WVHDeco*>(object)) out.push_back(deco);
    }
}

void StandInLevel::FindPropsByLogic(const names::HashedName& logic, std::vector<wvh::WVHProp*>& out) {
    for (wvh::WVHObj* object : m_Objects) {
        if (!object->IsProp()) continue;
        auto* prop = static_cast<wvh::WVHProp*>(object);
        if (prop->GetPropInfo() && prop->GetPropInfo()->activeLogic.name == logic) out.push_back(prop);
    }
}

void StandInLevel::GetPropsAtTile(int32_t x, int32_t y, std::vector<wvh::WVHProp*>& out) {
    for (wvh::WVHObj* object : m_Objects) {
        if (object->IsProp() && object->GetTileX() == x && object->GetTileY() == y)
            out.push_back(static_cast<wvh::WVHProp*>(object));
    }
}

wvh::WVHTileBase* StandInLevel::GetTile(int32_t x, int32_t y) {
    // Callers rely on null outside the grid: Solve probes all four neighbours without checking the
    // edges itself.
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return nullptr;
    return &m_tiles[static_cast<size_t>(y * m_columns + x)];
}

wvh::WVHWPList& StandInLevel::GetWaypoints(const names::HashedName& kind) { return m_waypoints[WaypointKind(kind)]; }

wvh::WVHWPBase* StandInLevel::FindQueueSpot(const names::HashedName& kind, bool emptyOnly) {
    (void)kind;  // the stand-in's queue spots are all of one kind
    wvh::WVHWPBase* best = nullptr;
    // Picks the shortest queue; on a tie the spot listed first wins.
    for (const std::unique_ptr<wvh::WVHWPBase>& spot : m_waypoints[wvh::WVHWPBase::kQueueSpot])
        if (!best || spot->GetQueueLength() < best->GetQueueLength()) best = spot.get();
    // Despite its name, emptyOnly asks for room, not for an empty queue: with m_maxQueue 3 a spot
    // with two actors is still returned, one with three is not. The shortest queue being full
    // means all are.
    if (best && emptyOnly && best->GetQueueLength() >= m_maxQueue) return nullptr;
    return best;
}

void StandInLevel::JoinSync(const names::HashedName& name, int32_t expected) {
    const int32_t hash = name.hash;
    const auto found = m_syncs.find(hash);
    if (found != m_syncs.end()) {
        // The first to join sets how many are expected; the number passed by later ones is
        // ignored.
        ++found->second.arrivals;
        return;
    }
    m_syncs[hash] = Sync{1, expected};
}

bool StandInLevel::CheckSync(const names::HashedName& name) {
    const auto found = m_syncs.find(name.hash);
    // A name with no entry counts as done, which lets the other waiters through. With two
    // expected, the check fails after the first arrival; after the second, the first check to pass
    // erases the entry and the other actor's check succeeds here.
    if (found == m_syncs.end()) return true;
    if (found->second.arrivals < found->second.expected) return false;
    m_syncs.erase(found);
    return true;
}

void StandInLevel::SetFlag(const names::HashedName& flag, bool on) {
    const auto found = std::find(m_flags.begin(), m_flags.end(), flag.hash);
    // Each flag is held at most once, so a single erase is enough to clear it however often it was
    // set.
    if (on && found == m_flags.end()) m_flags.push_back(flag.hash);
    if (!on && found != m_flags.end()) m_flags.erase(found);
}

bool StandInLevel::HasFlag(const names::HashedName& flag) const {
    return std::find(m_flags.begin(), m_flags.end(), flag.hash) != m_flags.end();
}

void StandInLevel::WaitForClick(wvh::WVHAction* action, const names::HashedName& objectName) {
    m_clickWaits.push_back({action, objectName.hash});
}

void StandInLevel::AddClickCallback(void* userData, ClickWatch callback, const names::HashedName& objectName) {
    m_clickWatches.push_back({userData, callback, objectName.hash});
}

bool StandInLevel::ClickWatchedProp(wvh::WVHProp* prop) {
    const int32_t name = names::HashedNameKey(prop->GetDataName());
    for (auto it = m_clickWatches.begin(); it != m_clickWatches.end(); ++it) {
        if (it->nameHash != name) continue;
        // Copied and erased before the call, since the callback may add a watch and so invalidate
        // the iterator. Each watch fires once, and one click serves only the first that matches.
        const ClickWatchEntry watch = *it;
        m_clickWatches.erase(it);
        watch.callback(watch.userData, prop);
        return true;
    }
    return false;
}

bool StandInLevel::SetStage(const std::string& stage) {
    m_StageName = stage;
    return true;
}

// ---- waits and syncs ----

void StandInLevel::RemoveClickWait(wvh::WVHAction* action) {
    // Drops every wait of this action, whatever object it was for. The entries hold bare pointers,
    // so an action must be taken out before it is destroyed.
    std::erase_if(m_clickWaits, [action](const ClickWaitEntry& entry) { return entry.action == action; });
}

bool StandInLevel::DeliverClickWait(const names::HashedName& objectName) {
    // One click releases one wait, the oldest for that name; others on the same object need
    // further clicks.
    for (auto entry = m_clickWaits.begin(); entry != m_clickWaits.end(); ++entry) {
        if (entry->nameHash != objectName.hash) continue;
        wvh::WVHAction* action = entry->action;
        // Erased before Interrupt, so the action is no longer listed while it reacts and may
        // change the list itself.
        m_clickWaits.erase(entry);
        action->Interrupt();
        return true;
    }
    return false;
}

// ---- dialogs, bubbles and tips ----
std::unique_ptr<wvh::WVHBubbleBase> StandInLevel::CreateBubble() {
    // Counts bubbles made, not those still alive; the caller owns the one returned.
    ++m_madeBubbles;
    return std::make_unique<RecordingBubble>();
}

}  // namespace testsupport
