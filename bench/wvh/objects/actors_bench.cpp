// 100 of the demo's actors (the heroine and the customer, alternating; their records, rigs and
// figures from demos/wv1/data, the working folder) on the stand-in level.
//
// - BM_ActorTick: the actor's Tick for every actor: its action queue (a current action that
//   stays, the history untouched), bubbles, glow, upgrades and its figure's update;
//   ns_per_actor is one actor's Tick. The goal is below 2 us.
// - BM_ActorWalkTick: the same with every actor walking ten tiles to and fro (a new go_pos
//   queued whenever one ends), the walk reading the engine clock, stepped 1/60 s a frame,
//   in its sub-steps; ns_per_actor, goal below 2 us.
// - BM_ActorFrameGL: a whole frame of the walking crowd on the device renderer on an
//   offscreen window (Mesa): every actor's Tick, shadow and figure, from the scene's begin to
//   the end of a Finish after Present; ms_per_frame.
// - BM_ParseActionSet: a six-item action set parsed and created as a detached chain, then
//   destroyed; ns per set.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/bench_frames.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/time/clock.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int kActors = 100;
constexpr float kStep = 1.0f / 60.0f;

// Bench-only keywords: "b_hold" stays current for good, "b_step" finishes as it starts.
class HoldAction : public wvh::WVHAction {
public:
    explicit HoldAction(wvh::WVHActor* owner) : WVHAction(owner) {}
};

class StepAction : public wvh::WVHAction {
public:
    explicit StepAction(wvh::WVHActor* owner) : WVHAction(owner) {}
    bool OnStart() override {
        SetDone(true);
        return true;
    }
};

template <typename Action>
std::unique_ptr<wvh::WVHAction> Make(wvh::WVHActor* owner) {
    return std::make_unique<Action>(owner);
}

// The demo's data folder, its tables and figures loaded once; false when something is
// missing (build the wv1_figures target).
bool LoadDemoData() {
    static const bool loaded = [] {
        if (chdir(WV_DEMO_DATA_DIR) != 0) return false;
        wvh::WVHBoneRigData::Instance().Load();
        wvh::WVHActorData::Instance().Load();
        ui::SpriteSet::GetInstance().AddSet("ui_img/actors/sprites.lua", true);
        wvh::WVHAction::Register("b_hold", &Make<HoldAction>);
        wvh::WVHAction::Register("b_step", &Make<StepAction>);
        return bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", false);
    }();
    return loaded;
}

// A floor of 24 x 14 walkable tiles, 1/24 of the screen wide each.
std::string WriteFloorLayout() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "wv_actors_bench_layout.lua";
    std::string rows;
    for (int row = 0; row < 14; ++row) rows += std::string(row ? "|" : "") + std::string(24, '1');
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fprintf(file, "Layout = { OriginX = 0, OriginY = 0.1, TileWidth = %.6f, TileHeight = %.6f, Tiles = '%s' }\n",
                     1.0 / 24.0, 0.8 / 14.0, rows.c_str());
        std::fclose(file);
    }
    return path.string();
}

struct Crowd {
    testsupport::StandInLevel level;
    std::vector<std::unique_ptr<wvh::WVHActor>> actors;
};

// The engine clock as the benchmark steps it.
class SteppedClock {
public:
    SteppedClock() {
        util::Clock::Instance().SetTimeSource([this] { return m_now; });
    }
    ~SteppedClock() { util::Clock::Instance().SetTimeSource({}); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
    void Step(float seconds) { m_now += seconds; }

private:
    double m_now = 1000.0;
};

// 100 actors on a 10 x 10 block of tiles, each busy with a holding action and at its own
// point of its idle loop; null when an actor cannot start.
std::unique_ptr<Crowd> MakeCrowd() {
    if (!LoadDemoData()) return nullptr;
    auto crowd = std::make_unique<Crowd>();
    if (!crowd->level.LoadLayout(WriteFloorLayout())) return nullptr;
    for (int i = 0; i < kActors; ++i) {
        auto actor = std::make_unique<wvh::WVHActor>(&crowd->level);
        actor->SetTypeName("ACTOR");
        actor->SetTilePosition(2 + i % 10, 2 + i / 10);
        if (!actor->Init(i % 2 == 0 ? "Chef" : "Guest")) return nullptr;
        // The crowd does what the bench tells it: the chef's stroll script stays paused.
        actor->PauseLogics();
        actor->AddActions("b_hold[]", nullptr, "bench");
        actor->Tick(0.0137f * static_cast<float>(i));
        crowd->actors.push_back(std::move(actor));
    }
    return crowd;
}

using bench::SetNanosecondsPer;

void BM_ActorTick(benchmark::State& state) {
    std::unique_ptr<Crowd> crowd = MakeCrowd();
    if (!crowd) {
        state.SkipWithError("no demo actors");
        return;
    }
    for (auto _ : state) {
        for (auto& actor : crowd->actors) actor->Tick(kStep);
    }
    SetNanosecondsPer(state, "ns_per_actor", kActors);
}
BENCHMARK(BM_ActorTick)->Repetitions(5)->ReportAggregatesOnly(true);

// Every actor walks between its column in the block and ten tiles to the right of it.
void WalkToAndFro(Crowd& crowd) {
    for (size_t i = 0; i < crowd.actors.size(); ++i) {
        wvh::WVHActor& actor = *crowd.actors[i];
        if (actor.GetCurrentAction() || !actor.GetActionQueue().empty()) continue;
        const int home = 2 + static_cast<int>(i % 10);
        const int x = actor.GetTileX() == home ? home + 10 : home;
        actor.AddActions("go_pos[" + std::to_string(x) + "," + std::to_string(actor.GetTileY()) + "]", nullptr,
                         "bench");
    }
}

// The crowd with its holding actions ended: every actor walking.
std::unique_ptr<Crowd> MakeWalkingCrowd() {
    std::unique_ptr<Crowd> crowd = MakeCrowd();
    if (!crowd) return nullptr;
    for (auto& actor : crowd->actors) actor->ClearActions();
    for (auto& actor : crowd->actors) actor->Tick(0.0f);
    WalkToAndFro(*crowd);
    for (auto& actor : crowd->actors) {
        actor->Tick(0.0f);
        if (!actor->GetCurrentAction() || !actor->GetCurrentAction()->IsWalk()) return nullptr;
    }
    return crowd;
}

void BM_ActorWalkTick(benchmark::State& state) {
    SteppedClock clock;
    std::unique_ptr<Crowd> crowd = MakeWalkingCrowd();
    if (!crowd) {
        state.SkipWithError("no demo actors");
        return;
    }
    for (auto _ : state) {
        clock.Step(kStep);
        WalkToAndFro(*crowd);
        for (auto& actor : crowd->actors) actor->Tick(kStep);
    }
    SetNanosecondsPer(state, "ns_per_actor", kActors);
}
BENCHMARK(BM_ActorWalkTick)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ActorFrameGL(benchmark::State& state) {
    graphics::Dx9Graphics* graphics = bench::StartFrameRenderer(state, kWidth, kHeight);
    if (!graphics) return;
    SteppedClock clock;
    std::unique_ptr<Crowd> crowd = MakeWalkingCrowd();
    if (!crowd) {
        state.SkipWithError("no demo actors");
        return;
    }
    bench::RunFrames(state, *graphics, [&] {
        clock.Step(kStep);
        WalkToAndFro(*crowd);
        for (auto& actor : crowd->actors) actor->Tick(kStep);
        for (auto& actor : crowd->actors) actor->RenderShadow({0.0f, 0.0f}, 1.0f);
        for (auto& actor : crowd->actors) actor->Render({0.0f, 0.0f}, 1.0f);
    });
    crowd.reset();
    graphics::Graphics::Destroy();
}
BENCHMARK(BM_ActorFrameGL)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_ParseActionSet(benchmark::State& state) {
    std::unique_ptr<Crowd> crowd = MakeCrowd();
    if (!crowd) {
        state.SkipWithError("no demo actors");
        return;
    }
    wvh::WVHActor& actor = *crowd->actors.front();
    const std::string set = "b_step[1], b_step[2|3], b_hold[], b_step[left], b_step[4|5|6], b_hold[end]";
    if (actor.MakeDetachedSet(set, nullptr, "bench").size() != 6) {
        state.SkipWithError("the set did not make six actions");
        return;
    }
    for (auto _ : state) {
        wvh::WVHActionSet chain = actor.MakeDetachedSet(set, nullptr, "bench");
        benchmark::DoNotOptimize(chain.data());
    }
}
BENCHMARK(BM_ParseActionSet)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
