// The prop's parser twin and its queue: contexts, "*halt*", detached runs, refused starts,
// sets inserted behind the running set and removed sets; the prop-action and prop-logic
// registries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/prop/prop_fixture.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actions/prop/wvh_prop_action_factory.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace prop_queue_test {

using proptest::PropTest;
using Names = std::vector<std::string>;

Names ActorQueue(const wvh::WVHActor& actor) {
    Names names;
    for (const auto& action : actor.GetActionQueue()) names.push_back(action->GetParamText());
    return names;
}

class PropQueueTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        // The state 'plain' queues nothing on entry, so a test sees only the actions it adds
        // itself.
        prop = Make("shelf");  // a state without sets
        ASSERT_NE(prop, nullptr);
    }
    // The prop's queue as sets: each set's parameter texts joined by "+".
    Names Sets() const {
        Names sets;
        const wvh::WVHPropAction* expected = nullptr;  // the next member of the open set
        for (const auto& action : prop->GetActionQueue()) {
            if (action.get() == expected && !sets.empty()) {
                sets.back() += "+" + action->GetParamText();
            } else {
                sets.push_back(action->GetParamText());
            }
            expected = action->GetNext();
        }
        return sets;
    }
    wvh::WVHProp* prop = nullptr;
};

// An item marked "@name" sends the following items to the end of that actor's queue and "%name"
// sends them to its front, while "@this" returns to the prop. Switching away and back ends the
// prop's set, so "a" and "d" are two sets. An item that cannot be made is skipped and its
// neighbours stay linked, as in "a+b".
TEST_F(PropQueueTest, ParserSendsItemsToThePropOrToTheNamedActors) {
    struct Case {
        const char* text;
        Names propSets;
        Names hero, x;
        const char* result;  // parameter text of the returned action, "" for none
        const char* message;
    };
    const Case cases[] = {
        {"p_instant[a], p_instant[b] | p_instant[c]", {"a+b+c"}, {}, {"old"}, "a", ""},
        {"p_instant[a], @x, t_instant[b], t_instant[c], @this, p_instant[d]",
         {"a", "d"},
         {},
         {"old", "b", "c"},
         "a",
         ""},
        {"@hero, t_instant[h1], %x, t_instant[x1], t_instant[x2]", {}, {"h1"}, {"x1", "x2", "old"}, "", ""},
        {"@nobody, p_instant[a]",
         {"a"},
         {},
         {"old"},
         "a",
         "Actor context swap to nobody failed because the actor could not be found."},
        {"@staff, t_instant[s]", {}, {"s"}, {"old"}, "", ""},  // an actor group
        {"p_instant[a], zzz[1], p_refuse[no], p_instant[b]",
         {"a+b"},
         {},
         {"old"},
         "a",
         "unable to create prop action zzz"},
        {"p_refuse[no], p_instant[b]", {"b"}, {}, {"old"}, "b", "unable to initialize prop action p_refuse"},
        {"p_instant[a], [odd], p_instant[b]", {"a+b"}, {}, {"old"}, "a", "unable to create prop action "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        wvh::WVHProp* p = Make("shelf");
        ASSERT_NE(p, nullptr);
        // Sets reads this member, so it has to follow the prop made for the current case.
        prop = p;
        Actor("hero").ClearActions();
        Actor("x").ClearActions();
        // The actors are shared by all cases, so their queues are emptied first. The "old" action
        // then marks whether new ones went before or behind it.
        Actor("x").AddActions("t_hold[old]", nullptr, "test");
        testsupport::LogCapture log;
        // The result is the first action queued for the prop itself, and null when every item went
        // to actors.
        wvh::WVHPropAction* result = p->AddActions(c.text, nullptr, "caller");
        EXPECT_EQ(result ? result->GetParamText() : "", c.result);
        EXPECT_EQ(Sets(), c.propSets);
        EXPECT_EQ(ActorQueue(Actor("hero")), c.hero);
        EXPECT_EQ(ActorQueue(Actor("x")), c.x);
        if (*c.message) {
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        }
    }
}

// Without an issuer, an actor's action acts for the prop whose text was parsed; with one, it acts
// for the issuer. The caller's label is not passed on to it.
TEST_F(PropQueueTest, ActorItemsActForTheIssuerOrThePropUnderTheParsersLabel) {
    wvh::WVHProp* issuer = Make("counter", 1, 1);
    ASSERT_NE(issuer, nullptr);
    prop->AddActions("@hero, t_instant[a]", nullptr, "caller");
    prop->AddActions("@hero, t_instant[b]", issuer, "caller");
    const auto& queue = Actor("hero").GetActionQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0]->GetProp(), prop);
    EXPECT_EQ(queue[1]->GetProp(), issuer);
    EXPECT_STREQ(queue[0]->GetLabel(), "wvh::WVHProp::AddActions");
}

// The instruction counts only at the start of a context, and "@x" opens a new one, so a text can
// halt the prop and then the actor. Halting ignores case.
TEST_F(PropQueueTest, HaltClearsThePropOrTheActorOnlyAsAContextsFirstItem) {
    prop->AddActions("p_hold[running], p_instant[queued]", nullptr, "test");
    prop->Tick(0.0f);
    Actor("x").AddActions("t_hold[x old]", nullptr, "test");
    PropTest::TakeJournal();

    testsupport::LogCapture log;
    prop->AddActions("p_instant[a], *halt*", nullptr, "test");
    EXPECT_TRUE(log.Contains("*halt* special instruction must be the first item in the series of actions. Ignoring."));
    // The misplaced instruction is skipped but the item ahead of it is kept, so "a" joins "queued"
    // in the queue.
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"queued", "a"}));

    prop->AddActions("*HALT*, p_instant[b], @x, *halt*, t_instant[x new]", nullptr, "test");
    // The running action is marked done rather than destroyed, so it is still current here and the
    // journal has no "gone:running". Its link must be cleared, because the action it pointed to
    // has been deleted.
    EXPECT_TRUE(prop->GetCurrentAction()->IsDone());
    EXPECT_EQ(prop->GetCurrentAction()->GetNext(), nullptr);
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"b"}));
    EXPECT_EQ(ActorQueue(Actor("x")), (Names{"x new"}));
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"gone:queued", "gone:a", "gone:x old"}));
}

// A detached set is returned to the caller, not queued, and the returned set owns its actions.
// Unlike AddActions, which starts a new set after an actor's items, it links "a" straight to "c".
TEST_F(PropQueueTest, DetachedRunChainsThePropsActionsAndSkipsActorItems) {
    wvh::WVHPropActionSet chain =
        prop->MakeDetachedSet("p_instant[a], @hero, t_instant[b], @this, p_instant[c]", nullptr, "test");
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(PropTest::ChainNames(chain.front().get()), (Names{"a", "c"}));
    EXPECT_TRUE(prop->GetActionQueue().empty());
    EXPECT_TRUE(Actor("hero").GetActionQueue().empty());
    // Clearing the set destroys the actions in order, though they were neither queued nor started.
    chain.clear();
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"gone:a", "gone:c"}));
    // With nothing left for the prop, the set is empty, so a caller must check before taking its
    // front.
    EXPECT_TRUE(prop->MakeDetachedSet("@hero, t_instant[b]", nullptr, "test").empty());
}

// A set is a sequence whose later steps rely on the earlier ones, so when OnStart answers false
// the rest of that set is destroyed in the same tick. Other sets in the queue are left alone.
TEST_F(PropQueueTest, RefusedStartDropsTheRestOfItsSetOnly) {
    prop->AddActions("p_fail[f], p_instant[f2], p_instant[f3]", nullptr, "test");
    prop->AddActions("p_instant[next set]", nullptr, "test");
    prop->Tick(0.0f);
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"start:f", "gone:f2", "gone:f3"}));
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"next set"}));
    prop->Tick(0.0f);  // the refused action ends, then the next set starts
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"end:f", "gone:f", "start:next set"}));
}

// The position asked for is the running action, but the new set must not split the one in
// progress. It therefore goes behind r3, the last member still linked, and ahead of "later".
TEST_F(PropQueueTest, SetQueuedAfterTheRunningActionGoesBehindTheRestOfItsSet) {
    prop->AddActions("p_hold[running], p_instant[r2], p_instant[r3]", nullptr, "test");
    prop->AddActions("p_instant[later]", nullptr, "test");
    prop->Tick(0.0f);
    wvh::WVHPropAction* running = prop->GetCurrentAction();
    ASSERT_NE(running, nullptr);
    prop->QueueActionSetAfter(prop->MakeDetachedSet("p_instant[b1], p_instant[b2]", nullptr, "test"), running, "test");
    EXPECT_EQ(Sets(), (Names{"r2+r3", "b1+b2", "later"}));

    // With no action to follow, the set goes to the end of the queue.
    prop->QueueActionSetAfter(prop->MakeDetachedSet("p_instant[t]", nullptr, "test"), nullptr, "test");
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"r2", "r3", "b1", "b2", "later", "t"}));
}

// The running action is no longer in the queue but still links to r2. Removing the set that starts
// with r2 also destroys r3, and the link has to be cleared or it would point at a deleted action.
TEST_F(PropQueueTest, RemovedSetGoesWithItsMembersAndUnlinksTheRunningAction) {
    prop->AddActions("p_hold[running], p_instant[r2], p_instant[r3]", nullptr, "test");
    prop->AddActions("p_instant[other]", nullptr, "test");
    prop->Tick(0.0f);
    PropTest::TakeJournal();
    prop->RemoveActionSet(prop->GetActionQueue().front().get());
    EXPECT_EQ(prop->GetCurrentAction()->GetNext(), nullptr);
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"other"}));
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"gone:r2", "gone:r3"}));

    testsupport::LogCapture log;
    // This set was not queued, so removing it must log a message and leave the queue untouched.
    // The local variable still owns the action.
    const wvh::WVHPropActionSet stray = prop->MakeDetachedSet("p_instant[stray]", nullptr, "test");
    ASSERT_FALSE(stray.empty());
    prop->RemoveActionSet(stray.front().get());
    EXPECT_TRUE(
        log.Contains("Couldn't delete action set from queue; first action was not found. Execution "
                     "sequence will be wonky."));
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"other"}));
}

// The two ways to register differ when the keyword is already taken: the factory's own Register
// keeps the existing creator, while the static one on WVHPropAction replaces it. The next test's
// SetUp uses the replacing one, which puts the journal action back under "p_hold".
TEST_F(PropQueueTest, PropActionRegistryKeepsTheFirstCreatorUnlessReplaced) {
    auto make = [](wvh::WVHProp* owner) -> std::unique_ptr<wvh::WVHPropAction> {
        return std::make_unique<wvh::WVHPropAction>(owner);
    };
    wvh::WVHPropActionFactory::Instance().Register("p_hold", make);  // keep: the journal action stays
    auto held = wvh::WVHPropAction::CreateFromName("P_HOLD", prop, "k", nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(dynamic_cast<proptest::JournalPropAction*>(held.get()), nullptr);
    EXPECT_EQ(held->GetKeyword(), names::HashedName("p_hold"));

    wvh::WVHPropAction::Register("p_hold", make);  // replace
    auto plain = wvh::WVHPropAction::CreateFromName("p_hold", prop, "r", nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<proptest::JournalPropAction*>(plain.get()), nullptr);
    // An action cannot be made without an owning prop; the answer is null even for a registered
    // keyword.
    EXPECT_EQ(wvh::WVHPropAction::CreateFromName("p_hold", nullptr, "", nullptr), nullptr);
}

// The logic is made on the first GetLogic, and a failure is remembered as well. Stubborn is
// created, refuses "no" and is destroyed at once; Dreamer's keyword has no creator; Shelf asks for
// no logic and so logs nothing.
TEST_F(PropQueueTest, LogicIsMadeOnceFromTheKindsActiveLogic) {
    struct Case {
        const char* kind;
        bool made;
        Names journal;
        const char* message;
    };
    const Case cases[] = {
        {"thinker", true, {"logic:init t_logic a, b"}, ""},
        {"stubborn", false, {"logic:init t_logic no", "logic:gone"}, "unable to initialize object t_logic"},
        {"dreamer", false, {}, "unable to create object no_such_logic"},
        {"shelf", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        wvh::WVHProp* p = Make(c.kind);
        ASSERT_NE(p, nullptr);
        PropTest::TakeJournal();
        testsupport::LogCapture log;
        EXPECT_EQ(p->GetLogic() != nullptr, c.made);
        // A second attempt would show as another "logic:init" entry in the journal or as a message
        // counted twice.
        EXPECT_EQ(p->GetLogic() != nullptr, c.made);  // not tried again
        EXPECT_EQ(PropTest::TakeJournal(), c.journal);
        if (*c.message) {
            EXPECT_EQ(log.Count(c.message), 1) << log.Text();
        }
        if (c.made) {
            EXPECT_EQ(p->GetLogic()->GetOwner(), p);
        }
    }
}

// The game's registration hooks run once, on the first use of each registry, before the first
// lookup answers. The registries are process-wide and other tests build them early, so this
// runs in a fresh process of its own.
class HookedConfig : public wvh::WVHConfig {
public:
    // Runs while the registry is being used for the first time and registers into that same
    // registry, so the registry must already accept entries when it calls this.
    void RegisterPropActions() override {
        ++actionCalls;
        wvh::WVHPropAction::Register("p_from_game", [](wvh::WVHProp* owner) -> std::unique_ptr<wvh::WVHPropAction> {
            return std::make_unique<wvh::WVHPropAction>(owner);
        });
    }
    void RegisterPropLogics() override {
        ++logicCalls;
        wvh::WVHPropLogic::Register("l_from_game", [](wvh::WVHProp* owner) -> std::unique_ptr<wvh::WVHPropLogic> {
            return std::make_unique<wvh::WVHPropLogic>(owner);
        });
    }
    int actionCalls = 0;
    int logicCalls = 0;
};

// Its result serves as an exit code: 0 when both keywords were found and each hook ran exactly
// once. The configuration must be installed before the first lookup, since that lookup is what
// triggers the hooks.
int FirstLookupsSeeTheGamesKeywords() {
    HookedConfig config;
    wvh::WVHConfig::SetInstance(&config);
    const bool action = wvh::WVHPropAction::IsRegistered("p_from_game");
    const bool logic = wvh::WVHPropLogicFactory::Instance().IsRegistered("l_from_game");
    // Further uses of both registries, to show that they do not call the hooks again.
    wvh::WVHPropActionFactory::Instance();
    wvh::WVHPropLogicFactory::Instance();
    wvh::WVHConfig::SetInstance(nullptr);
    return action && logic && config.actionCalls == 1 && config.logicCalls == 1 ? 0 : 1;
}

TEST(PropRegistryDeathTest, RegistrationHooksRunOnceBeforeTheFirstLookup) {
    // In this style the child process runs the test program afresh instead of carrying on from a
    // fork, so it does not inherit registries that earlier tests have built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstLookupsSeeTheGamesKeywords()), ::testing::ExitedWithCode(0), "");
}

// A reset takes the registry back to the framework's kinds and asks the configuration
// installed at the next use for its own again, so a process that installs another
// configuration meets that one's kinds and no longer the first one's.
TEST(PropRegistry, AResetDropsTheKindsAConfigurationAddedAndAsksTheNextOne) {
    // With no configuration installed, the count after the reset covers the framework's kinds
    // alone and is the baseline for the comparison below.
    wvh::WVHConfig::SetInstance(nullptr);
    wvh::WVHPropLogicFactory::Reset();
    const size_t framework = wvh::WVHPropLogicFactory::Instance().Count();
    HookedConfig first;
    wvh::WVHConfig::SetInstance(&first);
    // Installing a configuration does not change a registry that is already built. The reset makes
    // the next use build it again and call the hook.
    wvh::WVHPropLogicFactory::Reset();
    EXPECT_TRUE(wvh::WVHPropLogicFactory::Instance().IsRegistered("l_from_game"));
    EXPECT_EQ(first.logicCalls, 1);

    wvh::WVHConfig::SetInstance(nullptr);
    wvh::WVHPropLogicFactory::Reset();
    EXPECT_FALSE(wvh::WVHPropLogicFactory::Instance().IsRegistered("l_from_game"));
    EXPECT_TRUE(wvh::WVHPropLogicFactory::Instance().IsRegistered("seat"));
    // An equal count shows that the reset left nothing behind, beyond the one keyword checked by
    // name.
    EXPECT_EQ(wvh::WVHPropLogicFactory::Instance().Count(), framework);

    HookedConfig second;
    wvh::WVHConfig::SetInstance(&second);
    wvh::WVHPropLogicFactory::Reset();
    EXPECT_TRUE(wvh::WVHPropLogicFactory::Instance().IsRegistered("l_from_game"));
    wvh::WVHPropLogicFactory::Instance();
    EXPECT_EQ(second.logicCalls, 1) << "once per reset";
    EXPECT_EQ(first.logicCalls, 1);
    // The configuration is a local object, so it is uninstalled before it goes out of scope. The
    // last reset then drops its kind, and the test logic too, which PropTest::SetUp registers
    // again for each test.
    wvh::WVHConfig::SetInstance(nullptr);
    wvh::WVHPropLogicFactory::Reset();
}

}  // namespace prop_queue_test
