// The animation actions: facing, loop counts (with the random loop's bounds), and the
// customer loops' effect on their group.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/actor/actor_fixture.h"
#include "wvh/objects/actions/wvh_play_animation.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

class AnimationActionTest : public actortest::ActorTest {
protected:
    // The actor with the actions queued and started.
    std::unique_ptr<wvh::WVHActor> Start(const std::string& record, const std::string& actions) {
        auto actor = Make(record);
        actor->AddActions(actions, nullptr, "test");
        // A frame of no length starts the first action without using up any time.
        actor->Tick(0.0f);
        return actor;
    }

    // Ends the figure's animation until the current action is done: the number of plays.
    static int PlaysUntilDone(wvh::WVHActor& actor, int limit = 50) {
        // No frame runs in the loop, so a finished action is not disposed and this pointer stays
        // valid.
        wvh::WVHAction* action = actor.GetCurrentAction();
        // The first play is already running, so the count starts at 1 and grows only when another
        // play follows. An endless loop stops the count at limit + 1, for example 21 for a limit
        // of 20.
        int plays = 1;
        while (action && !action->IsDone() && plays <= limit) {
            actor.OnAnimationFinished();
            if (!action->IsDone()) ++plays;
        }
        return plays;
    }
};

TEST_F(AnimationActionTest, PlayAnimTakesItsFacingAndSound) {
    auto actor = Start("Bob", "play_anim[bow, ding]");
    auto* play = static_cast<wvh::WVHPlayAnimation*>(actor->GetCurrentAction());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(actor->GetCurrentAnimation().name, "frontface_bow");
    EXPECT_EQ(play->GetSoundName(), "ding");
    EXPECT_EQ(PlaysUntilDone(*actor), 1);

    // A facing word in the name is kept as the prefix.
    auto turned = Start("Bob", "play_anim[frontface_work]");
    play = static_cast<wvh::WVHPlayAnimation*>(turned->GetCurrentAction());
    EXPECT_EQ(play->GetFacingPrefix(), "frontface_");
    EXPECT_EQ(play->GetAnimParams(), "work");
    EXPECT_EQ(turned->GetCurrentAnimation().name, "frontface_work");
}

TEST_F(AnimationActionTest, LoopCounts) {
    auto twice = Start("Bob", "loop_anim[bow, 2]");
    EXPECT_EQ(twice->GetCurrentAnimation().name, "frontface_bow");
    // The count is the number of repeats after the first play, so 2 gives 3 plays.
    EXPECT_EQ(PlaysUntilDone(*twice), 3);

    // Without a count the loop does not end by itself.
    auto endless = Start("Bob", "loop_anim[bow]");
    EXPECT_GT(PlaysUntilDone(*endless, 20), 20);
}

TEST_F(AnimationActionTest, RandomLoopStaysWithinItsBounds) {
    for (int round = 0; round < 20; ++round) {
        auto actor = Start("Bob", "loop_anim_random[bow,1,3,ding]");
        auto* loop = static_cast<wvh::WVHPlayAnimationLoopRand*>(actor->GetCurrentAction());
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->GetSoundName(), "ding");
        const int plays = PlaysUntilDone(*actor);
        // Plays are the drawn count plus one. Between 2 and 3 plays means a count of 1 or 2, so
        // the maximum of 3 is itself not drawn.
        EXPECT_GE(plays, 2);
        EXPECT_LE(plays, 3);
    }
    // A maximum not above the minimum leaves nothing to draw from: the minimum is the count.
    struct Case {
        const char* params;
        int count;
    };
    auto actor = Make("Bob");
    for (const Case& c : {Case{"bow, 2, 2", 2}, Case{"bow, 3, 1", 3}}) {
        auto action = wvh::WVHAction::CreateFromName("loop_anim_random", actor.get(), c.params, nullptr);
        ASSERT_NE(action, nullptr);
        // The action is not started, so the count is already settled when it is created.
        EXPECT_EQ(static_cast<wvh::WVHPlayAnimationLoop*>(action.get())->GetLoopCount(), c.count) << c.params;
    }
}

TEST_F(AnimationActionTest, WorkingSetsTheGroupWorkingAndReportsTheEnd) {
    testsupport::StandInController controller;
    testsupport::StandInCustomerGroup group;
    group.SetWorkTime(1.0f);
    level.SetController(&controller);
    auto actor = Make("Ann");
    group.AddMember(actor.get());
    controller.groups.push_back(&group);

    actor->AddActions("working", nullptr, "test");
    actor->Tick(0.0f);
    EXPECT_EQ(group.UpdateGroupState(), names::HashedName("WORKING"));
    EXPECT_EQ(actor->GetCurrentAnimation().name, "frontface_work");
    // 0.6 s is short of the work time of 1 s; the second such frame brings it to 1.2 s.
    actor->Tick(0.6f);
    EXPECT_TRUE(group.GetCompletedWork().empty());
    actor->Tick(0.6f);  // the work time is over
    actor->Tick(0.0f);  // and the finished action is disposed
    ASSERT_EQ(group.GetCompletedWork().size(), 1u);
    EXPECT_EQ(group.GetCompletedWork()[0], actor.get());
    level.SetController(nullptr);
}

TEST_F(AnimationActionTest, ServiceWaitsFacingTheForcedFacing) {
    testsupport::StandInController controller;
    testsupport::StandInCustomerGroup group;
    level.SetController(&controller);
    auto actor = Make("Ann");
    group.AddMember(actor.get());
    controller.groups.push_back(&group);
    actor->SetForcedFacing("leftface");

    actor->AddActions("service", nullptr, "test");
    actor->Tick(0.0f);
    auto* wait = static_cast<wvh::WVHPlayAnimation*>(actor->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->IsWaitingForPlayer());
    // Facing left is shown as the right-facing animation mirrored, so the prefix and the mirror
    // flag belong together.
    EXPECT_EQ(wait->GetFacingPrefix(), "rightface_");
    EXPECT_TRUE(wait->IsMirrored());
    EXPECT_EQ(group.GetMembers()[0].state, names::HashedName("waiting"));
    level.SetController(nullptr);
}

TEST_F(AnimationActionTest, PayingNeedsAGroupAndAFreeTable) {
    testsupport::StandInController controller;
    testsupport::StandInCustomerGroup group;
    wvh::WVHTableGroup table;
    // An uninitialised prop: only its identity matters here.
    wvh::WVHProp tableProp(&level);
    table.m_Table = &tableProp;
    level.SetController(&controller);
    auto actor = Make("Ann");

    {
        testsupport::LogCapture log;
        auto pay = wvh::WVHAction::CreateFromName("paying", actor.get(), "", nullptr);
        // Without a group the start still succeeds and just logs the problem, whereas a missing
        // table below makes it fail.
        EXPECT_TRUE(pay->OnStart());
        EXPECT_TRUE(log.Contains("Couldn't associate a customer with their customer group?"));
    }
    group.AddMember(actor.get());
    controller.groups.push_back(&group);
    {
        testsupport::LogCapture log;
        auto pay = wvh::WVHAction::CreateFromName("paying", actor.get(), "", nullptr);
        EXPECT_FALSE(pay->OnStart());
        EXPECT_TRUE(log.Contains("No valid takeout tables to animate to"));
        // The group's state is set although the start fails for want of a table.
        EXPECT_EQ(group.UpdateGroupState(), names::HashedName("WAITING_TO_PAY"));
    }
    controller.freeTable = &table;
    // Gives the actor a running animation, so the one from paying has something to wait for.
    actor->PlayAnimation("frontface_bow", true, true);
    actor->AddActions("paying", nullptr, "test");
    actor->Tick(0.0f);
    wvh::WVHAction* pay = actor->GetCurrentAction();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->GetProp(), table.m_Table);
    EXPECT_TRUE(pay->IsWaitingForPlayer());
    // Its animation waits for the current one to end, then loops without ending.
    EXPECT_EQ(actor->GetCurrentAnimation().name, "frontface_bow");
    actor->OnAnimationFinished();
    EXPECT_EQ(actor->GetCurrentAnimation().name, "frontface_idle1");
    EXPECT_GT(PlaysUntilDone(*actor, 5), 5);
    level.SetController(nullptr);
}

}  // namespace
