// The log takes the platform layers' reports as if they were its own LOG_* entries.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log/logger.h"
#include "platform/base/report.h"
#include "tests/support/log_capture.h"

namespace {

using testsupport::LogCapture;
using util::Logger;

// The report is a temporary, so it is destroyed at the end of its statement, and the next
// statement can already read the finished entry.
TEST(PlatformReport, BecomesAnEntryLabelledWithThePlaceOfTheReport) {
    LogCapture log;
    // The label carries the source line of the report itself, so this statement must stay directly
    // above it.
    const int32_t line = __LINE__ + 1;
    base::Report(base::Level::Error) << "Unable to write picture file " << std::string("shot.png");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_ERROR);
    EXPECT_EQ(log.Entries()[0].text, "platform_report_test(" + std::to_string(line) +
                                         ")> Unable to write picture file shot.png  [MSG_ERROR]\n");
}

TEST(PlatformReport, KeepsItsLevel) {
    const struct {
        base::Level reported;
        int32_t logged;
    } cases[] = {{base::Level::BadData, util::MSG_BADDATA}, {base::Level::Fatal, util::MSG_FATAL},
                 {base::Level::Error, util::MSG_ERROR},     {base::Level::Warning, util::MSG_WARNING},
                 {base::Level::Init, util::MSG_INIT},       {base::Level::Load, util::MSG_LOAD},
                 {base::Level::Comment, util::MSG_COMMENT}, {base::Level::Script, util::MSG_SCRIPT},
                 {base::Level::Secure, util::MSG_SECURE}};
    for (const auto& c : cases) {
        // A capture made inside the loop keeps the expected count at 1 for each level.
        LogCapture log;
        base::Report(c.reported) << "level";
        // ASSERT leaves the test when the entry is missing, which keeps the index below in range.
        ASSERT_EQ(log.Entries().size(), 1u) << c.logged;
        EXPECT_EQ(log.Entries()[0].level, c.logged);
    }
}

TEST(PlatformReport, SkipsALevelThatIsSwitchedOff) {
    Logger& logger = Logger::Instance();
    const int32_t saved = logger.GetLevelMask(util::MSG_LOAD);
    // The logger is shared by the whole process, so the old mask is put back once the report has
    // been made.
    logger.SetLevelMask(util::MSG_LOAD, util::LOG_OFF);
    LogCapture log;
    base::Report(base::Level::Load) << "not wanted";
    logger.SetLevelMask(util::MSG_LOAD, saved);
    EXPECT_TRUE(log.Entries().empty());
}

// The log's buffer holds 1 KB: a longer report is sent in parts split where its pieces
// meet, as an entry streamed piece by piece would be.
TEST(PlatformReport, LongReportSplitsBetweenPieces) {
    LogCapture log;
    // Each piece fits the buffer alone, but 600 + 600 = 1200 characters do not. The label
    // therefore goes out with the first part and the level suffix with the second.
    const std::string first(600, 'a'), second(600, 'b');
    const int32_t line = __LINE__ + 1;
    base::Report(base::Level::Error) << first << second;
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "platform_report_test(" + std::to_string(line) + ")> " + first);
    EXPECT_EQ(log.Entries()[1].text, second + "  [MSG_ERROR]\n");
}

TEST(PlatformReport, LabelledByFunctionWhenTheLogAsksForIt) {
    Logger& logger = Logger::Instance();
    const int32_t saved = logger.GetLabelMode();
    logger.SetLabelMode(0);
    LogCapture log;
    base::Report(base::Level::Warning) << "by function";
    // Restored before the ASSERT, which would otherwise return on failure and leave later tests
    // with the changed label mode.
    logger.SetLabelMode(saved);
    ASSERT_EQ(log.Entries().size(), 1u);
    // GoogleTest builds this class name from the suite and test names, so renaming either one
    // changes the expected label. The comparison stops at the opening bracket and leaves the rest
    // of the text open.
    const std::string label = "{anonymous}::PlatformReport_LabelledByFunctionWhenTheLogAsksForIt_Test::TestBody(";
    EXPECT_EQ(log.Entries()[0].text.substr(0, label.size()), label);
}

}  // namespace
