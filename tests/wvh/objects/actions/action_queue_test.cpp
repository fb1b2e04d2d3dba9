// The actor's action queue: sets, the frame's start loop, interruption, insertion, the
// history and the dump.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace {

using actiontest::ActorFixture;
using actiontest::Journal;
using Names = std::vector<std::string>;

// Runs an actor's action queue frame by frame and checks the outcome through the journal that the
// test actions write. A test queues actions with AddActions, lets Tick start, end or dispose them,
// and compares the journal with the queue, the current action and the history. The journal is
// shared by all test actions, so tests that care about a later step clear it first. An ended
// action moves to the history and stays alive there, so it leaves no "gone" entry until the
// history lets it go.
class ActionQueueTest : public ::testing::Test, public ActorFixture {
protected:
    wvh::WVHActor& hero = Actor("hero");
};

TEST_F(ActionQueueTest, FailingStartDropsTheRestOfItsSetOnly) {
    hero.AddActions("t_fail[a], t_instant[b], t_instant[c]", nullptr, "test");
    hero.AddActions("t_instant[d]", nullptr, "test");
    // The failed start finishes a and returns false. The rest of its set is destroyed before a's
    // own OnEnd runs, hence both gone entries ahead of end:a. There is no gone:a because the
    // history still holds the ended action.
    hero.Tick(0.1f);
    // b and c are destroyed unstarted; the separate set d still runs in the same frame.
    const Names expected = {"start:a", "gone:b", "gone:c", "end:a", "start:d", "end:d"};
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(hero.GetCurrentAction(), nullptr);
    EXPECT_TRUE(hero.GetActionQueue().empty());
}

TEST_F(ActionQueueTest, InstantActionsRunInOneFrameAndTheHistoryKeepsTen) {
    hero.AddActions("t_instant[1], t_instant[2], t_instant[3], t_instant[4], t_instant[5]", nullptr, "test");
    hero.Tick(0.1f);
    EXPECT_EQ(hero.GetActionHistory().size(), 5u);
    EXPECT_EQ(Journal().back(), "end:5");

    // Six more make eleven in all. The trim to ten takes the oldest first, so 1 is destroyed and
    // the history then runs from 2 to 11.
    hero.AddActions("t_instant[6], t_instant[7], t_instant[8], t_instant[9], t_instant[10], t_instant[11]", nullptr,
                    "test");
    hero.Tick(0.1f);
    hero.Tick(0.1f);  // the history is trimmed at the next frame's step
    ASSERT_EQ(hero.GetActionHistory().size(), wvh::WVHActor::kHistorySize);
    EXPECT_EQ(hero.GetActionHistory().front()->GetParamText(), "2");
    EXPECT_EQ(hero.GetActionHistory().back()->GetParamText(), "11");
    EXPECT_EQ(Journal().back(), "gone:1");
}

TEST_F(ActionQueueTest, QueueingEndsAnInterruptibleCurrentAction) {
    hero.AddActions("t_hold[work]", nullptr, "test");
    hero.Tick(0.1f);
    wvh::WVHAction* work = hero.GetCurrentAction();
    ASSERT_NE(work, nullptr);
    // Without this flag queueing leaves the current action alone, as the steady action further
    // down shows.
    work->SetInterruptible(true);

    hero.AddActions("t_instant[next]", nullptr, "test");
    EXPECT_TRUE(work->IsDone());
    EXPECT_TRUE(work->IsInterrupted());
    EXPECT_EQ(hero.GetCurrentAction(), work);  // disposed by the next frame, not at once
    hero.Tick(0.1f);
    const Names expected = {"start:work", "end:work", "start:next", "end:next"};
    EXPECT_EQ(Journal(), expected);

    // A plain current action is not ended by queueing.
    hero.AddActions("t_hold[steady]", nullptr, "test");
    hero.Tick(0.1f);
    hero.AddActions("t_instant[later]", nullptr, "test");
    EXPECT_FALSE(hero.GetCurrentAction()->IsDone());
}

TEST_F(ActionQueueTest, StartDelayHoldsTheActorStill) {
    // Two frames of 0.25 add up to exactly this delay. The second of them still starts nothing; a
    // starts in the third.
    hero.SetStartDelay(0.5f);
    hero.AddActions("t_instant[a]", nullptr, "test");
    hero.Tick(0.25f);
    hero.Tick(0.25f);
    EXPECT_TRUE(Journal().empty());
    hero.Tick(0.25f);
    EXPECT_EQ(Journal(), (Names{"start:a", "end:a"}));
}

TEST_F(ActionQueueTest, ClearActionsEndsTheCurrentOnTheNextFrame) {
    hero.AddActions("t_hold[a], t_instant[b]", nullptr, "test");
    hero.AddActions("t_instant[c]", nullptr, "test");
    hero.Tick(0.1f);
    wvh::WVHAction* a = hero.GetCurrentAction();
    ASSERT_NE(a, nullptr);

    Journal().clear();
    hero.ClearActions();
    EXPECT_EQ(hero.GetCurrentAction(), a);
    EXPECT_TRUE(a->IsDone());
    EXPECT_TRUE(a->IsInterrupted());
    // b was the next in a's set and is destroyed by now, so a link left in place would point at
    // freed memory.
    EXPECT_EQ(a->GetNextInSet(), nullptr);
    EXPECT_TRUE(hero.GetActionQueue().empty());
    EXPECT_EQ(Journal(), (Names{"gone:b", "gone:c"}));

    hero.Tick(0.1f);
    EXPECT_EQ(hero.GetCurrentAction(), nullptr);
    EXPECT_EQ(Journal().back(), "end:a");
    EXPECT_EQ(hero.GetActionHistory().back().get(), a);
}

TEST_F(ActionQueueTest, InsertAfterJoinsTheEndOfTheSet) {
    hero.AddActions("t_hold[a], t_hold[b]", nullptr, "test");
    hero.AddActions("t_hold[z]", nullptr, "test");
    wvh::WVHAction* a = hero.GetActionQueue().front().get();

    auto n = wvh::WVHAction::CreateFromName("t_hold", &hero, "n", nullptr);
    // The new action goes behind the last member of a's set, not directly behind a: a, b, z
    // becomes a, b, n, z, and b is linked to n.
    hero.InsertAfter(a, std::move(n), "test");
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"a", "b", "n", "z"}));
    EXPECT_EQ(ActorFixture::ChainNames(a), (Names{"a", "b", "n"}));

    auto front = wvh::WVHAction::CreateFromName("t_hold", &hero, "f", nullptr);
    hero.InsertAfter(nullptr, std::move(front), "test");
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"f", "a", "b", "n", "z"}));
}

TEST_F(ActionQueueTest, InsertAfterAnUnqueuedActionDestroysTheNewOne) {
    hero.AddActions("t_hold[a]", nullptr, "test");
    hero.Tick(0.1f);  // a is current now, no longer queued
    wvh::WVHAction* a = hero.GetCurrentAction();

    testsupport::LogCapture log;
    auto orphan = wvh::WVHAction::CreateFromName("t_hold", &hero, "orphan", nullptr);
    // The position is sought in the queue, and a has left it to become current. The call still
    // takes ownership, so the refused action is destroyed and one error is logged.
    hero.InsertAfter(a, std::move(orphan), "test");
    EXPECT_TRUE(hero.GetActionQueue().empty());
    EXPECT_EQ(a->GetNextInSet(), nullptr);
    EXPECT_EQ(Journal().back(), "gone:orphan");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_ERROR);
}

TEST_F(ActionQueueTest, InsertActionsGoesBehindTheRestOfTheSet) {
    hero.AddActions("t_hold[a], t_hold[b]", nullptr, "test");
    hero.AddActions("t_hold[z]", nullptr, "test");
    hero.Tick(0.1f);  // a current, b and z queued
    wvh::WVHAction* a = hero.GetCurrentAction();
    a->SetInterruptible(true);

    wvh::WVHActionSet list;
    for (const char* name : {"p", "q"}) list.push_back(wvh::WVHAction::CreateFromName("t_hold", &hero, name, nullptr));
    // Taken before the list is moved away. The set owns its actions through pointers, so the
    // action keeps its address when the queue takes it over.
    wvh::WVHAction* p = list.front().get();
    // b is what is left of a's set in the queue, so p and q go behind b and ahead of z. As with
    // queueing, an interruptible current action is interrupted.
    hero.InsertActions(std::move(list), a, "test");
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"b", "p", "q", "z"}));
    EXPECT_EQ(ActorFixture::ChainNames(p), (Names{"p", "q"}));
    EXPECT_EQ(ActorFixture::ChainNames(a), (Names{"a", "b"}));  // not linked to a's set
    EXPECT_TRUE(a->IsInterrupted());

    // Removing the new set leaves the rest; a set that is not queued is refused with a message.
    hero.RemoveActionSet(p);
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"b", "z"}));
    testsupport::LogCapture log;
    hero.RemoveActionSet(a);
    EXPECT_TRUE(log.Contains("Couldn't delete action set from queue; first action was not found."));
    EXPECT_EQ(ActorFixture::QueueNames(hero), (Names{"b", "z"}));
}

TEST_F(ActionQueueTest, InterruptWithPausesAndLaterResumesTheCurrentAction) {
    hero.AddActions("t_hold[a]", nullptr, "test");
    hero.Tick(0.1f);
    wvh::WVHAction* a = hero.GetCurrentAction();

    // The running action goes back to the head of the queue, paused, so it is the next to run once
    // i is gone. The journal tells a resume from a second start, which would add another start:a.
    hero.InterruptWith(wvh::WVHAction::CreateFromName("t_instant", &hero, "i", nullptr));
    EXPECT_TRUE(a->IsPaused());
    EXPECT_EQ(hero.GetActionQueue().front().get(), a);
    hero.Tick(0.1f);  // i is disposed, a comes back resumed, not started again
    EXPECT_EQ(hero.GetCurrentAction(), a);
    EXPECT_FALSE(a->IsPaused());
    EXPECT_EQ(Journal(), (Names{"start:a", "start:i", "end:i", "resume:a"}));
}

TEST_F(ActionQueueTest, InterruptPropRunsAtOnceInsteadOfQueueing) {
    // Only the keyword matters to the queue; a refusing and an accepting start.
    for (const bool accepts : {false, true}) {
        auto action = wvh::WVHAction::CreateFromName(accepts ? "t_instant" : "t_fail", &hero, "now", nullptr);
        // Overrides the keyword given at creation, so that a journalling action takes the path of
        // this special keyword.
        action->SetKeyword("Interrupt_Prop");
        Journal().clear();
        // QueueAction itself calls OnStart and returns its answer. The action is then destroyed
        // without OnEnd and never enters the queue, so no Tick is needed to see the result.
        EXPECT_EQ(hero.QueueAction(std::move(action), true, "test"), accepts);
        EXPECT_EQ(Journal(), (Names{"start:now", "gone:now"}));
        EXPECT_TRUE(hero.GetActionQueue().empty());
    }
    EXPECT_FALSE(hero.QueueAction(nullptr, true, "test"));
}

// The actor's other parts hear when a walk becomes current and when it is disposed.
class WalkingActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;

protected:
    void OnWalkStarted() override { Journal().push_back("walk started"); }
    void OnWalkEnded() override { Journal().push_back("walk ended"); }
};

TEST_F(ActionQueueTest, WalksAreAnnouncedWhenTheyStartAndEnd) {
    WalkingActor walker(&level);
    // The walk finishes inside OnStart, yet both hooks run: the first after OnStart, the second
    // after OnEnd and before b starts. The actions around it call neither.
    walker.AddActions("t_instant[a], t_walk[w], t_instant[b]", nullptr, "test");
    walker.Tick(0.1f);
    const Names expected = {"start:a", "end:a", "start:w", "walk started", "end:w", "walk ended", "start:b", "end:b"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ActionQueueTest, DumpListsHistoryCurrentAndQueue) {
    hero.AddActions("t_instant[a], t_instant[b], t_hold[c], t_hold[d]", nullptr, "dump test");
    hero.Tick(0.1f);
    // Clears the origin text of d, the one queued action, to get the dump's wording for an action
    // without a label.
    hero.GetActionQueue().front()->SetLabel(nullptr);

    testsupport::LogCapture log;
    hero.DumpActionQueue();
    ASSERT_EQ(log.Entries().size(), 4u);
    // Positions count from the current action at 0: a and b are in the history at -2 and -1, and d
    // waits at 1.
    const Names expected = {"  -2: \tt_instant(a) - Prop: (none) from dump test",
                            "  -1: \tt_instant(b) - Prop: (none) from dump test",
                            ">> 0: \tt_hold(c) - Prop: (none) from dump test",
                            "   1: \tt_hold(d) - Prop: (none) unknown location."};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Entries()[i].level, util::MSG_COMMENT);
        EXPECT_NE(log.Entries()[i].text.find(expected[i]), std::string::npos) << log.Entries()[i].text;
    }
}

}  // namespace

namespace {

// A new Init starts the actor afresh: the current action goes without ending, the queue, the
// history and the start delay go too (also when the record is then not found).
TEST_F(ActionQueueTest, InitDropsTheActionsWithoutEndingThem) {
    hero.AddActions("t_instant[old], t_hold[a], t_instant[b]", nullptr, "test");
    hero.Tick(0.1f);
    ASSERT_NE(hero.GetCurrentAction(), nullptr);
    ASSERT_FALSE(hero.GetActionHistory().empty());
    hero.SetStartDelay(2.0f);

    Journal().clear();
    EXPECT_FALSE(hero.Init("nobody"));
    EXPECT_EQ(hero.GetCurrentAction(), nullptr);
    EXPECT_TRUE(hero.GetActionQueue().empty());
    EXPECT_TRUE(hero.GetActionHistory().empty());
    EXPECT_EQ(hero.GetStartDelay(), 0.0f);
    // No end:a appears. The order is that of the destruction: current action, queue, then history.
    EXPECT_EQ(Journal(), (Names{"gone:a", "gone:b", "gone:old"}));
}

}  // namespace
