// The player's inventory: pick-ups through the auto-form state machine, the two removals with
// their refusals and the slot shift, and the calls the HUD gets on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wvh/level/inventory/inventory_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace inventorytest {
namespace {

using Names = std::vector<std::string>;

// One pick-up: the item, and the prop it comes from ("" lets the controller find one).
struct Pick {
    std::string item;
    std::string source;
};

// One row of the table below. Rows do not build on each other: slots, capacity, auto-form state
// and journal are set again before each one, so a row can be added or moved freely.
struct PickCase {
    const char* what;
    int32_t capacity;
    Names before;  // the slots before the first pick
    std::vector<Pick> picks;
    // One answer per pick, in the order of the picks. True does not mean that a slot was taken: a
    // swallowed completion ingredient also answers true.
    std::vector<bool> results;
    Names after;  // the slots after the last pick, trailing empty ones left out
    Names hud;    // every HUD call, in order
};

// Runs each row's picks and compares answers, slots and HUD calls. In the first row coffee takes
// slot 0 and opens the bubble, milk turns that same slot into latte, and sugar then finds nothing
// in progress, so it is swallowed and leaves only "Unqueue oldest". Slots and journal are read
// once, after the last pick, so the journal's order is what tells the steps apart.
TEST_F(InventoryTest, PickUpsRunTheAutoformStateMachine) {
    const std::vector<PickCase> cases = {
        {"the shorter recipe completes first; the longer one's last ingredient is then swallowed",
         3,
         {},
         {{"coffee", ""}, {"milk", ""}, {"sugar", ""}},
         {true, true, true},
         {"latte"},
         {"FlyTo Grinder 0", "Show Grinder coffee", "Finish Grinder coffee,milk,latte", "Unqueue oldest"}},
        {"an ingredient that keeps candidates merges; the last one finishes",
         3,
         {"bread"},
         {{"coffee", ""}, {"cocoa", ""}, {"cream", ""}},
         {true, true, true},
         {"bread", "mocha"},
         {"FlyTo Grinder 1", "Show Grinder coffee", "Merge Grinder coffee,cocoa",
          "Finish Grinder coffee,cocoa,cream,mocha"}},
        {"an unrelated item throws the item in progress away and takes the first free slot",
         3,
         {"bread"},
         {{"coffee", ""}, {"bread", ""}},
         {true, true},
         {"bread", "bread"},
         // The failed pick-up shows the bubble failing once; emptying its slot adds nothing.
         {"FlyTo Grinder 1", "Show Grinder coffee", "Fail Grinder coffee,bread", "FlyTo Oven 1"}},
        {"a completion ingredient that continues nothing drops the item in progress and itself",
         3,
         {},
         {{"coffee", ""}, {"sugar", ""}},
         {true, true},
         {},
         {"FlyTo Grinder 0", "Show Grinder coffee", "Fail Grinder coffee,sugar"}},
        {"an item in progress that an order links with is kept as a plain item",
         3,
         {},
         {{"coupon", ""}, {"bread", ""}, {"stamp", ""}},
         {true, true, true},
         {"coupon", "bread"},
         {"FlyTo Desk 0", "Show Desk coupon", "Fail Desk coupon,bread", "FlyTo Oven 1", "Unqueue oldest"}},
        {"a full inventory refuses a plain item; a lone completion ingredient is swallowed all the same",
         2,
         {"bread", "butter"},
         {{"bread", ""}, {"milk", ""}},
         {false, true},
         {"bread", "butter"},
         {"Unqueue oldest"}},
        {"the item flies from the given prop; the bubble stands at the first granting prop",
         3,
         {},
         {{"coffee", "Espresso"}, {"milk", "Fridge"}},
         {true, true},
         {"latte"},
         {"FlyTo Espresso 0", "Show Grinder coffee", "Finish Grinder coffee,milk,latte"}},
        {"without a prop granting the first ingredient no bubble call is made",
         3,
         {},
         {{"tea", ""}, {"lemon", ""}, {"tea", ""}, {"bread", ""}},
         {true, true, true, true},
         {"lemon_tea", "bread"},
         {"FlyTo Oven 1"}},
    };
    // The expectations below do not stop the loop, so one failing row still lets the later rows
    // run.
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        hud.calls.clear();
        controller.SetCapacity(c.capacity);
        controller.SetSlots(c.before);
        // Slot -1 with no ingredients is the idle state, the same slot that GetPendingAutoform
        // reports on a fresh controller.
        controller.SetPending(-1, {});
        std::vector<bool> results;
        // An empty source becomes a null prop, which leaves the choice of the prop to the
        // controller; the "FlyTo" entries in the table show which one it took.
        for (const Pick& pick : c.picks)
            results.push_back(
                controller.AddInventoryItem(Item(pick.item), pick.source.empty() ? nullptr : Prop(pick.source)));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(controller.Slots(), c.after);
        EXPECT_EQ(hud.calls, c.hud);
    }
}

// A completing ingredient changes the slot in progress instead of taking one, so the capacity must
// not be checked before the recipe is. Here bread is in slot 0 and coffee in slot 1 of two, and
// milk still gets in because slot 1 becomes latte.
TEST_F(InventoryTest, AFullInventoryStillTakesTheIngredientThatCompletes) {
    // Two slots, both taken once the coffee is in: milk needs no slot of its own.
    controller.SetCapacity(2);
    controller.SetSlots({"bread"});
    EXPECT_TRUE(controller.AddInventoryItem(Item("coffee"), nullptr));
    // Confirms the premise: with a slot still free, the milk below would prove nothing.
    EXPECT_TRUE(controller.IsInventoryFull());
    EXPECT_TRUE(controller.AddInventoryItem(Item("milk"), nullptr));
    EXPECT_EQ(controller.Slots(), (Names{"bread", "latte"}));
}

// Follows one auto-form from idle to finished and checks how the candidate recipes narrow.
// ContinuesAutoform looks at the position right after the ingredients already gathered, so its
// answer for the same item changes as the auto-form moves on.
TEST_F(InventoryTest, ThePendingAutoformAndWhatContinuesIt) {
    Names items;
    // No slot has the number 7, so reading -1 below shows that the call writes the slot even when
    // it answers false.
    int32_t slot = 7;
    EXPECT_FALSE(controller.GetPendingAutoform(items, slot));
    EXPECT_EQ(slot, -1);
    EXPECT_FALSE(controller.ContinuesAutoform(names::HashedName("coffee")));

    controller.SetCapacity(3);
    // Bread in slot 0 pushes the coffee to slot 1, so the slot reported below cannot be mistaken
    // for a zero default.
    controller.SetSlots({"bread"});
    ASSERT_TRUE(controller.AddInventoryItem(Item("coffee"), nullptr));
    EXPECT_TRUE(controller.GetPendingAutoform(items, slot));
    EXPECT_EQ(items, (Names{"coffee"}));
    EXPECT_EQ(slot, 1);
    // After one ingredient all three recipes that begin with coffee are still open. The comparison
    // includes their order, so reordering the recipes in the table would change this list.
    EXPECT_EQ(controller.Candidates(),
              (std::vector<Names>{{"coffee", "milk"}, {"coffee", "milk", "sugar"}, {"coffee", "cocoa", "cream"}}));
    // The next position only: sugar comes third, and case is ignored.
    EXPECT_TRUE(controller.ContinuesAutoform(names::HashedName("MILK")));
    EXPECT_TRUE(controller.ContinuesAutoform(names::HashedName("cocoa")));
    EXPECT_FALSE(controller.ContinuesAutoform(names::HashedName("sugar")));
    EXPECT_FALSE(controller.ContinuesAutoform(names::HashedName("bread")));

    ASSERT_TRUE(controller.AddInventoryItem(Item("cocoa"), nullptr));
    // Only one recipe has cocoa in second place, so three candidates shrink to one. The next
    // position is now the third: cream continues, while milk, which did so a moment ago, no longer
    // does.
    EXPECT_EQ(controller.Candidates(), (std::vector<Names>{{"coffee", "cocoa", "cream"}}));
    EXPECT_TRUE(controller.ContinuesAutoform(names::HashedName("cream")));
    EXPECT_FALSE(controller.ContinuesAutoform(names::HashedName("milk")));

    ASSERT_TRUE(controller.AddInventoryItem(Item("cream"), nullptr));
    EXPECT_FALSE(controller.GetPendingAutoform(items, slot));
    // Finishing clears the ingredients too, unlike discarding the item in progress, which leaves
    // them as they were.
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(controller.Candidates().empty());
    EXPECT_FALSE(controller.ContinuesAutoform(names::HashedName("cream")));
}

// Being part of a recipe is not enough: milk comes second in its recipes and latte is what one of
// them yields, so both answer false. A null item answers false as well.
TEST_F(InventoryTest, StartsAutoformOnlyForTheFirstIngredientOfSomeRecipe) {
    const std::vector<std::pair<const char*, bool>> cases = {{"coffee", true}, {"coupon", true}, {"tea", true},
                                                             {"milk", false},  {"latte", false}, {"bread", false}};
    for (const auto& [name, starts] : cases) EXPECT_EQ(controller.StartsAutoform(Item(name)), starts) << name;
    EXPECT_FALSE(controller.StartsAutoform(nullptr));
}

// Uses slots with gaps and an item beyond the capacity to tell the count, the search and the
// access by slot apart.
TEST_F(InventoryTest, QueriesCountAndFindTheSlots) {
    controller.SetCapacity(3);
    controller.SetSlots({"bread", "", "Coffee", "", "", "milk"});
    // Slots 0, 2 and 5 are counted although the capacity is 3. The count of three reaches the
    // capacity, so the inventory is full even though slot 1 is empty.
    EXPECT_EQ(controller.CountInventoryItems(), 3);
    EXPECT_TRUE(controller.IsInventoryFull());
    // All six slots are searched, case ignored; an empty name never matches an empty slot.
    EXPECT_TRUE(controller.HasInventoryItem(names::HashedName("MILK")));
    EXPECT_TRUE(controller.HasInventoryItem(names::HashedName("coffee")));
    EXPECT_FALSE(controller.HasInventoryItem(names::HashedName("tea")));
    EXPECT_FALSE(controller.HasInventoryItem(names::HashedName("")));

    // An empty slot and a number outside 0 to 5 both give null. Slot 2 holds "Coffee" and still
    // resolves to the "coffee" entry.
    const std::vector<std::pair<int32_t, const char*>> slots = {{0, "bread"}, {1, nullptr}, {2, "coffee"},
                                                                {5, "milk"},  {6, nullptr}, {-1, nullptr}};
    for (const auto& [slot, name] : slots) {
        const wvh::WVHItemInfo* info = controller.GetInventoryItemInfo(slot);
        // Compares pointers, so the controller has to hand out the table's own entry and not an
        // equal copy.
        EXPECT_EQ(info, name ? Item(name) : nullptr) << slot;
    }
    controller.SetSlots({"bread", "coffee"});
    EXPECT_FALSE(controller.IsInventoryFull());
}

// Butter is refused and milk is swallowed, yet each resets the combo, so the reset cannot depend
// on the outcome of the pick-up.
TEST_F(InventoryTest, EveryPickUpEndsTheDeliveryRunEvenWhenRefused) {
    controller.SetCapacity(1);
    controller.SetSlots({"bread"});
    EXPECT_FALSE(controller.AddInventoryItem(Item("butter"), nullptr));
    EXPECT_TRUE(controller.AddInventoryItem(Item("milk"), nullptr));
    // Read before the null pick-up at the end, which therefore has no part in the two resets
    // expected here.
    EXPECT_EQ(controller.comboResets, 2);
    // A refusal changes nothing else.
    EXPECT_EQ(controller.Slots(), (Names{"bread"}));
    // The single call belongs to the swallowed milk; the refused butter makes none.
    EXPECT_EQ(hud.calls, (Names{"Unqueue oldest"}));
    EXPECT_FALSE(controller.AddInventoryItem(nullptr, nullptr));
}

// The auto-form refers to its item by slot number, so each shift has to move that number along, or
// the next ingredient would change the wrong item. Removing slot 1 moves coffee from slot 2 to
// slot 1 and the auto-form slot with it.
TEST_F(InventoryTest, RemovingASlotShiftsTheLaterOnesAndCarriesTheAutoformSlot) {
    controller.SetCapacity(4);
    controller.SetSlots({"bread", "butter", "coffee"});
    // The state is set directly instead of by a pick-up, so no "FlyTo" or "Show" entry gets into
    // the journal.
    controller.SetPending(2, {"coffee"});
    EXPECT_TRUE(controller.RemoveInventoryItemAt(1, nullptr));
    EXPECT_EQ(controller.Slots(), (Names{"bread", "coffee"}));
    Names items;
    int32_t slot = -1;
    EXPECT_TRUE(controller.GetPendingAutoform(items, slot));
    EXPECT_EQ(slot, 1);
    // Butter was not the item in progress and had no target, so there is neither a failing bubble
    // nor a flight.
    EXPECT_TRUE(hud.calls.empty());

    // Discarding the item in progress fails the bubble and ends the auto-form; the
    // ingredients stay as they were.
    EXPECT_TRUE(controller.RemoveInventoryItemAt(1, nullptr));
    EXPECT_EQ(controller.Slots(), (Names{"bread"}));
    EXPECT_FALSE(controller.GetPendingAutoform(items, slot));
    // The ingredients are written out although the call answers false, so a caller must go by the
    // answer and not by whether the list is empty.
    EXPECT_EQ(items, (Names{"coffee"}));
    // The coffee left in the list does not count: without a slot in progress nothing continues.
    EXPECT_FALSE(controller.ContinuesAutoform(names::HashedName("milk")));
    EXPECT_EQ(hud.calls, (Names{"Fail Grinder coffee"}));

    // The next coffee starts afresh in the first free slot.
    hud.calls.clear();
    EXPECT_TRUE(controller.AddInventoryItem(Item("coffee"), nullptr));
    EXPECT_TRUE(controller.GetPendingAutoform(items, slot));
    // One coffee and not two: the new start replaces the leftover ingredients instead of adding to
    // them.
    EXPECT_EQ(items, (Names{"coffee"}));
    EXPECT_EQ(slot, 1);
}

// Removal by name has to keep the auto-form slot right just as removal by slot does, in both
// cases: the item in progress goes itself, or an earlier one goes and shifts it.
TEST_F(InventoryTest, RemovalByNameCarriesTheAutoformSlotWithoutTellingTheBubble) {
    controller.SetCapacity(3);
    controller.SetSlots({"bread", "coffee"});
    controller.SetPending(1, {"coffee"});
    // A delivery of the item in progress ends the auto-form quietly.
    EXPECT_TRUE(controller.RemoveInventoryItem(names::HashedName("COFFEE"), Prop("Table")));
    // The flight names slot 1, where the coffee was before the removal, and no "Fail" entry
    // follows it.
    EXPECT_EQ(hud.calls, (Names{"FlyFrom Table 1"}));
    Names items;
    int32_t slot = 0;
    EXPECT_FALSE(controller.GetPendingAutoform(items, slot));

    controller.SetSlots({"bread", "butter", "coffee"});
    controller.SetPending(2, {"coffee"});
    hud.calls.clear();
    // A plain item without a target goes without a flight; the auto-form slot moves up.
    EXPECT_TRUE(controller.RemoveInventoryItem(names::HashedName("bread"), nullptr));
    EXPECT_EQ(controller.Slots(), (Names{"butter", "coffee"}));
    EXPECT_TRUE(controller.GetPendingAutoform(items, slot));
    EXPECT_EQ(slot, 1);
    EXPECT_TRUE(hud.calls.empty());
}

// Each refusal must leave slots and HUD untouched, which is checked once after all eight. The two
// ways of removing differ on purpose in the data: butter in slot 4 is out of reach by slot but can
// be removed by name.
TEST_F(InventoryTest, RemovalRefusals) {
    controller.SetCapacity(3);
    // "ghost" is held but has no Items entry; slot 4 lies beyond the capacity.
    controller.SetSlots({"bread", "ghost", "", "", "butter"});
    struct Refusal {
        const char* what;
        int32_t slot;
    };
    // A prop is passed so that a removal let through by mistake would also show up as a "FlyFrom"
    // entry.
    for (const Refusal& r : {Refusal{"negative", -1}, Refusal{"above 5", 6}, Refusal{"beyond the capacity", 4},
                             Refusal{"empty", 2}, Refusal{"no Items entry", 1}})
        EXPECT_FALSE(controller.RemoveInventoryItemAt(r.slot, Prop("Table"))) << r.what;
    EXPECT_FALSE(controller.RemoveInventoryItem(names::HashedName("tea"), nullptr));
    EXPECT_FALSE(controller.RemoveInventoryItem(names::HashedName("ghost"), nullptr));
    EXPECT_FALSE(controller.RemoveInventoryItem(names::HashedName(""), nullptr));
    // The gaps are compared too, so a refusal that closed up the empty slots would fail here.
    EXPECT_EQ(controller.Slots(), (Names{"bread", "ghost", "", "", "butter"}));
    EXPECT_TRUE(hud.calls.empty());

    // By name the capacity does not matter.
    EXPECT_TRUE(controller.RemoveInventoryItem(names::HashedName("butter"), nullptr));
    EXPECT_EQ(controller.Slots(), (Names{"bread", "ghost"}));
}

// With a null target a removal means discarding, with a prop it means handing over. Linked items
// allow only the second, and both ways of removing keep that rule.
TEST_F(InventoryTest, ItemsLinkedThroughOrdersAreHandedOverButNeverDiscarded) {
    controller.SetCapacity(4);
    controller.SetSlots({"gift", "coupon", "bread"});
    // The gift has a ProvideOnOrder; the coupon is some entry's ProvideOnOrder.
    EXPECT_FALSE(controller.RemoveInventoryItemAt(0, nullptr));
    EXPECT_FALSE(controller.RemoveInventoryItemAt(1, nullptr));
    EXPECT_FALSE(controller.RemoveInventoryItem(names::HashedName("gift"), nullptr));
    EXPECT_EQ(controller.Slots(), (Names{"gift", "coupon", "bread"}));
    EXPECT_TRUE(hud.calls.empty());

    EXPECT_TRUE(controller.RemoveInventoryItemAt(1, Prop("Table")));
    EXPECT_TRUE(controller.RemoveInventoryItem(names::HashedName("gift"), Prop("Table")));
    EXPECT_EQ(controller.Slots(), (Names{"bread"}));
    // The coupon leaves from slot 1, which leaves gift and bread; the gift is still in slot 0 when
    // it goes.
    EXPECT_EQ(hud.calls, (Names{"FlyFrom Table 1", "FlyFrom Table 0"}));
}

// Walks through the steps that would otherwise call the HUD: the start, the completion, the
// swallowed sugar, a plain pick-up and a flight to a prop. Coffee and milk make latte in slot 0,
// bread takes slot 1 and moves to slot 0 once the latte is gone.
TEST_F(InventoryTest, WithoutAHUDTheInventoryStillChanges) {
    level.UseHUD(nullptr);
    controller.SetCapacity(3);
    EXPECT_TRUE(controller.AddInventoryItem(Item("coffee"), nullptr));
    EXPECT_TRUE(controller.AddInventoryItem(Item("milk"), nullptr));
    EXPECT_TRUE(controller.AddInventoryItem(Item("sugar"), nullptr));
    EXPECT_TRUE(controller.AddInventoryItem(Item("bread"), nullptr));
    EXPECT_TRUE(controller.RemoveInventoryItemAt(0, Prop("Table")));
    EXPECT_EQ(controller.Slots(), (Names{"bread"}));
    EXPECT_TRUE(hud.calls.empty());
}

TEST_F(InventoryTest, AnItemIsExpectedWhileSomeGroupsOrderHoldsIt) {
    EXPECT_FALSE(controller.IsItemExpected(names::HashedNameKey("latte")));
    controller.AdoptGroup(std::make_unique<OrderedGroup>(&level, std::vector<std::string>{"bread"}));
    // Latte is second in the second group's order, so finding it takes a search past the first
    // group and past the first entry.
    controller.AdoptGroup(std::make_unique<OrderedGroup>(&level, std::vector<std::string>{"tea", "latte"}));
    EXPECT_TRUE(controller.IsItemExpected(names::HashedNameKey("LATTE")));
    EXPECT_TRUE(controller.IsItemExpected(names::HashedNameKey("bread")));
    EXPECT_FALSE(controller.IsItemExpected(names::HashedNameKey("coffee")));
    // The key -1 belongs to no ordered item.
    EXPECT_FALSE(controller.IsItemExpected(-1));
}

// The level's condition variables read the real controller's slots: an empty inventory is not
// full, a filled one is.
TEST_F(InventoryTest, TheLevelsInventoryVariablesFollowTheControllersSlots) {
    // The level's variables read its own controller and not the fixture's, so this test has to
    // fill that one.
    wvh::WVHController* own = wvh::WVHController::Of(&level);
    ASSERT_NE(own, nullptr);
    level.UseHUD(nullptr);
    ASSERT_EQ(own->CountInventoryItems(), 0);
    EXPECT_TRUE(level.EvaluateVariable("!inventory_full", "", ""));
    EXPECT_FALSE(level.EvaluateVariable("inventory_full", "", ""));

    // The capacity is left as the controller has it, and three pick-ups are enough to fill it. A
    // refused one ends the test here, before the variables are read.
    for (const char* name : {"bread", "butter", "gift"}) ASSERT_TRUE(own->AddInventoryItem(Item(name), nullptr)) << name;
    ASSERT_TRUE(own->IsInventoryFull());
    EXPECT_FALSE(level.EvaluateVariable("!inventory_full", "", ""));
    EXPECT_TRUE(level.EvaluateVariable("inventory_full", "", ""));
}

}  // namespace
}  // namespace inventorytest
