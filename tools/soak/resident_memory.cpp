/*
 * Measures how much memory a process holds, from the kernel's status text and the C allocator, and
 * judges whether a run of samples climbs. The per-process readers share one line parser, while the
 * allocator figures cover the calling process alone. The judging part takes no measurements: a
 * caller collects samples, passes them to CheckFlatAfterFirst, then gives the verdict and sample
 * count to DescribeVerdict.
 */
#include "tools/soak/resident_memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace soak {

namespace {

int64_t StatusField(int pid, const std::string& field) {
    const std::string path = pid == 0 ? "/proc/self/status" : "/proc/" + std::to_string(pid) + "/status";
    std::ifstream status(path);
    std::string line;
    // The colon belongs to the key so that a longer field name with the same beginning cannot
    // match.
    const std::string key = field + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::istringstream value(line.substr(key.size()));
        int64_t kib = -1;
        value >> kib;
        return kib;
    }
    return -1;
}

std::string Megabytes(int64_t kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(kib) / 1024.0);
    return text;
}

}  // namespace

int64_t ResidentKiB(int pid) { return StatusField(pid, "VmRSS"); }

int64_t PeakResidentKiB(int pid) { return StatusField(pid, "VmHWM"); }

HeapFigures ReadHeapFigures() {
    const struct mallinfo2 info = mallinfo2();
    HeapFigures figures;
    // uordblks leaves out the separately mapped blocks, so hblkhd is added here; mappedKiB is
    // therefore already part of inUseKiB.
    figures.inUseKiB = static_cast<int64_t>(info.uordblks + info.hblkhd) / 1024;
    figures.freeKiB = static_cast<int64_t>(info.fordblks) / 1024;
    figures.mappedKiB = static_cast<int64_t>(info.hblkhd) / 1024;
    return figures;
}

FlatnessVerdict CheckFlatAfterFirst(const std::vector<int64_t>& samplesKiB, int64_t toleranceKiB) {
    FlatnessVerdict verdict;
    if (samplesKiB.empty()) return verdict;
    verdict.baselineKiB = samplesKiB.front();
    verdict.highestKiB = samplesKiB.front();
    if (samplesKiB.size() < 2) return verdict;
    verdict.highestKiB = *std::max_element(samplesKiB.begin() + 1, samplesKiB.end());
    verdict.growthKiB = verdict.highestKiB - verdict.baselineKiB;
    // Samples 1000, 1500, 1200 with a tolerance of 400 give growth 500 and firstOver 1; a rise
    // equal to the tolerance still passes.
    for (size_t i = 1; i < samplesKiB.size(); ++i) {
        if (samplesKiB[i] - verdict.baselineKiB > toleranceKiB) {
            verdict.flat = false;
            verdict.firstOver = static_cast<int32_t>(i);
            break;
        }
    }
    return verdict;
}

std::string DescribeVerdict(const FlatnessVerdict& verdict, size_t samples) {
    char growth[48];
    std::snprintf(growth, sizeof growth, "%+.1f MB", static_cast<double>(verdict.growthKiB) / 1024.0);
    std::string text = std::string(verdict.flat ? "flat: " : "GROWS: ") + growth + " over " +
                       std::to_string(samples > 0 ? samples - 1 : 0) + " samples after " +
                       Megabytes(verdict.baselineKiB);
    if (!verdict.flat) text += " (first over at sample " + std::to_string(verdict.firstOver) + ")";
    return text;
}

}  // namespace soak
