// The keyword store's binary block with seven profile scopes of 500 entries each (3,500
// keywords, names "keyword_<n>"), as a save store without profile chunks writes it: Save
// into a memory file, and Load of those bytes into an emptied store (the emptying is part of
// the figure, as a profile load empties first).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/engine/gameflow/bench_save_store.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/vfs/vfs_file.h"
#include "engine/gameflow/keywords/keywords.h"

namespace {

constexpr int kEntries = 500;

void Fill(gameflow::Keywords& keywords) {
    for (int32_t scope = 0; scope < gameflow::Keywords::kProfileScopes; ++scope) {
        std::string list;
        for (int i = 0; i < kEntries; ++i) list += "keyword_" + std::to_string(i) + "[" + std::to_string(i + scope) + "],";
        keywords.ParseList(list, scope);
    }
}

void BM_KeywordsSave(benchmark::State& state) {
    benchsupport::BenchSaveStore store;
    gameflow::Keywords keywords(true);
    Fill(keywords);
    util::MemoryFile file;
    file.Open();
    for (auto _ : state) {
        file.SetPos(0);
        if (!keywords.Save(file)) state.SkipWithError("the block was not written");
    }
    state.counters["bytes"] = file.Tell();
}
BENCHMARK(BM_KeywordsSave)->Unit(benchmark::kMicrosecond);

void BM_KeywordsLoad(benchmark::State& state) {
    benchsupport::BenchSaveStore store;
    gameflow::Keywords source(true);
    Fill(source);
    util::MemoryFile file;
    file.Open();
    source.Save(file);
    const uint32_t size = file.Tell();
    gameflow::Keywords keywords(true);
    for (auto _ : state) {
        keywords.ClearAll();
        auto bytes = std::make_unique<uint8_t[]>(size + 1);
        std::memcpy(bytes.get(), file.GetData(), size);
        bytes[size] = 0;
        vfs::VFSFile image;
        image.Adopt(std::move(bytes), size, "block");
        if (!keywords.Load(image)) state.SkipWithError("the block did not load");
    }
    benchmark::DoNotOptimize(keywords.GetProfileScope(6)->Count());
}
BENCHMARK(BM_KeywordsLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
