// "if_then", "if_then_else" and "select_output": the outcome sets they insert, where they
// insert them, and what the malformed ones do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/conditions/condition_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actions/wvh_conditional.h"

namespace conditiontest {
namespace {

using actiontest::ActorFixture;
using actiontest::Journal;
using Names = std::vector<std::string>;

bool Contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The current action's parameter text, then the queue's.
Names Pending(const wvh::WVHActor& actor) {
    Names names;
    // Without a current action the list starts with the queue, so the first name alone does not
    // tell whether that action is running or waiting.
    if (actor.GetCurrentAction()) names.push_back(actor.GetCurrentAction()->GetParamText());
    for (const std::string& name : ActorFixture::QueueNames(actor)) names.push_back(name);
    return names;
}

// 10 > 5 holds when the conditional starts in the single frame. It finishes at once, "rest"
// becomes current, and the outcome goes between "rest" and the separately added "later".
TEST_F(ConditionTest, IfThenInsertsItsOutcomeAsOneSetBehindTheRestOfItsSet) {
    controller.SetScore(10);
    hero->AddActions("if_then[score > 5, [t_instant[a], t_hold[b]]], t_hold[rest]", nullptr, "test");
    hero->AddActions("t_hold[later]", nullptr, "test");
    hero->Tick(0.0f);

    EXPECT_EQ(Pending(*hero), (Names{"rest", "a", "b", "later"}));
    // A set of its own: "rest" ends its set, "a" leads the new one.
    EXPECT_EQ(hero->GetCurrentAction()->GetNextInSet(), nullptr);
    // The two outcome actions stay linked to each other, and the chain stops before "later".
    EXPECT_EQ(ActorFixture::ChainNames(hero->GetActionQueue()[0].get()), (Names{"a", "b"}));
    EXPECT_STREQ(hero->GetActionQueue()[0]->GetLabel(), "WVHIfThen::OnStart");
}

TEST_F(ConditionTest, IfThenWhoseConditionFailsDestroysItsOutcome) {
    controller.SetScore(1);
    Run("if_then[score > 5, [t_instant[a], t_instant[b]]], t_hold[rest]");
    EXPECT_EQ(Pending(*hero), (Names{"rest"}));
    // 1 > 5 fails. The outcome actions were built together with the conditional, so they appear as
    // "gone" without ever having started, and before the next action of the set starts.
    EXPECT_EQ(Journal(), (Names{"gone:a", "gone:b", "start:rest"}));
}

TEST_F(ConditionTest, IfThenElseRunsOneOutcome) {
    struct Case {
        int32_t score;
        Names pending;
        Names journal;
    };
    // Both outcomes exist before the condition is read, so each row loses the other one: score 10
    // destroys "no", score 1 destroys "yes1" and "yes2". The chosen one waits behind "rest".
    const std::vector<Case> cases = {{10, {"rest", "yes1", "yes2"}, {"gone:no", "start:rest"}},
                                     {1, {"rest", "no"}, {"gone:yes1", "gone:yes2", "start:rest"}}};
    for (const Case& c : cases) {
        // "rest" from the previous row is still held. The clear and the frame remove it, and the
        // journal is emptied only afterwards, because removed actions write "gone" entries of
        // their own.
        hero->ClearActions();
        hero->Tick(0.0f);
        Journal().clear();
        controller.SetScore(c.score);
        Run("if_then_else[score > 5, [t_hold[yes1], t_hold[yes2]], t_hold[no]], t_hold[rest]");
        EXPECT_EQ(Pending(*hero), c.pending) << c.score;
        EXPECT_EQ(Journal(), c.journal) << c.score;
    }
}

TEST_F(ConditionTest, MalformedConditionalsLogWhenMadeAndDoNothing) {
    struct Case {
        std::string set;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"if_then[score > 5, [t_instant[a]], t_instant[b]]",
         "if_then clauses must contain two parameters if_then[condition, [outcome]]"},
        {"if_then[score > 5]", "if_then clauses must contain two parameters"},
        {"if_then[score > 5, [nothing_known]]", "Failed to create if_then actions!"},
        {"if_then_else[score > 5, [t_instant[a]]]",
         "if_then_else clauses must contain two parameters "
         "if_then_else[condition, [outcome if true], [outcome if false]]"},
        // Only both outcomes built let either run.
        {"if_then_else[score > 5, [t_instant[a]], [nothing_known]]", "Failed to create if_then_else actions!"},
        {"if_then_else[score > 5, [nothing_known], [t_instant[b]]]", "Failed to create if_then_else actions!"},
        {"select_output[a[b], [t_instant[a]]]",
         "select_output clauses must contain at least three parameters select_output[input[output], [outcome on "
         "success], [outcome on fail]]"},
        {"select_output[a[b], [nothing_known], [t_instant[b]]]",
         "Either the success or failure clause were invalid for select_output"},
    };
    // Makes "score > 5" true, so an outcome that was wrongly accepted would run and show up in the
    // journal.
    controller.SetScore(10);
    for (const Case& c : cases) {
        hero->ClearActions();
        hero->Tick(0.0f);
        Journal().clear();
        // Must exist before Run, since the messages are logged while the set is being made.
        testsupport::LogCapture log;
        Run(c.set + ", t_hold[rest]");
        EXPECT_TRUE(log.Contains(c.message)) << c.set << ": " << log.Text();
        // The set goes on; no outcome ran or waits.
        EXPECT_EQ(Pending(*hero), (Names{"rest"})) << c.set;
        // Pending cannot show this: a "t_instant" that ran has already left the queue, and only
        // its journal entry remains.
        EXPECT_FALSE(Contains(Journal(), "start:a")) << c.set;
        EXPECT_FALSE(Contains(Journal(), "start:b")) << c.set;
    }
}

TEST_F(ConditionTest, OutcomesOfAConditionalDroppedBeforeItStartsAreDestroyed) {
    // All five outcome actions are built by this call, while their conditionals still wait behind
    // "first". Each waiting conditional therefore owns actions that are not in the queue.
    hero->AddActions(
        "t_hold[first], if_then[score > 5, [t_instant[a]]], "
        "if_then_else[score > 5, [t_instant[b]], [t_instant[c]]], "
        "select_output[x[y], [t_instant[d]], [t_instant[e]]]",
        nullptr, "test");
    hero->Tick(0.0f);
    EXPECT_EQ(Journal(), (Names{"start:first"}));
    Journal().clear();
    hero->ClearActions();
    // Sorted because the test demands that each outcome is destroyed, not in which order.
    std::sort(Journal().begin(), Journal().end());
    // "gone:first" is missing on purpose: ClearActions destroys the waiting actions at once, but
    // the current one is still there when the journal is read.
    EXPECT_EQ(Journal(), (Names{"gone:a", "gone:b", "gone:c", "gone:d", "gone:e"}));
}

// Adds two props of the same kind, to show that the grant item belongs to the kind's record and
// not to one prop, and an item table for the HUD pickups.
class SelectOutputTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        counter = AddProp("counter");
        otherCounter = AddProp("counter", 2, 2);
        // The file has to be written before Load, which reads it into the shared item table.
        dir.Write("infos/items.lua", "Items = { { Name = 'tea' }, { Name = 'cake' }, { Name = 'x' } }\n");
        wvh::WVHItemData::Instance().Load();
    }
    static const wvh::WVHItemInfo* Item(const std::string& name) {
        return wvh::WVHItemData::Instance().FindByName(name);
    }

    TestProp* counter = nullptr;
    TestProp* otherCounter = nullptr;
};

TEST_F(SelectOutputTest, TakesTheFirstHeldInputByNameAndWritesTheKindsGrantItem) {
    // "b" is held longer and is also listed first, yet "a" is taken: the inputs are tried in name
    // order, not in inventory or text order.
    controller.inventory = {names::HashedName("b"), names::HashedName("a")};
    Run("select_output[b[x], a[y], a[z], [t_instant[ok]], [t_instant[fail]]]", counter);

    // The success outcome is inserted and also finishes within the one frame of Run; the failure
    // outcome is destroyed first.
    EXPECT_EQ(Journal(), (Names{"gone:fail", "start:ok", "end:ok"}));
    // Only the matched input is used up.
    ASSERT_EQ(controller.inventory.size(), 1u);
    EXPECT_EQ(controller.inventory[0].name, "b");
    // A repeated input keeps the output written last; the record is the kind's, so the
    // other counter grants it too.
    EXPECT_EQ(Kind("counter").grantItem.name, "z");
    // The capital "Z" matches the stored "z", as HashedName compares without regard to case.
    EXPECT_EQ(otherCounter->GetPropInfo()->grantItem, names::HashedName("Z"));
}

TEST_F(SelectOutputTest, MapIsOrderedByInputName) {
    wvh::WVHActor* owner = hero;
    // Made directly and never started: the outputs are already parsed at creation, and no issuing
    // prop is needed for that.
    auto action =
        wvh::WVHAction::CreateFromName("select_output", owner, "b[x], a[y], B[w], [t_instant], [t_instant]", nullptr);
    // The cast is unchecked and relies on "select_output" creating a WVHVariableActivate.
    auto* select = static_cast<wvh::WVHVariableActivate*>(action.get());
    std::vector<std::pair<std::string, std::string>> pairs(select->GetOutputs().begin(), select->GetOutputs().end());
    // Byte order: capitals first, and "B" is an input of its own.
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"B", "w"}, {"a", "y"}, {"b", "x"}}));
}

TEST_F(SelectOutputTest, NothingHeldClearsTheGrantItemAndItsWaitingPickup) {
    struct Case {
        std::vector<std::string> pickups;
        std::vector<std::string> left;
    };
    // Only the last pickup is compared with the old grant item "tea". In the second row "cake" is
    // last, so the "tea" beneath it stays.
    const std::vector<Case> cases = {
        {{"cake", "tea"}, {"cake"}},  // the newest pickup was the old GrantItem
        {{"tea", "cake"}, {"tea", "cake"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The record is shared and the previous row has cleared it, so each row must put "tea"
        // back.
        wvh::WVHPropData::Instance().FindByName("counter")->grantItem = std::string("tea");
        hud.pickups.clear();
        for (const std::string& name : c.pickups) hud.pickups.push_back(Item(name));
        hero->ClearActions();
        hero->Tick(0.0f);
        Journal().clear();
        // The inventory is empty, so "a" is not held and the failure outcome runs.
        Run("select_output[a[y], [t_instant[ok]], [t_instant[fail]]]", counter);

        std::vector<std::string> left;
        for (const wvh::WVHItemInfo* item : hud.pickups) left.push_back(item->name.name);
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(Kind("counter").grantItem.IsEmpty());
        EXPECT_EQ(Journal(), (Names{"gone:ok", "start:fail", "end:fail"}));
    }
}

TEST_F(SelectOutputTest, WithoutAnIssuingPropNoGrantItemIsReadOrWritten) {
    // "tea" is both the newest pickup and the counter kind's grant item, so it would be removed if
    // a prop of that kind had issued the action.
    hud.pickups = {Item("tea")};
    Run("select_output[a[y], [t_instant[ok]], [t_instant[fail]]]");
    EXPECT_EQ(hud.pickups.size(), 1u);
    EXPECT_EQ(Kind("counter").grantItem.name, "tea");
    EXPECT_EQ(Journal(), (Names{"gone:ok", "start:fail", "end:fail"}));

    Journal().clear();
    // The success path without a prop: "a" is still used up and the outcome runs, but the output
    // "y" is written nowhere and the counter keeps "tea".
    controller.inventory = {names::HashedName("a")};
    Run("select_output[a[y], [t_instant[ok]], [t_instant[fail]]]");
    EXPECT_TRUE(controller.inventory.empty());
    EXPECT_EQ(Kind("counter").grantItem.name, "tea");
    EXPECT_EQ(Journal(), (Names{"gone:fail", "start:ok", "end:ok"}));
}

TEST_F(SelectOutputTest, OutcomesAreBuiltForTheIssuingProp) {
    controller.inventory = {names::HashedName("a")};
    Run("select_output[a[y], [t_probe[ok]], [t_probe[fail]]]", counter);
    // Both outcomes get their Init with the counter, the failure one first, although just one of
    // them will start. The probe does not journal its destruction, so the dropped outcome leaves
    // no further entry.
    EXPECT_EQ(ProbeJournal(), (Names{"init:fail@counter", "init:ok@counter", "start:ok@counter"}));
}

}  // namespace
}  // namespace conditiontest
