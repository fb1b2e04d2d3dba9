// The game's settings page in the main menu's slide-out panel: the game's factory makes it, it
// never shows the feedback button, and the page has every widget, text and sound the
// settings page works with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "demos/wv1/ui/wv1_subpanel_settings.h"
#include "demos/wv1/wv1_config.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/gameflow/popup_test_support.h"

namespace {

// Loads the settings panel from the demo's data and checks it from two sides. The fixture adds the
// panel through the UI manager and keeps its holder widget, which both tests search by child name.
// One test has the game's config build the page object over that holder and runs its Init twice;
// the other makes no page object and inspects the widgets as they were loaded. The working
// directory must be the data folder before the panel is added, because the panel's path is
// relative.
constexpr const char* kPageFile = "ui/slideoutmenu_main.ui";
constexpr const char* kHolder = "settings_holder";

class GameSettingsPageTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        m_Panel = UI().AddPanel(kPageFile);
        ASSERT_NE(m_Panel, nullptr);
        m_holder = m_Panel->FindChild(kHolder);
        ASSERT_NE(m_holder, nullptr);
    }

    wv1::WV1Config m_config;
    ui::UIWidget* m_Panel = nullptr;
    // Points into the tree under m_Panel, so it is valid only while that panel exists.
    ui::UIWidget* m_holder = nullptr;
};

TEST_F(GameSettingsPageTest, TheGamesFactoryMakesAPageThatKeepsTheFeedbackButtonHidden) {
    std::unique_ptr<wvh::WVHSubpanelSettings> page = m_config.CreateSubpanelSettings(m_holder);
    ASSERT_NE(dynamic_cast<wv1::WV1SubpanelSettings*>(page.get()), nullptr);
    EXPECT_EQ(page->GetRoot(), m_holder);
    ui::UIWidget* feedback = m_holder->FindChild("s_feedback");
    ASSERT_NE(feedback, nullptr);
    // The button is shown again before each Init, so a page that hid it only on the first opening
    // would fail on the second pass.
    for (int opening = 0; opening < 2; ++opening) {
        feedback->SetVisible(true);
        page->Init();
        EXPECT_FALSE(feedback->IsVisible());
        // The framework's part ran first.
        EXPECT_TRUE(m_holder->FindChild("s_language")->IsVisible());
        EXPECT_TRUE(m_holder->FindChild("s_delete_profile")->IsVisible());
    }
}

TEST_F(GameSettingsPageTest, ThePageHasItsWidgetsAndItsTextsAreInBothLanguages) {
    // Only "box" and "slider" lead to a cast check below; for the other kinds the widget just has
    // to exist.
    const struct {
        const char* name;
        const char* kind;
    } widgets[] = {
        {"s_difficulty", "group"},
        {"s_cb_easy", "box"},
        {"s_cb_normal", "box"},
        {"s_cb_hard", "box"},
        {"s_diff_tip_txt", "text"},
        {"s_feedback", "button"},
        {"s_language", "button"},
        {"s_delete_profile", "button"},
        {"s_fullscreen_cb", "box"},
        {"s_hint_cb", "box"},
        {"s_sfx_volume_slider", "slider"},
        {"s_sfx_vol_txt", "text"},
        {"s_music_volume_slider", "slider"},
        {"s_music_vol_txt", "text"},
    };
    for (const auto& w : widgets) {
        SCOPED_TRACE(w.name);
        ui::UIWidget* widget = m_holder->FindChild(w.name);
        ASSERT_NE(widget, nullptr);
        const std::string kind = w.kind;
        if (kind == "box") {
            EXPECT_NE(dynamic_cast<ui::UICheckBox*>(widget), nullptr);
        } else if (kind == "slider") {
            EXPECT_NE(dynamic_cast<ui::UISliderBase*>(widget), nullptr);
        }
    }
    // The difficulty boxes and tip hide with their group.
    ui::UIWidget* group = m_holder->FindChild("s_difficulty");
    for (const char* inside : {"s_cb_easy", "s_cb_normal", "s_cb_hard", "s_diff_tip_txt"})
        EXPECT_NE(group->FindChild(inside), nullptr) << inside;

    // These keys are checked whatever the widgets hold; the loop below adds the widgets' own texts
    // to them.
    std::vector<std::string> keys = {"difficulty_tip_1",
                                     "difficulty_tip_2",
                                     "difficulty_tip_3",
                                     "txt_difficulty_changed_ingame",
                                     "txt_need_profile",
                                     "txt_need_create_a_profile",
                                     "txt_sure_delete_profile",
                                     "OK_TXT",
                                     "YES_TXT",
                                     "NO_TXT"};
    std::vector<ui::UIWidget*> all;
    m_holder->GetChildren(all, true);
    for (const ui::UIWidget* widget : all) {
        // The text is itself taken as a string key. The empty check must come first, since back()
        // on an empty string is undefined; a text such as "50%" is left out.
        const std::string text = widget->GetText();
        // The percent texts are written by the page itself.
        if (!text.empty() && text.back() != '%') keys.push_back(text);
    }
    demotest::ExpectKeysInBothLanguages(keys);
}

}  // namespace
