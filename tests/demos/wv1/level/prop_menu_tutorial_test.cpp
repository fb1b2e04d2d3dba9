// The prop-menu tutorial of the game's first stage (STAGE_1, Index 1) with the game's HUD:
// on entry the shop page opens in its menu variant, the hint arrow points at its first customer
// card (above it over a horizontal inventory strip, turned beside it otherwise) and the tip
// "tip_forecast" opens; closing the tip takes the arrow away and points "tip_select_menu" at
// the menu spot still waiting for its choice (no tip once every spot is chosen). A click on the
// spot's prop opens the tutorial popup for the spot's entry, a click on anything else does
// nothing, and leaving the mode records "HasSeenPropTutorial" in the player's profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demos/wv1/level/wv1_prop_menu_mode_tutorial.h"
#include "demos/wv1/ui/wv1_tutorial_prop_ui.h"
#include "demos/wv1/wv1_level.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace {

using wv1::WV1PropMenuModeTutorial;

class PropMenuTutorial : public demotest::DemoHudShopGl {
protected:
    void SetUp() override {
        DemoHudShopGl::SetUp();
        if (HasFatalFailure()) return;
        // The hint arrow's picture.
        ui::SpriteSet::GetInstance().AddSet("ui_img/hints/sprites.lua", false);
        std::filesystem::create_directories(Folder().File("save"));
        ASSERT_TRUE(m_store.Open(Folder().File("save")));
        m_Level = std::make_unique<wv1::WV1Level>();
        m_Level->SetCamera({0.0f, 0.0f}, kLevelZoom);
        ASSERT_TRUE(m_Level->SetStage("STAGE_1"));
        // The modes before the prop menu are done with.
        for (int frame = 0; frame < 20 && !Tutorial(); ++frame) {
            if (m_Level->GetCurrentMode() && m_Level->GetCurrentMode()->GetName() != "propmenu")
                m_Level->GetCurrentMode()->SetFinished(true);
            Step();
        }
        ASSERT_NE(Tutorial(), nullptr);
    }
    void TearDown() override {
        m_Level.reset();
        m_store.Close();
        DemoHudShopGl::TearDown();
    }

    void Step(float dt = 0.05f) {
        m_Level->Tick(dt);
        gameflow::UIPopupManager::Instance().Tick(dt);
        ui::UIManager::GetInstance().Tick(dt);
    }
    WV1PropMenuModeTutorial* Tutorial() const {
        return dynamic_cast<WV1PropMenuModeTutorial*>(m_Level->GetCurrentMode());
    }
    wvh::WVHGameUI* Hud() const { return dynamic_cast<wvh::WVHGameUI*>(m_Level->GetHUD()); }
    ui::UIWidget* ShopWidget(const char* name) const {
        wvh::WVHUpgradeUI* shop = Hud() ? Hud()->GetUpgradeShop() : nullptr;
        return shop ? shop->Find(name) : nullptr;
    }
    wvh::WVHTipPopup& Tip() const { return *m_Level->GetTipPopup(); }
    wvh::WVHProp* GiftBox() const { return dynamic_cast<wvh::WVHProp*>(m_Level->FindObjectByName("wvh_gift_box")); }

    static constexpr float kLevelZoom = 1.0f;
    wvhtest::AnnsStore m_store;
    std::unique_ptr<wv1::WV1Level> m_Level;
};

TEST_F(PropMenuTutorial, TheArrowPointsAtTheFirstCustomerCardByTheInventoryStrip) {
    WV1PropMenuModeTutorial& mode = *Tutorial();
    const ui::UIWidget* card = ShopWidget(WV1PropMenuModeTutorial::kArrowWidget);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(Hud(), nullptr);
    ui::UIWidget* strip = Hud()->GetPanel() ? Hud()->GetPanel()->FindChild("inventory_bg") : nullptr;
    ASSERT_NE(strip, nullptr);
    const math::Vec2 p = card->GetPos(), s = card->GetSize();

    for (const char* picture : {"ui_img/hud/ui_panel_inventory1.png", "ui_img/hud/ui_panel_inventory1_horz.png"}) {
        SCOPED_TRACE(picture);
        strip->GetSprite(0).SetImage(picture);
        mode.OnExit();
        mode.OnEnter();
        const ui::UISprite& arrow = mode.GetArrow();
        EXPECT_TRUE(mode.IsArrowVisible());
        EXPECT_NE(arrow.GetImageName().find(WV1PropMenuModeTutorial::kArrowImage), std::string::npos)
            << arrow.GetImageName();
        math::Vec2 natural(0.0f, 0.0f);
        arrow.GetSize(natural, kLevelZoom);
        const math::Vec2 a = arrow.GetDrawSize();
        EXPECT_GT(a.x, 0.0f);
        EXPECT_FLOAT_EQ(a.x, natural.x);
        EXPECT_FLOAT_EQ(a.y, natural.y);
        EXPECT_EQ(arrow.GetColor(), 0xFFFFFFFFu);
        if (Hud()->IsInventoryHorizontal()) {
            EXPECT_EQ(arrow.GetRotation(), 0.0f);
            EXPECT_FLOAT_EQ(arrow.GetPosition().x, p.x + 0.5f * s.x);
            EXPECT_FLOAT_EQ(arrow.GetPosition().y, p.y - a.y);
        } else {
            EXPECT_EQ(arrow.GetRotation(), WV1PropMenuModeTutorial::kSideRotation);
            EXPECT_FLOAT_EQ(arrow.GetPosition().x, p.x + s.x + 0.8f * a.y);
            EXPECT_FLOAT_EQ(arrow.GetPosition().y, p.y + 0.5f * s.y + 0.5f * a.x);
        }
    }
    EXPECT_TRUE(Hud()->IsInventoryHorizontal());
}

TEST_F(PropMenuTutorial, TheForecastTipLeadsToTheSpotStillWaitingForItsChoice) {
    WV1PropMenuModeTutorial& mode = *Tutorial();
    ASSERT_NE(GiftBox(), nullptr);
    // The forecast tip opens on entry, pointing at nothing, even with hints off.
    EXPECT_TRUE(Tip().IsOpen());
    EXPECT_EQ(Tip().GetAttentionObject(), nullptr);
    EXPECT_TRUE(mode.IsArrowVisible());

    Tip().Close();
    EXPECT_FALSE(mode.IsArrowVisible());
    EXPECT_TRUE(Tip().IsOpen());
    EXPECT_EQ(Tip().GetAttentionObject(), GiftBox());
}

TEST_F(PropMenuTutorial, WithEverySpotChosenNoSecondTipOpens) {
    const wvh::WVHProp* box = GiftBox();
    ASSERT_NE(box, nullptr);
    wvh::WVHController::Of(m_Level.get())->ChoosePropMenuOption(box->GetSlot(), true);
    ASSERT_EQ(wvh::WVHController::Of(m_Level.get())->GetPendingMenuProp(), nullptr);
    Tip().Close();
    EXPECT_FALSE(Tip().IsOpen());
    EXPECT_FALSE(Tutorial()->IsArrowVisible());
}

TEST_F(PropMenuTutorial, TheSpotsPropOpensTheTutorialPopupAndAnythingElseNothing) {
    WV1PropMenuModeTutorial& mode = *Tutorial();
    Tip().Close();
    Tip().Close();
    ASSERT_NE(mode.GetTutorialPopup(), nullptr);
    EXPECT_FALSE(mode.GetTutorialPopup()->IsOpen());

    wvh::WVHObj* counter = m_Level->FindObjectByName("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(mode.OnClickObject(counter, counter->GetPosition()));
    Step();
    EXPECT_FALSE(mode.GetTutorialPopup()->IsOpen());
    EXPECT_EQ(mode.GetSelectedEntry(), nullptr);

    wvh::WVHProp* box = GiftBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(mode.OnClickObject(box, box->GetPosition()));
    ASSERT_NE(mode.GetSelectedEntry(), nullptr);
    EXPECT_EQ(mode.GetSelectedEntry()->slot, box->GetSlot());
    EXPECT_EQ(mode.GetTutorialPopup()->GetEntry(), mode.GetSelectedEntry());
    // The popup manager opens it at its next step.
    Step();
    EXPECT_TRUE(mode.GetTutorialPopup()->IsOpen());
    // The frame draws with the popup open (its layers around the arrow) without trouble.
    Frame(*m_Level);
}

TEST_F(PropMenuTutorial, LeavingRecordsTheTutorialInTheProfileAndTheNextDayIsPlain) {
    // The panel outlives the page's popup.
    ui::UIWidget* customers = ShopWidget(WV1PropMenuModeTutorial::kCustomerPanel);
    ASSERT_NE(customers, nullptr);
    customers->SetActive(false);
    EXPECT_EQ(wvh::GetProfileValue("STAGE_1", WV1PropMenuModeTutorial::kSeenFlag), 0);

    Tutorial()->SetFinished(true);
    Step();
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(customers->IsActive());
    EXPECT_EQ(wvh::GetProfileValue("STAGE_1", WV1PropMenuModeTutorial::kSeenFlag), 1);

    ASSERT_TRUE(m_Level->SetStage("STAGE_1"));
    for (int frame = 0; frame < 20 && m_Level->GetCurrentMode()->GetName() != "propmenu"; ++frame) {
        m_Level->GetCurrentMode()->SetFinished(true);
        Step();
    }
    ASSERT_EQ(m_Level->GetCurrentMode()->GetName(), "propmenu");
    EXPECT_EQ(Tutorial(), nullptr);
}

}  // namespace
