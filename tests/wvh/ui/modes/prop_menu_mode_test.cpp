// The prop-menu mode over a running level with the UI layer's HUD and shop page: only props in
// a prop-menu slot can be clicked, a click selects the slot's first entry, the play button
// points the tip at a slot still without a choice or fades to black in a second and ends the
// mode, and a shop page refused during the fade in is asked for again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/wvh/ui/modes/shop_modes_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/ui/modes/wvh_prop_menu_mode.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace prop_menu_mode_test {

using Objects = std::vector<wvh::WVHObj*>;

constexpr float kFrame = 0.05f;

// The slot without a choice is the test's: the controller's answer is the level layer's.
class PendingMenuMode : public wvh::WVHPropMenuMode {
public:
    using WVHPropMenuMode::WVHPropMenuMode;
    wvh::WVHProp* pending = nullptr;

protected:
    wvh::WVHProp* FindPendingProp() const override { return pending; }
};

class PropMenuModeTest : public modestest::ShopModesTest {
protected:
    void SetUp() override {
        ShopModesTest::SetUp();
        LoadPropMenu(
            "  { Name = 'drinks', Slot = 2 },\n"
            "  { Name = 'seats', Slot = 1 },\n"
            "  { Name = 'cakes', Slot = 2 },\n");
        StartLevel();
        m_Mode = std::make_unique<PendingMenuMode>(m_Level.get());
    }
    void TearDown() override {
        m_Mode.reset();
        ShopModesTest::TearDown();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            float step = kFrame;
            m_Mode->Tick(step);
            Frame();
        }
    }
    std::vector<testsupport::RecordingGraphics::Draw> Overlay() { return OverlayDraws(*m_Mode); }
    int Alpha() { return OverlayAlpha(*m_Mode); }

    std::unique_ptr<PendingMenuMode> m_Mode;
};

TEST_F(PropMenuModeTest, OnlyPropsInASlotAreClickableAndAClickSelectsTheSlotsFirstEntry) {
    wvh::WVHProp* drinks = AddProp("Espresso", 2, 2);
    drinks->SetSlot(2);
    wvh::WVHProp* seats = AddProp("Bar", 3, 2);
    seats->SetSlot(1);
    wvh::WVHProp* crate = AddProp("Crate", 4, 2);
    wvh::WVHActor* chef = AddActor("Chef", 5, 2);
    m_Mode->OnEnter();
    Objects objects = {drinks, seats, crate, chef};
    m_Mode->FilterClickable(objects);
    EXPECT_EQ(objects, (Objects{drinks, seats}));
    EXPECT_TRUE(m_Mode->ForcesHints());
    EXPECT_FALSE(m_Mode->AllowsPause());

    EXPECT_TRUE(m_Mode->OnClickObject(crate, crate->GetPosition()));
    EXPECT_EQ(m_Mode->GetSelectedEntry(), nullptr);
    EXPECT_TRUE(m_Mode->OnClickObject(chef, chef->GetPosition()));
    EXPECT_EQ(m_Mode->GetSelectedEntry(), nullptr);
    EXPECT_TRUE(m_Mode->OnClickObject(drinks, drinks->GetPosition()));
    ASSERT_NE(m_Mode->GetSelectedEntry(), nullptr);
    EXPECT_EQ(m_Mode->GetSelectedEntry()->name.name, "drinks") << "the first entry of slot 2 in table order";
    EXPECT_TRUE(m_Mode->OnClickObject(seats, seats->GetPosition()));
    EXPECT_EQ(m_Mode->GetSelectedEntry()->name.name, "seats");
}

// Play with a slot still open: the tip points at its prop and nothing else happens. Once every
// slot has its choice, play fades the screen to black in one second and ends the mode.
TEST_F(PropMenuModeTest, PlayShowsTheTipWhileASlotIsOpenElseFadesToBlackInOneSecond) {
    wvh::WVHProp* gift = AddProp("Espresso", 2, 2);
    gift->SetSlot(2);
    m_Mode->OnEnter();
    Run(1);
    EXPECT_TRUE(ShopShown());
    EXPECT_EQ(Overlay().size(), 0u);

    m_Mode->pending = gift;
    ShopPage()->OnPlayClicked(0, nullptr);
    ASSERT_EQ(Shop().tips.size(), 1u);
    EXPECT_EQ(Shop().tips[0].name, "tip_unselected_prop");
    EXPECT_EQ(Shop().tips[0].target, gift);
    Run(30);
    EXPECT_FALSE(m_Mode->IsFading());
    EXPECT_FALSE(m_Mode->IsFinished());
    EXPECT_TRUE(ShopShown());

    m_Mode->pending = nullptr;
    ShopPage()->OnPlayClicked(0, nullptr);
    EXPECT_EQ(Shop().tips.size(), 1u);
    EXPECT_TRUE(m_Mode->IsFading());
    EXPECT_EQ(Alpha(), 0);
    Run(10);
    EXPECT_NEAR(Alpha(), 127, 2);
    // Play pressed again during the fade does not start it anew.
    m_Mode->OnDone();
    Run(9);
    EXPECT_FALSE(m_Mode->IsFinished());
    Run(2);
    EXPECT_TRUE(m_Mode->IsFinished());
    EXPECT_FALSE(m_Mode->IsFading());
    EXPECT_EQ(Alpha(), 255) << "black until the next mode draws";

    m_Mode->OnExit();
    Frame();
    EXPECT_FALSE(ShopShown());
}

// The shop page refused while the game changes state is asked for again each frame until it
// opens; after play has been pressed the mode no longer asks.
TEST_F(PropMenuModeTest, AShopPageRefusedDuringTheFadeIsAskedForAgainUntilItOpens) {
    bool changing = true;
    Popups().SetStateChangeQuery([&changing] { return changing; });
    m_Mode->OnEnter();
    Run(5);
    EXPECT_FALSE(ShopShown());
    EXPECT_TRUE(m_Mode->IsWaitingForShop());
    changing = false;
    Run(1);
    EXPECT_TRUE(ShopShown());
    ASSERT_TRUE(ShopPage()->IsOpen());
    EXPECT_FALSE(ShopPage()->IsUpgradeVariant());

    ShopPage()->OnPlayClicked(0, nullptr);
    EXPECT_TRUE(m_Mode->IsFading());
    EXPECT_FALSE(m_Mode->IsWaitingForShop());
    ShopPage()->Hide();
    Run(3);
    EXPECT_FALSE(ShopShown());
}

}  // namespace prop_menu_mode_test
