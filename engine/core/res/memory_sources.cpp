/*
 * Holds the callbacks through which upper layers supply figures and text printing, so the core
 * needs no link to them. Setters replace a callback in one shared Sources object; the Read, Count
 * and Print functions call whatever is there at that moment and keep no result.
 */
#include "engine/core/res/memory_sources.h"

#include <utility>

namespace res {

namespace {

struct Sources {
    TextureMemoryEstimate textureMemory;
    PoolStatsSource renderTargets;
    PoolStatsSource alphaMasks;
    CutsceneEntryCounter cutsceneEntries;
    ReportPrinter printer;
};

Sources& GetSources() {
    // Never deleted, so calls made while other statics are destroyed at exit still find it.
    static Sources& sources = *new Sources();
    return sources;
}

}  // namespace

void SetTextureMemoryEstimate(TextureMemoryEstimate source) { GetSources().textureMemory = std::move(source); }
void SetRenderTargetStats(PoolStatsSource source) { GetSources().renderTargets = std::move(source); }
void SetAlphaMaskStats(PoolStatsSource source) { GetSources().alphaMasks = std::move(source); }
void SetCutsceneEntryCounter(CutsceneEntryCounter source) { GetSources().cutsceneEntries = std::move(source); }
void SetReportPrinter(ReportPrinter printer) { GetSources().printer = std::move(printer); }

uint64_t ReadTextureMemoryEstimate() {
    const Sources& sources = GetSources();
    // Calling an empty std::function throws std::bad_function_call, hence the test before each
    // call in this file.
    return sources.textureMemory ? sources.textureMemory() : 0;
}

PoolStats ReadRenderTargetStats() {
    const Sources& sources = GetSources();
    return sources.renderTargets ? sources.renderTargets() : PoolStats();
}

PoolStats ReadAlphaMaskStats() {
    const Sources& sources = GetSources();
    return sources.alphaMasks ? sources.alphaMasks() : PoolStats();
}

void CountCutsceneEntries(uint32_t& all, uint32_t& inUse) {
    // Zeroed before the call, so the outputs are defined even without a counter.
    all = inUse = 0;
    const Sources& sources = GetSources();
    if (sources.cutsceneEntries) sources.cutsceneEntries(all, inUse);
}

void PrintReportLine(float x, float y, const std::string& text) {
    const Sources& sources = GetSources();
    if (sources.printer) sources.printer(x, y, text);
}

}  // namespace res
