/*
 * Tests how system errors are named, graded, logged and passed on. TriggerError logs the error and
 * then either hands it to the callback, whose result it returns, or keeps it pending for Update to
 * raise again. The callbacks here store what they receive in g_received, which the tests clear
 * before use. Log lines are counted with a LogCapture to tell one raise from several.
 */
#include "engine/core/threads/system_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"

namespace {

TEST(SystemErrorManager, NamesAndSeveritiesFollowTheTable) {
    // The ids 18 and -1 lie outside the known range on either side and fall back to the name
    // "unknown" with severity 0.
    const struct {
        int32_t id;
        const char* name;
        int32_t severity;
    } cases[] = {
        {0, "DISC_NO_DISC", 2},
        {3, "DISC_FATAL_ERROR", 3},
        {4, "WIIMOTE_ERROR", 0},
        {8, "WIISAVE_INSUFFICIENT_SPACE", 1},
        {12, "WIISAVE_MEMORY_CORRUPT", 4},
        {13, "WIISAVE_ERROR_UNKNOWN", 3},
        {17, "ONLINE_NO_SERVER", 0},
        {18, "unknown", 0},
        {-1, "unknown", 0},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(util::SystemErrorManager::GetErrorName(c.id), c.name) << c.id;
        EXPECT_EQ(util::SystemErrorManager::GetErrorSeverity(c.id), c.severity) << c.id;
    }
}

TEST(SystemErrorManager, UnknownIdIsLoggedAsFatal) {
    util::SystemErrorManager manager;
    testsupport::LogCapture capture;
    EXPECT_TRUE(manager.TriggerError(18));
    ASSERT_EQ(capture.Count("Error encountered : (18) unknown"), 1);
    // The line must be at MSG_FATAL even though GetErrorSeverity gives 0 for this id. The count
    // asserted above ensures that the loop has a matching entry to check.
    for (const auto& entry : capture.Entries()) {
        if (entry.text.find("Error encountered") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_FATAL);
        }
    }
}

TEST(SystemErrorManager, WithoutCallbackTheErrorIsRaisedAgainAtEveryUpdate) {
    util::SystemErrorManager manager;
    testsupport::LogCapture capture;
    manager.Update();
    EXPECT_EQ(capture.Count("Error encountered"), 0);

    EXPECT_TRUE(manager.TriggerError(5));
    EXPECT_EQ(manager.GetPending(), 5);
    manager.Update();
    manager.Update();
    // Three lines: one from TriggerError itself and one from each of the two updates, as raising
    // the error again does not clear it.
    EXPECT_EQ(capture.Count("Error encountered : (5) WIIMOTE_BATTERY_LOW"), 3);
}

struct Received {
    int32_t id;
    // Copied into a string, so the record does not depend on how long the callback's pointer stays
    // valid.
    std::string name;
    int32_t severity;
    uint32_t userData;
};
std::vector<Received> g_received;
// Lets the free function TriggerAnother reach the manager under test, since its userData has just
// 32 bits. It points to a local object and is reset when the test ends.
util::SystemErrorManager* g_nested = nullptr;

bool Refuse(int32_t id, const char* name, int32_t severity, uint32_t userData) {
    g_received.push_back({id, name, severity, userData});
    return false;
}

bool TriggerAnother(int32_t id, const char* name, int32_t severity, uint32_t userData) {
    g_received.push_back({id, name, severity, userData});
    // Runs while the outer TriggerError is still waiting for this callback.
    EXPECT_TRUE(g_nested->TriggerError(1));
    return true;
}

TEST(SystemErrorManager, CallbackGetsTheErrorAndDecidesTheResult) {
    g_received.clear();
    util::SystemErrorManager manager;
    manager.SetCallback(&Refuse, 0xC0FFEEu);
    testsupport::LogCapture capture;
    EXPECT_FALSE(manager.TriggerError(12));
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].id, 12);
    EXPECT_EQ(g_received[0].name, "WIISAVE_MEMORY_CORRUPT");
    EXPECT_EQ(g_received[0].severity, 4);
    EXPECT_EQ(g_received[0].userData, 0xC0FFEEu);
    // A handed-over error is not pending.
    EXPECT_EQ(manager.GetPending(), util::SystemErrorManager::kNoError);
    // The callback returned false, yet the error counts as handed over, so Update raises nothing
    // and the count stays at one.
    manager.Update();
    EXPECT_EQ(capture.Count("Error encountered"), 1);
}

// The inner call returns true without logging or calling back, so id 1 leaves no trace. Without
// that guard the callback would trigger itself without end.
TEST(SystemErrorManager, TriggerInsideATriggerReturnsAtOnce) {
    g_received.clear();
    util::SystemErrorManager manager;
    g_nested = &manager;
    manager.SetCallback(&TriggerAnother, 0);
    testsupport::LogCapture capture;
    EXPECT_TRUE(manager.TriggerError(2));
    EXPECT_EQ(g_received.size(), 1u);
    EXPECT_EQ(capture.Count("Error encountered"), 1);
    EXPECT_EQ(capture.Count("DISC_WRONG_DISC"), 0);
    g_nested = nullptr;
}

TEST(SystemErrorManager, NegativeIdIsTreatedAsUnknown) {
    util::SystemErrorManager manager;
    testsupport::LogCapture capture;
    EXPECT_TRUE(manager.TriggerError(-4));
    EXPECT_EQ(capture.Count("Error encountered : (-4) unknown"), 1);
}

}  // namespace
