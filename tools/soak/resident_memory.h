#pragma once
// Resident memory of a process, read from Linux's /proc, and the soak's check that it stays
// flat: after a first period (the first day, the first minute at the menu) has loaded what
// the game keeps, later samples may not climb above the first by more than a tolerance.
//
// Sizes are in KiB, as /proc reports them.

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

// VmRSS of the process (0: this one); -1 when /proc has no such process or line.
int64_t ResidentKiB(int pid = 0);
// VmHWM, the process's highest resident size so far; -1 as above.
int64_t PeakResidentKiB(int pid = 0);

// The C allocator's own figures for this process, in KiB: bytes handed out and not freed,
// free bytes it keeps in its heaps, and blocks it mapped apart from them.
struct HeapFigures {
    int64_t inUseKiB = 0;
    int64_t freeKiB = 0;
    int64_t mappedKiB = 0;
};
HeapFigures ReadHeapFigures();

struct FlatnessVerdict {
    bool flat = true;
    int64_t baselineKiB = 0;  // the first sample: the end of the first period
    int64_t highestKiB = 0;   // the highest later sample
    int64_t growthKiB = 0;    // highestKiB - baselineKiB (negative when memory fell)
    int32_t firstOver = -1;   // index of the first sample above the tolerance, -1 when none
};

// Samples taken at the end of each period, the first period's included. Fewer than two
// samples are flat: nothing came after the baseline.
FlatnessVerdict CheckFlatAfterFirst(const std::vector<int64_t>& samplesKiB, int64_t toleranceKiB);

// "flat: +1.2 MB over 19 samples after 123.4 MB" or "GROWS: ... (first over at 7)".
std::string DescribeVerdict(const FlatnessVerdict& verdict, size_t samples);

}  // namespace soak
