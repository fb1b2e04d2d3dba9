// One counter change through the achievement triggers: SetCounter with 100 achievements and
// 400 triggers (four levels each, on 20 counters, so 20 triggers name each counter), none
// of which fires, in the current profile of a save store. Every call walks the triggers
// twice: for the candidates of the new value and for the progress records of the counter.
// Goal: under 10 us per call.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/engine/gameflow/bench_save_store.h"
#include "engine/gameflow/achievements/achievement_store.h"

namespace {

constexpr int kAchievements = 100;
constexpr int kLevels = 4;
constexpr int kCounters = 20;

std::string WriteTable(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

std::string AchievementTable() {
    std::string text = "Achievements = {\n";
    for (int i = 0; i < kAchievements; ++i)
        text += "{ Name = \"Ach" + std::to_string(i) + "\", Levels = 4, Priority = " + std::to_string(i % 7) + " },\n";
    return text + "}\n";
}

// Goals from 1000 up: the bench's values never reach one.
std::string TriggerTable() {
    std::string text = "AchievementTriggers = {\n";
    for (int i = 0; i < kAchievements; ++i)
        for (int level = 1; level <= kLevels; ++level)
            text += "{ Name = \"Ach" + std::to_string(i) + "[" + std::to_string(level) + "]\", CounterAbove = \"count" +
                    std::to_string(i % kCounters) + "[" + std::to_string(1000 * level) + "]\" },\n";
    return text + "}\n";
}

void BM_SetCounter(benchmark::State& state) {
    benchsupport::BenchSaveStore store;
    gameflow::AchievementData data(WriteTable(store.Folder(), "achievements.lua", AchievementTable()));
    data.Load();
    gameflow::AchievementTriggerData triggers(WriteTable(store.Folder(), "achievementtriggers.lua", TriggerTable()));
    triggers.Load();
    if (triggers.Triggers().size() != kAchievements * kLevels) {
        state.SkipWithError("the trigger table did not load");
        return;
    }
    gameflow::AchievementStore achievements(&data, &triggers);
    int32_t value = 0;
    for (auto _ : state) {
        achievements.SetCounter("count7", value);
        value = (value + 1) % 500;
    }
    benchmark::DoNotOptimize(achievements.GetCounter("count7"));
}
BENCHMARK(BM_SetCounter)->Unit(benchmark::kMicrosecond);

}  // namespace
