#include "tests/support/wvh/stand_in_level.h"

#include <algorithm>
#include <deque>

#include "engine/core/log/logger.h"
#include "wvh/objects/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"

namespace testsupport {

namespace {

const char* const kWaypointKinds[wvh::WVHWP::kKindCount] = {"BASIC", "QUEUE_SPOT", "EXITS", "CUTSCENE"};

int32_t WaypointKind(const std::string& name) {
    const int32_t hash = HashedNameKey(name);
    for (int32_t kind = 0; kind < wvh::WVHWP::kKindCount; ++kind)
        if (HashedNameKey(kWaypointKinds[kind]) == hash) return kind;
    return -1;
}

}  // namespace

// ---- Waypoints ----------------------------------------------------------------------------

void StandInWaypoint::AddToQueue(wvh::WVHActor* actor) {
    if (m_kind != kQueueSpot || std::find(m_queue.begin(), m_queue.end(), actor) != m_queue.end()) return;
    m_queue.push_back(actor);
}

void StandInWaypoint::RemoveFromQueue(wvh::WVHActor* actor) {
    if (m_kind != kQueueSpot) return;
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), actor), m_queue.end());
}

void StandInWaypoint::GetQueuePosition(wvh::WVHActor* actor, int32_t& tileX, int32_t& tileY) const {
    tileX = m_tileX;
    tileY = m_tileY;
    const auto found = std::find(m_queue.begin(), m_queue.end(), actor);
    if (m_kind != kQueueSpot || found == m_queue.end()) return;
    const int32_t place = static_cast<int32_t>(found - m_queue.begin());
    int32_t dx = 0;
    int32_t dy = 0;
    m_level.GetQueueDirection(dx, dy);
    static const int32_t kSideways[3] = {0, -2, 2};
    const int32_t side = kSideways[place % 3];
    // Along the queue 4 tiles per place; sideways across it.
    tileX += dx * 4 * place + (dx == 0 ? side : 0);
    tileY += dy * 4 * place + (dy == 0 ? side : 0);
}

bool StandInWaypoint::IsFirstInQueue(const wvh::WVHActor* actor) const {
    return m_kind == kQueueSpot && !m_queue.empty() && m_queue.front() == actor;
}

// ---- Paths ----------------------------------------------------------------------------------

bool StandInPath::Solve(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    m_steps.clear();
    m_index = 0;
    m_goalX = toX;
    m_goalY = toY;
    const int32_t columns = m_level.GetColumns();
    const int32_t rows = m_level.GetRows();
    if (!m_level.GetTile(fromX, fromY) || !m_level.GetTile(toX, toY)) return false;
    std::vector<int32_t> cameFrom(static_cast<size_t>(columns * rows), -2);
    const auto index = [columns](int32_t x, int32_t y) { return static_cast<size_t>(y * columns + x); };
    std::deque<std::pair<int32_t, int32_t>> open;
    open.push_back({fromX, fromY});
    cameFrom[index(fromX, fromY)] = -1;
    static const int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        if (x == toX && y == toY) break;
        for (const auto& step : kSteps) {
            const int32_t nx = x + step[0];
            const int32_t ny = y + step[1];
            wvh::WVHTile* tile = m_level.GetTile(nx, ny);
            if (!tile || !tile->IsWalkable() || tile->m_blocked || cameFrom[index(nx, ny)] != -2) continue;
            cameFrom[index(nx, ny)] = static_cast<int32_t>(index(x, y));
            open.push_back({nx, ny});
        }
    }
    if (cameFrom[index(toX, toY)] == -2) return false;
    for (int32_t at = static_cast<int32_t>(index(toX, toY)); at != -1; at = cameFrom[static_cast<size_t>(at)])
        m_steps.push_back({at % columns, at / columns});
    std::reverse(m_steps.begin(), m_steps.end());
    return true;
}

wvh::WVHTile* StandInPath::GetCurrentTile() {
    int32_t x = 0;
    int32_t y = 0;
    return GetCurrentTilePosition(x, y) ? m_level.GetTile(x, y) : nullptr;
}

bool StandInPath::GetCurrentTilePosition(int32_t& x, int32_t& y) const {
    if (m_index >= m_steps.size()) return false;
    x = m_steps[m_index].first;
    y = m_steps[m_index].second;
    return true;
}

void StandInPath::Advance() {
    if (wvh::WVHTile* left = GetCurrentTile()) left->m_occupancy -= 1.0f;
    ++m_index;
    if (wvh::WVHTile* entered = GetCurrentTile()) entered->m_occupancy += 1.0f;
}

bool StandInPath::SolveAgain() {
    int32_t x = 0;
    int32_t y = 0;
    if (!GetCurrentTilePosition(x, y)) return false;
    return Solve(x, y, m_goalX, m_goalY);
}

wvh::WVHTilePath* StandInGraph::NewPath() {
    m_paths.push_back(std::make_unique<StandInPath>(m_level));
    return m_paths.back().get();
}

void StandInGraph::ReleasePath(wvh::WVHTilePath* path) {
    m_paths.erase(std::remove_if(m_paths.begin(), m_paths.end(),
                                 [path](const std::unique_ptr<StandInPath>& held) { return held.get() == path; }),
                  m_paths.end());
}

void StandInGraph::ReplanAll() {
    for (const auto& path : m_paths) path->SolveAgain();
}

// ---- Level --------------------------------------------------------------------------------

StandInLevel::StandInLevel() : m_graph(std::make_unique<StandInGraph>(*this)) {}

StandInLevel::~StandInLevel() { m_objects.Clear(); }

void StandInLevel::SetGrid(const math::Vec2& origin, float tileWidth, float tileHeight) {
    m_gridOrigin = origin;
    m_tileWidth = tileWidth;
    m_tileHeight = tileHeight;
}

bool StandInLevel::LoadLayout(const std::string& path) {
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
    reader.ReadString("Stage", m_stageName, "");
    std::string text;
    reader.ReadString("Tiles", text, "");
    std::vector<std::string> rows;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('|', start), text.size());
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (rows.empty()) return false;
    m_rows = static_cast<int32_t>(rows.size());
    m_columns = static_cast<int32_t>(rows[0].size());
    m_tiles.assign(static_cast<size_t>(m_rows * m_columns), wvh::WVHTile());
    for (int32_t row = 0; row < m_rows; ++row) {
        for (int32_t column = 0; column < m_columns && column < static_cast<int32_t>(rows[row].size()); ++column) {
            wvh::WVHTile& tile = m_tiles[static_cast<size_t>(row * m_columns + column)];
            const char c = rows[row][column];
            tile.m_blocked = c == 'x';
            tile.m_walkCost = c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 1.0f;
        }
    }
    ReadWaypoints(reader);
    return true;
}

void StandInLevel::ReadWaypoints(script::ReadLua& reader) {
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
            if (kind < 0) continue;
            m_waypointStore.push_back(std::make_unique<StandInWaypoint>(*this, x, y, number, kind));
            m_waypoints[kind].push_back(m_waypointStore.back().get());
        } while (reader.NextTableElement());
        reader.EndTableIteration();
    }
    reader.EndTable();
}

void StandInLevel::GetQueueDirection(int32_t& dx, int32_t& dy) const {
    dx = dy = 0;
    const int32_t hash = HashedNameKey(m_queueDir);
    if (hash == HashedNameKey("down"))
        dy = 1;
    else if (hash == HashedNameKey("left"))
        dx = -1;
    else if (hash == HashedNameKey("right"))
        dx = 1;
    else
        dy = -1;
}

void StandInLevel::AddObject(wvh::WVHObj* object) { m_objects.Add(object); }

void StandInLevel::Update(float dt) {
    std::vector<wvh::WVHObj*> leaving;
    for (wvh::WVHObj* object : m_objects)
        if (object->IsRemoveRequested() && object->CanRemove()) leaving.push_back(object);
    for (wvh::WVHObj* object : leaving) m_objects.Remove(object, true);
    m_objects.BeginWalk();
    for (size_t i = m_objects.Count(); i > 0; --i) m_objects.At(i - 1)->Tick(dt);
    m_objects.Flush();
}

void StandInLevel::Pause() {
    for (wvh::WVHObj* object : m_objects) object->Pause();
    m_paused = true;
}

void StandInLevel::Resume() {
    for (wvh::WVHObj* object : m_objects) object->Resume();
    m_paused = false;
}

wvh::WVHActor* StandInLevel::FindActor(const std::string& name, bool create) {
    const int32_t hash = HashedNameKey(name);
    for (wvh::WVHObj* object : m_objects) {
        auto* actor = dynamic_cast<wvh::WVHActor*>(object);
        if (actor && !actor->IsRemoveRequested() && HashedNameKey(actor->GetDataName()) == hash) return actor;
    }
    if (!create) return nullptr;
    wvh::WVHObj* made = wvh::WVHObj::CreateFromName("ACTOR", this, name);
    auto* actor = dynamic_cast<wvh::WVHActor*>(made);
    if (!actor) {
        delete made;
        return nullptr;
    }
    AddObject(actor);
    return actor;
}

wvh::WVHObj* StandInLevel::FindObjectByName(const std::string& name) {
    const int32_t hash = HashedNameKey(name);
    for (size_t i = m_objects.Count(); i > 0; --i)
        if (HashedNameKey(m_objects.At(i - 1)->GetDataName()) == hash) return m_objects.At(i - 1);
    return nullptr;
}

void StandInLevel::FindObjectsByName(const std::string& name, std::vector<wvh::WVHObj*>& out) {
    for (wvh::WVHObj* object : m_objects)
        if (object->GetDataName() == name) out.push_back(object);
}

wvh::WVHTile* StandInLevel::GetTile(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return nullptr;
    return &m_tiles[static_cast<size_t>(y * m_columns + x)];
}

wvh::WVHWPList* StandInLevel::GetWaypoints(const std::string& kind) {
    const int32_t number = WaypointKind(kind);
    return number < 0 ? nullptr : &m_waypoints[number];
}

wvh::WVHWP* StandInLevel::FindQueueSpot(const std::string& kind, bool openOnly) {
    (void)kind;  // the stand-in's queue spots are all of one kind
    wvh::WVHWP* best = nullptr;
    for (wvh::WVHWP* spot : m_waypoints[wvh::WVHWP::kQueueSpot])
        if (!best || spot->GetQueueLength() < best->GetQueueLength()) best = spot;
    if (best && openOnly && best->GetQueueLength() >= m_maxQueue) return nullptr;
    return best;
}

void StandInLevel::JoinSync(const std::string& name, int32_t expected) {
    const int32_t hash = HashedNameKey(name);
    const auto found = m_syncs.find(hash);
    if (found != m_syncs.end()) {
        ++found->second.arrivals;
        return;
    }
    m_syncs[hash] = Sync{1, expected};
}

bool StandInLevel::CheckSync(const std::string& name) {
    const auto found = m_syncs.find(HashedNameKey(name));
    if (found == m_syncs.end()) return true;
    if (found->second.arrivals < found->second.expected) return false;
    m_syncs.erase(found);
    return true;
}

void StandInLevel::SetFlag(const std::string& flag, int32_t value) {
    const int32_t hash = HashedNameKey(flag);
    const auto found = std::find(m_flags.begin(), m_flags.end(), hash);
    if (value == 1 && found == m_flags.end()) m_flags.push_back(hash);
    if (value == 0 && found != m_flags.end()) m_flags.erase(found);
}

bool StandInLevel::HasFlag(const std::string& flag) const {
    return std::find(m_flags.begin(), m_flags.end(), HashedNameKey(flag)) != m_flags.end();
}

bool StandInLevel::CompareInteger(int32_t a, int32_t b, const std::string& op) {
    if (op == "!=") return a != b;
    if (op == "=") return a == b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    LOG_BADDATA << "Unknown comparator " << op << " used.";
    return false;
}

bool StandInLevel::EvaluateVariable(const std::string& variable, const std::string&, const std::string&) {
    if (variable.empty()) {
        LOG_BADDATA << "Eval variable is blank! Returning false.";
        return false;
    }
    if (variable != "score" && variable != "time_percent" && variable != "inventory_full" &&
        variable != "!inventory_full")
        LOG_BADDATA << "Unknown variable " << variable << " used in evaluation.";
    return false;
}

bool StandInLevel::EvaluateBinaryCondition(const KeyedName& condition) {
    const int32_t kind = condition.name.hash;
    if (kind == -1) return false;
    if (kind == HashedNameKey("EXIST")) return FindObjectByName(condition.key) != nullptr;
    if (kind == HashedNameKey("NOT_EXIST")) return FindObjectByName(condition.key) == nullptr;
    if (kind == HashedNameKey("FLAG")) return HasFlag(condition.key);
    if (kind == HashedNameKey("NOT_FLAG")) return !HasFlag(condition.key);
    LOG_BADDATA << "Invalid conditional logic: " << condition.name.name;
    return false;
}

void StandInLevel::AddClickWait(wvh::WVHAction* action, const std::string& objectName) {
    m_clickWaits.push_back({action, HashedNameKey(objectName)});
}

void StandInLevel::AddClickWatch(void* userData, ClickWatch callback, const std::string& objectName) {
    m_clickWatches.push_back({userData, callback, HashedNameKey(objectName)});
}

bool StandInLevel::SetStage(const std::string& stage) {
    m_stageName = stage;
    return true;
}

}  // namespace testsupport
