#include "wvh/level/path/wvh_graph.h"

#include <cstdlib>
#include <utility>

#include "engine/graphics/debugdraw/dd_manager.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"

namespace wvh {

namespace {

constexpr uint32_t kRouteColour = 0xFFFF0000;     // opaque red
constexpr uint32_t kWalkableColour = 0x4000FF00;  // faint green outline
constexpr uint32_t kWallColour = 0x80FF0000;      // translucent red fill

WVHTileBase* TileOf(void* state) { return static_cast<WVHTileBase*>(state); }

// The tile's centre on screen.
math::Vec2 TileCentre(const WVHLevelBase& level, const WVHTileBase& tile, const math::Vec2& camera, float zoom) {
    const TileScreenRect rect = GetTileScreenRect(level, tile.GetColumn(), tile.GetRow(), camera, zoom);
    return rect.corner + rect.size * 0.5f;
}

}  // namespace

// ---- Path -----------------------------------------------------------------------------------

WVHTilePath::WVHTilePath(WVHGraph* graph) : m_Graph(graph), m_Solver(MakeSolver(graph)) {}

WVHTilePath::~WVHTilePath() = default;

// Nodes per block: the level's default grid, whatever the grid's size. Ties go toward the goal:
// the shop's open floor has many routes of one cost, and a search that fills the rectangle
// between start and goal before reaching it costs several times one that walks straight on.
std::unique_ptr<micropather::PathSolver> WVHTilePath::MakeSolver(WVHGraph* graph) {
    return std::make_unique<micropather::PathSolver>(graph, WVHLevel::kDefaultWidth * WVHLevel::kDefaultHeight,
                                                     micropather::OpenListKind::GOAL_FIRST_HEAP);
}

bool WVHTilePath::Solve(WVHTileBase* start, WVHTileBase* goal) {
    m_Tiles.clear();
    m_Index = 0;
    if (!start || !goal) return false;
    m_Goal = goal;
    WVHTileBase* closest = nullptr;
    if (SearchInto(start, goal, &closest)) return true;
    // Out of reach: walk as near as the grid allows. The closest tile may be the start
    // itself, which leaves the route empty.
    if (closest) SearchInto(start, closest, nullptr);
    return false;
}

bool WVHTilePath::SearchInto(WVHTileBase* start, WVHTileBase* goal, WVHTileBase** closest) {
    m_States.clear();
    float cost = 0.0f;
    void* nearest = nullptr;
    const int32_t result = m_Solver->Solve(start, goal, &m_States, &cost, &nearest);
    if (result == micropather::SOLVE_NO_PATH && closest) *closest = TileOf(nearest);
    if (result != micropather::SOLVE_FOUND) return false;
    m_Tiles.reserve(m_States.size());
    for (void* state : m_States) m_Tiles.push_back(TileOf(state));
    return true;
}

bool WVHTilePath::SolveXY(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
    WVHLevelBase* level = m_Graph->GetLevel();
    return Solve(level->GetTile(startX, startY), level->GetTile(goalX, goalY));
}

WVHTileBase* WVHTilePath::GetCurrentTile() {
    return m_Index >= 0 && m_Index < static_cast<int32_t>(m_Tiles.size()) ? m_Tiles[static_cast<size_t>(m_Index)]
                                                                          : nullptr;
}

void WVHTilePath::Advance() { ++m_Index; }

void WVHTilePath::DrawDebug(const math::Vec2& camera, float zoom) {
    const WVHLevelBase& level = *m_Graph->GetLevel();
    dd::Manager& draw = dd::Manager::Instance();
    for (size_t i = 1; i < m_Tiles.size(); ++i) {
        draw.AddLine2D(TileCentre(level, *m_Tiles[i - 1], camera, zoom), TileCentre(level, *m_Tiles[i], camera, zoom),
                       kRouteColour);
    }
}

void WVHTilePath::EmptyFor(WVHGraph* graph) {
    m_Graph = graph;
    m_Solver = MakeSolver(graph);
    m_Tiles.clear();
    m_States.clear();
    m_Index = 0;
    m_Goal = nullptr;
}

// ---- Graph ----------------------------------------------------------------------------------

WVHGraph::WVHGraph(WVHLevelBase* level, int32_t width, int32_t height)
    : m_Level(level), m_Width(width), m_Height(height) {}

WVHGraph::~WVHGraph() = default;

WVHTilePathBase* WVHGraph::CreatePath() {
    m_Paths.push_back(std::make_unique<WVHTilePath>(this));
    return m_Paths.back().get();
}

void WVHGraph::DestroyPath(WVHTilePathBase* path) {
    for (size_t i = 0; i < m_Paths.size(); ++i) {
        if (m_Paths[i].get() == path) {
            m_Paths.erase(m_Paths.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void WVHGraph::ResolveAllPaths() {
    for (const std::unique_ptr<WVHTilePath>& path : m_Paths) {
        path->m_Solver->Reset();
        WVHTileBase* current = path->GetCurrentTile();
        // A walker whose next step is its goal still has to take that step. Solved, a start
        // equal to the goal leaves no route, and the walk would end a tile short of its goal.
        if (current && current == path->m_Goal) {
            path->m_Tiles.assign(1, current);
            path->m_Index = 0;
            continue;
        }
        path->Solve(current, path->m_Goal);
    }
}

void WVHGraph::AdoptPaths(WVHGraph& old) {
    if (&old == this) return;
    m_Paths.reserve(m_Paths.size() + old.m_Paths.size());
    for (std::unique_ptr<WVHTilePath>& path : old.m_Paths) {
        // The old tiles are about to go: nothing of the old route or its search survives.
        path->EmptyFor(this);
        m_Paths.push_back(std::move(path));
    }
    old.m_Paths.clear();
}

float WVHGraph::EstimateCost(void* stateA, void* stateB) {
    const WVHTileBase* a = TileOf(stateA);
    const WVHTileBase* b = TileOf(stateB);
    return static_cast<float>(std::abs(a->GetColumn() - b->GetColumn()) + std::abs(a->GetRow() - b->GetRow()));
}

void WVHGraph::GetNeighbours(void* state, std::vector<micropather::Neighbour>* neighbours) {
    const WVHTileBase* tile = TileOf(state);
    const int32_t column = tile->GetColumn();
    const int32_t row = tile->GetRow();
    // This order settles the ties between equally good routes.
    const int32_t candidates[4][2] = {{column, row - 1}, {column - 1, row}, {column + 1, row}, {column, row + 1}};
    for (const auto& at : candidates) {
        WVHTileBase* next = m_Level->GetTile(at[0], at[1]);
        if (next && next->IsWalkable()) neighbours->push_back({next, next->m_WalkCost});
    }
}

float WVHGraph::GetTurnCost(void* node, void* /*parent*/, void* grandparent) {
    const WVHTileBase* a = TileOf(node);
    const WVHTileBase* c = TileOf(grandparent);
    // Grandparent and node share a line exactly when the way runs straight through the parent.
    return a->GetColumn() == c->GetColumn() || a->GetRow() == c->GetRow() ? 0.0f : kBendCost;
}

void WVHGraph::DrawDebug(const math::Vec2& camera, float zoom) {
    dd::Manager& draw = dd::Manager::Instance();
    for (int32_t row = 0; row < m_Height; ++row) {
        for (int32_t column = 0; column < m_Width; ++column) {
            const WVHTileBase* tile = m_Level->GetTile(column, row);
            if (!tile) continue;
            const TileScreenRect rect = GetTileScreenRect(*m_Level, column, row, camera, zoom);
            const bool walkable = tile->IsWalkable();
            draw.AddBox2D(rect.corner, rect.corner + rect.size, walkable ? kWalkableColour : kWallColour, !walkable);
        }
    }
    for (const std::unique_ptr<WVHTilePath>& path : m_Paths) path->DrawDebug(camera, zoom);
}

}  // namespace wvh
