// The demo game's end-of-level, start and replay panels as kept in its data folder, and the
// look of the buttons the game switches off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/wvh/ui/level_popups/popup_widget_names.h"

namespace {

using popuptest::kEndLevelWidgets;
using popuptest::kStartLevelWidgets;
using popuptest::With;

// The demo game's three panels hold every widget the popups fill in.
class DemoLevelPopups : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
        // The panels are made through the UI manager's own widget factory.
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        ui::UIManager::GetInstance().RemoveAllPanels();
        // Suites that ran before may have asked for these panels where there were none.
        ui::UIManager::GetInstance().ForgetInvalidPanels();
    }
    void TearDown() override {
        ui::UIManager::GetInstance().RemoveAllPanels();
        SpriteTest::TearDown();
    }
};

TEST_F(DemoLevelPopups, ThePanelsHoldEveryWidgetThePopupsUse) {
    const struct {
        const char* file;
        std::vector<std::string> widgets;
        std::vector<std::string> hidden;
    } panels[] = {
        {"ui/endlevel.ui",
         With(kEndLevelWidgets, {"progressbar", "star1", "star2", "star3", "bg"}),
         {"exit_btn", "map_btn", "star1", "star2", "star3", "easteregg_found"}},
        {"ui/startlevel.ui", With(kStartLevelWidgets, {"bg"}), {"easteregg_found"}},
        {"ui/replaylevel.ui",
         {"goal_star1", "goal_star2", "goal_star3", "level_name_txt", "bank_account_score_txt", "score_txt2",
          "customers_lost_score_txt", "customers_served_score_txt", "star_1", "star_2", "star_3", "progress",
          "start_level_btn", "btn_close", "easteregg_found", "replaylevel_desc", "difficulty_txt", "trophy_img", "bg"},
         {"star_1", "star_2", "star_3", "easteregg_found"}},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.file);
        ui::UIWidget* root = ui::UIManager::GetInstance().AddPanel(panel.file);
        ASSERT_NE(root, nullptr);
        for (const std::string& name : panel.widgets) EXPECT_NE(root->FindChild(name), nullptr) << name;
        for (const std::string& name : panel.hidden) {
            ui::UIWidget* widget = root->FindChild(name);
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_FALSE(widget->IsVisible()) << name;
        }
        ui::UIWidget* bar = root->FindChild(std::string(panel.file) == "ui/endlevel.ui" ? "progressbar" : "progress");
        if (bar) {
            EXPECT_EQ(bar->GetKind(), ui::kKindProgress);
        }
    }
}

// A button the game switches off (the menu spot's close button until the first day's
// choice is made, the buy button without the money, the players list's arrows with nowhere
// to scroll) is drawn with its greyed picture, and with its own picture again once it is on.
TEST_F(DemoLevelPopups, AButtonThatIsOffIsDrawnGreyed) {
    const struct {
        const char* file;
        const char* widget;
        const char* picture;
        const char* greyed;
    } buttons[] = {
        {"ui/menu_item.ui", "btn_close", "ui_img/popup/close.png", "ui_img/popup/close_disabled.png"},
        {"ui/upgrade_item.ui", "buy_btn", "ui_img/popup/button.png", "ui_img/popup/button_disabled.png"},
        {"ui/profile.ui", "arrowup", "ui_img/lists/arrow_up.png", "ui_img/lists/arrow_up_disabled.png"},
        {"ui/profile.ui", "arrowdown", "ui_img/lists/arrow_down.png", "ui_img/lists/arrow_down_disabled.png"},
    };
    for (const auto& button : buttons) {
        Gfx().AddPicture(button.picture, 64, 64);
        Gfx().AddPicture(button.greyed, 64, 64);
    }
    for (const auto& button : buttons) {
        SCOPED_TRACE(std::string(button.file) + " " + button.widget);
        EXPECT_TRUE(std::filesystem::is_regular_file(button.greyed));
        ui::UIWidget* root = ui::UIManager::GetInstance().AddPanel(button.file);
        ASSERT_NE(root, nullptr);
        ui::UIWidget* widget = root->FindChild(button.widget);
        ASSERT_NE(widget, nullptr);
        // The picture of the widget's first textured draw.
        const auto drawn = [&]() -> std::string {
            Gfx().ClearRecord();
            widget->RenderAt({0.0f, 0.0f}, 1.0f, true);
            for (const auto& draw : Gfx().Draws())
                if (draw.texture0) return draw.texture0->GetName();
            return "<nothing>";
        };
        widget->SetActive(false);
        EXPECT_EQ(drawn(), button.greyed);
        widget->SetActive(true);
        EXPECT_EQ(drawn(), button.picture);
        ui::UIManager::GetInstance().RemoveAllPanels();
    }
}

}  // namespace
