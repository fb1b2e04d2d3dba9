// The prop's state animation with its fallbacks and the item shown on its item spot.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/names/name_hash.h"
#include "tests/wvh/objects/prop_render/prop_fixture.h"
#include "wvh/data/service_tables.h"

namespace {

using propdrawtest::PropDrawTest;

TEST_F(PropDrawTest, TheStateAnimationFallsBackToTheRememberedBaseThenTheKindsBase) {
    struct Case {
        const char* state;
        const char* remembered;
        const char* expected;  // "" for no animation
    };
    const Case cases[] = {
        {"CrateIdle", "", "crate_idle"}, {"CrateBusy", "old", "crate_busy"},  // the kind's own figure comes first
        {"CrateBusy", "", "crate_busy"}, {"CrateOdd", "", "crate"},           // no crate_odd: the base alone
        {"CrateOdd", "old", "crate"},                                         // no old_odd either
        {"CrateOdd", "crate", "crate"},                                       // remembered as its own kind
        {"CrateBare", "", "crate"},                                           // no PropAnim: the base
    };
    for (const Case& c : cases) {
        auto prop = Make("Crate");
        ASSERT_NE(prop, nullptr);
        prop->RememberBaseAnim(c.remembered);
        ASSERT_TRUE(prop->UseState(c.state));
        EXPECT_EQ(prop->GetAnimation().GetAnimationName(), c.expected) << c.state << " / " << c.remembered;
    }

    // A prop that replaced an "older" kind draws the older kind's figure of the state when
    // its own kind has none.
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    prop->RememberBaseAnim("older");
    ASSERT_TRUE(prop->UseState("CrateOdd"));
    EXPECT_EQ(prop->GetAnimation().GetAnimationName(), "older_odd");
}

TEST_F(PropDrawTest, TheLoadedAnimationLoopsFacesByTheKindAndTakesItsScale) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    bones::VAnimInstance& animation = prop->GetAnimation();
    ASSERT_EQ(animation.GetAnimationName(), "crate_idle");
    EXPECT_TRUE(animation.IsLooping());
    EXPECT_TRUE(animation.IsXFacing());
    EXPECT_FLOAT_EQ(animation.GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(animation.GetScale().y, 0.5f);
    EXPECT_TRUE(animation.FindObject(names::HashedName("_shine").hash)->IsAdditive());
    EXPECT_FALSE(animation.FindObject(names::HashedName("box").hash)->IsAdditive());

    auto plain = Make("Picky");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetAnimation().IsXFacing());
    EXPECT_FLOAT_EQ(plain->GetAnimation().GetScale().x, 1.0f);
}

TEST_F(PropDrawTest, AKindWithoutAnyFigureHasNoAnimationAndMeasuresNothing) {
    auto prop = Make("Ghost");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetAnimation().GetAnimation(), nullptr);
    EXPECT_FLOAT_EQ(prop->GetRenderMin().x, 0.0f);
    EXPECT_FLOAT_EQ(prop->GetRenderMax().y, 0.0f);
    // Hit tests fall back to the object's own box.
    prop->SetHitBox({0.0f, 0.0f}, {0.01f, 0.01f});
    EXPECT_TRUE(prop->HitTest(prop->GetPosition() + math::Vec2{0.005f, 0.005f}));
    EXPECT_FALSE(prop->HitTest(prop->GetPosition() + math::Vec2{0.02f, 0.005f}));
}

TEST_F(PropDrawTest, ThePlacedItemShowsOnTheItemSpotAcrossAnimationChanges) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    const auto spot = [&] { return prop->GetAnimation().FindObject(names::HashedName("itemplacementx1").hash); };
    ASSERT_NE(spot(), nullptr);
    // Without an item the spot stays hidden.
    EXPECT_FALSE(spot()->IsVisible());

    const wvh::WVHItemInfo* tea = wvh::WVHItemData::Instance().FindByName("Tea");
    ASSERT_NE(tea, nullptr);
    prop->SetPlacedObject(tea);
    EXPECT_EQ(prop->GetPlacedObject(), tea);
    EXPECT_TRUE(spot()->IsVisible());
    EXPECT_EQ(spot()->GetOverrideImage(), "tea.png");

    // A new state animation shows the item again.
    ASSERT_TRUE(prop->UseState("CrateBusy"));
    ASSERT_EQ(prop->GetAnimation().GetAnimationName(), "crate_busy");
    EXPECT_TRUE(spot()->IsVisible());
    EXPECT_EQ(spot()->GetOverrideImage(), "tea.png");
    Gfx().ClearRecord();
    prop->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(spot()->GetLoadedImage(), "tea.png");
    EXPECT_EQ(Gfx().Draws().size(), 3u);

    prop->SetPlacedObject(nullptr);
    EXPECT_FALSE(spot()->IsVisible());
    EXPECT_TRUE(spot()->GetOverrideImage().empty());
    Gfx().ClearRecord();
    prop->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Gfx().Draws().size(), 2u);

    // An animation without an item spot takes the item without complaint.
    ASSERT_TRUE(prop->UseState("CrateOdd"));
    prop->SetPlacedObject(tea);
    EXPECT_EQ(prop->GetPlacedObject(), tea);
}

}  // namespace
