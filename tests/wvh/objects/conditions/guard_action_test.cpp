// The guards: each answers once when it starts, and a false answer drops the rest of its set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/conditions/condition_fixture.h"
#include "wvh/objects/actions/wvh_action.h"

namespace conditiontest {
namespace {

using actiontest::Journal;

// Each row queues "<guard>, t_instant[rest]" on the hero and looks for "start:rest" in the
// journal: the entry appears when the guard answers true and is missing when it answers false. The
// rows share one level, controller and group, so the loop resets them before arranging the next
// row.
TEST_F(ConditionTest, GuardsDropTheRestOfTheirSetOnAFalseAnswer) {
    TestProp* counter = AddProp("counter");  // state "on", grants "tea"
    TestProp* shelf = AddProp("shelf");      // state "off", grants "cake"
    // Both groups are tables, but only this one has a seat. With the unseated group check_has_seat
    // must answer false, so having a table is not enough.
    wvh::WVHTableGroup seated;
    seated.m_Seats.push_back(shelf);
    wvh::WVHTableGroup unseated;

    struct Case {
        std::string guard;
        wvh::WVHProp* prop;
        std::function<void()> arrange;
        bool passes;
        std::string message;
    };
    const auto none = [] {};
    const auto flagOpen = [this] { level.SetFlag(names::HashedName("open"), true); };
    // Returns the arranging step instead of running it. The count is captured by value because the
    // step runs later, in the loop, when this call is long over.
    const auto hearts = [this](int32_t n) {
        return [this, n] {
            MakeHeroCustomer();
            group.hearts = n;
        };
    };
    // Keeps only the pointer, which is enough for the string literals passed here but would dangle
    // for a temporary string's c_str().
    const auto holding = [this](const char* item) {
        return [this, item] { controller.inventory = {names::HashedName(item)}; };
    };
    // Names the group as the one using the prop and gives it an order of one item. Without the
    // first assignment verify_cneed finds no order to compare, as the row with no arranging step
    // shows.
    const auto ordering = [this](const char* item) {
        return [this, item] {
            controller.groupUsingProps = &group;
            group.order = {names::HashedName(item)};
        };
    };
    const std::string noItem = "Must specify one parameter for action verify_item";
    const std::string noNeed = "Must specify one parameter for action verify_cneeds";
    // The rows come in groups around a limit. For instance check_patience[3] fails with 2 hearts
    // and passes with 3, so the limit itself counts, while check_patience without a number fails
    // even with 5. A row with an empty message makes no claim about the log.
    const std::vector<Case> cases = {
        {"check_flag", nullptr, flagOpen, false, ""},
        {"check_notflag", nullptr, flagOpen, true, ""},
        {"check_flag[open]", nullptr, flagOpen, true, ""},
        {"check_flag[OPEN]", nullptr, flagOpen, true, ""},
        {"check_flag[open]", nullptr, none, false, ""},
        {"check_notflag[open]", nullptr, flagOpen, false, ""},
        {"check_prop_state[on]", counter, none, true, ""},
        {"check_prop_state[on]", shelf, none, false, ""},
        {"check_prop_state[on]", nullptr, none, false, ""},
        {"check_prop_state", nullptr, none, true, ""},  // no prop: its state counts as empty
        {"check_patience[3]", nullptr, hearts(2), false, ""},
        {"check_patience[3]", nullptr, hearts(3), true, ""},
        {"check_patience", nullptr, hearts(5), false, ""},
        {"check_patience[1]", nullptr, none, false, ""},  // no group
        {"check_has_seat", nullptr,
         [this, &seated] {
             MakeHeroCustomer();
             group.SetTable(&seated);
         },
         true, ""},
        {"check_has_seat", nullptr,
         [this, &unseated] {
             MakeHeroCustomer();
             group.SetTable(&unseated);
         },
         false, ""},
        {"check_has_seat", nullptr, none, false, ""},
        {"check_inv_full", nullptr, [this] { controller.full = true; }, true, ""},
        {"check_inv_full", nullptr, none, false, ""},
        {"verify_item[cake]", nullptr, holding("cake"), true, ""},
        {"verify_item[cake]", nullptr, holding("tea"), false, ""},
        {"verify_item", counter, holding("tea"), true, ""},  // the counter grants tea
        {"verify_item", shelf, holding("tea"), false, ""},
        {"verify_item", nullptr, holding("tea"), false, noItem},
        {"verify_cneed[tea]", counter, ordering("tea"), true, ""},
        {"verify_cneed", counter, ordering("tea"), true, ""},
        {"verify_cneed[tea]", counter, ordering("cake"), false, ""},
        {"verify_cneed[tea]", counter, none, false, ""},  // no group uses the counter
        {"verify_cneed", nullptr, ordering("tea"), false, noNeed},
        // The order is read after the prop-menu replacement.
        {"verify_cneed[green]", counter,
         [this, ordering] {
             // ordering("tea") only builds the step; the second parentheses run it.
             ordering("tea")();
             controller.orderReplacements["green"] = "tea";
         },
         true, ""},
    };
    for (const Case& c : cases) {
        level.SetFlag(names::HashedName("open"), false);
        controller = ShopController();
        // The assignment above also empties the list of groups, so the group is registered again.
        // The pointer stays good because the next line assigns to the same object.
        controller.groups.push_back(&group);
        group = ShopGroup();
        hero->SetCustomer(false);
        hero->ClearActions();
        // This tick comes before the journal is cleared, so nothing it records can count for the
        // coming row.
        hero->Tick(0.0f);
        Journal().clear();
        // Must follow the whole reset, which would otherwise wipe the flag, inventory or group set
        // up here.
        c.arrange();

        testsupport::LogCapture log;
        Run(c.guard + ", t_instant[rest]", c.prop);
        const bool restRan = std::find(Journal().begin(), Journal().end(), "start:rest") != Journal().end();
        EXPECT_EQ(restRan, c.passes) << c.guard << " @" << (c.prop ? c.prop->GetDataName() : "none");
        // Every guard is over in its first frame.
        EXPECT_EQ(hero->GetCurrentAction(), nullptr) << c.guard;
        // Holds for a false answer too: the dropped rest may not stay queued.
        EXPECT_TRUE(hero->GetActionQueue().empty()) << c.guard;
        if (!c.message.empty()) {
            EXPECT_TRUE(log.Contains(c.message)) << c.guard << ": " << log.Text();
        }
    }
}

// The guards are started directly, outside the hero's queue. The counter grants "tea", and the
// parameter text reads "tea" after the start although it was created empty. No inventory or order
// is arranged, so the answer itself is not checked.
TEST_F(ConditionTest, ItemGuardsWithoutAParameterCheckTheGrantItemAsTheirParameter) {
    TestProp* counter = AddProp("counter");
    for (const char* keyword : {"verify_item", "verify_cneed"}) {
        auto guard = wvh::WVHAction::CreateFromName(keyword, hero, "", counter);
        guard->OnStart();
        EXPECT_EQ(guard->GetParamText(), "tea") << keyword;
        EXPECT_TRUE(guard->IsDone()) << keyword;
    }
}

}  // namespace
}  // namespace conditiontest
