// The timed prop actions: plain waits, the HUD timers and the timer the player must hit, and
// the rendezvous of props with other participants.

#include <gtest/gtest.h>

#include "tests/wvh/objects/prop_actions/prop_action_fixture.h"
#include "wvh/objects/actions/prop/wvh_prop_scene_actions.h"
#include "wvh/objects/actions/prop/wvh_prop_wait_actions.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace propactiontest {
namespace {

// Ticks the prop in half-second steps up to the time (seconds since the action started).
void AdvanceTo(wvh::WVHProp& prop, float& now, float until) {
    // The margin of half a step keeps rounding from adding a tick: from 3.5 to 4.0, 3.75 < 4.0
    // ticks once and 4.25 < 4.0 stops. As now is a reference, later calls carry on from the time
    // reached, and a time already reached ticks nothing.
    while (now + 0.25f < until) {
        prop.Tick(0.5f);
        now += 0.5f;
    }
}

// Each row starts a fresh 10 second timer, ticks it to the click and checks three things: what
// Interrupt returns, the state the oven is in, and whether the action is done.
TEST_F(PropActionTest, InteractiveTimerTakesAClickOnlyInsideItsWindow) {
    struct Case {
        float clickAt;  // seconds
        bool taken;
        const char* stateAfterClick;
    };
    const Case cases[] = {
        {4.0f, true, "done"},    // progress 0.4
        {3.5f, true, "done"},    // 0.35, just inside
        {2.0f, false, "cold"},   // 0.2, too early
        {7.0f, false, "burnt"},  // 0.7, the fail state was already entered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickAt);
        wvh::WVHProp* oven = Make("Oven");
        ASSERT_NE(oven, nullptr);
        oven->AddActions("wait_timer_interactive[10, 0.5, burnt, done], set_flag[after]", nullptr, "test");
        // A tick of no length starts the action, so the time counted in now begins together with
        // the timer.
        oven->Tick(0.0f);
        wvh::WVHPropAction* timer = oven->GetCurrentAction();
        ASSERT_NE(timer, nullptr);
        float now = 0.0f;
        AdvanceTo(*oven, now, c.clickAt);
        // Interrupt stands for the click and has to come before the next two checks, because a
        // taken click is what sets the success state and ends the action. A refused one changes
        // neither: at 2 s the oven stays "cold".
        EXPECT_EQ(timer->Interrupt(), c.taken);
        EXPECT_EQ(State(*oven), c.stateAfterClick);
        EXPECT_EQ(timer->IsDone(), c.taken);
        // A taken click ends the action; the rest of the set goes on at the next ticks.
        if (c.taken) {
            oven->Tick(0.0f);
            oven->Tick(0.0f);
            EXPECT_TRUE(level.HasFlag(names::HashedName("after")));
        }
        // The level is shared by the rows, so a flag left set would hide a later set that failed
        // to go on.
        level.SetFlag(names::HashedName("after"), false);
        oven->RequestRemove();
        level.Update(0.0f);
    }
}

// The same timer left alone: the fail state comes in the middle of the run, yet the action keeps
// its place until the full time is over.
TEST_F(PropActionTest, InteractiveTimerWithoutAClickFailsPastTwoThirdsAndEndsWhenTimeIsUp) {
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    oven->AddActions("wait_timer_interactive[10, 0.5, burnt, done]", nullptr, "test");
    oven->Tick(0.0f);
    // The prop's kind is part of the timer's name, and the last argument is 1 here where the plain
    // wait_timer passes 0.
    EXPECT_EQ(hud.calls, std::vector<std::string>{"CreateMiniTimer(pa_timer_f_Oven, 1)"});
    auto* timer = dynamic_cast<wvh::WVHPropWaitTimerFailable*>(oven->GetCurrentAction());
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->GetPercentOK(), 0.5f);
    float now = 0.0f;
    AdvanceTo(*oven, now, 6.5f);
    EXPECT_EQ(State(*oven), "cold");
    // One more step, from 6.5 s to 7.0 s, crosses two thirds of 10 s (about 6.67 s) and brings the
    // fail state.
    AdvanceTo(*oven, now, 7.0f);
    EXPECT_EQ(State(*oven), "burnt");
    AdvanceTo(*oven, now, 10.0f);
    // Twenty steps of 0.5 s add up to exactly 10 s, and reaching the length is not yet enough to
    // end the action; the next second ends it.
    EXPECT_EQ(oven->GetCurrentAction(), timer) << "still running at 10 s";
    AdvanceTo(*oven, now, 11.0f);
    EXPECT_EQ(oven->GetCurrentAction(), nullptr);
}

TEST_F(PropActionTest, InteractiveTimerClampsItsNumbers) {
    struct Case {
        const char* params;
        float seconds;
        float percentOK;
    };
    // The seconds are held to 1..100 and the share to 0.1..1. Text that is no number ends at the
    // lower limits, as 0 does, and the last row shows values inside the ranges passing unchanged.
    const Case cases[] = {
        {"0, 0.05, a, b", 1.0f, 0.1f},
        {"500, 3, a, b", 100.0f, 1.0f},
        {"abc, x, a, b", 1.0f, 0.1f},
        {"12, 0.7, a, b", 12.0f, 0.7f},
    };
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        // Built directly from its keyword, outside the prop's queue, so the test has to call
        // OnStart itself before it reads the values.
        auto action = wvh::WVHPropAction::CreateFromName("wait_timer_interactive", oven, c.params, nullptr);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->OnStart());
        auto& timer = static_cast<wvh::WVHPropWaitTimerFailable&>(*action);
        EXPECT_FLOAT_EQ(timer.GetTimer().m_duration, c.seconds);
        EXPECT_FLOAT_EQ(timer.GetPercentOK(), c.percentOK);
    }
}

TEST_F(PropActionTest, TimersWithoutAHudStopTheirSet) {
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    // With no HUD to show the timer the set stops there, and set_flag is not reached.
    level.SetHUD(nullptr);
    Run(*oven, "wait_timer[1], set_flag[after]", nullptr, 0.5f);
    EXPECT_FALSE(level.HasFlag(names::HashedName("after")));
    // The same set run again with the HUD back shows that its absence alone caused the stop.
    level.SetHUD(&hud);
    Run(*oven, "wait_timer[1], set_flag[after]", nullptr, 0.5f);
    EXPECT_TRUE(level.HasFlag(names::HashedName("after")));
    EXPECT_EQ(hud.calls, std::vector<std::string>{"CreateMiniTimer(pa_timer_Oven, 0)"});
}

TEST_F(PropActionTest, WaitLengths) {
    struct Case {
        const char* params;
        float least;
        float most;
    };
    // Fractions are cut off, so "2.9" waits 2 s. A negative or empty parameter gives a length
    // somewhere from 0.01 to 1 s, which is why the rows hold a range and not one value.
    const Case cases[] = {
        {"0", 0.0f, 0.0f}, {"3", 3.0f, 3.0f}, {"2.9", 2.0f, 2.0f}, {"-4", 0.01f, 1.0f}, {"", 0.01f, 1.0f},
    };
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        auto action = wvh::WVHPropAction::CreateFromName("wait", oven, c.params, nullptr);
        ASSERT_NE(action, nullptr);
        action->OnStart();
        const float length = static_cast<wvh::WVHPropWait&>(*action).GetTimer().m_duration;
        EXPECT_GE(length, c.least);
        EXPECT_LE(length, c.most);
    }
    // A wait of 0 ends at its first tick.
    auto zero = wvh::WVHPropAction::CreateFromName("wait", oven, "0", nullptr);
    zero->OnStart();
    // Starting does not finish even an empty wait; it takes a tick with some time in it, however
    // little.
    EXPECT_FALSE(zero->IsDone());
    zero->Tick(0.0001f);
    EXPECT_TRUE(zero->IsDone());
}

TEST_F(PropActionTest, GlowLengths) {
    // Very small lengths count as none: 0.005 falls back to the default 0.5 s just as 0 and an
    // empty parameter do, while 3 is kept.
    const std::pair<const char*, float> cases[] = {{"", 0.5f}, {"0", 0.5f}, {"0.005", 0.5f}, {"3", 3.0f}};
    for (const auto& [params, seconds] : cases) {
        EXPECT_FLOAT_EQ(wvh::WVHPropGlow::SecondsFor(params), seconds) << params;
    }
}

TEST_F(PropActionTest, SyncWaitsForTheOtherParticipants) {
    wvh::WVHProp* oven = Make("Oven");
    wvh::WVHProp* pot = Make("Pot", 1, 1);
    ASSERT_NE(oven, nullptr);
    ASSERT_NE(pot, nullptr);
    // Two props and an actor meet at "tea time"; the actor's arrival is its join of the
    // level's meeting, as its own "sync" makes it.
    oven->AddActions("sync[tea time, 3], set_flag[oven went on]", nullptr, "test");
    pot->AddActions("sync[tea time, 3], set_flag[pot went on]", nullptr, "test");
    // Five rounds with two of three arrivals: repeated ticks of the same props must not count as
    // further arrivals.
    for (int i = 0; i < 5; ++i) {
        oven->Tick(0.1f);
        pot->Tick(0.1f);
    }
    EXPECT_FALSE(level.HasFlag(names::HashedName("oven went on")));
    EXPECT_FALSE(level.HasFlag(names::HashedName("pot went on")));
    // The third arrival, with the same name and the same number as the props gave, completes the
    // meeting.
    level.JoinSync(names::HashedName("tea time"), 3);
    // The props get a few ticks each to leave the sync and reach their set_flag.
    for (int i = 0; i < 3; ++i) {
        oven->Tick(0.1f);
        pot->Tick(0.1f);
    }
    EXPECT_TRUE(level.HasFlag(names::HashedName("oven went on")));
    EXPECT_TRUE(level.HasFlag(names::HashedName("pot went on")));
}

TEST_F(PropActionTest, SyncOfTwoEndsWithTheSecondArrival) {
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    // No number is given, and the meeting then takes two: one arrival waits, and the join below
    // completes it.
    oven->AddActions("sync[bell], set_flag[rang]", nullptr, "test");
    oven->Tick(0.1f);
    oven->Tick(0.1f);
    EXPECT_FALSE(level.HasFlag(names::HashedName("rang")));
    level.JoinSync(names::HashedName("bell"), 2);
    // The empty set brings no action of its own, so "rang" can only come from the set added
    // earlier.
    Run(*oven, "", nullptr, 0.1f);
    EXPECT_TRUE(level.HasFlag(names::HashedName("rang")));
    // Without a name there is nothing to wait for.
    Run(*oven, "sync, set_flag[free]", nullptr, 0.1f);
    EXPECT_TRUE(level.HasFlag(names::HashedName("free")));
}

}  // namespace
}  // namespace propactiontest
