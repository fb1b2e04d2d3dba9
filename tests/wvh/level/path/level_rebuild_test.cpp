#include <gtest/gtest.h>

#include "wvh/level/path/wvh_graph.h"
#include "wvh/level/wvh_level.h"

namespace {

// A walk under way when the level's grid is rebuilt (a new level file, Clear, a temporary scene):
// its path survives on the new graph, emptied, so the walk ends where it stands and the walking
// action can still give the path back.
TEST(WVHLevelGridRebuild, LivePathsSurviveEmptiedOnTheNewGraph) {
    wvh::WVHLevel level;
    wvh::WVHGraph* before = level.GetTileGraph();
    ASSERT_NE(before, nullptr);
    auto* path = static_cast<wvh::WVHTilePath*>(before->CreatePath());
    path->SolveXY(0, 0, 5, 3);
    ASSERT_EQ(path->GetTiles().size(), 9u);
    path->Advance();
    ASSERT_NE(path->GetCurrentTile(), nullptr);

    ASSERT_TRUE(level.ResizeGrid(10, 8));
    wvh::WVHGraph* after = level.GetTileGraph();
    ASSERT_NE(after, before);
    EXPECT_EQ(after->CountPaths(), 1u);
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
    EXPECT_TRUE(path->GetTiles().empty());
    EXPECT_EQ(path->GetGoal(), nullptr);

    // The path works on the new grid and goes back to the graph that holds it.
    after->ResolveAllPaths();
    EXPECT_TRUE(path->SolveXY(0, 0, 9, 7));
    EXPECT_EQ(path->GetCurrentTile(), level.GetTile(0, 0));
    after->DestroyPath(path);
    EXPECT_EQ(after->CountPaths(), 0u);

    // A refused size keeps grid, graph and paths.
    auto* kept = after->CreatePath();
    EXPECT_FALSE(level.ResizeGrid(0, 8));
    EXPECT_EQ(level.GetTileGraph(), after);
    EXPECT_EQ(level.GetWidth(), 10);
    after->DestroyPath(kept);
}

}  // namespace
