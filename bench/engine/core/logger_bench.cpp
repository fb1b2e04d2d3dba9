// Costs of logging: a disabled level must cost one mask test, an enabled one no allocation.
#include <benchmark/benchmark.h>

#include "engine/core/log/logger.h"

static void BM_LogDisabledLevel(benchmark::State& state) {
    util::Logger::Instance().SetLevelMask(util::MSG_COMMENT, util::LOG_OFF);
    for (auto _ : state) LOG_COMMENT << "never formatted " << 42;
    util::SetDefaultLogMasks();
}
BENCHMARK(BM_LogDisabledLevel);

static void BM_LogEnabledToListenersOnly(benchmark::State& state) {
    util::Logger& log = util::Logger::Instance();
    log.Init("/dev/null");
    log.SetLevelMask(util::MSG_COMMENT, 0);
    for (auto _ : state) LOG_COMMENT << "formatted " << 42 << " " << 1.5f;
    util::SetDefaultLogMasks();
}
BENCHMARK(BM_LogEnabledToListenersOnly);
