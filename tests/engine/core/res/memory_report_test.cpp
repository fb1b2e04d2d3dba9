/*
 * Checks a report that gathers memory figures from the resource manager and from callbacks set by
 * other layers, then shows them as text. Refresh takes a snapshot of the figures, Tick repeats
 * that on a timer, FormatLines turns the snapshot into lines and Draw sends lines to the printer,
 * scrolling when they do not fit. The callbacks, the printer and the active report are
 * process-wide, so the fixture clears them after each test.
 */
#include "engine/core/res/memory_report.h"

#include <gtest/gtest.h>

#include "engine/core/res/memory_sources.h"
#include "engine/core/vfs/vfs.h"
#include "tests/engine/core/res/res_test_support.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using res::MemoryReport;

struct PrintedLine {
    float x, y;
    std::string text;
};

// Sources of the upper layers registered for the test and removed afterwards; printed
// lines collected.
class MemoryReportTest : public testing::Test {
protected:
    void SetUp() override {
        res::ResMan::Instance().DeleteAll();
        vfs::VFS::Instance().UnmountAll();
        // The printer captures this fixture, so TearDown must unset it before the fixture is
        // destroyed.
        res::SetReportPrinter([this](float x, float y, const std::string& text) { m_printed.push_back({x, y, text}); });
    }
    void TearDown() override {
        res::SetTextureMemoryEstimate(nullptr);
        res::SetRenderTargetStats(nullptr);
        res::SetAlphaMaskStats(nullptr);
        res::SetCutsceneEntryCounter(nullptr);
        res::SetReportPrinter(nullptr);
        res::SetMemoryReport(nullptr);
        res::ResMan::Instance().DeleteAll();
    }

    void RegisterSources() {
        // The estimate is above 4294967295, so it would not survive being cut to 32 bits.
        res::SetTextureMemoryEstimate([] { return uint64_t(5123456789); });
        res::SetRenderTargetStats([] { return res::PoolStats{2, 3, 4096, 1000000}; });
        res::SetAlphaMaskStats([] { return res::PoolStats{10, 0, 999, 1}; });
        res::SetCutsceneEntryCounter([](uint32_t& all, uint32_t& inUse) {
            all = 7;
            inUse = 2;
        });
    }

    std::vector<PrintedLine> m_printed;
};

TEST_F(MemoryReportTest, RefreshReadsEverySourceAndTheLinesShowThem) {
    RegisterSources();
    testsupport::TempDir dir;
    // Declared after the temporary directory, so it is destroyed before the object whose path it
    // was given.
    scripttest::WorkingFolder folder(dir.Path());
    // Ten characters count as 10 * 1024 = 10240 bytes. The report shows the total in bytes but the
    // full-colour figure in kilobytes, as 10.
    dir.Write("big.png", "abcdefghij");
    res::ResMan::Instance().AddResourceConstructor(&restest::TextResource::CreateTexture, "png");
    ASSERT_NE(res::ResMan::Instance().LoadResource("big.png"), nullptr);

    MemoryReport report;
    report.Refresh();
    const std::vector<std::string> expected = {
        "TEXTURE MEMORY USAGE :",
        "    * Available Est. : 5,123,456,789",
        "    * TexC           : 1",
        "    * TexMem         : 10,240",
        "    * TexMemComp     : 0",
        "    * TexMemFullC    : 10",
        "    * TexMemPal      : 0",
        "RENDER TARGET USAGE  :",
        "    * Used / Free    : 2 / 3",
        "    * Total          : 5",
        "    * Used/Free MemC : 4,096 / 1,000,000",
        "    * Total Mem      : 1,004,096",
        "ALPHA MASKUSAGE  :",
        "    * Used / Free    : 10 / 0",
        "    * Total          : 10",
        "    * Used/Free MemC : 999 / 1",
        "    * Total Mem      : 1,000",
        "ARCHIVE CACHE USAGE  :",
        "    * EntryC         : 0",
        "    * Total size     : 0",
        "VFX CACHE USAGE  :",
        "    * Used / Free    : 2 / 7",
    };
    EXPECT_EQ(report.FormatLines(), expected);
}

TEST_F(MemoryReportTest, CutsceneEntriesReadZeroWithoutACounter) {
    // Both start at 5, so reading 0 proves that the call writes them.
    uint32_t all = 5, inUse = 5;
    res::CountCutsceneEntries(all, inUse);
    EXPECT_EQ(all, 0u);
    EXPECT_EQ(inUse, 0u);
    MemoryReport report;
    report.Refresh();
    EXPECT_EQ(report.FormatLines().back(), "    * Used / Free    : 0 / 0");
    EXPECT_EQ(report.FormatLines()[1], "    * Available Est. : 0");
}

TEST_F(MemoryReportTest, TickRefreshesWhenTheTimerRunsOut) {
    MemoryReport report(1.0f);
    RegisterSources();
    report.Tick(0.5f);
    EXPECT_EQ(report.GetFigures().targetsUsed, 0u);
    // 0.5 + 0.6 passes the interval of 1.0, so this tick refreshes. The timer then restarts at the
    // full 1.0 without carrying over the extra 0.1.
    report.Tick(0.6f);
    EXPECT_EQ(report.GetFigures().targetsUsed, 2u);
    EXPECT_FLOAT_EQ(report.m_remaining, 1.0f);
}

TEST_F(MemoryReportTest, DrawPrintsOneLinePerStepAndScrollsATallReport) {
    MemoryReport report;
    report.Draw({0.1f, 0.2f}, 0.05f);
    ASSERT_EQ(m_printed.size(), 22u);
    EXPECT_EQ(m_printed[0].text, "TEXTURE MEMORY USAGE :");
    EXPECT_FLOAT_EQ(m_printed[0].x, 0.1f);
    EXPECT_FLOAT_EQ(m_printed[0].y, 0.2f);
    EXPECT_FLOAT_EQ(m_printed[1].y, 0.25f);
    // The line below the last one is at 1.3: the offset moves the report up by 0.3.
    EXPECT_NEAR(report.GetDrawOffset().y, -0.3f, 1e-5f);

    m_printed.clear();
    // The offset of -0.3 would put the first line at 0.2 - 0.3 = -0.1, so it is held at 0.
    report.Draw({0.1f, 0.2f}, 0.05f);
    EXPECT_FLOAT_EQ(m_printed[0].y, 0.0f);  // never above the top

    // Its 22 lines of 0.01 end at 0.22, which fits, so nothing scrolls.
    MemoryReport small;
    small.Draw({0.0f, 0.0f}, 0.01f);
    EXPECT_EQ(small.GetDrawOffset().y, 0.0f);
}

TEST_F(MemoryReportTest, TheActiveReportIsHeldUntilReplaced) {
    EXPECT_EQ(res::GetMemoryReport(), nullptr);
    auto report = std::make_unique<MemoryReport>();
    // Taken before the move, which leaves the unique_ptr empty.
    MemoryReport* raw = report.get();
    res::SetMemoryReport(std::move(report));
    EXPECT_EQ(res::GetMemoryReport(), raw);
    res::SetMemoryReport(nullptr);
    EXPECT_EQ(res::GetMemoryReport(), nullptr);
}

}  // namespace
