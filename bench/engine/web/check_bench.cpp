// Proving a downloaded file: reading a 16 MiB file from disk in 64 KiB blocks and hashing
// it with SHA-256 (libcrypto) or with the engine's byte hash, as bytes of file per second
// (goal: at least 200 MB/s each). The file is read afresh each time, so the page cache is
// warm and the figure is the hashing plus the read calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/web/download/download_check.h"

namespace {

constexpr size_t kFileBytes = 16u << 20;

// A file of kFileBytes in the temporary folder, made once per process.
const std::string& SampleFile() {
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "wv_check_bench.bin").string();
        std::ofstream out(made, std::ios::binary | std::ios::trunc);
        std::string block(1 << 16, '\0');
        for (size_t done = 0; done < kFileBytes; done += block.size()) {
            for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((done + i) * 131 >> 3);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        return made;
    }();
    return path;
}

void BM_Sha256File(benchmark::State& state) {
    std::string hex;
    for (auto _ : state) {
        web::Sha256File(SampleFile(), hex);
        benchmark::DoNotOptimize(hex);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_Sha256File)->Unit(benchmark::kMillisecond);

void BM_ByteHashFile(benchmark::State& state) {
    uint32_t hash = 0;
    for (auto _ : state) {
        web::HashFile(SampleFile(), hash);
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_ByteHashFile)->Unit(benchmark::kMillisecond);

}  // namespace
