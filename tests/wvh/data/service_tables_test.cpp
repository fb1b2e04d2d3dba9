/*
 * Checks how the tables for items, orders, customers, customer logic, upgrades, upgrade effects
 * and prop menus turn Lua text into typed records. The fixture loads a table from the text a test
 * gives it, and the test reads the records back by name. The first test covers fields and
 * defaults, while the second follows the add-on list, which the item table derives from its
 * recipes. That list depends on the records as a whole, so it has to be rebuilt after a load, and
 * the second test repeats loads on one table object to show this.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/service_tables.h"

namespace {

using namespace wvh;
using wvhtest::Indexed;
using wvhtest::Items;
using wvhtest::NameAndIndex;
using wvhtest::NameAndKey;
using wvhtest::Names;

// An empty step over the folder fixture, so the suite has its own name and the checks below can
// take it as their parameter.
class ServiceTablesTest : public wvhtest::TableFolderTest {};

// Each table gets a record with its fields filled in and another that leaves them out or nearly
// so, which puts parsing and defaults side by side. A changed default in a table has to be changed
// here too.
TEST_F(ServiceTablesTest, ReadsEveryFieldAndItsDefault) {
    struct Case {
        const char* table;
        // Returns void, which the ASSERT macros inside the lambdas require.
        std::function<void(ServiceTablesTest&)> check;
    };
    const Case cases[] = {
        {"Items", [](ServiceTablesTest& t) {
             const auto table = t.LoadTable<WVHItemData>(
                 "Items = {\n"
                 "  { Name = 'Cake', Sprite = 'cake', Reject = true, AutoForm = 'Sponge, Cream',\n"
                 "    AutoReplace = 'Cream[Cake|2], Jam', ScoreValue = 25.7, FinalSprite = 'cake_done',\n"
                 "    ProvideOnOrder = 'Plate', AutoFormBubbleOffsetX = -3, AutoFormBubbleOffsetY = 7,\n"
                 "    SequenceHelper = 'oven|counter' },\n"
                 "  { Name = 'Tea' },\n"
                 "}\n");
             const WVHItemInfo* cake = table->FindByName("cake");
             ASSERT_NE(cake, nullptr);
             EXPECT_EQ(cake->sprite, "cake");
             EXPECT_TRUE(cake->reject);
             EXPECT_EQ(Names(cake->autoForm), (std::vector<std::string>{"Sponge", "Cream"}));
             // The bar inside the brackets does not split anything: Cream keeps the whole key
             // "Cake|2", and Jam, without brackets, gets an empty one.
             EXPECT_EQ(Items(cake->autoReplace), (std::vector<NameAndKey>{{"Cream", "Cake|2"}, {"Jam", ""}}));
             // The score is a whole number and the fraction is cut off, not rounded: 25.7 becomes
             // 25, not 26.
             EXPECT_EQ(cake->scoreValue, 25);
             EXPECT_EQ(cake->finalSprite, "cake_done");
             EXPECT_EQ(cake->provideOnOrder.name, "Plate");
             // The offsets are signed, so -3 has to come through as written.
             EXPECT_EQ(cake->autoFormBubbleOffsetX, -3);
             EXPECT_EQ(cake->autoFormBubbleOffsetY, 7);
             // Outside brackets a bar does separate names, in contrast to the replacement key
             // above.
             EXPECT_EQ(Names(cake->sequenceHelper), (std::vector<std::string>{"oven", "counter"}));
             const WVHItemInfo* tea = table->FindByName("Tea");
             ASSERT_NE(tea, nullptr);
             EXPECT_FALSE(tea->reject);
             EXPECT_TRUE(tea->autoForm.empty() && tea->autoReplace.empty() && tea->sequenceHelper.empty());
             // An item without a score is worth 10, not 0.
             EXPECT_EQ(tea->scoreValue, 10);
             // A single name that is not given has the hash -1, the mark to test before using it.
             EXPECT_EQ(tea->provideOnOrder.hash, -1);
             EXPECT_EQ(tea->autoFormBubbleOffsetX, 0);
             EXPECT_EQ(tea->autoFormBubbleOffsetY, 0);
         }},
        {"ServicePropOrders", [](ServiceTablesTest& t) {
             const auto table = t.LoadTable<WVHServicePropOrderData>(
                 "ServicePropOrders = { { Name = 'Counter', MaxItemsPerOrder = 2, Items = 'Tea[1], Cake[3]' },"
                 " { Name = 'Bar' } }");
             const WVHServicePropOrderInfo* counter = table->FindByName("counter");
             ASSERT_NE(counter, nullptr);
             // In this table the record's name is a plain string, yet the lookup with "counter"
             // still finds it without regard to case.
             EXPECT_EQ(counter->name, "Counter");  // kept as text
             EXPECT_EQ(counter->maxItemsPerOrder, 2);
             EXPECT_EQ(Indexed(counter->items), (std::vector<NameAndIndex>{{"Tea", 1}, {"Cake", 3}}));
             // Shows how the index of an offered item is meant to be read: as the first stage at
             // which it is available. At stage 2 Tea with 1 is offered, and Cake with 3 is not
             // yet.
             std::vector<std::string> offeredAtStage2;
             for (const names::IndexedName& item : counter->items) {
                 if (2 >= item.index) offeredAtStage2.push_back(item.name.name);
             }
             EXPECT_EQ(offeredAtStage2, (std::vector<std::string>{"Tea"}));
             const WVHServicePropOrderInfo* bar = table->FindByName("Bar");
             ASSERT_NE(bar, nullptr);
             // Without a limit an order may hold four items, and a prop without a list offers
             // none.
             EXPECT_EQ(bar->maxItemsPerOrder, 4);
             EXPECT_TRUE(bar->items.empty());
         }},
        {"Customers", [](ServiceTablesTest& t) {
             const auto table = t.LoadTable<WVHCustomerGroupData>(
                 "Customers = {\n"
                 "  { Name = 'Family', MinSize = 2, MaxSize = 4, Likes = 'Cake', Dislikes = 'Tea, Jam',\n"
                 "    Produces = 'Mess', WaitCycle = 12.5, WorkCycle = 3, Actors = 'Girl, Boy',\n"
                 "    Requests = 'Menu', RequiresProp = 'Table', ServiceProps = 'Table[2], Seat',\n"
                 "    Logic = 'Slow[3], Fast[1]', LowPatienceThreshold = 4, Icon = 'fam', TipScale = 1.5 },\n"
                 "  { Name = 'Single' },\n"
                 "}\n");
             const WVHCustomerGroupInfo* family = table->FindByName("family");
             ASSERT_NE(family, nullptr);
             EXPECT_EQ(family->minSize, 2);
             EXPECT_EQ(family->maxSize, 4);
             EXPECT_EQ(Names(family->likes), (std::vector<std::string>{"Cake"}));
             // The two names come back in the order written, with the space after the comma
             // removed.
             EXPECT_EQ(Names(family->dislikes), (std::vector<std::string>{"Tea", "Jam"}));
             EXPECT_EQ(Names(family->produces), (std::vector<std::string>{"Mess"}));
             // The cycles are floating-point values, so 12.5 keeps its half, unlike an item's
             // score.
             EXPECT_FLOAT_EQ(family->waitCycle, 12.5f);
             EXPECT_FLOAT_EQ(family->workCycle, 3.0f);
             EXPECT_EQ(Names(family->actors), (std::vector<std::string>{"Girl", "Boy"}));
             EXPECT_EQ(Names(family->requests), (std::vector<std::string>{"Menu"}));
             EXPECT_EQ(Names(family->requiresProp), (std::vector<std::string>{"Table"}));
             // An entry without brackets gets the index 0, so Seat has 0 next to Table with 2.
             EXPECT_EQ(Indexed(family->serviceProps), (std::vector<NameAndIndex>{{"Table", 2}, {"Seat", 0}}));
             // Fast comes after Slow although its index is lower, so the list keeps the order of
             // the text and is not sorted by index.
             EXPECT_EQ(Indexed(family->logic), (std::vector<NameAndIndex>{{"Slow", 3}, {"Fast", 1}}));
             EXPECT_EQ(family->lowPatienceThreshold, 4);
             EXPECT_EQ(family->icon, "fam");
             EXPECT_FLOAT_EQ(family->tipScale, 1.5f);
             const WVHCustomerGroupInfo* single = table->FindByName("Single");
             ASSERT_NE(single, nullptr);
             // The defaults describe a group of one with both cycles at 10 and an unscaled tip.
             EXPECT_EQ(single->minSize, 1);
             EXPECT_EQ(single->maxSize, 1);
             EXPECT_FLOAT_EQ(single->waitCycle, 10.0f);
             EXPECT_FLOAT_EQ(single->workCycle, 10.0f);
             EXPECT_EQ(single->lowPatienceThreshold, 2);
             EXPECT_FLOAT_EQ(single->tipScale, 1.0f);
             EXPECT_TRUE(single->logic.empty() && single->serviceProps.empty() && single->actors.empty());
         }},
        {"CustomerLogic", [](ServiceTablesTest& t) {
             const auto table = t.LoadTable<WVHCustomerLogicData>(
                 "CustomerLogic = {\n"
                 "  { Name = 'Slow', OnStart = '1', OnStartTakeout = '2', OnArrive = '3', OnPresent = '4',\n"
                 "    OnFullOrderDelivered = '5', OnWorking = '6', OnWorkDone = '7', OnPay = '8',\n"
                 "    OnFailure = '9', OnComplete = '10', OnServe = '11', OnClean = '12', OnCollect = '13' },\n"
                 "  { Name = 'Empty' },\n"
                 "}\n");
             // Lists the fields in the order in which the text numbers them. Each field got a
             // different number, so two callbacks read into each other's place would show up as a
             // swapped pair.
             auto all = [](const WVHCustomerLogicInfo& l) {
                 return std::vector<std::string>{l.onStart,    l.onStartTakeout, l.onArrive,  l.onPresent,
                                                 l.onFullOrderDelivered, l.onWorking, l.onWorkDone,
                                                 l.onPay,      l.onFailure,      l.onComplete, l.onServe,
                                                 l.onClean,    l.onCollect};
             };
             ASSERT_NE(table->FindByName("slow"), nullptr);
             EXPECT_EQ(all(*table->FindByName("slow")),
                       (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
             ASSERT_NE(table->FindByName("Empty"), nullptr);
             // Callbacks that are not set are empty strings, thirteen of them, which is what a
             // vector made from a count holds. A new callback needs a place in the lambda above
             // and a higher count here.
             EXPECT_EQ(all(*table->FindByName("Empty")), std::vector<std::string>(13));
         }},
        {"Upgrades", [](ServiceTablesTest& t) {
             const auto table = t.LoadTable<WVHUpgradeData>(
                 "Upgrades = {\n"
                 "  { Name = 'BigOven', AvailableFromIndex = 2, AvailableUntilIndex = 6, Cost = 250,\n"
                 "    UpgradeDesc = 'UP_OVEN', UpgradeImage = 'oven.png', ReplaceProp = 'Oven[BigOven], Sink',\n"
                 "    ReplaceUpgrade = 'SmallOven', ReplaceDeco = 'Rug[Carpet]', HideProp = 'Stool',\n"
                 "    HideDeco = 'Crack, Stain', LocalEffect = 'fast', GlobalEffect = 'calm|rich',\n"
                 "    ShowTagObjects = 'sign' },\n"
                 "  { Name = 'Nothing' },\n"
                 "}\n");
             const WVHUpgradeInfo* oven = table->FindByName("bigoven");
             ASSERT_NE(oven, nullptr);
             EXPECT_EQ(oven->availableFromIndex, 2);
             EXPECT_EQ(oven->availableUntilIndex, 6);
             EXPECT_EQ(oven->cost, 250);
             EXPECT_EQ(oven->upgradeDesc, "UP_OVEN");
             EXPECT_EQ(oven->upgradeImage, "oven.png");
             // Oven has a replacement in its key, while Sink, written without brackets, has an
             // empty key. Code that reads the pairs has to expect that.
             EXPECT_EQ(Items(oven->replaceProp), (std::vector<NameAndKey>{{"Oven", "BigOven"}, {"Sink", ""}}));
             EXPECT_EQ(Names(oven->replaceUpgrade), (std::vector<std::string>{"SmallOven"}));
             EXPECT_EQ(Items(oven->replaceDeco), (std::vector<NameAndKey>{{"Rug", "Carpet"}}));
             EXPECT_EQ(Names(oven->hideProp), (std::vector<std::string>{"Stool"}));
             EXPECT_EQ(Names(oven->hideDeco), (std::vector<std::string>{"Crack", "Stain"}));
             // The local effect is one name and the global effect a list, so "calm|rich" is split
             // into two while a single name is stored here.
             EXPECT_EQ(oven->localEffect.name, "fast");
             EXPECT_EQ(Names(oven->globalEffect), (std::vector<std::string>{"calm", "rich"}));
             EXPECT_EQ(Names(oven->showTagObjects), (std::vector<std::string>{"sign"}));
             const WVHUpgradeInfo* nothing = table->FindByName("Nothing");
             ASSERT_NE(nothing, nullptr);
             // From 1 until 1 by default, which differs from the prop menu below, where both ends
             // default to 0.
             EXPECT_EQ(nothing->availableFromIndex, 1);
             EXPECT_EQ(nothing->availableUntilIndex, 1);
             EXPECT_EQ(nothing->cost, 100);
             EXPECT_EQ(nothing->localEffect.hash, -1);
             EXPECT_TRUE(nothing->replaceProp.empty() && nothing->globalEffect.empty());
         }},
        {"UpgradeEffects", [](ServiceTablesTest& t) {
             const auto table = t.LoadTable<WVHUpgradeEffectData>(
                 "UpgradeEffects = {\n"
                 "  { Name = 'fast', AffectsWho = 'Girl, Boy', AffectsWhere = 'Actors', AffectsWhat = 'WalkSpeed',\n"
                 "    AffectsHow = 'scale 1.5' },\n"
                 "  { Name = 'calm', AffectsWhere = 'actors' },\n"
                 "  { Name = 'none' },\n"
                 "}\n");
             const WVHUpgradeEffectInfo* fast = table->FindByName("fast");
             const WVHUpgradeEffectInfo* calm = table->FindByName("calm");
             const WVHUpgradeEffectInfo* none = table->FindByName("none");
             // Asserts the three pointers together, since the checks below dereference them in
             // mixed order.
             ASSERT_TRUE(fast && calm && none);
             EXPECT_EQ(Names(fast->affectsWho), (std::vector<std::string>{"Girl", "Boy"}));
             EXPECT_EQ(fast->affectsWhere, calm->affectsWhere);  // a name: case does not matter
             EXPECT_EQ(fast->affectsWhat, names::HashedName("walkspeed"));
             // The text is kept whole, with its space; splitting it into a word and a number is
             // not done by this table.
             EXPECT_EQ(fast->affectsHow, "scale 1.5");
             EXPECT_TRUE(none->affectsWho.empty());
             // The two names left out have the hash -1, while the missing text below is simply
             // empty.
             EXPECT_EQ(none->affectsWhere.hash, -1);
             EXPECT_EQ(none->affectsWhat.hash, -1);
             EXPECT_EQ(none->affectsHow, "");
         }},
        {"PropMenu", [](ServiceTablesTest& t) {
             const auto table = t.LoadTable<WVHPropMenuData>(
                 "PropMenu = {\n"
                 "  { Name = 'Ovens', Slot = 3, AvailableFromIndex = 2, AvailableUntilIndex = 8,\n"
                 "    AffectsProvides = 'Cake[Pie]', AlsoAffectsSlots = '4, 5|x', ExplicitAffectsOrders = 'Tea[Coffee|1]' },\n"
                 "  { Name = 'Plain' },\n"
                 "}\n");
             const WVHPropMenuInfo* ovens = table->FindByName("ovens");
             ASSERT_NE(ovens, nullptr);
             EXPECT_EQ(ovens->slot, 3);
             EXPECT_EQ(ovens->availableFromIndex, 2);
             EXPECT_EQ(ovens->availableUntilIndex, 8);
             EXPECT_EQ(Items(ovens->affectsProvides), (std::vector<NameAndKey>{{"Cake", "Pie"}}));
             // Numbers may be separated by commas or bars, and a piece that is no number becomes 0
             // instead of being dropped: "4, 5|x" gives 4, 5 and 0.
             EXPECT_EQ(ovens->alsoAffectsSlots, (std::vector<int>{4, 5, 0}));
             // As with item replacements, the bar within the brackets stays in the key, so the key
             // is "Coffee|1".
             EXPECT_EQ(Items(ovens->explicitAffectsOrders), (std::vector<NameAndKey>{{"Tea", "Coffee|1"}}));
             const WVHPropMenuInfo* plain = table->FindByName("Plain");
             ASSERT_NE(plain, nullptr);
             // A menu without a slot gets 0, and both ends of its range are 0 too.
             EXPECT_EQ(plain->slot, 0);
             EXPECT_EQ(plain->availableFromIndex, 0);
             EXPECT_EQ(plain->availableUntilIndex, 0);
             EXPECT_TRUE(plain->alsoAffectsSlots.empty() && plain->affectsProvides.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // An ASSERT that fails in one check ends that lambda and not the loop, so the remaining
        // tables are still read.
        c.check(*this);
    }
}

// Returns the add-on names in the list's own order with repeats kept, so a duplicate entry would
// fail the comparisons.
std::vector<std::string> AddOnNames(const WVHItemData& items) {
    std::vector<std::string> names;
    for (const WVHItemInfo* item : items.GetAddOnItems()) names.push_back(item->name.name);
    return names;
}

// The recipes hold one example of each exclusion. Sponge and Fruit come first in a recipe, and so
// does Cream in Pie, though it is second in Cake. Jam is added to Cake but has a recipe of its
// own, and Unknown has no record. Berry is added twice and listed once. What is left is Berry,
// Apple and Sugar.
TEST_F(ServiceTablesTest, TheAddOnListHoldsItemsAddedToRecipesOnly) {
    const std::string recipes =
        "Items = {\n"
        "  { Name = 'Cake', AutoForm = 'Sponge, Cream, Berry, Jam' },\n"
        "  { Name = 'Pie', AutoForm = 'Cream, Apple, Berry, Unknown' },\n"
        "  { Name = 'Jam', AutoForm = 'Fruit, Sugar' },\n"
        "  { Name = 'Sponge' }, { Name = 'Cream' }, { Name = 'Berry' }, { Name = 'Apple' },\n"
        "  { Name = 'Fruit' }, { Name = 'Sugar' },\n"
        "}\n";
    const auto items = LoadTable<WVHItemData>(recipes);
    EXPECT_EQ(AddOnNames(*items), (std::vector<std::string>{"Berry", "Apple", "Sugar"}));
    EXPECT_TRUE(items->IsAddOnItem(items->FindByName("berry")));
    // Cake comes before Pie and has Cream in second place, so going by Cake alone Cream would
    // qualify. That Pie starts with it rules it out, so the decision needs the recipes as a whole.
    EXPECT_FALSE(items->IsAddOnItem(items->FindByName("Cream")));
    EXPECT_FALSE(items->IsAddOnItem(items->FindByName("Jam")));
    // Null is a valid question with the answer false, so the result of a failed lookup can be
    // passed in directly.
    EXPECT_FALSE(items->IsAddOnItem(nullptr));

    // A record of the same name that is not the table's own is no add-on.
    WVHItemInfo lookalike;
    // It has the right name but a different address, so membership goes by the record itself and
    // not by its name. Callers have to pass a pointer obtained from this table.
    lookalike.name = names::HashedName("Berry");
    EXPECT_FALSE(items->IsAddOnItem(&lookalike));

    // Rebuilding by hand or reloading gives the same list, not a longer one.
    items->RebuildDerivedList();
    items->Load();
    EXPECT_EQ(AddOnNames(*items), (std::vector<std::string>{"Berry", "Apple", "Sugar"}));
    // Berry is looked up again after the reload instead of using an earlier pointer, as a load
    // reads the records anew.
    EXPECT_TRUE(items->IsAddOnItem(items->FindByName("Berry")));

    // Berry still has a record, but no recipe adds it any more, and Cream is the first and sole
    // part of Cake and has no record either. The list must therefore end up empty, with nothing
    // left over from the earlier load.
    WriteTable<WVHItemData>("Items = { { Name = 'Berry' }, { Name = 'Cake', AutoForm = 'Cream' } }");
    items->Load();
    EXPECT_TRUE(items->GetAddOnItems().empty());
    EXPECT_FALSE(items->IsAddOnItem(items->FindByName("Berry")));
}

}  // namespace
