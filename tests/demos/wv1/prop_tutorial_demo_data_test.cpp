// The demo's data for the first day's menu lesson, as the game's loaders read it: the lesson's
// two tips and the texts of the product popup's tip and prompt in both languages, and (on the
// offscreen device) the product popup's "ui_menu_bg", which gives the tip its place over the
// popup's box without taking the cards' clicks, and the hint arrow as a sprite the loading
// screen loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/demo_sprite_sets.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/demos/wv1/demo_tips.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/log_capture.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/presentation_tables.h"

namespace {

using demotest::ExpectNoProblemLine;

// ---- Tips and texts (data folder only) --------------------------------------------------------

class PropTutorialDemoData : public demotest::DemoDataFolderTest {};

TEST_F(PropTutorialDemoData, TheLessonsTipsAndThePopupsTextsAreInBothLanguages) {
    testsupport::LogCapture log;
    wvh::ReloadFrameworkTables();
    ExpectNoProblemLine(log);
    // The product popup's tip (text and title) and its prompt (message and button).
    std::vector<std::string> wanted = {"txt_tutorial_select_casual", "txt_tutorial", "txt_choose_casual", "OK_TXT"};
    for (const char* name : {"tip_forecast", "tip_select_menu"}) {
        SCOPED_TRACE(name);
        const wvh::WVHTutorialPopupInfo* tip = demotest::FindTipWithTexts(name);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->dialogStyle.name, "tipbubble");
        // The forecast tip stands beside the lesson's own arrow, the menu tip at the spot the
        // lesson names: neither points at an object of its own.
        EXPECT_TRUE(tip->attentionObj.name.empty());
        wanted.push_back(tip->promptTitle);
        wanted.push_back(tip->promptText);
    }
    demotest::ExpectKeysInBothLanguages(wanted);
}

// ---- The product popup and the hint arrow (offscreen device) ---------------------------------

class PropTutorialDemoGl : public demotest::DemoShopGl {
protected:
    PropTutorialDemoGl() : demotest::DemoShopGl({"infos", "ui", "ui_img", "vanim", "fonts"}, {}) {}

    void SetUp() override {
        demotest::DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        // Panels build their children through the manager, as in the game.
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
    }
};

// The lesson centres its tip on "ui_menu_bg" and sets it on its top edge: it outlines the
// popup's box, draws nothing, and a press on a card still reaches the card.
TEST_F(PropTutorialDemoGl, TheProductPopupsTipSpotOutlinesItsBoxAndLetsTheCardsBeClicked) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    testsupport::LogCapture log;
    ui::UIWidget* root = manager.AddPanel("ui/menu_item.ui");
    ASSERT_NE(root, nullptr);
    root->Tick(0.0f);
    ui::UIWidget* spot = root->FindChild("ui_menu_bg");
    ui::UIWidget* box = root->FindChild("bg");
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(box, nullptr);
    const math::Vec2 spotPos = spot->GetLayoutPos(true), boxPos = box->GetLayoutPos(true);
    const math::Vec2 spotSize = spot->GetLayoutSize(), boxSize = box->GetLayoutSize();
    EXPECT_FLOAT_EQ(spotPos.x, boxPos.x);
    EXPECT_FLOAT_EQ(spotPos.y, boxPos.y);
    EXPECT_FLOAT_EQ(spotSize.x, boxSize.x);
    EXPECT_FLOAT_EQ(spotSize.y, boxSize.y);
    // Centred on the screen, with room above the box for the tip.
    EXPECT_NEAR(spotPos.x + 0.5f * spotSize.x, 0.5f, 0.01f);
    EXPECT_GT(spotPos.y, 0.1f);
    EXPECT_FALSE(spot->HasStateImage(0));

    for (const char* card : {"menu1", "menu2"}) {
        SCOPED_TRACE(card);
        ui::UIWidget* widget = root->FindChild(card);
        ASSERT_NE(widget, nullptr);
        bool pressed = false;
        widget->SetEventHandler(ui::kEventLmbClick, {[](void* flag, int32_t, ui::UIWidget*) {
                                                         *static_cast<bool*>(flag) = true;
                                                         return true;
                                                     },
                                                     &pressed});
        EXPECT_TRUE(root->OnMouseDown(widget->GetCenter(), 0));
        root->OnMouseUp(widget->GetCenter(), 0);
        EXPECT_TRUE(pressed);
    }
    ExpectNoProblemLine(log);
    manager.RemovePanel(root, true);
}

// The lesson's arrow over the forecast's first customer, from the sprite sets the loading
// screen loads, as the lesson makes it.
TEST_F(PropTutorialDemoGl, TheHintArrowIsASpriteTheLoadingScreenLoads) {
    testsupport::LogCapture log;
    ASSERT_TRUE(demotest::AddListedSpriteSet("ui_img/hints/sprites.lua"));
    ASSERT_NE(ui::SpriteSet::GetInstance().GetSprite("arrow_move_down"), nullptr);
    ui::UISprite arrow;
    ASSERT_TRUE(arrow.SetImageUV("arrow_move_down", {0.0f, 0.0f}, {1.0f, 1.0f}, false));
    ASSERT_NE(arrow.GetImage(), nullptr);
    math::Vec2 size{0.0f, 0.0f};
    arrow.GetSize(size, 1.0f);
    EXPECT_GT(size.x, 0.0f);
    EXPECT_GT(size.y, 0.0f);
    ExpectNoProblemLine(log);
}

}  // namespace
