// ResolveAllPaths on the level's default 66 x 48 grid with 20 % random walls, for 5, 10, 25
// and 50 live paths (the stand-in level holds the tiles). Every path goes between two walkable
// tiles at least 40 steps apart (Manhattan); some goals are walled in, so those paths take the
// closest-tile fallback's second search, as they would in a shop. Each ResolveAllPaths resets
// every path's solver, so every search is cold. Time per ResolveAllPaths; the medians are the
// figures; "paths_per_s" gives the paths solved per second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/wvh/stand_in_level.h"
#include "wvh/level/path/wvh_graph.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"

namespace {

constexpr int32_t kWidth = 66;
constexpr int32_t kHeight = 48;
constexpr int32_t kMinDistance = 40;

// The layout rows ('1' walkable, '0' a wall), the same for every run.
std::string WallRows() {
    std::mt19937 random(48);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    std::string rows;
    for (int32_t row = 0; row < kHeight; ++row) {
        if (row) rows += '|';
        for (int32_t column = 0; column < kWidth; ++column) rows += percent(random) < 20 ? '0' : '1';
    }
    return rows;
}

std::string WriteLayout() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("wv_tile_paths_bench_" + std::to_string(getpid()) + ".lua");
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fprintf(file, "Layout = { OriginX = 0, OriginY = 0, TileWidth = %.6f, TileHeight = %.6f, Tiles = '%s' }\n",
                     1.0 / kWidth, 1.0 / kHeight, WallRows().c_str());
        std::fclose(file);
    }
    return path.string();
}

struct Endpoints {
    int32_t fromX, fromY, toX, toY;
};

// Pairs of walkable tiles far apart, the same for every run.
std::vector<Endpoints> PickEndpoints(testsupport::StandInLevel& level, int32_t count) {
    std::mt19937 random(static_cast<uint32_t>(count));
    std::uniform_int_distribution<int32_t> column(0, kWidth - 1);
    std::uniform_int_distribution<int32_t> row(0, kHeight - 1);
    std::vector<Endpoints> picked;
    while (static_cast<int32_t>(picked.size()) < count) {
        const Endpoints e{column(random), row(random), column(random), row(random)};
        if (std::abs(e.fromX - e.toX) + std::abs(e.fromY - e.toY) < kMinDistance) continue;
        if (!level.GetTile(e.fromX, e.fromY)->IsWalkable() || !level.GetTile(e.toX, e.toY)->IsWalkable()) continue;
        picked.push_back(e);
    }
    return picked;
}

void BM_ResolveAllPaths(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    testsupport::StandInLevel level;
    const std::string layout = WriteLayout();
    const bool loaded = level.LoadLayout(layout);
    std::filesystem::remove(layout);
    if (!loaded || level.GetColumns() != kWidth || level.GetRows() != kHeight) {
        state.SkipWithError("the layout did not load");
        return;
    }
    wvh::WVHGraph graph(&level, kWidth, kHeight);
    std::vector<wvh::WVHTilePath*> paths;
    int32_t reached = 0;
    for (const Endpoints& e : PickEndpoints(level, count)) {
        auto* path = static_cast<wvh::WVHTilePath*>(graph.CreatePath());
        if (path->SolveXY(e.fromX, e.fromY, e.toX, e.toY)) ++reached;
        paths.push_back(path);
    }
    for (auto _ : state) {
        graph.ResolveAllPaths();
        benchmark::ClobberMemory();
    }
    size_t tiles = 0;
    for (const wvh::WVHTilePath* path : paths) tiles += path->GetTiles().size();
    state.counters["reached"] = reached;
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["paths_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ResolveAllPaths)
    ->ArgName("paths")
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
