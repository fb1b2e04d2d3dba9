// The soak's verdict on resident-memory figures: flat while every sample after the first
// stays within the tolerance above it, and where it first climbed when not.

#include "tools/soak/resident_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The growth is the highest later sample minus the first, so it can be negative: 4200 - 5000 =
// -800. The index counts from 0 with the baseline included, and -1 means that no sample went over.
struct FlatnessCase {
    const char* name;
    std::vector<int64_t> samples;
    int64_t tolerance;
    bool flat;
    int64_t growth;
    int32_t firstOver;
};

TEST(SoakFlatness, AcceptsSamplesWithinTheToleranceAboveTheFirstAndNamesTheFirstThatClimbed) {
    // The limit itself still passes: 5100 is 100 above 5000, while 5101 is over. Slow creep is
    // caught because samples are compared with the first and not with their neighbour: steps of 60
    // reach 120 at index 2.
    const std::vector<FlatnessCase> cases = {
        {"no samples", {}, 100, true, 0, -1},
        {"the first alone", {5000}, 100, true, 0, -1},
        {"steady", {5000, 5000, 5000}, 100, true, 0, -1},
        {"falls after the first", {5000, 4000, 4200}, 100, true, -800, -1},
        {"jitters within", {5000, 5100, 5050, 4990}, 100, true, 100, -1},
        {"climbs one over", {5000, 5050, 5101, 5090}, 100, false, 101, 2},
        {"creeps every day", {5000, 5060, 5120, 5180, 5240}, 100, false, 240, 2},
        {"a high first day is the baseline", {9000, 5000, 5000}, 100, true, -4000, -1},
    };
    for (const FlatnessCase& c : cases) {
        SCOPED_TRACE(c.name);
        const soak::FlatnessVerdict verdict = soak::CheckFlatAfterFirst(c.samples, c.tolerance);
        EXPECT_EQ(verdict.flat, c.flat);
        EXPECT_EQ(verdict.growthKiB, c.growth);
        EXPECT_EQ(verdict.firstOver, c.firstOver);
    }
}

TEST(SoakFlatness, TheVerdictLineTellsGrowthAndWhereItFirstClimbed) {
    // The figures are in KiB: 108544 - 102400 = 6144, which prints as 6.0 MB and exceeds the 4096
    // allowed. The sample count in the text leaves out the baseline.
    const std::vector<int64_t> growing = {102400, 102400, 108544};
    const soak::FlatnessVerdict verdict = soak::CheckFlatAfterFirst(growing, 4096);
    EXPECT_EQ(soak::DescribeVerdict(verdict, growing.size()),
              "GROWS: +6.0 MB over 2 samples after 100.0 MB (first over at sample 2)");
    const std::vector<int64_t> steady = {102400, 101376};
    EXPECT_EQ(soak::DescribeVerdict(soak::CheckFlatAfterFirst(steady, 4096), steady.size()),
              "flat: -1.0 MB over 1 samples after 100.0 MB");
}

TEST(ResidentMemory, ThisProcessHasAResidentSizeThatGrowsWhenItTouchesMemory) {
    const int64_t before = soak::ResidentKiB();
    ASSERT_GT(before, 0);
    constexpr size_t kBytes = 64u << 20;
    auto block = std::make_unique<char[]>(kBytes);
    // Writing one byte in each 4 KiB step makes the memory resident instead of merely reserved.
    for (size_t i = 0; i < kBytes; i += 4096) block[i] = static_cast<char>(i);
    // Asks for 48 of the 64 MiB, which leaves room for other memory to be released meanwhile.
    EXPECT_GE(soak::ResidentKiB(), before + 48 * 1024);
    EXPECT_GE(soak::PeakResidentKiB(), soak::ResidentKiB());
    EXPECT_EQ(soak::ResidentKiB(999999999), -1);
}

}  // namespace
