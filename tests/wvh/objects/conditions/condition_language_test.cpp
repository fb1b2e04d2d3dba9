// Conditions as actors and props evaluate them: the level's variables, the actor's own
// variables, action keywords used as variables, and the prop's progress words.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/conditions/condition_fixture.h"
#include "wvh/objects/actions/wvh_action.h"

namespace conditiontest {
namespace {

// A false result says little by itself, because an unknown variable or a missing operand also
// answers false. The message tells the two apart: a false row with an empty message proves the
// text was understood and really evaluated to false.
struct Case {
    std::string condition;
    bool result;
    std::string message;  // a fragment the log must contain, or empty for no message
};

// Evaluates each case on the evaluator and checks answer and log.
template <typename Evaluate>
void ExpectCases(const std::vector<Case>& cases, Evaluate evaluate) {
    for (const Case& c : cases) {
        // Constructed before the evaluation and anew for each row, so a message logged by one row
        // can neither satisfy nor spoil the next.
        testsupport::LogCapture log;
        EXPECT_EQ(evaluate(c.condition), c.result) << c.condition;
        if (c.message.empty()) {
            EXPECT_TRUE(log.Entries().empty()) << c.condition << ": " << log.Text();
        } else {
            // Only a fragment is looked for, so a row may log more than the message it names. "x
            // and" is such a row: the folding evaluates "x" first and then the empty statement,
            // and only the blank one is checked here.
            EXPECT_TRUE(log.Contains(c.message)) << c.condition << ": " << log.Text();
        }
    }
}

// The level's own variables, reached through the hero. With StartClock(100, 30) time_percent is
// exactly 30: the pair "<= 30 and >= 30" holds while "> 30" fails.
TEST_F(ConditionTest, LevelVariablesCompareScoreAndElapsedTime) {
    controller.StartClock(100.0f, 30.0f);
    auto onHero = [this](const std::string& condition) { return hero->EvaluateCondition(condition); };

    controller.SetScore(120);
    // With score 120 and time_percent 30 the first row is 120 >= 100 and 30 < 50, hence true. In
    // "score >=" the operator is present but the constant is blank, so it is reported, not
    // compared. "inventory_full or !inventory_full" holds whichever is true; it shows that both
    // spellings are known.
    ExpectCases({{"score >= 100 and time_percent < 50", true, ""},
                 {"score = 120", true, ""},
                 {"score != 120", false, ""},
                 {"time_percent <= 30 and time_percent >= 30", true, ""},
                 {"time_percent > 30", false, ""},
                 {"score ~ 5", false, "Unknown comparator ~ used."},
                 {"score >=", false, "score evaluation requires operator and constant. One or both are blank (>=)"},
                 {"time_percent", false, "time_percent evaluation requires operator and constant."},
                 {"mood = happy", false, "Unknown variable mood used in evaluation."},
                 {"inventory_full or !inventory_full", true, ""},
                 {"x and", false, "Eval variable is blank! Returning false."}},
                onHero);

    // Now 80 >= 100 fails while 30 < 50 still holds, so the same two statements give false under
    // "and" and true under "or".
    controller.SetScore(80);
    ExpectCases({{"score >= 100 and time_percent < 50", false, ""}, {"score >= 100 or time_percent < 50", true, ""}},
                onHero);
}

TEST_F(ConditionTest, ActorStateAndQueueVariables) {
    hero->SetState("busy");
    auto onHero = [this](const std::string& condition) { return hero->EvaluateCondition(condition); };
    // State values compare without regard to case, but variable names do not: "BUSY" matches and
    // "State" is unknown. In "state busy" the second word lands in the operator's place, which is
    // why the message quotes it. The last two rows are both false only if queue_empty and
    // queue_empty_i agree, as they must while nothing is queued.
    ExpectCases({{"state = busy", true, ""},
                 {"state = BUSY", true, ""},
                 {"state != busy", false, ""},
                 {"state = idle or state != idle", true, ""},
                 {"state busy", false,
                  "State evaluation requires operator (= or !=) and constant. One or both are "
                  "blank (busy)"},
                 {"state =", false, ""},  // compares with the empty text
                 {"State = busy", false, "Unknown variable State used in evaluation."},
                 {"queue_empty and !queue_empty_i", false, ""},
                 {"queue_empty_i and !queue_empty", false, ""}},
                onHero);

    // The current action was issued by the counter; the only queued action is an internal
    // callback from the same prop.
    TestProp* counter = AddProp("counter");
    // Not used by the first callback; it serves as the foreign prop of the second one below.
    TestProp* shelf = AddProp("shelf");
    // The hold stays current, so the callbacks queued after it keep waiting while the conditions
    // are read, and the counter remains the issuing prop they are compared with.
    Run("t_hold[work]", counter);
    auto callback = wvh::WVHAction::CreateFromName("t_instant", hero, "callback", counter);
    // The action is an ordinary "t_instant"; the keyword set by hand is what makes queue_empty_i
    // treat it as an internal callback.
    callback->SetKeyword("internalcallback");
    hero->QueueAction(std::move(callback), true, "test");
    // One action waits, so queue_empty is false. queue_empty_i skips it because it is an internal
    // callback and comes from the current action's prop.
    ExpectCases({{"queue_empty", false, ""}, {"queue_empty_i", true, ""}, {"!queue_empty_i", false, ""}}, onHero);

    // A callback for another prop counts.
    auto other = wvh::WVHAction::CreateFromName("t_instant", hero, "other", shelf);
    // Same keyword as before, but issued by the shelf while the current action belongs to the
    // counter. Both conditions must hold for queue_empty_i to skip an action.
    other->SetKeyword("internalcallback");
    hero->QueueAction(std::move(other), true, "test");
    ExpectCases({{"queue_empty_i", false, ""}}, onHero);
}

TEST_F(ConditionTest, CustomerVariablesNeedTheActorsGroup) {
    auto onHero = [this](const std::string& condition) { return hero->EvaluateCondition(condition); };
    // Without a group "is_seated" and "!is_seated" are both false: the failure is the answer and
    // the negation does not turn it into true.
    ExpectCases(
        {{"customer_group_state = WORKING", false, "Evaluating group state logic for actor  who isn't a customer. "},
         {"is_seated", false, "Evaluating is_seated for actor  who isn't a customer. "},
         {"!is_seated", false, "who isn't a customer."},
         {"is_primary_customer", false, "Evaluating is_primary_customer for actor  who isn't a customer. "}},
        onHero);

    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and the
    // level owns the actor. The friend joins the group first so that the hero is not its primary
    // customer.
    auto ownedFriendActor = std::make_unique<TestActor>(&level);
    auto* friendActor = ownedFriendActor.get();
    level.AddObject(std::move(ownedFriendActor));
    group.AddMember(friendActor);
    MakeHeroCustomer();  // the second member
    group.SetAllMembersState(names::HashedName("WORKING"));
    TestProp* table = AddProp("table");
    TestProp* seat = AddProp("shelf");
    // SetTable stores just the pointer, so this local must stay alive for as long as the group
    // refers to it. The group is a fixture member and outlives the test body.
    wvh::WVHTableGroup tableGroup;
    tableGroup.m_Table = table;
    group.SetTable(&tableGroup);
    // The hero has run no action and so has no issuing prop; "free" can come only from the group's
    // table. A table alone does not make the group seated, because m_Seats is still empty.
    ExpectCases({{"customer_group_state = working", true, ""},
                 {"customer_group_state != WORKING", false, ""},
                 {"customer_group_state WORKING", false, "Group state evaluation requires operator (= or !=)"},
                 {"is_seated", false, ""},
                 {"!is_primary_customer", true, ""},
                 // A customer reads its group's table, not the issuing prop.
                 {"prop_state = free", true, ""}},
                onHero);
    // One seat is enough to turn is_seated true. The joined row is false without a message, so the
    // negation now gives the opposite answer instead of failing.
    tableGroup.m_Seats.push_back(seat);
    ExpectCases({{"is_seated and !is_seated", false, ""}, {"is_seated", true, ""}}, onHero);

    // The group stays but has no table. prop_state then reports the missing table and does not
    // fall back to another prop.
    group.SetTable(nullptr);
    ExpectCases({{"prop_state = free", false,
                  "In evaluation of prop state (deferred to the customer group table), there was no referenced "
                  "prop!"}},
                onHero);
}

TEST_F(ConditionTest, IssuingPropVariablesReadTheCurrentAction) {
    auto onHero = [this](const std::string& condition) { return hero->EvaluateCondition(condition); };
    // No action has run yet, so there is no current action to take a prop from.
    ExpectCases({{"prop_state = on", false, "In evaluation of prop state, there was no referenced prop!"},
                 {"refill_hasitems", false, "In evaluation of prop refill state, there was no referenced prop!"}},
                onHero);

    TestProp* counter = AddProp("counter");
    // The hold keeps an action current during the evaluations; the prop variables find the counter
    // through it.
    Run("t_hold[work]", counter);
    // A new counter is in "on", the first state of its kind. "prop_state on" puts "on" in the
    // operator's place and leaves the constant blank.
    ExpectCases({{"prop_state = on", true, ""},
                 {"prop_state != off", true, ""},
                 {"prop_state on", false, "Prop state evaluation requires operator (= or !=) and constant."},
                 // The counter has no logic yet.
                 {"refill_hasitems", false, "In evaluation of prop refill state, there was no referenced prop!"}},
                onHero);

    // Progress 3 counts as having items. The actor's negated word has one more underscore than its
    // plain one, "!refill_has_items" against "refill_hasitems", so a condition written for a prop
    // cannot simply be reused for an actor.
    counter->InstallLogic(3);
    ExpectCases({{"refill_hasitems", true, ""},
                 {"!refill_has_items", false, ""},
                 // The prop's spelling of the negation is not an actor variable.
                 {"!refill_hasitems", false, "Unknown variable !refill_hasitems used in evaluation."}},
                onHero);
    // Progress 0 is the empty case and flips both words.
    counter->InstallLogic(0);
    ExpectCases({{"refill_hasitems", false, ""}, {"!refill_has_items", true, ""}}, onHero);
}

TEST_F(ConditionTest, ActionKeywordsAsVariablesRunOnceAndAnswerTheirStart) {
    auto onHero = [this](const std::string& condition) { return hero->EvaluateCondition(condition); };
    level.SetFlag(names::HashedName("open"), true);
    // "shut" was not raised, so the third row rests on its second half: check_notflag[open] fails
    // and its negation is true. The last row shows that the keyword ignores case and that an
    // operator and constant after an action have no effect.
    ExpectCases({{"check_flag[open]", true, ""},
                 {"!check_flag[open]", false, ""},
                 {"check_flag[shut] or !check_notflag[open]", true, ""},
                 {"CHECK_FLAG[open] = whatever", true, ""}},
                onHero);

    // The action is made with the current action's issuing prop, started, ticked and
    // destroyed; nothing reaches the queue.
    actiontest::Journal().clear();
    ExpectCases({{"!t_fail[probe]", true, ""}, {"t_fail[probe]", false, ""}}, onHero);
    // One start and one destruction for each evaluation: the second row makes a new action and
    // does not reuse the first one's answer.
    EXPECT_EQ(actiontest::Journal(),
              (std::vector<std::string>{"start:probe", "gone:probe", "start:probe", "gone:probe"}));
    EXPECT_TRUE(hero->GetActionQueue().empty());

    TestProp* counter = AddProp("counter");
    Run("t_hold[work]", counter);
    // Emptied right before the evaluation, so the two entries expected below prove a single Init
    // and a single start, both with the counter.
    ProbeJournal().clear();
    EXPECT_TRUE(hero->EvaluateCondition("t_probe[x]"));
    EXPECT_EQ(ProbeJournal(), (std::vector<std::string>{"init:x@counter", "start:x@counter"}));

    // An action that cannot be made falls through to the variables.
    ExpectCases({{"t_refuse[no]", false, "Unknown variable t_refuse[no] used in evaluation."}}, onHero);
}

TEST_F(ConditionTest, PropWordsAnswerFromTheLogicOnlyAsTheWholeText) {
    TestProp* counter = AddProp("counter");
    auto onCounter = [counter](const std::string& condition) { return counter->EvaluateCondition(condition); };
    // Without a logic the words go to the level like any variable.
    ExpectCases({{"refill_hasitems", false, "Unknown variable refill_hasitems used in evaluation."},
                 {"!psc_has_progress", false, "Unknown variable !psc_has_progress used in evaluation."}},
                onCounter);

    counter->InstallLogic(3);
    // 10 > 5 holds, so the joined row below can be false only because of its second word.
    controller.SetScore(10);
    // Both words read the same progress. The prop compares the entire condition text with them, so
    // once "and" joins the word to another statement it goes to the level, which reports it as
    // unknown.
    ExpectCases({{"refill_hasitems", true, ""},
                 {"!refill_hasitems", false, ""},
                 {"psc_has_progress", true, ""},
                 {"!psc_has_progress", false, ""},
                 // Joined with others the word is the level's, which does not know it.
                 {"score > 5 and refill_hasitems", false, "Unknown variable refill_hasitems used in evaluation."},
                 {"score > 5", true, ""},
                 // The prop has no actor variables.
                 {"state = on", false, "Unknown variable state used in evaluation."},
                 {"", false, ""}},
                onCounter);
    // With progress 0 the plain word is false and both negated words are true, again without a
    // message.
    counter->InstallLogic(0);
    ExpectCases({{"refill_hasitems", false, ""}, {"!refill_hasitems", true, ""}, {"!psc_has_progress", true, ""}},
                onCounter);
}

}  // namespace
}  // namespace conditiontest
