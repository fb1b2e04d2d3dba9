#pragma once
// wvh::WVHGraph and wvh::WVHTilePath: the level's tile grid as a graph for the A* solver (each
// tile a state, its four walkable neighbours the edges, a bend costing extra), and one walking
// actor's route over it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/vector.h"
#include "wvh/level/path/path_solver.h"
#include "wvh/objects/interfaces/wvh_graph_base.h"

namespace wvh {

class WVHGraph;
class WVHLevelBase;
class WVHTileBase;

// One walking actor's route: the solved tiles, start tile first, and a cursor on the tile the
// actor heads for. Made and owned by a WVHGraph; its solver keeps its search nodes between
// solves and is reset by WVHGraph::ResolveAllPaths.
class WVHTilePath : public WVHTilePathBase {
public:
    explicit WVHTilePath(WVHGraph* graph);
    ~WVHTilePath() override;

    // Empties the route and solves it again from start to goal. An unreachable goal gives the
    // route to the reachable tile nearest to it (by the graph's estimate); the goal kept for
    // ResolveAllPaths stays the one asked for. True only when the route ends at the goal; a
    // missing tile, start equal to goal or no route leave the list empty.
    bool Solve(WVHTileBase* start, WVHTileBase* goal) override;
    // Solve with the level's tiles at those places (none outside the grid).
    bool SolveXY(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) override;
    // The tile at the cursor; none when the cursor is off the list.
    WVHTileBase* GetCurrentTile() override;
    // Moves the cursor to the next tile.
    void Advance() override;
    // A red line from each tile's centre to the next one's, in screen units through the
    // camera (world units) and zoom.
    void DrawDebug(const math::Vec2& camera, float zoom) override;

    const std::vector<WVHTileBase*>& GetTiles() const { return m_Tiles; }
    WVHTileBase* GetGoal() const { return m_Goal; }
    int32_t GetIndex() const { return m_Index; }
    WVHGraph* GetGraph() const { return m_Graph; }

private:
    friend class WVHGraph;

    // The solver of one route over the graph.
    static std::unique_ptr<micropather::PathSolver> MakeSolver(WVHGraph* graph);
    // One search into m_Tiles; true when the solver found a route (closest is written when
    // the goal cannot be reached).
    bool SearchInto(WVHTileBase* start, WVHTileBase* goal, WVHTileBase** closest);
    // Back to a new path's state on the graph it now belongs to: no tiles, no goal, index 0,
    // a fresh solver over that graph.
    void EmptyFor(WVHGraph* graph);

    WVHGraph* m_Graph;
    std::unique_ptr<micropather::PathSolver> m_Solver;
    std::vector<WVHTileBase*> m_Tiles;
    std::vector<void*> m_States;  // the solver's answer, kept to spare allocations
    int32_t m_Index = 0;
    WVHTileBase* m_Goal = nullptr;
};

class WVHGraph : public micropather::Graph, public WVHGraphBase {
public:
    // A graph over the level's grid of that size (tiles through WVHLevelBase::GetTile).
    WVHGraph(WVHLevelBase* level, int32_t width, int32_t height);
    // Deletes every path it still holds (adopted paths have moved to their new graph).
    ~WVHGraph() override;
    WVHGraph(const WVHGraph&) = delete;
    WVHGraph& operator=(const WVHGraph&) = delete;

    WVHTilePathBase* CreatePath() override;
    void DestroyPath(WVHTilePathBase* path) override;
    // For each path in the order made: reset its solver, then solve from its current tile to
    // its goal; a path whose current tile is its goal keeps that one tile as its route.
    void ResolveAllPaths() override;

    // The grid was rebuilt: the live paths of the old graph move here, emptied (no tiles, no
    // goal, index 0, a fresh solver over this graph), so walking actions that hold them end
    // their walk and can still destroy them. The old graph is left without paths.
    void AdoptPaths(WVHGraph& old);

    // Manhattan distance between two tiles.
    float EstimateCost(void* stateA, void* stateB) override;
    // Up, left, right, down: each neighbour in the grid with a walk cost above 0, at that cost.
    void GetNeighbours(void* state, std::vector<micropather::Neighbour>* neighbours) override;
    // 0 on a straight line through the parent, kBendCost when the way bends there.
    float GetTurnCost(void* node, void* parent, void* grandparent) override;
    // An overview of the grid: walkable tiles outlined, the others filled, and every live
    // path's route.
    void DrawDebug(const math::Vec2& camera, float zoom);

    WVHLevelBase* GetLevel() const { return m_Level; }
    size_t CountPaths() const { return m_Paths.size(); }

    static constexpr float kBendCost = 2.0f;

private:
    WVHLevelBase* m_Level;
    int32_t m_Width;
    int32_t m_Height;
    std::vector<std::unique_ptr<WVHTilePath>> m_Paths;
};

}  // namespace wvh
