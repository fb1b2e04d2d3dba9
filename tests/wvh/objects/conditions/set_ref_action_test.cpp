// "set" and "set_random": the prop they choose becomes the issuing prop of the rest of their
// set, each member restarted for it; nothing found drops the rest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/conditions/condition_fixture.h"

namespace conditiontest {
namespace {

using Names = std::vector<std::string>;

class SetRefTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        counter = AddProp("counter");
        shelf = AddProp("shelf");
        table = AddProp("table");
        seat = AddProp("table", 2, 2);
        tableGroup.m_Table = table;
        tableGroup.m_Seats = {seat};
        group.SetTable(&tableGroup);
    }
    void TearDown() override {
        group.SetTable(nullptr);  // the table group goes before the level
        ConditionTest::TearDown();
    }

    // The issuing props the probes started with.
    static Names Starts() {
        Names starts;
        for (const std::string& entry : ProbeJournal())
            if (entry.rfind("start:", 0) == 0) starts.push_back(entry);
        return starts;
    }

    TestProp* counter = nullptr;
    TestProp* shelf = nullptr;
    TestProp* table = nullptr;
    TestProp* seat = nullptr;
    wvh::WVHTableGroup tableGroup;
};

TEST_F(SetRefTest, TableOfASeatedCustomerBecomesTheIssuingPropOfTheRestOfTheSet) {
    MakeHeroCustomer();
    Run("set[table], t_probe[go], t_probe[act]");
    // Made without a prop, restarted for the table, started with it.
    EXPECT_EQ(ProbeJournal(), (Names{"init:go@none", "init:act@none", "init:go@table", "init:act@table",
                                     "start:go@table", "start:act@table"}));
    EXPECT_EQ(hero->GetActionHistory().front()->GetProp(), table);  // the set action itself
}

TEST_F(SetRefTest, SpecialNamesAndNameLookUp) {
    controller.aliases["drinks"] = "tea_station";
    controller.propNames["tea_station"] = "counter";
    struct Case {
        std::string name;
        bool customer;
        bool groupUsesProp;
        std::string chosen;  // the prop the rest of the set starts with, empty when dropped
    };
    const std::vector<Case> cases = {
        {"table", true, false, "table"},
        {"TABLE", true, false, "table"},
        {"table", false, true, "table"},   // the table of the group using the issuing prop
        {"table", false, false, "table"},  // no such group: the kind "table" itself
        {"seat", true, false, "table"},    // the customer's seat (a prop of kind "table")
        {"seat", false, false, ""},        // not a customer: no kind "seat" either
        {"drinks", false, false, "counter"},
        {"shelf", false, false, "shelf"},
        {"dispenser", false, false, "counter"},  // the counter's logic keyword
        {"cake", false, false, ""},
    };
    for (const Case& c : cases) {
        hero->SetCustomer(false);
        group = ShopGroup();
        group.SetTable(&tableGroup);
        if (c.customer) MakeHeroCustomer();
        controller.groupUsingProps = c.groupUsesProp ? &group : nullptr;
        tableGroup.m_Table = c.groupUsesProp || c.customer ? table : nullptr;
        if (c.name == "seat") group.SetSeat(hero, seat);
        ProbeJournal().clear();
        testsupport::LogCapture log;

        Run("set[" + c.name + "], t_probe[rest]", shelf);
        const Names expected = c.chosen.empty() ? Names{} : Names{"start:rest@" + c.chosen};
        EXPECT_EQ(Starts(), expected) << c.name;
        if (c.chosen.empty()) {
            EXPECT_TRUE(log.Contains("No props matching name or class " + c.name + " for set[]")) << c.name;
        }
    }
}

TEST_F(SetRefTest, ThePropIsDrawnWithRandAmongAllMatches) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::srand(seed);
        const wvh::WVHProp* expected = std::rand() % 2 == 0 ? table : seat;
        std::srand(seed);
        ProbeJournal().clear();
        Run("set[table], t_probe[rest]");
        // Both are of kind "table": the probe's prop tells them apart.
        EXPECT_EQ(hero->GetActionHistory().back()->GetProp(), expected) << seed;
    }
}

TEST_F(SetRefTest, ConditionalsLaterInTheSetRebuildTheirOutcomesForTheNewProp) {
    Run("set[shelf], if_then[prop_state = off, [t_probe[x]]]", counter);
    EXPECT_EQ(ProbeJournal(), (Names{"init:x@counter", "init:x@shelf", "start:x@shelf"}));
}

TEST_F(SetRefTest, MissingParametersDropTheRest) {
    struct Case {
        std::string set;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"set", "Need a param for set[x]"},
        {"set_random", "Need at least one param for set_random[x]"},
        // Only separators: no name to draw.
        {"set_random[ , | ]", "Need at least one param for set_random[x]"},
        {"set_random[ghost]", "No props matching name or class ghost for set_random[]"},
    };
    for (const Case& c : cases) {
        ProbeJournal().clear();
        testsupport::LogCapture log;
        Run(c.set + ", t_probe[rest]", counter);
        EXPECT_TRUE(Starts().empty()) << c.set;
        EXPECT_TRUE(log.Contains(c.message)) << c.set << ": " << log.Text();
    }
}

TEST_F(SetRefTest, SetRandomDrawsANameFirstAndFailsWhenThatNameMatchesNothing) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::srand(seed);
        const bool firstDrawn = std::rand() % 2 == 0;
        // The drawn name is the one that matches nothing; the other would match.
        const std::string names = firstDrawn ? "ghost, shelf" : "shelf, ghost";
        std::srand(seed);
        ProbeJournal().clear();
        testsupport::LogCapture log;
        Run("set_random[" + names + "], t_probe[rest]");
        EXPECT_TRUE(Starts().empty()) << seed;
        EXPECT_TRUE(log.Contains("No props matching name or class ghost for set_random[]")) << seed;
    }
    // Both names match: the drawn name decides, a logic keyword counting as well.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::srand(seed);
        const std::string expected = std::rand() % 2 == 0 ? "shelf" : "counter";
        std::srand(seed);
        ProbeJournal().clear();
        Run("set_random[shelf, dispenser], t_probe[rest]");
        EXPECT_EQ(Starts(), (Names{"start:rest@" + expected})) << seed;
    }
    // No name maps apply: an alias is no kind.
    controller.aliases["drinks"] = "counter";
    testsupport::LogCapture log;
    ProbeJournal().clear();
    Run("set_random[drinks], t_probe[rest]");
    EXPECT_TRUE(Starts().empty());
    EXPECT_TRUE(log.Contains("No props matching name or class drinks for set_random[]"));
}

}  // namespace
}  // namespace conditiontest
