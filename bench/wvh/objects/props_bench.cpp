// 50 of the demo's props (the tea counter, the shelf and the cashier in turn; their records,
// states and figures from demos/wv1/data, the working folder) on the stand-in level, each
// with a pending use (so its pulse runs and it draws its pulse pass) and every fifth one
// glowing.
//
// - BM_PropTick: the prop's Tick for every prop; ns_per_prop is one prop's Tick.
// - BM_PropFrameGL: a whole frame on the device renderer on an offscreen window (Mesa):
//   every prop's Tick, shadow and drawing, from the scene's begin to the end of a Finish after
//   Present; ms_per_frame, and us_per_prop for one prop's share of the frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/engine/bench_frames.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int kProps = 50;
constexpr float kStep = 1.0f / 60.0f;

// The demo's data folder, its tables and figures loaded once; false when something is
// missing (build the wv1_figures target).
bool LoadDemoData() {
    static const bool loaded = [] {
        if (chdir(WV_DEMO_DATA_DIR) != 0) return false;
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHItemData::Instance().Load();
        ui::SpriteSet::GetInstance().AddSet("ui_img/props/sprites.lua", true);
        return bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", false);
    }();
    return loaded;
}

struct Shop {
    testsupport::StandInLevel level;
    std::vector<std::unique_ptr<wvh::WVHProp>> props;
};

// 50 props on a 10 x 5 block of tiles, each at its own point of its animation, every other
// one showing the tea; null when a prop cannot start.
std::unique_ptr<Shop> MakeShop() {
    if (!LoadDemoData()) return nullptr;
    static const char* const kKinds[] = {"Counter", "Shelf", "Cashier"};
    const wvh::WVHItemInfo* tea = wvh::WVHItemData::Instance().FindByName("Tea");
    auto shop = std::make_unique<Shop>();
    for (int i = 0; i < kProps; ++i) {
        auto prop = std::make_unique<wvh::WVHProp>(&shop->level);
        prop->SetTypeName("PROP");
        prop->SetTilePosition(2 + i % 10, 2 + i / 10);
        if (!prop->Init(kKinds[i % 3]) || !prop->GetAnimation().GetAnimation()) return nullptr;
        prop->SetIsQueuedForUse(true);
        if (i % 2 == 0) prop->SetPlacedObject(tea);
        if (i % 5 == 0) prop->SetGlow(true, 0.0f);
        prop->GetAnimation().Update(0.0137f * static_cast<float>(i));
        shop->props.push_back(std::move(prop));
    }
    return shop;
}

void BM_PropTick(benchmark::State& state) {
    std::unique_ptr<Shop> shop = MakeShop();
    if (!shop) {
        state.SkipWithError("no demo props");
        return;
    }
    for (auto _ : state) {
        for (auto& prop : shop->props) prop->Tick(kStep);
    }
    bench::SetNanosecondsPer(state, "ns_per_prop", kProps);
}
BENCHMARK(BM_PropTick)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PropFrameGL(benchmark::State& state) {
    graphics::Dx9Graphics* graphics = bench::StartFrameRenderer(state, kWidth, kHeight);
    if (!graphics) return;
    std::unique_ptr<Shop> shop = MakeShop();
    if (!shop) {
        state.SkipWithError("no demo props");
        return;
    }
    bench::RunFrames(state, *graphics, [&] {
        for (auto& prop : shop->props) prop->Tick(kStep);
        for (auto& prop : shop->props) prop->RenderShadow({0.0f, 0.0f}, 1.0f);
        for (auto& prop : shop->props) prop->Render({0.0f, 0.0f}, 1.0f);
    });
    state.counters["us_per_prop"] =
        benchmark::Counter(kProps * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    shop.reset();
    graphics::Graphics::Destroy();
}
BENCHMARK(BM_PropFrameGL)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
