#pragma once
// What the memory-usage report reads from the layers above the core: the renderer's
// estimate of free texture memory, the render-target pool, the alpha-mask cache and the
// cutscene entry caches, and the font printing that draws the report. Each layer
// registers its own source at start-up; a source nobody registered reads as zero, and an
// unset printer draws nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace res {

// A pool's objects in use and free, and their memory in use and free, in bytes.
struct PoolStats {
    uint32_t used = 0;
    uint32_t free = 0;
    uint32_t usedBytes = 0;
    uint32_t freeBytes = 0;
};

using TextureMemoryEstimate = std::function<uint64_t()>;
using PoolStatsSource = std::function<PoolStats()>;
// Over every per-kind cutscene entry cache: the entries held and the entries handed out.
using CutsceneEntryCounter = std::function<void(uint32_t& all, uint32_t& inUse)>;
// Prints one line of text with its top left at (x, y) in screen units.
using ReportPrinter = std::function<void(float x, float y, const std::string& text)>;

// An empty function removes the source.
void SetTextureMemoryEstimate(TextureMemoryEstimate source);
void SetRenderTargetStats(PoolStatsSource source);
void SetAlphaMaskStats(PoolStatsSource source);
void SetCutsceneEntryCounter(CutsceneEntryCounter source);
void SetReportPrinter(ReportPrinter printer);

uint64_t ReadTextureMemoryEstimate();
PoolStats ReadRenderTargetStats();
PoolStats ReadAlphaMaskStats();
// (0, 0) while no cutscene system has registered its counter.
void CountCutsceneEntries(uint32_t& all, uint32_t& inUse);
void PrintReportLine(float x, float y, const std::string& text);

}  // namespace res
