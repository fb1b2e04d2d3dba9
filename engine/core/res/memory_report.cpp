/*
 * Collects memory figures on a timer and turns them into lines of text for the screen. Tick runs
 * the timer and calls Refresh, which pulls from the registered sources, the resource manager and
 * the virtual file system into one snapshot. Draw formats that snapshot and hands the lines to the
 * registered printer, so the numbers stand still between refreshes however often it is called. The
 * active report is owned by a function-local static.
 */
#include "engine/core/res/memory_report.h"

#include <algorithm>

#include "engine/core/res/memory_sources.h"
#include "engine/core/res/res_man.h"
#include "engine/core/strings/format.h"
#include "engine/core/vfs/vfs.h"

namespace res {

namespace {

// Built on first use, so it can be reached whatever the order in which other files' statics start.
std::unique_ptr<MemoryReport>& ActiveReport() {
    static std::unique_ptr<MemoryReport> report;
    return report;
}

std::string Grouped(uint64_t value) { return util::FormatInt64Grouped(int64_t(value)); }

int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

MemoryReport::MemoryReport(float refreshSeconds) { Start(refreshSeconds); }

// The remaining time must be below zero: exactly zero does not refresh yet.
void MemoryReport::Tick(float step) {
    Advance(step);
    if (m_remaining < 0.0f) {
        Refresh();
        Restart();
    }
}

void MemoryReport::Refresh() {
    // Filled as a local and assigned at the end, so m_figures keeps the previous snapshot whole if
    // a source throws.
    MemoryFigures f;
    f.availableEstimate = ReadTextureMemoryEstimate();
    // The final false keeps the dump off; with true, each refresh would log every ready texture.
    ResMan::Instance().GetTexMemory(f.texCount, f.texMem, f.texMemCompressed, f.texMemFullColour, f.texMemPalettized,
                                    false);
    const PoolStats targets = ReadRenderTargetStats();
    f.targetsUsed = targets.used;
    f.targetsFree = targets.free;
    f.targetBytesUsed = targets.usedBytes;
    f.targetBytesFree = targets.freeBytes;
    const PoolStats masks = ReadAlphaMaskStats();
    f.masksUsed = masks.used;
    f.masksFree = masks.free;
    f.maskBytesUsed = masks.usedBytes;
    f.maskBytesFree = masks.freeBytes;
    vfs::VFS::Instance().GetCacheTotals(f.archiveEntries, f.archiveBytes);
    CountCutsceneEntries(f.cutsceneEntries, f.cutsceneEntriesInUse);
    m_figures = f;
}

// TexMem is in bytes but the three lines below it are in kilobytes. The memory totals widen to 64
// bits before adding: 3,000,000,000 + 2,000,000,000 would wrap to 705,032,704 in 32 bits.
std::vector<std::string> MemoryReport::FormatLines() const {
    const MemoryFigures& f = m_figures;
    return {
        "TEXTURE MEMORY USAGE :",
        util::Format("    * Available Est. : %s", Grouped(f.availableEstimate).c_str()),
        util::Format("    * TexC           : %d", Signed(f.texCount)),
        util::Format("    * TexMem         : %s", Grouped(f.texMem).c_str()),
        util::Format("    * TexMemComp     : %s", Grouped(f.texMemCompressed).c_str()),
        util::Format("    * TexMemFullC    : %s", Grouped(f.texMemFullColour).c_str()),
        util::Format("    * TexMemPal      : %s", Grouped(f.texMemPalettized).c_str()),
        "RENDER TARGET USAGE  :",
        util::Format("    * Used / Free    : %d / %d", Signed(f.targetsUsed), Signed(f.targetsFree)),
        util::Format("    * Total          : %d", Signed(f.targetsUsed + f.targetsFree)),
        util::Format("    * Used/Free MemC : %s / %s", Grouped(f.targetBytesUsed).c_str(),
                     Grouped(f.targetBytesFree).c_str()),
        util::Format("    * Total Mem      : %s", Grouped(uint64_t(f.targetBytesUsed) + f.targetBytesFree).c_str()),
        "ALPHA MASKUSAGE  :",
        util::Format("    * Used / Free    : %d / %d", Signed(f.masksUsed), Signed(f.masksFree)),
        util::Format("    * Total          : %d", Signed(f.masksUsed + f.masksFree)),
        util::Format("    * Used/Free MemC : %s / %s", Grouped(f.maskBytesUsed).c_str(), Grouped(f.maskBytesFree).c_str()),
        util::Format("    * Total Mem      : %s", Grouped(uint64_t(f.maskBytesUsed) + f.maskBytesFree).c_str()),
        "ARCHIVE CACHE USAGE  :",
        util::Format("    * EntryC         : %d", Signed(f.archiveEntries)),
        util::Format("    * Total size     : %d", Signed(f.archiveBytes)),
        "VFX CACHE USAGE  :",
        util::Format("    * Used / Free    : %d / %d", Signed(f.cutsceneEntriesInUse), Signed(f.cutsceneEntries)),
    };
}

// The clamp to 0 keeps the first line on the screen when the offset left by the previous call is
// larger than the position.
void MemoryReport::Draw(const math::Vec2& position, float lineStep) {
    const float x = position.x + m_drawOffset.x;
    float y = std::max(0.0f, position.y + m_drawOffset.y);
    for (const std::string& line : FormatLines()) {
        PrintReportLine(x, y, line);
        y += lineStep;
    }
    m_drawOffset.y = y > 1.0f ? 1.0f - y : 0.0f;
}

MemoryReport* GetMemoryReport() { return ActiveReport().get(); }

// Destroys the report set before, so a pointer taken earlier from GetMemoryReport must not be used
// after this call.
void SetMemoryReport(std::unique_ptr<MemoryReport> report) { ActiveReport() = std::move(report); }

}  // namespace res
