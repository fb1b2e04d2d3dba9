// A* over the level's default 66 x 48 grid (walk cost 1, a bend costs 2), corner to corner:
// open floor, 25 % random walls, a serpentine maze that makes the route visit every row and a
// goal walled in. "Cold" solves right after a `Reset` (nodes and neighbour caches rebuilt);
// "warm" solves again on the nodes of the previous search. Each runs with the sorted open list,
// the heap and the goal-first heap the level uses (identical path lengths). Time per solve; the
// medians are the figures.
//
// BM_AStarScaling: the same four layouts, cold, with the level's goal-first heap, on grids of
// 33 x 24 to 264 x 192 (the table of how a solve grows with the grid; "cells" says its size).
//
// BM_AStarLevel: the level's own graph (WVHGraph) on the demo's first shop (stage "STAGE_1",
// its tiles, walls and props as the game loads them), between the walkable tiles nearest two
// opposite corners, cold: each ResolveAllPaths resets the path's solver, as it does in a shop.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "tests/support/wvh/grid_graph.h"
#include "wvh/data/framework_tables.h"
#include "wvh/level/path/path_solver.h"
#include "wvh/level/path/wvh_graph.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"

namespace {

constexpr int32_t kWidth = 66;
constexpr int32_t kHeight = 48;

enum Layout : int64_t { OPEN_FLOOR, RANDOM_WALLS, SERPENTINE, UNREACHABLE };

void BuildLayout(wvtest::GridGraph* graph, Layout layout, int32_t width, int32_t height) {
    if (layout == RANDOM_WALLS) {
        std::mt19937 random(66);
        std::uniform_int_distribution<int32_t> percent(0, 99);
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                graph->SetWalkCost(column, row, percent(random) < 25 ? 0.0f : 1.0f);
            }
        }
        graph->SetWalkCost(0, 0, 1.0f);
        graph->SetWalkCost(width - 1, height - 1, 1.0f);
    } else if (layout == SERPENTINE) {
        // A wall on every odd row but the last, open at the right end and the left end in turn.
        for (int32_t row = 1; row < height - 1; row += 2) {
            const int32_t gap = (row / 2) % 2 == 0 ? width - 1 : 0;
            for (int32_t column = 0; column < width; ++column) {
                graph->SetWalkCost(column, row, column == gap ? 1.0f : 0.0f);
            }
        }
    } else if (layout == UNREACHABLE) {
        graph->SetWalkCost(width - 2, height - 1, 0.0f);
        graph->SetWalkCost(width - 1, height - 2, 0.0f);
    }
}

void SolveCornerToCorner(benchmark::State& state, Layout layout, micropather::OpenListKind kind, int32_t width,
                         int32_t height, bool cold) {
    wvtest::GridGraph graph(width, height);
    BuildLayout(&graph, layout, width, height);
    micropather::PathSolver solver(&graph, width * height, kind);
    void* start = graph.At(0, 0);
    void* goal = graph.At(width - 1, height - 1);
    std::vector<void*> path;
    path.reserve(static_cast<size_t>(width) * height);
    float cost = 0.0f;
    void* closest = nullptr;
    int32_t result = solver.Solve(start, goal, &path, &cost, &closest);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            solver.Reset();
            state.ResumeTiming();
        }
        path.clear();
        result = solver.Solve(start, goal, &path, &cost, &closest);
        benchmark::DoNotOptimize(result);
    }
    state.counters["found"] = result == micropather::SOLVE_FOUND ? 1 : 0;
    state.counters["steps"] = static_cast<double>(path.size());
    state.counters["cost"] = cost;
}

void SolveDefaultGrid(benchmark::State& state, bool cold) {
    SolveCornerToCorner(state, static_cast<Layout>(state.range(0)),
                        static_cast<micropather::OpenListKind>(state.range(1)), kWidth, kHeight, cold);
}

void BM_AStarCold(benchmark::State& state) { SolveDefaultGrid(state, true); }
void BM_AStarWarm(benchmark::State& state) { SolveDefaultGrid(state, false); }

// The grid sizes of the scaling table: half the default, the default and two doublings.
constexpr int32_t kScales[][2] = {{33, 24}, {66, 48}, {132, 96}, {264, 192}};

void BM_AStarScaling(benchmark::State& state) {
    const int32_t width = kScales[state.range(1)][0];
    const int32_t height = kScales[state.range(1)][1];
    SolveCornerToCorner(state, static_cast<Layout>(state.range(0)), micropather::OpenListKind::GOAL_FIRST_HEAP, width,
                        height, true);
    state.counters["cells"] = width * height;
}

// The walkable tile nearest the corner (x, y) of the level's grid, by Manhattan distance.
wvh::WVHTileBase* WalkableNear(wvh::WVHLevel& level, int32_t x, int32_t y) {
    wvh::WVHTileBase* best = nullptr;
    int32_t bestDistance = 0;
    for (int32_t row = 0; row < level.GetHeight(); ++row) {
        for (int32_t column = 0; column < level.GetWidth(); ++column) {
            wvh::WVHTileBase* tile = level.GetTile(column, row);
            if (!tile || !tile->IsWalkable()) continue;
            const int32_t distance = std::abs(column - x) + std::abs(row - y);
            if (!best || distance < bestDistance) {
                best = tile;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void BM_AStarLevel(benchmark::State& state) {
    if (chdir(WV_DEMO_DATA_DIR) != 0) {
        state.SkipWithError("no demo data folder");
        return;
    }
    wvh::ReloadFrameworkTables();
    auto level = std::make_unique<wvh::WVHLevel>();
    if (!level->SetStage("STAGE_1")) {
        state.SkipWithError("stage 'STAGE_1' did not load");
        return;
    }
    auto* graph = dynamic_cast<wvh::WVHGraph*>(level->GetGraph());
    wvh::WVHTileBase* from = WalkableNear(*level, 0, 0);
    wvh::WVHTileBase* to = WalkableNear(*level, level->GetWidth() - 1, level->GetHeight() - 1);
    if (!graph || !from || !to) {
        state.SkipWithError("the level has no graph or no walkable tiles");
        return;
    }
    auto* path = static_cast<wvh::WVHTilePath*>(graph->CreatePath());
    const bool reached = path->Solve(from, to);
    for (auto _ : state) {
        graph->ResolveAllPaths();
        benchmark::ClobberMemory();
    }
    state.counters["reached"] = reached ? 1 : 0;
    state.counters["tiles"] = static_cast<double>(path->GetTiles().size());
    state.counters["cells"] = level->GetWidth() * level->GetHeight();
    graph->DestroyPath(path);
}

void Layouts(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"layout", "list"});
    for (int64_t layout : {OPEN_FLOOR, RANDOM_WALLS, SERPENTINE, UNREACHABLE}) {
        for (int64_t list : {0, 1, 2}) {
            bench->Args({layout, list});
        }
    }
    bench->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

}  // namespace

// layout: 0 open floor, 1 random walls, 2 serpentine, 3 unreachable goal; list: 0 sorted list,
// 1 heap, 2 goal-first heap (the level's).
BENCHMARK(BM_AStarCold)->Apply(Layouts);
BENCHMARK(BM_AStarWarm)->Apply(Layouts);
// layout as above; size: 0 33 x 24, 1 66 x 48, 2 132 x 96, 3 264 x 192.
BENCHMARK(BM_AStarScaling)
    ->ArgNames({"layout", "size"})
    ->ArgsProduct({{OPEN_FLOOR, RANDOM_WALLS, SERPENTINE, UNREACHABLE}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AStarLevel)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
