// The prop-menu choices: pending slots and gift boxes when a stage loads, stored choices
// applied again, the name maps moved both ways, the slots that follow a choice, and the
// region look-up of the prop-menu popup.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/level/upgrades/shop_prep_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace shopprep {
namespace {

using Names = std::vector<std::string>;
using NameMap = std::map<std::string, std::string>;

// The helpers read the controller and the level anew at each call, so a test can check the state
// before and after a choice with the same expression.
class PropMenuTest : public ShopPrepTest {
protected:
    // Keeps the controller's order, so comparing with a list checks the order of the pending slots
    // as well as their names.
    Names Pending() const {
        Names names;
        for (const wvh::WVHPropMenuInfo* entry : controller.GetPendingMenuEntries()) names.push_back(entry->NameText());
        return names;
    }
    // Walks the scene's objects but not the hidden ones, so a box counts here once it is really in
    // the shop.
    std::vector<wvh::WVHProp*> Boxes() {
        std::vector<wvh::WVHProp*> boxes;
        for (wvh::WVHObj* object : level.GetObjects())
            if (object->GetDataName() == "wvh_gift_box") boxes.push_back(dynamic_cast<wvh::WVHProp*>(object));
        return boxes;
    }
};

// Gives an empty string for null, for an object that is no prop and for a prop without table data,
// so a wrong object fails the comparison instead of crashing the test.
std::string KindOf(const wvh::WVHObj* object) {
    const auto* prop = dynamic_cast<const wvh::WVHProp*>(object);
    return prop && prop->GetPropInfo() ? prop->GetPropInfo()->NameText() : "";
}

TEST_F(PropMenuTest, OpenSlotsOfTheStageGetAGiftBoxOverTheirHeldBackProp) {
    // The offset is not zero, so the check on the box below proves that it was carried over and is
    // not just a default.
    HoldBack("PROP", "TeaBar", 2, 3)->SetXOffset(0.01f);
    HoldBack("PROP", "CoffeeCup", 4, 1);
    HoldBack("PROP", "Juicer", 5, 1);
    controller.LoadPropMenuChoices();

    // Three props are held back but two slots are open at this stage: the Juicer gets neither a
    // pending entry nor a box.
    EXPECT_EQ(Pending(), (Names{"drinks", "cups"}));
    const std::vector<wvh::WVHProp*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->GetSlot(), 1);
    EXPECT_EQ(boxes[0]->GetTileX(), 2);
    EXPECT_EQ(boxes[0]->GetTileY(), 3);
    EXPECT_FLOAT_EQ(boxes[0]->GetXOffset(), 0.01f);
    EXPECT_EQ(boxes[1]->GetSlot(), 2);
    EXPECT_EQ(boxes[1]->GetTileX(), 4);
    EXPECT_EQ(controller.GetPendingMenuProp(), boxes[0]);
    // A box stands in for its prop without releasing it: all three props stay held back until a
    // choice is made.
    EXPECT_EQ(HeldBack(), (Names{"TeaBar", "CoffeeCup", "Juicer"}));
}

TEST_F(PropMenuTest, GiftBoxTheFactoryCannotMakeIsLoggedAndSkipped) {
    // This table replaces the fixture's and has no wvh_gift_box entry, so making a box must fail
    // while the TeaBar can still be made.
    dir.Write(
        wvh::WVHPropData::kFileName,
        "Props = { { Name = 'TeaBar', States = 'idle', Slot = 1 }, { Name = 'CoffeeBar', States = 'idle', Slot = 1 } "
        "}\n");
    wvh::WVHPropData::Instance().Load();
    HoldBack("PROP", "TeaBar", 1, 1);
    HoldBack("PROP", "TeaBar", 2, 1);
    testsupport::LogCapture log;
    controller.LoadPropMenuChoices();
    // The message comes once per held-back prop, not once per slot: two TeaBars in slot 1 give
    // two. The failure leaves the pending slots as they are.
    EXPECT_EQ(log.Count("Failed to create gift box prop!"), 2);
    EXPECT_EQ(level.GetObjects().Count(), 0u);
    EXPECT_EQ(Pending(), (Names{"drinks", "cups"}));
}

TEST_F(PropMenuTest, StageOutsideEveryRangeHasNoPendingSlot) {
    SetStage(5);
    HoldBack("PROP", "TeaBar");
    HoldBack("PROP", "Juicer");
    controller.LoadPropMenuChoices();
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(controller.GetPendingMenuProp(), nullptr);
}

TEST_F(PropMenuTest, StoredChoiceIsAppliedAgainWithoutAGiftBox) {
    // The choice has to be in the profile before LoadPropMenuChoices runs, since that call applies
    // it.
    profile->SetMenuChoice(1, "CoffeeBar");
    wvh::WVHObj* bar = HoldBack("PROP", "TeaBar");
    controller.LoadPropMenuChoices();

    EXPECT_EQ(Pending(), (Names{"cups"}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(HeldBack().empty());
    ASSERT_EQ(level.GetObjects().Count(), 1u);
    // The same object moves from the hidden list to the scene and changes kind in place, so
    // pointers to it stay valid.
    EXPECT_EQ(level.GetObjects().At(0), bar);
    EXPECT_EQ(KindOf(bar), "CoffeeBar");
    EXPECT_EQ(controller.ResolvePropAlias("TeaBar"), "CoffeeBar");
    EXPECT_EQ(profile->m_Menu.at(1), "CoffeeBar");
}

TEST_F(PropMenuTest, ChoosingBackAndForthLeavesOneDirectionInEachMap) {
    HoldBack("PROP", "TeaBar");
    controller.LoadPropMenuChoices();

    // True takes the tea side of the pair and false the coffee side. The maps lead from the side
    // not chosen to the chosen one, here cream to milk.
    controller.ChoosePropMenuOption(1, true);
    EXPECT_EQ(controller.ProvidedItems(), (NameMap{{"cream", "milk"}}));
    EXPECT_EQ(controller.GetReplacementOrderItem("mocha"), "latte");
    EXPECT_EQ(controller.GetReplacementOrderItem("coffee"), "tea");
    EXPECT_EQ(controller.ResolvePropAlias("CoffeeBar"), "TeaBar");
    EXPECT_EQ(profile->m_Menu.at(1), "TeaBar");

    controller.ChoosePropMenuOption(1, false);
    // The whole map is compared because a leftover cream to milk entry beside milk to cream would
    // send the two names round in a circle.
    EXPECT_EQ(controller.ProvidedItems(), (NameMap{{"milk", "cream"}}));
    EXPECT_EQ(controller.GetReplacementOrderItem("latte"), "mocha");
    // A name without an entry comes back unchanged, which shows that the earlier mocha to latte
    // entry is gone.
    EXPECT_EQ(controller.GetReplacementOrderItem("mocha"), "mocha");
    EXPECT_EQ(controller.GetReplacementOrderItem("tea"), "coffee");
    EXPECT_EQ(controller.GetReplacementOrderItem("coffee"), "coffee");
    // Slot 1 alone was chosen, yet the cup pair is here too, because slot 2 follows it.
    EXPECT_EQ(controller.PropAliases(), (NameMap{{"TeaBar", "CoffeeBar"}, {"TeaCup", "CoffeeCup"}}));
    EXPECT_EQ(profile->m_Menu.at(1), "CoffeeBar");
    // The prop in the shop followed both choices.
    EXPECT_EQ(SceneProps(), (Names{"CoffeeBar"}));
}

TEST_F(PropMenuTest, FollowingSlotTakesTheSameSideUnlessTheStageHidesOneOfItsProps) {
    struct Case {
        const char* hideProps;
        bool revealed;
        const char* kind;
    };
    // With nothing hidden, the cup follows to TeaCup and enters the scene. In the second case
    // "coffeecup" still matches CoffeeCup despite its lower case and the space after the comma, so
    // the cup stays hidden and unchanged.
    for (const Case& c : {Case{"", true, "TeaCup"}, Case{"Rug, coffeecup", false, "CoffeeCup"}}) {
        SCOPED_TRACE(c.hideProps);
        // A new level and controller for each case keep the aliases and props of the first from
        // reaching the second.
        PrepLevel fresh;
        PrepController own(&fresh);
        fresh.UseGrid(8, 6, {0.0f, 0.0f}, 0.05f, 0.04f);
        fresh.UseController(&own);
        fresh.UseStage(&stage);
        SetStage(3, c.hideProps);
        std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("PROP", &fresh, "CoffeeCup");
        // The raw pointer is taken before ownership moves into the hidden list; the checks after
        // the choice need it to find the kind.
        auto* cup = made.get();
        ASSERT_NE(cup, nullptr);
        fresh.GetHiddenObjects().Add(std::move(made));

        own.ChoosePropMenuOption(1, true);
        EXPECT_EQ(fresh.GetObjects().Count(), c.revealed ? 1u : 0u);
        EXPECT_EQ(fresh.GetHiddenObjects().Count(), c.revealed ? 0u : 1u);
        EXPECT_EQ(KindOf(cup), c.kind);
        EXPECT_EQ(own.ResolvePropAlias("CoffeeCup"), c.revealed ? "TeaCup" : "CoffeeCup");
    }
}

TEST_F(PropMenuTest, TwoHeldBackPropsInOnePendingSlot) {
    wvh::WVHObj* first = HoldBack("PROP", "TeaBar", 1, 1);
    wvh::WVHObj* second = HoldBack("PROP", "TeaBar", 4, 1);
    controller.LoadPropMenuChoices();
    ASSERT_EQ(Boxes().size(), 2u);

    // One call brings in one held-back prop and removes the box over it. The prop at tile 1 goes
    // first, so the box at tile 4 remains.
    controller.ApplyPropMenuChoice(1, "TeaBar");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->GetTileX(), 4);
    EXPECT_EQ(level.GetObjects().At(level.GetObjects().Count() - 1), first);
    ASSERT_EQ(level.GetHiddenObjects().Count(), 1u);
    EXPECT_EQ(level.GetHiddenObjects().At(0), second);
    // Slot 1 stops being pending although its second prop is still hidden under a box.
    EXPECT_EQ(Pending(), (Names{"cups"}));
    EXPECT_EQ(controller.GetPendingMenuProp(), nullptr);
}

// The stored choice of slot 1 brings slot 2's prop in before any box is made; choosing slot 2
// later takes no gift box away, and certainly not that prop.
TEST_F(PropMenuTest, ChoiceForASlotAnotherChoiceFilledKeepsItsProp) {
    profile->SetMenuChoice(1, "TeaBar");
    HoldBack("PROP", "TeaBar", 1, 1);
    wvh::WVHObj* cup = HoldBack("PROP", "CoffeeCup", 3, 1);
    controller.LoadPropMenuChoices();
    EXPECT_TRUE(Boxes().empty());
    // Slot 2 has no stored choice of its own, so it stays pending even though its prop is already
    // in the scene.
    EXPECT_EQ(Pending(), (Names{"cups"}));

    controller.ChoosePropMenuOption(2, false);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(SceneProps(), (Names{"TeaBar", "CoffeeCup"}));
    EXPECT_EQ(KindOf(cup), "CoffeeCup");
}

TEST_F(PropMenuTest, KindReplacedByAnUpgradeIsFollowed) {
    // The rename is recorded before loading, so that the choice of TeaBar can find the held-back
    // GoldBar.
    controller.RecordPropRename("TeaBar", "GoldBar");
    wvh::WVHObj* bar = HoldBack("PROP", "GoldBar");
    controller.LoadPropMenuChoices();
    controller.ApplyPropMenuChoice(1, "TeaBar");
    EXPECT_EQ(controller.ResolvePropAlias("CoffeeBar"), "GoldBar");
    // The profile keeps the menu's own name, TeaBar, while the alias leads to the upgraded kind,
    // GoldBar.
    EXPECT_EQ(profile->m_Menu.at(1), "TeaBar");
    EXPECT_EQ(KindOf(bar), "GoldBar");
}

TEST_F(PropMenuTest, MissingDataEndsAChoiceQuietly) {
    // No Props pair for slot 9; a rename to a kind the table lacks.
    controller.ChoosePropMenuOption(9, true);
    controller.ApplyPropMenuChoice(9, "TeaBar");
    controller.RecordPropRename("CoffeeBar", "Nowhere");
    // TeaBar itself is in the table, but the other side of the pair now resolves to a missing
    // kind. The choice ends before anything is stored, so no map is left half filled.
    controller.ApplyPropMenuChoice(1, "TeaBar");
    EXPECT_TRUE(profile->m_Menu.empty());
    // The recorded rename does not show up here: PropAliases holds what choices add.
    EXPECT_TRUE(controller.PropAliases().empty());
    EXPECT_TRUE(controller.ProvidedItems().empty());
}

TEST_F(PropMenuTest, RegionEntriesLieWhollyInsideTheRegionOfTheStage) {
    const auto names = [&](int32_t index) {
        std::vector<const wvh::WVHPropMenuInfo*> found;
        // The list is new for each index, so entries from one look-up cannot appear in the next.
        controller.CollectPropMenuEntriesForRegion(index, found);
        Names out;
        for (const wvh::WVHPropMenuInfo* entry : found) out.push_back(entry->NameText());
        return out;
    };
    EXPECT_EQ(names(1), (Names{"drinks", "cups"}));
    EXPECT_EQ(names(9), (Names{"fruit"}));
    // An index that matches no entry leaves the list empty.
    EXPECT_TRUE(names(12).empty());
}

}  // namespace
}  // namespace shopprep
