#pragma once
// res::MemoryReport: a timed report of memory use (textures, render targets, alpha masks,
// archive caches, cutscene entries) that the debug overlay draws on screen. It refreshes
// its figures whenever its timer runs out and draws them as lines of text through the
// printer registered in memory_sources.h. A report taller than the screen scrolls up.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"

namespace res {

// The figures of one refresh.
struct MemoryFigures {
    uint64_t availableEstimate = 0;  // the renderer's estimate of free texture memory, bytes
    uint32_t texCount = 0;
    uint32_t texMem = 0;             // bytes
    uint32_t texMemCompressed = 0;   // kilobytes, as ResMan::GetTexMemory gives them
    uint32_t texMemFullColour = 0;
    uint32_t texMemPalettized = 0;
    uint32_t targetsUsed = 0, targetsFree = 0, targetBytesUsed = 0, targetBytesFree = 0;
    uint32_t masksUsed = 0, masksFree = 0, maskBytesUsed = 0, maskBytesFree = 0;
    uint32_t archiveEntries = 0;      // cached entries over every mounted archive
    uint32_t archiveBytes = 0;
    uint32_t cutsceneEntriesInUse = 0;
    uint32_t cutsceneEntries = 0;
};

class MemoryReport : public math::Counter {
public:
    static constexpr float kRefreshSeconds = 1.0f;

    // The timer starts at once; the figures are zero until the first refresh.
    explicit MemoryReport(float refreshSeconds = kRefreshSeconds);

    // Advances the timer by `step` seconds; when it runs out, refreshes and starts again.
    void Tick(float step) override;
    // Reads every figure anew.
    void Refresh();
    // Prints the report's lines from the position (screen units) plus the draw offset, y
    // not above the top of the screen, `lineStep` apart. When the line below the last one
    // falls below the screen, the offset's y becomes what scrolls it back, else 0.
    void Draw(const math::Vec2& position, float lineStep);

    // The lines Draw prints, in order.
    std::vector<std::string> FormatLines() const;
    const MemoryFigures& GetFigures() const { return m_figures; }
    const math::Vec2& GetDrawOffset() const { return m_drawOffset; }

private:
    MemoryFigures m_figures;
    math::Vec2 m_drawOffset;
};

// The report the debug overlay ticks and draws while one is set (null: none). Nothing in
// the engine sets it; a debug tool may.
MemoryReport* GetMemoryReport();
void SetMemoryReport(std::unique_ptr<MemoryReport> report);

}  // namespace res
