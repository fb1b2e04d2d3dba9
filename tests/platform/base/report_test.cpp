/*
 * Checks that a temporary base::Report gathers streamed values as separate text pieces and passes
 * them to the installed sink in one call once the statement ends. The fixture's sink copies each
 * delivery into g_received, which the test bodies then read, while the last test removes the sink
 * and captures standard error instead. The sink and the list outlive a single test, so each test
 * has to restore or clear them.
 */
#include "platform/base/report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Owns copies of the place's text, so a test can inspect it after the reporting statement is over.
struct Received {
    base::Level level;
    std::string file;
    std::string function;
    int32_t line;
    std::vector<std::string> pieces;
};

std::vector<Received> g_received;

void Collect(base::Level level, const base::ReportPlace& place, const std::vector<std::string>& pieces) {
    g_received.push_back({level, place.file, place.function, place.line, pieces});
}

// Installs the collecting sink for one test and puts back whatever was installed before.
class ReportSinkTest : public testing::Test {
protected:
    void SetUp() override {
        g_received.clear();
        m_previous = base::SetReportSink(&Collect);
    }
    void TearDown() override { base::SetReportSink(m_previous); }

private:
    base::ReportSink m_previous = nullptr;
};

TEST_F(ReportSinkTest, DeliversOneMessageWithItsPlaceWhenTheStatementEnds) {
    // The report must stay on the line directly below this one, or the expected number no longer
    // matches.
    const int32_t line = __LINE__ + 1;
    base::Report(base::Level::Warning) << "Sound output: " << std::string("dummy") << ", " << 44100 << " Hz";
    ASSERT_EQ(g_received.size(), 1u);
    const Received& got = g_received[0];
    EXPECT_EQ(got.level, base::Level::Warning);
    EXPECT_EQ(got.pieces, (std::vector<std::string>{"Sound output: ", "dummy", ", ", "44100", " Hz"}));
    EXPECT_EQ(got.line, line);
    EXPECT_NE(got.file.find("report_test.cpp"), std::string::npos) << got.file;
    EXPECT_NE(got.function.find("TestBody"), std::string::npos) << got.function;
}

TEST_F(ReportSinkTest, WritesValuesAsTheLogDoes) {
    // A typed null pointer selects the text overload; the last expected piece is an empty string.
    const char* const noText = nullptr;
    base::Report(base::Level::Error) << int32_t(-7) << uint32_t(4000000000u) << int64_t(-5000000000000) << size_t(1)
                                     << 40 << 1.5f << 0.25 << true << 'x' << noText;
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].pieces, (std::vector<std::string>{"-7", "4000000000", "-5000000000000", "1", "40",
                                                              "1.500000", "0.250000", "true", "x", ""}));
}

TEST(ReportWithoutSink, GoesToStandardError) {
    // The previous sink goes back before the check, so a mismatch still leaves it restored.
    const base::ReportSink previous = base::SetReportSink(nullptr);
    testing::internal::CaptureStderr();
    base::Report(base::Level::Error) << "No sink for " << 3 << " layers";
    const std::string text = testing::internal::GetCapturedStderr();
    base::SetReportSink(previous);
    EXPECT_EQ(text, "No sink for 3 layers\n");
}

}  // namespace
