// A new player's first day, STAGE_1, simulated headless with the game's classes: the
// scripted player (tests/support/demo) serves the casual customers at 1/60 s steps on the
// frame clock's simulated time, from a copy of the game's data with the game's framework
// factory (its controller, actors, item balancer, cat and refill logics, HUD); the offscreen
// device is made (nothing is drawn) so that pictures and the props' font load as in the game.
// A tip that opens (the hungry cat's) is closed at once, as a player clicks it away, and a
// hungry cat sends the heroine to fill its food bowl.
//
// BM_Stage1Day: whole days, from the first step until the shop has emptied after closing
// time (making the level and loading the stage are not timed). "sim_per_wall" is simulated
// seconds per wall-clock second (the goal is at least 1000); "frames" the steps of a day;
// "served", "failed", "score" and "stars" what the day came to.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/bench_frames.h"
#include "demos/wv1/actors/wv1_cat_logic.h"
#include "engine/graphics/graphics.h"
#include "tests/support/demo/scripted_day.h"
#include "tests/support/demo/shop_world.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

constexpr uint32_t kScreenWidth = 1366;
constexpr uint32_t kScreenHeight = 768;
constexpr uint32_t kSeed = 11;
constexpr const char* kStage = "STAGE_1";
// The stage's day is 120 s; the last parties may stay a while after closing time.
constexpr float kLimitSeconds = 600.0f;

// The stage's cat logic, or null.
const wv1::WV1CatLogic* FindCat(demorun::ScriptedLevel& level) {
    wvh::WVHActor* cat = level.FindActorInGroup(names::HashedName("cat"));
    return cat ? dynamic_cast<const wv1::WV1CatLogic*>(cat->FindLogic(names::HashedName(wv1::WV1CatLogic::kKeyword)))
               : nullptr;
}

wvh::WVHProp* FindBowl(demorun::ScriptedLevel& level) {
    std::vector<wvh::WVHProp*> bowls;
    level.FindPropsByName(names::HashedName("cat_foodbowl_01"), bowls, false);
    return bowls.empty() ? nullptr : bowls.front();
}

// One day to its end or the limit: tips closed as they open, the hungry cat fed (one click
// on the bowl each time it turns hungry).
demorun::DayResult PlayDay(demorun::ScriptedDay& day) {
    demorun::ScriptedLevel& level = day.GetLevel();
    const wv1::WV1CatLogic* cat = FindCat(level);
    wvh::WVHProp* bowl = FindBowl(level);
    bool sent = false;
    const auto frames = static_cast<int32_t>(kLimitSeconds / demorun::ScriptedDay::kStep);
    for (int32_t frame = 0; frame < frames && !day.IsOver(); ++frame) {
        wvh::WVHTipPopup* tip = level.GetTipPopup();
        if (tip && tip->IsOpen()) tip->Close();
        const bool hungry = cat && cat->IsHungry();
        if (hungry && !sent && bowl) sent = level.ClickObject(bowl);
        if (!hungry) sent = false;
        day.Step();
    }
    return day.GetResult();
}

void BM_Stage1Day(benchmark::State& state) {
    if (demorun::WorkInDemoDataCopy(WV_DEMO_DATA_DIR, "wv_stage1_bench_").empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    if (!bench::StartFrameRenderer(state, kScreenWidth, kScreenHeight)) return;
    auto world = std::make_unique<demorun::ShopWorld>();
    if (!world->GetProblem().empty()) {
        state.SkipWithError(world->GetProblem().c_str());
        return;
    }
    double simulated = 0.0;
    double wall = 0.0;
    demorun::DayResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto day = std::make_unique<demorun::ScriptedDay>(kSeed, kStage);
        if (!day->IsLoaded()) {
            state.SkipWithError("stage STAGE_1 did not load");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        result = PlayDay(*day);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        simulated += result.simulatedSeconds;
        day.reset();
        state.ResumeTiming();
    }
    world.reset();
    graphics::Graphics::Destroy();
    if (!result.over) state.SkipWithError("the day did not end within the limit");
    if (wall > 0.0) state.counters["sim_per_wall"] = simulated / wall;
    state.counters["frames"] = result.frames;
    state.counters["served"] = result.groupsServed;
    state.counters["failed"] = result.groupsFailed;
    state.counters["score"] = result.score;
    state.counters["stars"] = result.stars;
}

BENCHMARK(BM_Stage1Day)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
