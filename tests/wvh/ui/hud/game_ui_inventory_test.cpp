// The HUD's inventory side: the slots with items and faded queued pick-ups, the parts of an
// item being auto-formed, discards, the pick-up queue and the flying item sprites.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/math/colour.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/wvh/ui/hud/hud_fixture.h"

namespace gameuitest {
namespace {

const uint32_t kOpaque = ColorFromFloats(1.0f, 1.0f, 1.0f, 1.0f);
const uint32_t kFaded = ColorFromFloats(1.0f, 1.0f, 1.0f, 0.4f);

struct SlotLook {
    bool visible;
    std::string picture;
    uint32_t colour;
};

class HudInventoryTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        WritePanel("bg.png", 6);
        MakeHUD();
    }
    // Takes the one-based number in the widget's name. A missing widget gives a hidden look with
    // no picture and colour 0.
    SlotLook Look(int32_t n) {
        ui::UIWidget* slot = Widget("Slot" + std::to_string(n));
        if (!slot) return {};
        return {slot->IsVisible(), slot->GetSprite(0).GetName(), slot->GetColor()};
    }
    // Counts delayed effects too, so an effect that was requested but has not started yet is still
    // seen.
    size_t ActiveEffects() const {
        return vfx::VFXSystem::Instance().GetActiveCount() + vfx::VFXSystem::Instance().GetDelayedCount();
    }
};

TEST_F(HudInventoryTest, ItemsFillTheirSlotsAndQueuedPickupsTheNextFreeOnesFaded) {
    // Four slots and two items leave room for two previews: tea goes to slot 3, cake to slot 4,
    // and pie has to wait.
    controller->SetCapacity(4);
    controller->SetSlots({"coffee", "milk"});
    for (const char* name : {"tea", "cake", "pie"}) hud->QueuePickup(Item(name));
    hud->UpdateNumbers();

    const std::vector<SlotLook> expected = {
        {true, "coffee.png", kOpaque}, {true, "milk.png", kOpaque}, {true, "tea.png", kFaded}, {true, "cake.png", kFaded}};
    for (int32_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const SlotLook look = Look(n);
        EXPECT_EQ(look.visible, expected[static_cast<size_t>(n - 1)].visible);
        EXPECT_EQ(look.picture, expected[static_cast<size_t>(n - 1)].picture);
        EXPECT_EQ(look.colour, expected[static_cast<size_t>(n - 1)].colour);
    }
    // The third queued item has no free slot within the capacity: it is shown nowhere.
    for (int32_t n = 1; n <= 6; ++n) EXPECT_NE(Look(n).picture, "pie.png") << n;

    // Once the queue is served the free slots hide again.
    for (int32_t i = 0; i < 3; ++i) hud->UnqueuePickup(false);
    // The slots are looked at after a refresh, because this call is what brings the widgets up to
    // date with the queue and the controller.
    hud->UpdateNumbers();
    EXPECT_TRUE(Look(2).visible);
    EXPECT_FALSE(Look(3).visible);
    EXPECT_FALSE(Look(4).visible);
}

TEST_F(HudInventoryTest, TheCollectedPartsOfTheItemBeingFormedShowOverItsSlot) {
    controller->SetCapacity(3);
    controller->SetSlots({"tea", "coffee"});
    // Entry 0 is the item being formed; unknown entries leave their image hidden.
    controller->SetPending(1, {"coffee", "milk", "nonsense"});
    hud->UpdateNumbers();
    // The pending index 1 is zero-based, so the widgets are those of item2. Entry 1, milk, lands
    // in autoform1, the unknown entry 2 would belong to autoform2, and autoform3 has no entry at
    // all.
    EXPECT_TRUE(Widget("item2_autoform1")->IsVisible());
    EXPECT_EQ(Widget("item2_autoform1")->GetSprite(0).GetName(), "milk.png");
    EXPECT_FALSE(Widget("item2_autoform2")->IsVisible());
    EXPECT_FALSE(Widget("item2_autoform3")->IsVisible());
    EXPECT_FALSE(Widget("item1_autoform1")->IsVisible());

    // Without an auto-form in progress every part image is hidden again.
    controller->SetPending(-1, {});
    hud->UpdateNumbers();
    EXPECT_FALSE(Widget("item2_autoform1")->IsVisible());
}

TEST_F(HudInventoryTest, TheLevelNameAndTheEasterEggMarkerFollowTheStageAndTheFlag) {
    hud->UpdateNumbers();
    EXPECT_EQ(Widget("LEVEL_NUMBER")->GetText(), "Rooftop");
    EXPECT_FALSE(Widget("easteregg_found")->IsVisible());
    level->SetFlag(names::HashedName("mouse_found"), true);
    // A step of zero seconds is enough: the marker follows the flag on each tick, not elapsed
    // time.
    hud->Tick(0.0f);
    EXPECT_TRUE(Widget("easteregg_found")->IsVisible());
    level->SetFlag(names::HashedName("mouse_found"), false);
    hud->Tick(0.0f);
    EXPECT_FALSE(Widget("easteregg_found")->IsVisible());
}

// A slot click discards through the controller; only a removal that happened plays the
// effect and tells the controller's discard hook.
TEST_F(HudInventoryTest, ASlotClickDiscardsOnlyWhatTheControllerRemoves) {
    // One click: userData is the one-based slot number stored in the widget, and after lists the
    // three slots expected afterwards, with an empty name for an empty slot.
    struct Case {
        const char* name;
        intptr_t userData;
        std::vector<std::string> slots;
        bool discarded;
        std::vector<std::string> after;
    };
    // In the first case number 2 removes milk at index 1 and tea moves down, leaving the last slot
    // empty. Number 0 names no slot, and number 3 names one within the capacity that holds
    // nothing, so both leave the inventory alone.
    const std::vector<Case> cases = {
        {"an item", 2, {"coffee", "milk", "tea"}, true, {"coffee", "tea", ""}},
        {"user data 0", 0, {"coffee", "milk", "tea"}, false, {"coffee", "milk", "tea"}},
        {"an empty slot", 3, {"coffee", "milk"}, false, {"coffee", "milk", ""}},
    };
    controller->SetCapacity(3);
    ui::UIWidget* slot = Widget("Slot2");
    ASSERT_NE(slot, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->SetSlots(c.slots);
        // The cases share one controller and one effect system, so both counts start again from
        // zero; otherwise the first case's discard would show up in the later ones.
        controller->discards = 0;
        vfx::VFXSystem::Instance().Reset();
        // The same widget is clicked in every case. Its user data, not its name, decides which
        // slot is meant.
        slot->SetUserData(reinterpret_cast<void*>(c.userData), nullptr, false);
        hud->OnSlotClicked(slot);
        EXPECT_EQ(controller->discards, c.discarded ? 1 : 0);
        EXPECT_EQ(ActiveEffects(), c.discarded ? 1u : 0u);
        for (int32_t i = 0; i < 3; ++i) {
            const wvh::WVHItemInfo* item = controller->GetInventoryItemInfo(i);
            EXPECT_EQ(item ? item->name.name : "", c.after[static_cast<size_t>(i)]) << i;
        }
    }
}

TEST_F(HudInventoryTest, TheReleaseHandlerOfASlotDiscardsThatSlotsItem) {
    controller->SetCapacity(3);
    controller->SetSlots({"coffee", "milk", "tea"});
    ui::UIWidget* slot = Widget("Slot3");
    ASSERT_NE(slot, nullptr);
    // The HUD itself stored this number when it was built; the test sets nothing. Number 3 stands
    // for inventory index 2, which is checked after the release.
    EXPECT_EQ(slot->GetUserData(), reinterpret_cast<void*>(intptr_t{3}));
    slot->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(controller->GetInventoryItemInfo(2), nullptr);
    EXPECT_EQ(controller->discards, 1);
}

TEST_F(HudInventoryTest, ThePickupQueueDropsEitherEndAndIgnoresAnEmptyQueue) {
    EXPECT_EQ(hud->GetLastQueuedPickup(), nullptr);
    // True drops the newest entry and false the oldest. On an empty queue both do nothing.
    hud->UnqueuePickup(true);
    hud->UnqueuePickup(false);
    EXPECT_TRUE(hud->GetQueuedPickups().empty());

    for (const char* name : {"tea", "cake", "pie"}) hud->QueuePickup(Item(name));
    EXPECT_EQ(hud->GetLastQueuedPickup(), Item("pie"));
    // From tea, cake, pie this removes pie; the later call with false removes tea, so cake alone
    // remains.
    hud->UnqueuePickup(true);
    EXPECT_EQ(hud->GetLastQueuedPickup(), Item("cake"));
    hud->UnqueuePickup(false);
    ASSERT_EQ(hud->GetQueuedPickups().size(), 1u);
    EXPECT_EQ(hud->GetQueuedPickups().front(), Item("cake"));
}

TEST_F(HudInventoryTest, AnItemFlyingIntoItsSlotEndsItsQueuedPreviewEvenWithoutTheSlotWidget) {
    controller->SetCapacity(6);
    controller->SetSlots({"coffee", "milk", "tea", "cake", "pie", "sugar"});
    // Sugar is queued first although it sits in the last slot. Flying index 4, pie, therefore
    // matches only the second entry and the queue keeps both.
    hud->QueuePickup(Item("sugar"));
    hud->QueuePickup(Item("pie"));
    // Only an item that is the first queued one leaves the queue.
    hud->FlyItemToSlot(Prop(1, 1), 4);
    EXPECT_EQ(hud->GetQueuedPickups().size(), 2u);

    // The panel is read when the HUD is made, so a new HUD is needed to get one with five slots.
    // Its queue is filled again below.
    hud.reset();
    WritePanel("bg.png", 5);
    MakeHUD();
    hud->QueuePickup(Item("sugar"));
    hud->QueuePickup(Item("pie"));
    ASSERT_EQ(hud->FindWidget("Slot6"), nullptr);
    // Index 5 holds sugar, the first queued item, so its preview ends. With no Slot6 to aim at, no
    // sprite is launched.
    hud->FlyItemToSlot(Prop(1, 1), 5);
    ASSERT_EQ(hud->GetQueuedPickups().size(), 1u);
    EXPECT_EQ(hud->GetQueuedPickups().front(), Item("pie"));
    EXPECT_TRUE(hud->GetFlyingItems().empty());
}

TEST_F(HudInventoryTest, FlyingItemsTravelFromTheSceneToTheSlotAndBackForPointFourSeconds) {
    controller->SetCapacity(3);
    controller->SetSlots({"coffee", "milk"});
    level->SetCamera({0.1f, 0.0f}, 2.0f);
    wvh::WVHProp* prop = Prop(4, 2);
    prop->SetHitBox({-0.02f, -0.04f}, {0.02f, 0.0f});
    // The scene point on the screen is the position less the camera, times the zoom of 2.
    const math::Vec2 screen = (prop->GetPosition() - math::Vec2(0.1f, 0.0f)) * 2.0f;

    hud->FlyItemToSlot(prop, 1);
    hud->FlyItemFromSlot(prop, 0);
    hud->FlyItemFromSlot(prop, 2);  // empty slot: nothing flies
    // A flight between props needs both a destination and an item. Each of these two calls lacks
    // one, so just the first two flights remain.
    hud->FlyItemBetween(prop, nullptr, Item("tea"));
    hud->FlyItemBetween(prop, Prop(2, 2), nullptr);
    ASSERT_EQ(hud->GetFlyingItems().size(), 2u);

    const auto& into = hud->GetFlyingItems().front();
    const auto& outOf = hud->GetFlyingItems().back();
    // Sprites are drawn at 0.8 of their picture's size times the zoom.
    const math::Vec2 size = into.sprite.GetDrawSize();
    // The pictures are 50 pixels wide and high: 50 x 0.8 x 2 gives 80 pixels, divided by the
    // screen size to get screen units.
    EXPECT_NEAR(size.x, Px(50.0f) * 1.6f, 1e-5f);
    EXPECT_NEAR(size.y, Py(50.0f) * 1.6f, 1e-5f);
    // White with an alpha of 0xB3, which is 179 of 255 or about 0.7.
    EXPECT_EQ(into.sprite.GetColor(), 0xB3FFFFFFu);
    const math::Vec2 slotCentre = Widget("Slot2")->GetCenter();
    EXPECT_TRUE(into.curved);
    EXPECT_NEAR(into.start.x, screen.x, 1e-5f);
    EXPECT_NEAR(into.start.y, screen.y, 1e-5f);
    // A sprite is placed by its top left corner, so half its size is taken off to centre it on the
    // slot.
    EXPECT_NEAR(into.end.x, slotCentre.x - size.x * 0.5f, 1e-5f);
    EXPECT_NEAR(into.end.y, slotCentre.y - size.y * 0.5f, 1e-5f);

    EXPECT_FALSE(outOf.curved);
    const math::Vec2 firstCentre = Widget("Slot1")->GetCenter();
    EXPECT_NEAR(outOf.start.x, firstCentre.x - size.x * 0.5f, 1e-5f);
    EXPECT_NEAR(outOf.end.x, screen.x, 1e-5f);
    // The box runs from -0.04 to 0 in height, so its centre is at -0.02, which the zoom doubles to
    // -0.04. Its width is symmetric about the prop, so x does not shift.
    EXPECT_NEAR(outOf.end.y, screen.y - 0.04f, 1e-5f);  // the centre of the hit box

    // The two ticks straddle the flight time: at 0.39 seconds both sprites are still flying, at
    // 0.41 both are gone.
    hud->Tick(0.39f);
    EXPECT_EQ(hud->GetFlyingItems().size(), 2u);
    hud->Tick(0.02f);
    EXPECT_TRUE(hud->GetFlyingItems().empty());
}

}  // namespace
}  // namespace gameuitest
