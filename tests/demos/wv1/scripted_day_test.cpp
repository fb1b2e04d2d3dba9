// A day of the demo shop played by the scripted player without drawing: stage "demo_01" from
// a copy of the game's data, the game's own factory (its HUD), the offscreen device made so
// that pictures and the props' font load as in the game, 1/60 s steps on the frame clock's
// simulated time. The same seed plays the same day twice, to the score, the groups served
// and failed and the clicks made; every click of the player is one the play mode takes, a
// party it serves pays at the desk, the day earns a star, and the day logs no problem with the shop's data.
// A day nobody plays earns no star.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/log/logger.h"
#include "tests/demos/wv1/shop_world_test.h"
#include "tests/support/demo/scripted_day.h"
#include "tests/support/log_capture.h"

namespace scripted_day_test {

// The stage's day lasts 180 s; the last groups may stay a minute and more after it.
constexpr float kLimitSeconds = 420.0f;

class ScriptedDayTest : public demotest::ShopWorldTest {
protected:
    static demorun::DayResult PlayDay(uint32_t seed) {
        demorun::ScriptedDay day(seed);
        EXPECT_TRUE(day.IsLoaded());
        return day.Play(kLimitSeconds);
    }
};

std::string Describe(const demorun::DayResult& day) {
    return "score " + std::to_string(day.score) + ", served " + std::to_string(day.groupsServed) + ", failed " +
           std::to_string(day.groupsFailed) + ", stars " + std::to_string(day.stars) + ", clicks " +
           std::to_string(day.clicks) + ", " + std::to_string(day.simulatedSeconds) + " s";
}

TEST_F(ScriptedDayTest, TheSameSeedPlaysTheSameDayTwice) {
    const demorun::DayResult first = PlayDay(1);
    const demorun::DayResult second = PlayDay(1);
    SCOPED_TRACE(Describe(first));
    ASSERT_TRUE(first.over);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.groupsServed, first.groupsServed);
    EXPECT_EQ(second.groupsFailed, first.groupsFailed);
    EXPECT_EQ(second.stars, first.stars);
    EXPECT_EQ(second.clicks, first.clicks);
    EXPECT_EQ(second.frames, first.frames);
}

TEST_F(ScriptedDayTest, ThePlayersClicksReachTheShopAndAServedPartyPays) {
    // With this seed three parties are served and pay (the course is the same every run; the
    // game's item balancer mixes tea and cake in an order, which this player serves more
    // rarely), enough for the first goal beyond what the day's event pays on its own.
    testsupport::LogCapture log;
    demorun::ScriptedDay day(1);
    ASSERT_TRUE(day.IsLoaded());
    const demorun::DayResult result = day.Play(kLimitSeconds);
    SCOPED_TRACE(Describe(result));
    EXPECT_TRUE(result.over);
    EXPECT_GE(result.simulatedSeconds, 180.0f);
    EXPECT_EQ(day.GetPlayer().GetRefusedClicks(), 0) << "the player clicks only what the mode lets be clicked";
    EXPECT_GT(result.clicks, 10);
    EXPECT_GE(result.groupsServed, 1);
    EXPECT_GT(result.score, 0);
    EXPECT_GE(result.stars, 1) << "a player who keeps serving reaches the first goal";
    // Nothing in the shop's data is missing or wrong (a spawn that finds every table taken
    // is no complaint).
    for (const auto& entry : log.Entries()) {
        const bool problem = entry.level == util::MSG_BADDATA || entry.level == util::MSG_ERROR;
        EXPECT_FALSE(problem) << entry.text;
    }
}

TEST_F(ScriptedDayTest, ADayNobodyPlaysEarnsNoStar) {
    // The shop left alone: the customers come, wait and leave. Whatever the day pays without
    // a click (the parts of its event pass with the clock) stays below the first goal.
    for (const char* stage : {"demo_01", "demo_02", "demo_03"}) {
        SCOPED_TRACE(stage);
        demorun::ScriptedDay day(1, stage, demorun::ScriptedDay::Player::kNobody);
        ASSERT_TRUE(day.IsLoaded());
        const demorun::DayResult result = day.Play(kLimitSeconds);
        SCOPED_TRACE(Describe(result));
        EXPECT_TRUE(result.over);
        EXPECT_EQ(result.clicks, 0);
        EXPECT_EQ(result.groupsServed, 0);
        EXPECT_GT(result.groupsFailed, 0);
        EXPECT_EQ(result.stars, 0);
    }
}

}  // namespace scripted_day_test
