#pragma once
// wvh::WVHGraph and wvh::WVHTilePath: the level's tile grid as a graph for the A* solver (each
// tile a state, its four walkable neighbours the edges, a bend costing extra), and one walking
// actor's route over it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/vector.h"
#include "wvh/level/path/path_solver.h"
#include "wvh/objects/neighbours/wvh_graph_base.h"

namespace wvh {

class WVHGraph;
class WVHLevelBase;
class WVHTileBase;

class WVHTilePath : public WVHTilePathBase {
public:
    explicit WVHTilePath(WVHGraph* graph);
    ~WVHTilePath() override;

    bool Solve(WVHTileBase* start, WVHTileBase* goal) override;
    bool SolveXY(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) override;
    WVHTileBase* GetCurrentTile() override;
    void Advance() override;
    void DrawDebug(const math::Vec2& camera, float zoom) override;

    const std::vector<WVHTileBase*>& GetTiles() const { return m_tiles; }
    WVHTileBase* GetGoal() const { return m_goal; }

private:
    friend class WVHGraph;
    WVHGraph* m_graph;
    std::vector<WVHTileBase*> m_tiles;
    int32_t m_index = 0;
    WVHTileBase* m_goal = nullptr;
};

class WVHGraph : public micropather::Graph, public WVHGraphBase {
public:
    // A graph over the level's grid of that size (tiles through WVHLevelBase::GetTile).
    WVHGraph(WVHLevelBase* level, int32_t width, int32_t height);
    ~WVHGraph() override;

    WVHTilePathBase* CreatePath() override;
    void DestroyPath(WVHTilePathBase* path) override;
    void ResolveAllPaths() override;

    // The grid was rebuilt: the live paths of the old graph move here, emptied (no tiles, no
    // goal, index 0), so walking actions that hold them end their walk and can still destroy
    // them.
    void AdoptPaths(WVHGraph& old);

    float EstimateCost(void* stateA, void* stateB) override;
    void GetNeighbours(void* state, std::vector<micropather::Neighbour>* neighbours) override;
    float GetTurnCost(void* node, void* parent, void* grandparent) override;
    void DrawDebug(const math::Vec2& camera, float zoom);

    WVHLevelBase* GetLevel() const { return m_level; }
    size_t CountPaths() const { return m_paths.size(); }

private:
    WVHLevelBase* m_level;
    int32_t m_width;
    int32_t m_height;
    std::vector<std::unique_ptr<WVHTilePath>> m_paths;
};

}  // namespace wvh
