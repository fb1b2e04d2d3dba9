// The memory soak: resident memory of the game over many days and at its idle menu. It runs
// for minutes, so it is a tool to run by hand, never a CI test.
//
//   wv1_soak days N [--draw-every K] [--same-seed] [--tolerance-mb T] [--check]
//     Plays N days of the demo shop with the scripted player (tests/support/demo) in this
//     process on a 1366 x 768 offscreen window, each day with the next seed, drawing the level
//     every K-th step (default 4; 0 draws nothing). Prints resident memory after each day, and
//     the C allocator's heap in use and free. --same-seed plays every day with the first seed,
//     so that later days load nothing the first did not: growth is then kept memory.
//   wv1_soak watch PID MINUTES [--every S] [--tolerance-mb T] [--check]
//     Samples another process's resident memory every S seconds (default 60) for MINUTES:
//     the game at its idle menu (tools/soak/menu_soak.sh starts it).
//
// With --check the run fails (exit code 1) when a sample after the first climbs above the
// first by more than T MB (default 4): memory must stay flat once the first day, or the
// first minute at the menu, has loaded what the game keeps.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/core/res/free_heap.h"
#include "engine/graphics/graphics.h"
#include "tests/support/demo/scripted_day.h"
#include "tests/support/demo/shop_world.h"
#include "tools/soak/resident_memory.h"

namespace {

constexpr uint32_t kScreenWidth = 1366;
constexpr uint32_t kScreenHeight = 768;
constexpr uint32_t kFirstSeed = 1;
// The stage's day is 180 s; the last parties may stay a while after closing time.
constexpr float kDayLimitSeconds = 600.0f;

struct Options {
    int drawEvery = 4;
    int everySeconds = 60;
    double toleranceMb = 4.0;
    bool check = false;
    bool sameSeed = false;
};

double Mb(int64_t kib) { return static_cast<double>(kib) / 1024.0; }

bool ParseOptions(int argc, char** argv, int first, Options& options) {
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--check") {
            options.check = true;
        } else if (arg == "--same-seed") {
            options.sameSeed = true;
        } else if (arg == "--draw-every" && hasValue) {
            options.drawEvery = std::atoi(argv[++i]);
        } else if (arg == "--every" && hasValue) {
            options.everySeconds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--tolerance-mb" && hasValue) {
            options.toleranceMb = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "unknown option: %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

int Verdict(const std::vector<int64_t>& samples, const Options& options) {
    const auto tolerance = static_cast<int64_t>(options.toleranceMb * 1024.0);
    const soak::FlatnessVerdict verdict = soak::CheckFlatAfterFirst(samples, tolerance);
    std::printf("%s\n", soak::DescribeVerdict(verdict, samples.size()).c_str());
    return options.check && !verdict.flat ? 1 : 0;
}

// A whole frame of the level, finished on the device as a shown frame is: software GL keeps
// every queued draw's data until the frame is flushed.
void DrawLevel(graphics::Dx9Graphics& graphics, demorun::ScriptedLevel& level) {
    if (!graphics.BeginScene()) return;
    graphics.Clear(0xFF000000, 1.0f, 0, true, false, false);
    level.Render(level.GetCameraPos(), 1.0f);
    graphics.EndScene();
    graphics.Present();
    graphics.GetDevice()->Finish();
}

// One day on a level of its own, gone when this returns; false when the stage did not load.
// `during` gets the most resident memory sampled while the day ran.
bool PlayOneDay(uint32_t seed, graphics::Dx9Graphics& graphics, const Options& options, demorun::DayResult& result,
                int64_t& during) {
    demorun::ScriptedDay day(seed);
    if (!day.IsLoaded()) {
        std::fprintf(stderr, "the stage did not load\n");
        return false;
    }
    for (int32_t frame = 0; frame * demorun::ScriptedDay::kStep < kDayLimitSeconds && !day.IsOver(); ++frame) {
        day.Step();
        if (options.drawEvery > 0 && frame % options.drawEvery == 0) DrawLevel(graphics, day.GetLevel());
        if (frame % 600 == 0) during = std::max(during, soak::ResidentKiB());
    }
    result = day.GetResult();
    return true;
}

int PlayDaysOnRenderer(int days, graphics::Dx9Graphics& graphics, const Options& options) {
    demorun::ShopWorld world;
    if (!world.GetProblem().empty()) {
        std::fprintf(stderr, "%s\n", world.GetProblem().c_str());
        return 2;
    }
    std::printf("start: %.1f MB\n", Mb(soak::ResidentKiB()));
    std::vector<int64_t> samples;
    for (int d = 0; d < days; ++d) {
        int64_t during = 0;
        demorun::DayResult result;
        if (!PlayOneDay(kFirstSeed + (options.sameSeed ? 0u : static_cast<uint32_t>(d)), graphics, options, result,
                        during))
            return 2;
        // The game leaves the level's state after a day, and entering the next state gives
        // the free heap back.
        res::ReleaseFreeHeap();
        const int64_t after = soak::ResidentKiB();
        samples.push_back(after);
        const soak::HeapFigures heap = soak::ReadHeapFigures();
        std::printf("day %d: %.1f MB after, %.1f MB most during, peak %.1f MB; heap %.1f MB in use (%.1f MB "
                    "mapped apart), %.1f MB free (served %d, failed %d)\n",
                    d + 1, Mb(after), Mb(std::max(during, after)), Mb(soak::PeakResidentKiB()), Mb(heap.inUseKiB),
                    Mb(heap.mappedKiB), Mb(heap.freeKiB), result.groupsServed, result.groupsFailed);
        std::fflush(stdout);
    }
    return Verdict(samples, options);
}

int PlayDays(int days, const Options& options) {
    if (demorun::WorkInDemoDataCopy(WV_DEMO_DATA_DIR, "wv1_soak_").empty()) return 2;
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    if (!bench::OpenBenchWindow(kScreenWidth, kScreenHeight, window, handler)) {
        std::fprintf(stderr, "no offscreen window\n");
        return 2;
    }
    graphics::Dx9Graphics* graphics = bench::StartBenchRenderer(kScreenWidth, kScreenHeight);
    if (!graphics) {
        std::fprintf(stderr, "no offscreen OpenGL 3.3 renderer\n");
        return 2;
    }
    const int status = PlayDaysOnRenderer(days, *graphics, options);
    graphics::Graphics::Destroy();
    return status;
}

int Watch(int pid, int minutes, const Options& options) {
    std::vector<int64_t> samples;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::minutes(minutes);
    for (auto next = start; next <= end; next += std::chrono::seconds(options.everySeconds)) {
        std::this_thread::sleep_until(next);
        const int64_t kib = soak::ResidentKiB(pid);
        if (kib < 0) {
            std::fprintf(stderr, "process %d has ended\n", pid);
            return 2;
        }
        samples.push_back(kib);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%6.0f s: %.1f MB (peak %.1f MB)\n", seconds, Mb(kib), Mb(soak::PeakResidentKiB(pid)));
        std::fflush(stdout);
    }
    return Verdict(samples, options);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: wv1_soak days N [--draw-every K] [--same-seed] [--tolerance-mb T] [--check]\n"
                 "       wv1_soak watch PID MINUTES [--every S] [--tolerance-mb T] [--check]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    Options options;
    if (mode == "days") {
        if (!ParseOptions(argc, argv, 3, options)) return Usage();
        return PlayDays(std::max(1, std::atoi(argv[2])), options);
    }
    if (mode == "watch" && argc >= 4) {
        if (!ParseOptions(argc, argv, 4, options)) return Usage();
        return Watch(std::atoi(argv[2]), std::max(0, std::atoi(argv[3])), options);
    }
    return Usage();
}
