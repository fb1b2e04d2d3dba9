// Clicks and uses: the OnClick set, the target actor's two callbacks per click, the use
// count and its pulse, the prop's own queue advancing one action a tick, the end of the
// state animation, the access tile, activation sets, the cutscene reset, and what is left
// behind when a prop with pending uses is deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/objects/prop/prop_fixture.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actions/wvh_action_callback.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace prop_use_test {

using proptest::PropTest;
using Names = std::vector<std::string>;

Names ActorQueue(const wvh::WVHActor& actor) {
    Names names;
    for (const auto& action : actor.GetActionQueue())
        names.push_back(action->GetKeyword().name + ":" + action->GetParamText());
    return names;
}

// A prop whose state-animation end a test can report, as the animation step does.
class AnimatedProp : public wvh::WVHProp {
public:
    using WVHProp::OnStateAnimationEnded;
    using WVHProp::ResetAnimationEndHandled;
    using WVHProp::WVHProp;
};

class PropUseTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        counter = Make("counter");
        ASSERT_NE(counter, nullptr);
        counter->Tick(0.0f);  // the initial enter set starts
        counter->Tick(0.0f);  // and ends
        PropTest::TakeJournal();
    }
    wvh::WVHProp* counter = nullptr;
};

TEST_F(PropUseTest, ThreeClicksQueueSixCallbacksAndTheCountFallsBackToZero) {
    wvh::WVHActor& hero = Actor("hero");
    for (int i = 0; i < 3; ++i) counter->OnClick({0.0f, 0.0f});
    EXPECT_EQ(counter->GetUseCount(), 3);
    const Names expected = {"internalcallback:WVHProp::DoUse", "internalcallback:WVHProp::OnUseCompleted",
                            "internalcallback:WVHProp::DoUse", "internalcallback:WVHProp::OnUseCompleted",
                            "internalcallback:WVHProp::DoUse", "internalcallback:WVHProp::OnUseCompleted"};
    EXPECT_EQ(ActorQueue(hero), expected);
    for (const auto& action : hero.GetActionQueue()) {
        EXPECT_EQ(action->GetProp(), counter);
        EXPECT_STREQ(action->GetLabel(), "wvh::WVHProp::OnClick");
        EXPECT_EQ(action->GetNextInSet(), nullptr);  // every callback is a set of its own
    }
    // Queue dumps show what will be called and for which prop.
    EXPECT_EQ(hero.GetActionQueue().front()->Describe(),
              "internalcallback(WVHProp::DoUse) - Prop: counter from wvh::WVHProp::OnClick");
    PropTest::TakeJournal();

    // The actor runs the uses in click order, each OnUse set between its two callbacks.
    hero.Tick(0.1f);
    const Names journal = PropTest::TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "start:use"), 3) << ::testing::PrintToString(journal);
    EXPECT_EQ(counter->GetUseCount(), 0);
    EXPECT_TRUE(hero.GetActionQueue().empty());

    // One more completion than uses: a WARNING, and the count stays at 0.
    testsupport::LogCapture log;
    counter->OnUseCompleted();
    EXPECT_TRUE(log.Contains("Usage queue count for prop Counter is below 0")) << log.Text();
    EXPECT_EQ(counter->GetUseCount(), 0);
}

TEST_F(PropUseTest, TheUseSetRunsRightAfterItsCallbackBeforeLaterActions) {
    wvh::WVHActor& hero = Actor("hero");
    counter->SetStateActionSet("idle", wvh::WVHProp::kOnUse, "t_instant[use1], t_instant[use2]");
    counter->OnClick({0.0f, 0.0f});
    hero.AddActions("t_instant[after]", nullptr, "test");
    PropTest::TakeJournal();
    hero.Tick(0.1f);
    EXPECT_EQ(PropTest::TakeJournal(),
              (Names{"start:use1", "end:use1", "start:use2", "end:use2", "start:after", "end:after"}));
    const auto& history = hero.GetActionHistory();
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(history[1]->GetProp(), counter);  // the OnUse actions act for the prop
    EXPECT_STREQ(history[1]->GetLabel(), "wvh::WVHProp::DoUse");
}

TEST_F(PropUseTest, PulseRestartsOnlyWhenTheCountRisesFromZero) {
    counter->SetIsQueuedForUse(true);
    EXPECT_FLOAT_EQ(counter->GetPulseTimer().m_remaining, 0.5f);
    counter->Tick(0.2f);
    EXPECT_NEAR(counter->GetPulseTimer().m_remaining, 0.3f, 1e-6f);
    counter->SetIsQueuedForUse(true);
    EXPECT_NEAR(counter->GetPulseTimer().m_remaining, 0.3f, 1e-6f);
    counter->Tick(0.4f);  // expires and starts over
    EXPECT_FLOAT_EQ(counter->GetPulseTimer().m_remaining, 0.5f);
    counter->SetIsQueuedForUse(false);
    counter->SetIsQueuedForUse(false);
    counter->Tick(0.2f);  // no pending use: the pulse stands still
    EXPECT_FLOAT_EQ(counter->GetPulseTimer().m_remaining, 0.5f);
    counter->Tick(0.0f);
    counter->SetIsQueuedForUse(true);
    EXPECT_FLOAT_EQ(counter->GetPulseTimer().m_remaining, 0.5f);
}

TEST_F(PropUseTest, ClickSetOfThreeInstantActionsAdvancesOneActionATick) {
    counter->OnClick({0.0f, 0.0f});
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"start:c1"}));
    counter->Tick(0.1f);
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"end:c1", "gone:c1", "start:c2"}));
    counter->Tick(0.1f);
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"end:c2", "gone:c2", "start:c3"}));
    counter->Tick(0.1f);
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"end:c3", "gone:c3"}));
    EXPECT_EQ(counter->GetCurrentAction(), nullptr);
}

TEST_F(PropUseTest, ClickWithoutATargetOrUseSetQueuesNoUse) {
    struct Case {
        const char* kind;
        const char* onUse;  // the idle state's OnUse for this prop
        bool staffPresent;
    };
    const Case cases[] = {{"counter", "", true}, {"counter", "t_instant[use]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onUse) + (c.staffPresent ? " staff" : " no staff"));
        wvh::WVHProp* prop = Make(c.kind);
        ASSERT_NE(prop, nullptr);
        prop->SetStateActionSet("idle", wvh::WVHProp::kOnUse, c.onUse);
        if (!c.staffPresent) level.groups.clear();
        prop->OnClick({0.0f, 0.0f});
        EXPECT_EQ(prop->GetUseCount(), 0);
        EXPECT_TRUE(Actor("hero").GetActionQueue().empty());
    }
}

TEST_F(PropUseTest, LogicThatTakesTheClickStopsTheClickSetAndTheUse) {
    wvh::WVHProp* prop = Make("minder");
    ASSERT_NE(prop, nullptr);
    prop->Tick(0.0f);
    // The click path uses a logic only once it exists.
    prop->OnClick({0.0f, 0.0f});
    EXPECT_EQ(prop->GetUseCount(), 1);
    Actor("hero").ClearActions();
    prop->OnUseCompleted();

    ASSERT_NE(prop->GetLogic(), nullptr);
    proptest::Answers().takeClick = true;
    PropTest::TakeJournal();
    prop->OnClick({0.0f, 0.0f});
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"logic:click"}));
    EXPECT_EQ(prop->GetUseCount(), 0);
    EXPECT_TRUE(Actor("hero").GetActionQueue().empty());
}

// The test props have no figures, so every tick's animation step passes the end: the set
// runs the first time after a load only.
TEST_F(PropUseTest, AnimationCompleteRunsOncePerLoadAndReplacesTheActions) {
    AnimatedProp prop(&level);
    prop.SetTilePosition(1, 1);
    ASSERT_TRUE(prop.Init("minder"));
    ASSERT_NE(prop.GetLogic(), nullptr);
    PropTest::TakeJournal();
    prop.AddActions("p_hold[running], p_instant[waiting]", nullptr, "test");
    prop.Tick(0.0f);  // the end passes (no set yet); "enter idle" starts and finishes
    prop.Tick(0.0f);  // "running" starts
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"logic:animation", "start:enter idle", "end:enter idle",
                                              "gone:enter idle", "start:running"}));
    prop.SetStateActionSet("idle", wvh::WVHProp::kOnAnimationComplete, "p_instant[anim end]");
    prop.Tick(0.0f);  // handled already for this load
    EXPECT_EQ(PropTest::TakeJournal(), Names{});

    // A new load: the next end runs the set in place of the running and queued actions.
    prop.ResetAnimationEndHandled();
    prop.Tick(0.0f);
    prop.Tick(0.0f);
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"logic:animation", "gone:waiting", "end:running", "gone:running",
                                              "start:anim end", "end:anim end", "gone:anim end"}));
    // A looping animation passes its end again and again: nothing more.
    prop.OnStateAnimationEnded();
    prop.Tick(0.0f);
    EXPECT_EQ(PropTest::TakeJournal(), Names{});
    EXPECT_TRUE(PropTest::QueueNames(prop).empty());
}

TEST_F(PropUseTest, AccessTileStepsPastTilesThatCannotBeStoodOn) {
    // Row 2 of the grid: walkable, blocked, not walkable, walkable, walkable.
    struct Case {
        const char* kind;
        int x, y;
        int accessX, accessY;
    };
    const Case cases[] = {
        {"counter", 3, 2, 0, 2},                         // LEFT past a tile that is not walkable and a blocked one
        {"right", 1, 2, 3, 2},                           // RIGHT past the tile that is not walkable
        {"down", 3, 1, 3, 2},                            // a free tile next to it
        {"up", 3, 0, 3, -1},                             // the first position outside the grid
        {"counter", 1, 0, 0, 0}, {"aside", 3, 3, 3, 3},  // any other word: the prop's own tile
        {"minder", 2, 3, 2, 3},                          // none
    };
    for (const Case& c : cases) {
        wvh::WVHProp* prop = Make(c.kind, c.x, c.y);
        ASSERT_NE(prop, nullptr) << c.kind;
        int32_t x = -9, y = -9;
        prop->GetAccessTile(x, y);
        EXPECT_EQ(x, c.accessX) << c.kind << " at " << c.x << "," << c.y;
        EXPECT_EQ(y, c.accessY) << c.kind << " at " << c.x << "," << c.y;
    }
}

TEST_F(PropUseTest, ActivationSetsRunForTheIssuerUnlessTheLogicTakesTheCompletion) {
    wvh::WVHProp* other = Make("shelf", 1, 1);
    ASSERT_NE(other, nullptr);
    counter->RunOnActivate(other);
    counter->Tick(0.0f);
    counter->RunOnActivate(nullptr);
    counter->Tick(0.0f);
    counter->RunOnActivateComplete();
    counter->Tick(0.0f);
    const Names journal = PropTest::TakeJournal();
    EXPECT_EQ(journal, (Names{"issuer:shelf", "end:activate", "gone:activate", "issuer:none", "end:activate",
                              "gone:activate", "start:complete"}));

    wvh::WVHProp* minder = Make("minder");
    ASSERT_NE(minder, nullptr);
    minder->Tick(0.0f);
    proptest::Answers().takeActivationDone = true;
    PropTest::TakeJournal();
    minder->RunOnActivateComplete();  // asks for the logic, which takes the completion
    EXPECT_TRUE(minder->GetActionQueue().empty());
    proptest::Answers().takeActivationDone = false;
    minder->RunOnActivateComplete();
    EXPECT_EQ(PropTest::QueueNames(*minder), (Names{"complete"}));
}

TEST_F(PropUseTest, CutsceneStartDropsPendingUsesHighlightAndBubble) {
    counter->SetIsQueuedForUse(true);
    counter->SetHighlighted(true);
    counter->SetBubble(std::make_unique<testsupport::RecordingBubble>());
    counter->OnStartCutscene();
    EXPECT_EQ(counter->GetUseCount(), 0);
    EXPECT_FALSE(counter->IsHighlighted());
    EXPECT_EQ(counter->GetBubble(), nullptr);
}

TEST_F(PropUseTest, FinishedBubbleGoesAtTheNextTick) {
    auto bubble = std::make_unique<testsupport::RecordingBubble>();
    bubble->SetEmote("emote_prompt", 1, true, false);
    counter->SetBubble(std::move(bubble));
    counter->Tick(0.5f);
    EXPECT_NE(counter->GetBubble(), nullptr);
    counter->Tick(0.6f);
    EXPECT_EQ(counter->GetBubble(), nullptr);
}

// A deleted prop leaves callbacks and actions behind on its actor: they must not reach it.
TEST_F(PropUseTest, DeletedPropWithPendingUsesIsNotCalledBack) {
    wvh::WVHActor& hero = Actor("hero");
    counter->OnClick({0.0f, 0.0f});
    counter->OnClick({0.0f, 0.0f});
    counter->AddActions("@hero, t_hold[held for the prop]", nullptr, "test");
    ASSERT_EQ(hero.GetActionQueue().size(), 5u);
    wvh::WVHAction* held = hero.GetActionQueue().back().get();
    EXPECT_EQ(held->GetProp(), counter);

    PropTest::TakeJournal();
    counter->RequestRemove();
    level.Update(0.1f);  // deletes the prop, then ticks the actors
    const Names journal = PropTest::TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "start:use"), 0) << ::testing::PrintToString(journal);
    ASSERT_NE(hero.GetCurrentAction(), nullptr);
    EXPECT_EQ(hero.GetCurrentAction()->GetParamText(), "held for the prop");
    EXPECT_EQ(hero.GetCurrentAction()->GetProp(), nullptr);
}

TEST_F(PropUseTest, IssuerDeletedBeforeItsActionStartsReadsAsNone) {
    auto issuer = std::make_unique<wvh::WVHProp>(&level);
    ASSERT_TRUE(issuer->Init("shelf"));
    counter->AddActions("p_hold[first], p_issuer[second]", issuer.get(), "test");
    counter->Tick(0.0f);
    issuer.reset();
    counter->GetCurrentAction()->SetDone(true);
    PropTest::TakeJournal();
    counter->Tick(0.0f);
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"end:first", "gone:first", "issuer:none"}));
}

TEST(ActionCallbackTest, CallsTheBoundObjectOnlyWhileItExists) {
    testsupport::StandInLevel level;
    static int calls = 0;
    static int lastValue = 0;
    calls = 0;
    const wvh::WVHActionCallback::Function count = [](wvh::WVHObj*, wvh::WVHActor*, wvh::WVHProp*, int32_t value) {
        ++calls;
        lastValue = value;
    };
    wvh::WVHActor actor(&level);
    auto object = std::make_unique<wvh::WVHObj>(&level);
    wvh::WVHActionCallback bound(object.get(), count, 7, &actor, nullptr);
    EXPECT_EQ(bound.GetKeyword(), names::HashedName("INTERNALCALLBACK"));
    EXPECT_TRUE(bound.OnStart());
    EXPECT_TRUE(bound.IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastValue, 7);

    wvh::WVHActionCallback unbound(object.get(), nullptr, 0, &actor, nullptr);
    EXPECT_TRUE(unbound.OnStart());
    EXPECT_TRUE(unbound.IsDone());

    wvh::WVHActionCallback orphan(object.get(), count, 1, &actor, nullptr);
    object.reset();
    EXPECT_TRUE(orphan.OnStart());
    EXPECT_TRUE(orphan.IsDone());
    EXPECT_EQ(calls, 1);
}

}  // namespace prop_use_test
