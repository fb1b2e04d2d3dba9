// The tile graph and its paths on the stand-in level's grid: routes and their costs with the
// real solver, the closest-tile fallback, the walking cursor, re-solving after the grid
// changed, the path pool, the route drawing, and a grid rebuild under a live walk.
#include "wvh/level/path/wvh_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time/clock.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_goto.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace {

using Cell = std::pair<int32_t, int32_t>;
using Route = std::vector<Cell>;
using wvh::WVHGraph;
using wvh::WVHTileBase;
using wvh::WVHTilePath;

constexpr const char* kOpenFloor = "11111|11111|11111|11111|11111";
constexpr const char* kWallColumn = "11011|11011|11011|11011|11011";

// The stand-in level, answering a graph that the test sets as the level's graph.
class GraphLevel : public testsupport::StandInLevel {
public:
    wvh::WVHGraphBase* GetGraph() const override { return m_tileGraph; }
    void SetTileGraph(WVHGraph* graph) { m_tileGraph = graph; }

private:
    WVHGraph* m_tileGraph = nullptr;
};

class TileGraphTest : public ::testing::Test {
protected:
    // A 5 x 5 grid from the stand-in's layout text (a digit per tile: its walk cost).
    void Load(const char* tiles) {
        const std::string layout = m_folder.Write(
            "layout.lua", std::string("Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                                      "Tiles = \"") + tiles + "\" }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
        m_Graph = std::make_unique<WVHGraph>(&m_Level, m_Level.GetColumns(), m_Level.GetRows());
        m_Level.SetTileGraph(m_Graph.get());
    }

    WVHTilePath* NewPath() { return static_cast<WVHTilePath*>(m_Graph->CreatePath()); }
    WVHTileBase* Tile(int32_t column, int32_t row) { return m_Level.GetTile(column, row); }

    static Route Cells(const std::vector<WVHTileBase*>& tiles) {
        Route cells;
        for (const WVHTileBase* tile : tiles) cells.emplace_back(tile->GetColumn(), tile->GetRow());
        return cells;
    }

    // The cost of the best route as the solver reports it on this graph.
    float SolverCost(const Cell& from, const Cell& to) {
        micropather::PathSolver solver(m_Graph.get(), wvh::WVHLevel::kDefaultWidth * wvh::WVHLevel::kDefaultHeight);
        std::vector<void*> path;
        float cost = -1.0f;
        void* closest = nullptr;
        const int32_t result =
            solver.Solve(Tile(from.first, from.second), Tile(to.first, to.second), &path, &cost, &closest);
        EXPECT_EQ(result, micropather::SOLVE_FOUND);
        return cost;
    }

    testsupport::TempDir m_folder;
    GraphLevel m_Level;
    std::unique_ptr<WVHGraph> m_Graph;
};

TEST_F(TileGraphTest, RoutesOnAnOpenFloorGoStraightAsLongAsTheyCanAndChargeEachBend) {
    Load(kOpenFloor);
    struct Case {
        Cell from;
        Cell to;
        Route route;
        float cost;  // steps plus 2 per bend that is not at the last step
    };
    const Case cases[] = {
        {{0, 0}, {3, 2}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}, 7.0f},
        {{3, 2}, {0, 0}, {{3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}, 7.0f},
        {{0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 4.0f},
        {{4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}, {4, 1}}, 3.0f},
        {{1, 1}, {2, 1}, {{1, 1}, {2, 1}}, 1.0f},
        // Several one-bend routes tie at 10; ties going toward the goal pick this one.
        {{0, 4}, {4, 0}, {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 10.0f},
    };
    WVHTilePath* path = NewPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.first << ", " << c.from.second << ") to (" << c.to.first
                                        << ", " << c.to.second << ")");
        EXPECT_TRUE(path->SolveXY(c.from.first, c.from.second, c.to.first, c.to.second));
        EXPECT_EQ(Cells(path->GetTiles()), c.route);
        EXPECT_EQ(path->GetGoal(), Tile(c.to.first, c.to.second));
        EXPECT_EQ(path->GetCurrentTile(), Tile(c.from.first, c.from.second));
        EXPECT_FLOAT_EQ(SolverCost(c.from, c.to), c.cost);
    }
}

TEST_F(TileGraphTest, NeighboursComeUpLeftRightDownAtTheirOwnWalkCost) {
    Load("11111|01911|11111|11111|11111");
    std::vector<micropather::Neighbour> neighbours;
    m_Graph->GetNeighbours(Tile(1, 1), &neighbours);
    // (0, 1) has walk cost 0: no edge.
    ASSERT_EQ(neighbours.size(), 3u);
    EXPECT_EQ(neighbours[0].state, Tile(1, 0));
    EXPECT_EQ(neighbours[0].cost, 1.0f);
    EXPECT_EQ(neighbours[1].state, Tile(2, 1));
    EXPECT_EQ(neighbours[1].cost, 9.0f);
    EXPECT_EQ(neighbours[2].state, Tile(1, 2));

    // The grid's corner: nothing outside the grid.
    neighbours.clear();
    m_Graph->GetNeighbours(Tile(4, 4), &neighbours);
    ASSERT_EQ(neighbours.size(), 2u);
    EXPECT_EQ(neighbours[0].state, Tile(4, 3));
    EXPECT_EQ(neighbours[1].state, Tile(3, 4));

    EXPECT_EQ(m_Graph->EstimateCost(Tile(4, 0), Tile(1, 3)), 6.0f);
    EXPECT_EQ(m_Graph->EstimateCost(Tile(1, 3), Tile(4, 0)), 6.0f);
    // Node, parent, grandparent.
    EXPECT_EQ(m_Graph->GetTurnCost(Tile(2, 0), Tile(1, 0), Tile(0, 0)), 0.0f);
    EXPECT_EQ(m_Graph->GetTurnCost(Tile(1, 2), Tile(1, 1), Tile(1, 0)), 0.0f);
    EXPECT_EQ(m_Graph->GetTurnCost(Tile(1, 1), Tile(1, 0), Tile(0, 0)), 2.0f);

    // The straight line through the costly tile (10) loses to the way round it (4 steps and
    // one charged bend).
    WVHTilePath* path = NewPath();
    EXPECT_TRUE(path->SolveXY(1, 1, 3, 1));
    EXPECT_EQ(Cells(path->GetTiles()), (Route{{1, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}));
    EXPECT_FLOAT_EQ(SolverCost({1, 1}, {3, 1}), 6.0f);
}

TEST_F(TileGraphTest, AnUnreachableGoalGivesTheRouteToTheNearestReachableTile) {
    Load(kWallColumn);
    WVHTilePath* path = NewPath();
    EXPECT_FALSE(path->SolveXY(0, 2, 4, 2));
    EXPECT_EQ(Cells(path->GetTiles()), (Route{{0, 2}, {1, 2}}));
    // The goal asked for is kept: a re-solve after a gap opens reaches it.
    EXPECT_EQ(path->GetGoal(), Tile(4, 2));
    Tile(2, 4)->m_WalkCost = 1.0f;
    m_Graph->ResolveAllPaths();
    EXPECT_EQ(Cells(path->GetTiles()), (Route{{0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}}));

    // The start is the nearest tile it can reach, or it cannot move at all: an empty route.
    Load("10111|00111|11111|11111|11111");
    path = NewPath();
    EXPECT_FALSE(path->SolveXY(0, 0, 4, 4));
    EXPECT_TRUE(path->GetTiles().empty());
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
}

TEST_F(TileGraphTest, RequestsWithoutARouteLeaveAnEmptyList) {
    Load(kOpenFloor);
    struct Case {
        const char* what;
        Cell from;
        Cell to;
    };
    const Case cases[] = {
        {"start is goal", {2, 2}, {2, 2}},
        {"start left of the grid", {-1, 0}, {2, 2}},
        {"goal below the grid", {0, 0}, {0, 5}},
        {"goal right of the grid", {0, 0}, {5, 0}},
        {"both outside", {-3, 9}, {9, -3}},
    };
    WVHTilePath* path = NewPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A route from the previous request proves that the list is emptied.
        ASSERT_TRUE(path->SolveXY(0, 0, 1, 0));
        path->Advance();
        EXPECT_FALSE(path->SolveXY(c.from.first, c.from.second, c.to.first, c.to.second));
        EXPECT_TRUE(path->GetTiles().empty());
        EXPECT_EQ(path->GetIndex(), 0);
        EXPECT_EQ(path->GetCurrentTile(), nullptr);
    }
}

TEST_F(TileGraphTest, TheCursorWalksTheRouteAndFindsNothingPastItsEnd) {
    Load(kOpenFloor);
    WVHTilePath* path = NewPath();
    ASSERT_TRUE(path->SolveXY(0, 0, 2, 0));
    EXPECT_EQ(path->GetCurrentTile(), Tile(0, 0));
    path->Advance();
    EXPECT_EQ(path->GetCurrentTile(), Tile(1, 0));
    path->Advance();
    EXPECT_EQ(path->GetCurrentTile(), Tile(2, 0));
    path->Advance();
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
    path->Advance();
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
}

TEST_F(TileGraphTest, ResolveAllPathsTakesAChangedWalkCostIntoAccountForEveryLivePath) {
    Load(kOpenFloor);
    WVHTilePath* walking = NewPath();
    ASSERT_TRUE(walking->SolveXY(0, 0, 4, 0));
    walking->Advance();  // heading for (1, 0)
    WVHTilePath* waiting = NewPath();
    ASSERT_TRUE(waiting->SolveXY(2, 2, 2, 0));
    WVHTilePath* arrived = NewPath();
    ASSERT_TRUE(arrived->SolveXY(3, 3, 3, 4));
    arrived->Advance();
    arrived->Advance();

    // Each solver has cached (2, 1) and (2, 0) as walkable: only its reset lets the wall count.
    Tile(2, 0)->m_WalkCost = 0.0f;
    Tile(2, 1)->m_WalkCost = 0.0f;
    m_Graph->ResolveAllPaths();

    // From the current tile round the wall, the cursor back at its start.
    EXPECT_EQ(Cells(walking->GetTiles()), (Route{{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 1}, {4, 0}}));
    EXPECT_EQ(walking->GetCurrentTile(), Tile(1, 0));
    // The goal is a wall now: as near as it gets.
    EXPECT_EQ(Cells(waiting->GetTiles()), (Route{{2, 2}, {1, 2}, {1, 1}, {1, 0}}));
    EXPECT_EQ(waiting->GetGoal(), Tile(2, 0));
    // Past its end there is no current tile to solve from.
    EXPECT_TRUE(arrived->GetTiles().empty());

    // A cheaper tile draws the route back.
    Tile(2, 0)->m_WalkCost = 1.0f;
    Tile(2, 1)->m_WalkCost = 1.0f;
    m_Graph->ResolveAllPaths();
    EXPECT_EQ(Cells(walking->GetTiles()), (Route{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

// A walker takes the tile at the cursor as its next step and moves the cursor on, so while
// it walks its second-last step the cursor is on the goal. Another walk starting then
// re-solves every path: the last step must survive, or the walker stops a tile short (a
// customer beside the chair it was sent to, never sitting down).
TEST_F(TileGraphTest, ARePlanWhileTheLastStepIsAheadKeepsThatStep) {
    Load(kOpenFloor);
    WVHTilePath* path = NewPath();
    ASSERT_TRUE(path->SolveXY(0, 0, 2, 0));
    path->Advance();  // off the start
    ASSERT_EQ(path->GetCurrentTile(), Tile(1, 0));
    path->Advance();  // walking to (1, 0), the goal next
    ASSERT_EQ(path->GetCurrentTile(), Tile(2, 0));

    m_Graph->ResolveAllPaths();
    EXPECT_EQ(Cells(path->GetTiles()), (Route{{2, 0}}));
    EXPECT_EQ(path->GetCurrentTile(), Tile(2, 0));
    EXPECT_EQ(path->GetGoal(), Tile(2, 0));
    path->Advance();
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
    // A later re-plan, past the end, finds nothing more to walk.
    m_Graph->ResolveAllPaths();
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
}

TEST_F(TileGraphTest, ThePoolDestroysOnlyItsOwnPaths) {
    Load(kOpenFloor);
    WVHGraph other(&m_Level, 5, 5);
    wvh::WVHTilePathBase* foreign = other.CreatePath();
    wvh::WVHTilePathBase* first = m_Graph->CreatePath();
    wvh::WVHTilePathBase* second = m_Graph->CreatePath();
    ASSERT_EQ(m_Graph->CountPaths(), 2u);

    m_Graph->DestroyPath(foreign);
    m_Graph->DestroyPath(nullptr);
    EXPECT_EQ(m_Graph->CountPaths(), 2u);
    EXPECT_EQ(other.CountPaths(), 1u);
    EXPECT_TRUE(foreign->SolveXY(0, 0, 1, 0));

    m_Graph->DestroyPath(first);
    EXPECT_EQ(m_Graph->CountPaths(), 1u);
    m_Graph->DestroyPath(first);  // already gone
    EXPECT_EQ(m_Graph->CountPaths(), 1u);
    EXPECT_TRUE(second->SolveXY(0, 0, 1, 0));
    m_Graph->DestroyPath(second);
    EXPECT_EQ(m_Graph->CountPaths(), 0u);
}

TEST_F(TileGraphTest, ARouteIsDrawnAsRedLinesBetweenTileCentresThroughCameraAndZoom) {
    Load(kOpenFloor);
    testsupport::ScopedRecordingGraphics gfx;
    gfx->SetResolution(1000, 1000);
    dd::Manager::Instance().Flush();  // whatever an earlier test left queued

    WVHTilePath* path = NewPath();
    ASSERT_TRUE(path->SolveXY(0, 0, 1, 1));  // (0, 0), (1, 0), (1, 1)
    path->DrawDebug(math::Vec2(0.05f, 0.1f), 2.0f);
    gfx->ClearRecord();
    dd::Manager::Instance().Flush();

    std::vector<graphics::Vertex2D> vertices;
    for (const auto& draw : gfx->Draws()) vertices.insert(vertices.end(), draw.vertices.begin(), draw.vertices.end());
    // Tile centres: origin (0.1, 0.2) + (0.05, 0.04) x (column + 0.5, row + 0.5), less the
    // camera, twice: (0, 0) at (0.15, 0.24), (1, 0) at (0.25, 0.24), (1, 1) at (0.25, 0.32).
    const float expected[4][2] = {{150.0f, 240.0f}, {250.0f, 240.0f}, {250.0f, 240.0f}, {250.0f, 320.0f}};
    ASSERT_EQ(vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(vertices[i].x, expected[i][0], 0.01f) << i;
        EXPECT_NEAR(vertices[i].y, expected[i][1], 0.01f) << i;
        EXPECT_EQ(vertices[i].colour, 0xFFFF0000u) << i;
    }

    // One tile, or none, is no line.
    ASSERT_FALSE(path->SolveXY(2, 2, 2, 2));
    path->DrawDebug(math::Vec2(0.0f, 0.0f), 1.0f);
    gfx->ClearRecord();
    dd::Manager::Instance().Flush();
    EXPECT_TRUE(gfx->Draws().empty());
}

// A walking actor on the level's graph while the grid is rebuilt under it: the level's new
// graph adopts the old one's paths before the old one is deleted.
TEST_F(TileGraphTest, AGridRebuildUnderALiveWalkEndsTheWalkAndKeepsItsPathDestroyable) {
    Load(kOpenFloor);
    double now = 10.0;
    util::Clock::Instance().SetTimeSource([&now] { return now; });
    auto actor = std::make_unique<wvh::WVHActor>(&m_Level);
    actor->SetTilePosition(0, 0);
    auto walk = std::make_unique<wvh::WVHGoPos>(actor.get());
    ASSERT_TRUE(walk->Init("4, 0", nullptr));
    walk->OnStart();
    ASSERT_TRUE(walk->HasPath());
    ASSERT_EQ(m_Graph->CountPaths(), 1u);
    auto* path = static_cast<WVHTilePath*>(m_Graph->CreatePath());  // a second live path
    ASSERT_TRUE(path->SolveXY(4, 4, 0, 4));
    path->Advance();

    // One tile walked (a step takes 1 s at walk speed 1).
    for (int i = 0; i < 25; ++i) {
        now += 0.05;
        walk->Tick(0.05f);
    }
    ASSERT_FALSE(walk->IsDone());
    EXPECT_EQ(walk->GetNextX(), 2);

    auto rebuilt = std::make_unique<WVHGraph>(&m_Level, 5, 5);
    rebuilt->AdoptPaths(*m_Graph);
    EXPECT_EQ(m_Graph->CountPaths(), 0u);
    m_Graph.reset();
    m_Level.SetTileGraph(rebuilt.get());
    ASSERT_EQ(rebuilt->CountPaths(), 2u);
    EXPECT_TRUE(path->GetTiles().empty());
    EXPECT_EQ(path->GetGoal(), nullptr);
    EXPECT_EQ(path->GetIndex(), 0);
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
    EXPECT_EQ(path->GetGraph(), rebuilt.get());
    // Re-solving leaves adopted paths empty; a new request works on the new graph.
    rebuilt->ResolveAllPaths();
    EXPECT_TRUE(path->GetTiles().empty());
    EXPECT_TRUE(path->SolveXY(0, 0, 0, 2));
    EXPECT_EQ(Cells(path->GetTiles()), (Route{{0, 0}, {0, 1}, {0, 2}}));

    // The step under way ends on its tile, and the walk is over.
    for (int i = 0; i < 25 && !walk->IsDone(); ++i) {
        now += 0.05;
        walk->Tick(0.05f);
    }
    EXPECT_TRUE(walk->IsDone());
    EXPECT_EQ(actor->GetTileX(), 2);
    EXPECT_EQ(actor->GetTileY(), 0);

    walk.reset();  // gives its path back to the level's graph
    EXPECT_EQ(rebuilt->CountPaths(), 1u);
    rebuilt->DestroyPath(path);
    EXPECT_EQ(rebuilt->CountPaths(), 0u);
    actor.reset();
    util::Clock::Instance().SetTimeSource({});
}

}  // namespace
