// A day of the demo shop "demo_01" played by the scripted player (tests/support/demo) without
// drawing, at 1/60 s steps on the frame clock's simulated time, from a copy of the game's data
// with the game's own factory (its HUD); the offscreen device is made (nothing is drawn) so
// that pictures and the props' font load as in the game. The player seats, serves and collects
// from the parties, so a day's figure includes the serving work: a run whose player served no
// party is marked as an error rather than reported.
//
// BM_WholeDay/seed:N: whole days of one seed, from the first step until the shop has emptied
// after closing time (making the level and loading the stage are not timed). "sim_per_wall"
// is simulated seconds per wall-clock second (the goal is at least 1000), "sim_per_cpu" the
// same over the thread's CPU time (what a busy machine leaves of the figure); "frames" the
// steps of a day. Each seed is a run of its own with its own day: the same seed plays the same day
// every iteration.
//
// BM_FullestShop: the same day, timing only the frames during which the shop holds its most
// customers of the day (found by a first day with the same seed). "cpu_per_customer" is the
// thread's CPU time of such a frame over the customers in it, in nanoseconds; "customers" the
// most at once and "full_frames" how many frames of a day had that many.
//
// Every run reports what its day came to: "served" and "failed" groups, "score" and "stars".

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/engine/bench_frames.h"
#include "engine/graphics/graphics.h"
#include "tests/support/demo/scripted_day.h"
#include "tests/support/demo/shop_world.h"

namespace {

constexpr uint32_t kScreenWidth = 1366;
constexpr uint32_t kScreenHeight = 768;
constexpr uint32_t kSeed = 1;
// The days BM_WholeDay plays, one run each: days on which the player serves (on many seeds
// the first parties run out of patience while the heroine crosses the shop, and none is).
constexpr uint32_t kDaySeeds[] = {1, 9, 20};
// The stage's day is 180 s; the last parties may stay a while after closing time.
constexpr float kLimitSeconds = 600.0f;

// The data folder, the offscreen device and the game's world around the level, or none
// after marking the run skipped.
std::unique_ptr<demorun::ShopWorld> StartWorld(benchmark::State& state) {
    if (demorun::WorkInDemoDataCopy(WV_DEMO_DATA_DIR, "wv_scripted_day_bench_").empty()) {
        state.SkipWithError("no data folder");
        return nullptr;
    }
    if (!bench::StartFrameRenderer(state, kScreenWidth, kScreenHeight)) return nullptr;
    auto world = std::make_unique<demorun::ShopWorld>();
    if (!world->GetProblem().empty()) {
        state.SkipWithError(world->GetProblem().c_str());
        return nullptr;
    }
    return world;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The day's outcome as counters; false (and the run marked) when nobody was served, since the
// figure would then leave the serving work out.
bool ReportDay(benchmark::State& state, const demorun::DayResult& day) {
    state.counters["served"] = day.groupsServed;
    state.counters["failed"] = day.groupsFailed;
    state.counters["score"] = day.score;
    state.counters["stars"] = day.stars;
    if (day.groupsServed > 0) return true;
    state.SkipWithError("the scripted player served no party");
    return false;
}

void BM_WholeDay(benchmark::State& state) {
    std::unique_ptr<demorun::ShopWorld> world = StartWorld(state);
    if (!world) return;
    double simulated = 0.0;
    double wall = 0.0;
    double cpu = 0.0;
    demorun::DayResult result;
    demorun::DayResult first;
    int64_t days = 0;
    bool same = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto day = std::make_unique<demorun::ScriptedDay>(static_cast<uint32_t>(state.range(0)));
        if (!day->IsLoaded()) {
            state.SkipWithError("stage demo_01 did not load");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        result = day->Play(kLimitSeconds);
        cpu += ThreadSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        simulated += result.simulatedSeconds;
        if (days++ == 0) first = result;
        same = same && result.score == first.score && result.groupsServed == first.groupsServed &&
               result.groupsFailed == first.groupsFailed && result.frames == first.frames;
        day.reset();
        state.ResumeTiming();
    }
    world.reset();
    graphics::Graphics::Destroy();
    if (!result.over) state.SkipWithError("the day did not end within the limit");
    // The counters are one day's: every day of the run must be that day.
    if (!same) state.SkipWithError("the same seed played different days");
    if (wall > 0.0) state.counters["sim_per_wall"] = simulated / wall;
    if (cpu > 0.0) state.counters["sim_per_cpu"] = simulated / cpu;
    state.counters["frames"] = result.frames;
    ReportDay(state, result);
}

void BM_FullestShop(benchmark::State& state) {
    std::unique_ptr<demorun::ShopWorld> world = StartWorld(state);
    if (!world) return;
    int32_t most = 0;
    {
        demorun::ScriptedDay first(kSeed);
        most = first.Play(kLimitSeconds).mostCustomers;
    }
    if (most < 1) {
        state.SkipWithError("no customer came");
        return;
    }
    double cpu = 0.0;
    int64_t fullFrames = 0;
    demorun::DayResult result;
    for (auto _ : state) {
        demorun::ScriptedDay day(kSeed);
        double dayCpu = 0.0;
        for (int32_t frame = 0; frame * demorun::ScriptedDay::kStep < kLimitSeconds && !day.IsOver(); ++frame) {
            if (day.CountCustomers() < most) {
                day.Step();
                continue;
            }
            const double start = ThreadSeconds();
            day.Step();
            dayCpu += ThreadSeconds() - start;
            ++fullFrames;
        }
        state.SetIterationTime(dayCpu);
        cpu += dayCpu;
        result = day.GetResult();
    }
    world.reset();
    graphics::Graphics::Destroy();
    state.counters["customers"] = most;
    state.counters["full_frames"] = static_cast<double>(fullFrames) / static_cast<double>(state.iterations());
    if (fullFrames > 0) state.counters["cpu_per_customer"] = cpu / static_cast<double>(fullFrames * most) * 1e9;
    ReportDay(state, result);
}

void DaySeeds(benchmark::internal::Benchmark* b) {
    b->ArgName("seed");
    for (const uint32_t seed : kDaySeeds) b->Arg(seed);
}

BENCHMARK(BM_WholeDay)->Apply(DaySeeds)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullestShop)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
