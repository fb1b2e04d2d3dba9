// A* over the level's default 66 x 48 grid (walk cost 1, a bend costs 2), corner to corner:
// open floor, 25 % random walls, a serpentine maze that makes the route visit every row (the
// worst case: the Manhattan estimate points the wrong way most of the time) and a goal walled
// in. "Cold" solves right after a `Reset` (nodes and neighbour caches rebuilt); "warm" solves
// again on the nodes of the previous search. Each runs with the sorted open list and with the
// heap (identical searches). Time per solve; the medians are the figures.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/wvh/grid_graph.h"
#include "wvh/level/path/path_solver.h"

namespace {

constexpr int32_t kWidth = 66;
constexpr int32_t kHeight = 48;

enum Layout : int64_t { OPEN_FLOOR, RANDOM_WALLS, SERPENTINE, UNREACHABLE };

void BuildLayout(wvtest::GridGraph* graph, Layout layout) {
    if (layout == RANDOM_WALLS) {
        std::mt19937 random(66);
        std::uniform_int_distribution<int32_t> percent(0, 99);
        for (int32_t row = 0; row < kHeight; ++row) {
            for (int32_t column = 0; column < kWidth; ++column) {
                graph->SetWalkCost(column, row, percent(random) < 25 ? 0.0f : 1.0f);
            }
        }
        graph->SetWalkCost(0, 0, 1.0f);
        graph->SetWalkCost(kWidth - 1, kHeight - 1, 1.0f);
    } else if (layout == SERPENTINE) {
        // A wall on every odd row but the last, open at the right end and the left end in turn.
        for (int32_t row = 1; row < kHeight - 1; row += 2) {
            const int32_t gap = (row / 2) % 2 == 0 ? kWidth - 1 : 0;
            for (int32_t column = 0; column < kWidth; ++column) {
                graph->SetWalkCost(column, row, column == gap ? 1.0f : 0.0f);
            }
        }
    } else if (layout == UNREACHABLE) {
        graph->SetWalkCost(kWidth - 2, kHeight - 1, 0.0f);
        graph->SetWalkCost(kWidth - 1, kHeight - 2, 0.0f);
    }
}

void SolveCornerToCorner(benchmark::State& state, bool cold) {
    const auto layout = static_cast<Layout>(state.range(0));
    wvtest::GridGraph graph(kWidth, kHeight);
    BuildLayout(&graph, layout);
    const auto kind = static_cast<micropather::OpenListKind>(state.range(1));
    micropather::PathSolver solver(&graph, kWidth * kHeight, kind);
    void* start = graph.At(0, 0);
    void* goal = graph.At(kWidth - 1, kHeight - 1);
    std::vector<void*> path;
    path.reserve(kWidth * kHeight);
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

void BM_AStarCold(benchmark::State& state) { SolveCornerToCorner(state, true); }
void BM_AStarWarm(benchmark::State& state) { SolveCornerToCorner(state, false); }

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
