#include "wvh/level/path/wvh_graph.h"

// Placeholder bodies; the tile graph is being written.

namespace wvh {

WVHTilePath::WVHTilePath(WVHGraph* graph) : m_graph(graph) {}
WVHTilePath::~WVHTilePath() = default;
bool WVHTilePath::Solve(WVHTileBase*, WVHTileBase*) { return false; }
bool WVHTilePath::SolveXY(int32_t, int32_t, int32_t, int32_t) { return false; }
WVHTileBase* WVHTilePath::GetCurrentTile() {
    return m_index >= 0 && m_index < static_cast<int32_t>(m_tiles.size()) ? m_tiles[m_index] : nullptr;
}
void WVHTilePath::Advance() { ++m_index; }
void WVHTilePath::DrawDebug(const math::Vec2&, float) {}

WVHGraph::WVHGraph(WVHLevelBase* level, int32_t width, int32_t height)
    : m_level(level), m_width(width), m_height(height) {}
WVHGraph::~WVHGraph() = default;

WVHTilePathBase* WVHGraph::CreatePath() {
    m_paths.push_back(std::make_unique<WVHTilePath>(this));
    return m_paths.back().get();
}

void WVHGraph::DestroyPath(WVHTilePathBase* path) {
    for (size_t i = 0; i < m_paths.size(); ++i) {
        if (m_paths[i].get() == path) {
            m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void WVHGraph::ResolveAllPaths() {}
void WVHGraph::AdoptPaths(WVHGraph&) {}
float WVHGraph::EstimateCost(void*, void*) { return 0.0f; }
void WVHGraph::GetNeighbours(void*, std::vector<micropather::Neighbour>*) {}
float WVHGraph::GetTurnCost(void*, void*, void*) { return 0.0f; }
void WVHGraph::DrawDebug(const math::Vec2&, float) {}

}  // namespace wvh
