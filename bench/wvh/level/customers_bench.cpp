// The level's frame step without drawing, with 1, 10 and 50 customer groups waiting at their
// tables: the level's Tick (objects, effects, the member actors' actions and figures) plus the
// controller's Tick (groups, patience, bubbles, clock) at 1/30 s.
//
// The level is real: the demo's data folder is copied to a temporary folder, which gains a
// stage "bench" of its own, an open floor of 100 x 40 tiles with 50 table groups (a table and
// its two chairs each, as in the demo shop), and a customer type "Benchgoer": two guests of the
// demo's visitor logic whose patience outlasts any run. The groups are made by the real
// controller (CreateCustomerGroup, so the group's own Init reserves the table and sends the
// members in), spawning is stopped, and the frames run until every group is WAITING: members
// seated and waiting to be served, so that patience runs down. That steady state is timed.
//
// Figures: time per frame (with 0 groups: the empty shop's share of every frame);
// "per_customer" is the frame's time over the customers in it (two per group), in seconds with
// the usual prefixes (673n = 673 ns); "customers" and "groups" say what was timed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/engine/bench_frames.h"
#include "engine/core/time/clock.h"
#include "engine/graphics/graphics.h"
#include "wvh/data/framework_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 30.0f;
constexpr uint32_t kScreenWidth = 1366;
constexpr uint32_t kScreenHeight = 768;
constexpr int32_t kTablesPerRow = 10;
constexpr int32_t kTableRows = 5;
constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 40;
// Seconds of simulated time the groups get to walk in and sit down.
constexpr float kSettleLimit = 120.0f;

// Patience and the shop's day of about 28 hours: no group fails, the clock does not run out,
// however many frames the bench asks for. (In single precision a counter of this size still
// counts down by a thirtieth of a second.)
const char* const kStages =
    "Stages = {\n"
    "  { Name = 'bench', Index = 2, LevelFile = 'level/bench.lua', WaypointsFile = 'level/bench_wp.lua',\n"
    "    Time = 100000, Customers = 'Benchgoer[1]', ServiceProps = 'Table', SpawnInterval = 10, MaxQueue = 3,\n"
    "    QueueDir = 'left' },\n"
    "}\n";
const char* const kCustomers =
    "Customers = {\n"
    "  { Name = 'Benchgoer', MinSize = 2, MaxSize = 2, Actors = 'Guest', Likes = 'Cake', ServiceProps = 'Table[1]',\n"
    "    RequiresProp = 'Table', Logic = 'VisitorLogic[1]', WaitCycle = 100000, WorkCycle = 8,\n"
    "    LowPatienceThreshold = 2, TipScale = 1.0, Icon = 'heart' },\n"
    "}\n";

// The table groups in rows: a chair, the table three tiles right of it and the mirrored
// chair three tiles further, as the demo shop sets them.
std::string LevelFile() {
    std::string text = "WVH = {\n  Config = { Width = " + std::to_string(kWidth) + ", Height = " +
                       std::to_string(kHeight) + ", BG = 'ui_img/level/demo_01_bg.png' },\n  Tiles = {},\n  Objs = {\n";
    int32_t number = 0;
    for (int32_t row = 0; row < kTableRows; ++row) {
        const int32_t y = 8 + row * 6;
        for (int32_t column = 0; column < kTablesPerRow; ++column) {
            const int32_t x = 4 + column * 9;
            const std::string group = "'table_" + std::to_string(++number) + "'";
            const auto prop = [&](const char* kind, int32_t at) {
                text += "    { Group = " + group + ", Type = 'PROP', Data = '" + kind + "', x = " + std::to_string(at) +
                        ", y = " + std::to_string(y) + " },\n";
            };
            prop("Table", x + 3);
            prop("Seat", x);
            prop("SeatMirrored", x + 6);
        }
    }
    return text + "  },\n}\n";
}

// The first basic spot is the heroine's; the customers appear on the others, by the door.
const char* const kWaypoints =
    "WVH = {\n"
    "  basic = { { Type = 'basic', x = 50, y = 4 }, { Type = 'basic', x = 48, y = 38 },\n"
    "            { Type = 'basic', x = 49, y = 38 }, { Type = 'basic', x = 50, y = 38 },\n"
    "            { Type = 'basic', x = 51, y = 38 } },\n"
    "  exits = { { Type = 'exits', x = 49, y = 39 }, { Type = 'exits', x = 50, y = 39 } },\n"
    "}\n";

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

// The demo's data in a temporary folder with the bench's stage and customers; the process
// works in it from here on. Empty on failure.
fs::path PrepareDataFolder() {
    static fs::path folder;
    if (!folder.empty()) return folder;
    const fs::path made = fs::temp_directory_path() / ("wv_customers_bench_" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(made, error);
    fs::copy(WV_DEMO_DATA_DIR, made, fs::copy_options::recursive, error);
    if (error) {
        std::fprintf(stderr, "cannot copy the demo data: %s\n", error.message().c_str());
        return {};
    }
    Write(made / "infos" / "stages.lua", kStages);
    Write(made / "infos" / "customers.lua", kCustomers);
    Write(made / "level" / "bench.lua", LevelFile());
    Write(made / "level" / "bench_wp.lua", kWaypoints);
    if (chdir(made.c_str()) != 0) return {};
    wvh::ReloadFrameworkTables();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    folder = made;
    return folder;
}

bool AllWaiting(const wvh::WVHController& controller) {
    for (const wvh::WVHCustomerGroup* group : controller.GetGroups()) {
        if (group->GetGroupState() != wvh::customer_state::WAITING()) return false;
    }
    return true;
}

int32_t CountCustomers(const wvh::WVHController& controller) {
    int32_t count = 0;
    for (const wvh::WVHCustomerGroup* group : controller.GetGroups())
        count += static_cast<int32_t>(group->GetMembers().size());
    return count;
}

// The frame clock reads simulated time: walks are timed by the clock's readings, and the frames
// here run faster than real time.
// While one lives, the process's frame clock reads it.
double g_now = 0.0;

struct SimulatedClock {
    SimulatedClock() {
        util::Clock::Instance().SetTimeSource([] { return g_now; });
        util::Clock::Instance().Init();
    }
    ~SimulatedClock() { util::Clock::Instance().SetTimeSource({}); }
    SimulatedClock(const SimulatedClock&) = delete;
    SimulatedClock& operator=(const SimulatedClock&) = delete;
};

// Where each group and its members stand, for a set-up that went wrong.
void PrintGroups(const wvh::WVHController& controller) {
    for (const wvh::WVHCustomerGroup* group : controller.GetGroups()) {
        std::fprintf(stderr, "group %s:", group->GetGroupState().name.c_str());
        for (const auto& member : group->GetMembers()) {
            std::fprintf(stderr, " [%s at %d,%d, %s]", member.state.name.c_str(), member.actor->GetTileX(),
                         member.actor->GetTileY(), member.actor->GetCurrentAnimation().name.c_str());
        }
        std::fprintf(stderr, "\n");
    }
}

void Frame(wvh::WVHLevel& level, wvh::WVHController& controller) {
    g_now += kFrame;
    level.Tick(kFrame);
    controller.Tick(kFrame);
}

void BM_CustomersFrame(benchmark::State& state) {
    const int32_t wanted = static_cast<int32_t>(state.range(0));
    if (PrepareDataFolder().empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    // The device is there, as in the game, so that the figures' pictures load once; nothing
    // is drawn. Without one every figure would try its pictures again each frame.
    if (!bench::StartFrameRenderer(state, kScreenWidth, kScreenHeight)) return;
    std::srand(36);
    const SimulatedClock clock;  // outlives the level
    auto level = std::make_unique<wvh::WVHLevel>();
    if (!level->SetStage("bench")) {
        state.SkipWithError("stage 'bench' did not load");
        return;
    }
    auto* controller = wvh::WVHController::Of(level.get());
    if (!controller) {
        state.SkipWithError("the level has no controller");
        return;
    }
    // Each prop's logic starts on its first use; the table groups register then.
    for (wvh::WVHObj* object : level->GetObjects()) {
        if (object->IsProp()) static_cast<wvh::WVHProp*>(object)->GetLogic();
    }
    controller->StopSpawning();
    for (int32_t i = 0; i < wanted; ++i) {
        if (!controller->CreateCustomerGroup()) {
            state.SkipWithError("a group could not be made");
            return;
        }
    }
    for (float time = 0.0f; time < kSettleLimit && !AllWaiting(*controller); time += kFrame)
        Frame(*level, *controller);
    if (!AllWaiting(*controller) || static_cast<int32_t>(controller->GetGroups().size()) != wanted) {
        PrintGroups(*controller);
        state.SkipWithError("the groups did not all sit down and wait");
        return;
    }
    const int32_t customers = CountCustomers(*controller);

    for (auto _ : state) Frame(*level, *controller);

    // Nobody may have left or failed while the frames were timed.
    const bool steady = AllWaiting(*controller) && CountCustomers(*controller) == customers;
    level.reset();
    graphics::Graphics::Destroy();
    if (!steady) {
        state.SkipWithError("a group left its waiting state during the run");
        return;
    }
    state.counters["groups"] = wanted;
    state.counters["customers"] = customers;
    // Customer frames per second, inverted: seconds per customer per frame.
    if (customers > 0) {
        state.counters["per_customer"] = benchmark::Counter(
            customers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

// 0 is the shop alone (its 150 props, the level, the controller): the part of each frame
// that does not grow with the customers.
BENCHMARK(BM_CustomersFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
