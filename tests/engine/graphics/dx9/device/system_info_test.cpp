// What the start-up log tells about the machine.
#include <gtest/gtest.h>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/device/dx9_system_info.h"

namespace dx9test {
namespace {

// The text counts in kB and the results are bytes. The available page file is what the commit
// limit leaves: 10240000 - 4096000 = 6144000 kB.
TEST(Dx9SystemInfo, MemoryComesFromMeminfoText) {
    graphics::MemoryStatus memory;
    ASSERT_TRUE(graphics::ParseMemInfo("MemTotal:       16384000 kB\n"
                             "MemFree:         1000000 kB\n"
                             "MemAvailable:    8192000 kB\n"
                             "SwapTotal:       2048000 kB\n"
                             "CommitLimit:    10240000 kB\n"
                             "Committed_AS:    4096000 kB\n",
                             memory));
    // The ull suffix keeps the product in 64 bits; 16384000 * 1024 does not fit into 32.
    EXPECT_EQ(memory.totalPhysical, 16384000ull * 1024);
    EXPECT_EQ(memory.availablePhysical, 8192000ull * 1024);
    EXPECT_EQ(memory.totalPageFile, 10240000ull * 1024);
    EXPECT_EQ(memory.availablePageFile, 6144000ull * 1024);

    // Older kernels: no MemAvailable or CommitLimit.
    ASSERT_TRUE(graphics::ParseMemInfo("MemTotal: 4000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\nSwapTotal: 1000 kB\n",
                             memory));
    // Without MemAvailable the free, buffer and cache figures are added: 100 + 20 + 300 = 420.
    // Without CommitLimit the total is memory plus swap, 4000 + 1000 = 5000.
    EXPECT_EQ(memory.availablePhysical, 420ull * 1024);
    EXPECT_EQ(memory.totalPageFile, 5000ull * 1024);

    EXPECT_FALSE(graphics::ParseMemInfo("", memory));
    // A readable line is not enough: without MemTotal the text is refused.
    EXPECT_FALSE(graphics::ParseMemInfo("MemFree: 12 kB\ngarbage\n", memory));
}

TEST(Dx9SystemInfo, SystemAndProcessorNames) {
    EXPECT_EQ(graphics::OsNameFor("Linux"), "Linux");
    EXPECT_EQ(graphics::OsNameFor("FreeBSD"), "Unknown OS");
    // These are the processor type numbers that Windows reports; 0 marks a machine they do not
    // cover.
    EXPECT_EQ(graphics::ProcessorTypeFor("x86_64"), 8664);
    EXPECT_EQ(graphics::ProcessorTypeFor("i686"), 586);
    EXPECT_EQ(graphics::ProcessorTypeFor("aarch64"), 0);
    EXPECT_EQ(graphics::Dx9Graphics::GetOSName(), "Linux");

    // Reads the machine that runs the test, so the checks are bounds and not exact figures.
    const graphics::SystemInfo info = graphics::ReadSystemInfo();
    EXPECT_TRUE(info.memoryKnown);
    EXPECT_GT(info.memory.totalPhysical, 0u);
    EXPECT_GE(info.processorCount, 1);
    // The clock of a real processor, or 0 where the machine does not tell.
    EXPECT_LT(graphics::GetProcessorFigure(), 100000u);
}

// The figure is rounded, not cut: 2245.788 becomes 2246. A missing line and a value that is not a
// number both give 0.
TEST(Dx9SystemInfo, ProcessorClockFromCpuInfo) {
    const struct {
        const char* text;
        uint32_t mhz;
    } cases[] = {
        {"processor\t: 0\nmodel name\t: A chip\ncpu MHz\t\t: 2245.788\ncache size\t: 512 KB\n", 2246},
        {"cpu MHz\t\t: 3000.000\ncpu MHz\t\t: 1200.000\n", 3000},  // the first processor's
        {"processor\t: 0\nBogoMIPS\t: 48.00\n", 0},                    // a machine that does not tell
        {"cpu MHz\t\t: unknown\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(graphics::ProcessorMhzFromCpuInfo(c.text), c.mhz) << c.text;
}

}  // namespace
}  // namespace dx9test
