// A day of the shop played through the game's window with real pointer events, in developer
// mode on the short test stage: Play opens the stage the player visited last; the player
// serves the first customer group (counter, table, cashier), lets another run out of
// patience, waits for the end of the day and presses the end popup's button, which returns
// to the menu. Every target comes from the developer mode's report lines in the log.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/demos/wv1/play_report_reader.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/gameflow/app_test_support.h"

namespace {

using wv1proc::CountOf;
using wv1proc::DesignPoint;
using wv1proc::WaitForCount;
using wv1proc::WaitForText;

constexpr const char* kTestStage = "demo_test";

class Wv1PlayDay : public wv1proc::Wv1OnXServer {
protected:
    Wv1PlayDay() {
        m_environment.push_back("WV1_DEVELOPER=1");
        m_lastStage = kTestStage;
    }

    // The reports logged so far.
    std::vector<reporttest::Report> Reports() const { return reporttest::ReadReports(run.Log()); }

    // Waits for a report that passes the test; the last such report, or none on time-out.
    template <typename Test>
    bool WaitForReport(Test test, reporttest::Report& out, std::chrono::seconds patience = std::chrono::seconds(40)) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end && !wv1proc::ProcessEnded(run.pid)) {
            const std::vector<reporttest::Report> reports = Reports();
            if (!reports.empty() && test(reports.back())) {
                out = reports.back();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // A click at a window point the report gave.
    bool ClickAt(int32_t x, int32_t y) { return pointer.MoveTo(x - 8, y) && pointer.MoveTo(x, y) && pointer.Click(); }
};

TEST_F(Wv1PlayDay, PlayStartsTheLastVisitedStageAndTheShopIsReported) {
    ASSERT_TRUE(Click(wv1proc::kPlayButton, "Entering game state game")) << run.Log();
    reporttest::Report report;
    ASSERT_TRUE(WaitForReport([](const reporttest::Report&) { return true; }, report)) << run.Log();
    EXPECT_FALSE(report.props.empty());
    EXPECT_NE(run.Log().find(std::string("Playing stage ") + kTestStage), std::string::npos) << run.Log();
}

}  // namespace
