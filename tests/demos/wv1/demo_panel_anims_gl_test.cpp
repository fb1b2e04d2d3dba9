// The demo's animated panels drawn for real: the main menu's intro and the settings popup's
// intro and exit, UI cutscenes of the data folder's cutscenes/ played by the panels through
// the cutscene library's seams, on an offscreen OpenGL window of the design's size
// (1366 x 768) with the process's UI manager and popup manager and the game's dialogs set up
// as the game sets them up.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demos/wv1/wv1_states.h"
#include "engine/core/res/res_man.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/manager/panel_widget.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "tests/support/log_capture.h"

namespace demo_panel_anims_gl_test {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr float kFrame = 1.0f / 30.0f;

class DemoPanelAnimsGl : public fonttest::GlFontTest {
protected:
    DemoPanelAnimsGl()
        : GlFontTest({.title = "panel animation tests",
                      .width = kWidth,
                      .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype",
                      .dataFolder = WV_DEMO_DATA_DIR,
                      .fontGlue = true}) {}

    void SetUp() override {
        GlFontTest::SetUp();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        fonts::FontManager& fonts = fonts::FontManager::Instance();
        ASSERT_NE(fonts.AddFont("title", "dejavu/DejaVuSans-Bold", 0, 48, false, 700, 0, 0), nullptr);
        ASSERT_NE(fonts.AddFont("text", "dejavu/DejaVuSans", 0, 24, false, 500, 0, 0), nullptr);
        ASSERT_NE(fonts.AddFont("Default", "dejavu/DejaVuSans", 0, 18, false, 500, 0, 0), nullptr);
        m_previousHost = &ui::WidgetHost::Current();
        ui::WidgetHost::SetCurrent(&Manager());
        cutscene::ConnectSeams();
    }
    void TearDown() override {
        ui::UIPanelWidget::SetAnimSource(nullptr);
        cutscene::VFXEntryCache::ClearAll();
        graphics::AtlasCache::Instance().ReleasePages();
        gameflow::UIPopupManager::Instance().Clear();
        Manager().RemoveAllPanels();
        Manager().ForgetInvalidPanels();
        ui::WidgetHost::SetCurrent(m_previousHost);
        res::ResMan::Instance().DeleteAll();
        graphics::AlphaMaskCache::Instance().Shutdown();
        ui::SpriteSet::GetInstance().Clear();
        fonts::FontManager::Instance().Shutdown();
        GlFontTest::TearDown();
    }

    static ui::UIManager& Manager() { return ui::UIManager::GetInstance(); }

    std::vector<uint32_t> Draw() {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
        Manager().Render(math::Vec2(0.0f, 0.0f), 1.0f);
        fonts::FontManager::Instance().RenderCache();
        m_graphics->EndScene();
        return ReadBack();
    }
    // How many pixels of the row from x0 to x1 are drawn (not black).
    static uint32_t LitInRow(const std::vector<uint32_t>& pixels, uint32_t y, uint32_t x0, uint32_t x1) {
        uint32_t lit = 0;
        for (uint32_t x = x0; x < x1; ++x) lit += (pixels[y * kWidth + x] & 0x00FFFFFFu) != 0 ? 1 : 0;
        return lit;
    }
    // How many pixels of the row from x0 to x1 show the menu buttons' warm picture.
    static uint32_t WarmInRow(const std::vector<uint32_t>& pixels, uint32_t y, uint32_t x0, uint32_t x1) {
        uint32_t warm = 0;
        for (uint32_t x = x0; x < x1; ++x) {
            const uint32_t argb = pixels[y * kWidth + x];
            warm += ((argb >> 16) & 0xFF) > 150 && (argb & 0xFF) < 140 ? 1 : 0;
        }
        return warm;
    }
    // The frames it took the panel's animation to end; -1 when it still ran after 60.
    static int PlayToEnd(const ui::UIPanelWidget& panel, gameflow::UIPopupManager* popups = nullptr) {
        for (int frame = 1; frame <= 60; ++frame) {
            Manager().Tick(kFrame);
            if (popups) popups->Tick(kFrame);
            wv1::LogDialogsClosed();
            if (!panel.IsAnimating()) return frame;
        }
        return -1;
    }

    ui::WidgetHost* m_previousHost = nullptr;
};

// The menu, shown as the menu screen shows it, plays its intro of 14 frames: halfway the
// Exit button has not come in yet, and at the end every button stands on its place.
TEST_F(DemoPanelAnimsGl, TheMainMenusButtonsFlyInAndComeToRest) {
    auto* menu = dynamic_cast<ui::UIPanelWidget*>(Manager().AddPanelEx("ui/main_menu.ui"));
    ASSERT_NE(menu, nullptr);
    menu->SetVisible(false);
    menu->Show();
    ASSERT_TRUE(menu->IsAnimating());
    ui::UIWidget* exit = menu->FindChild("button_exit");
    ASSERT_NE(exit, nullptr);
    const uint32_t exitY = static_cast<uint32_t>((exit->GetPos().y + exit->GetSize().y / 2) * kHeight);
    for (int i = 0; i < 5; ++i) Manager().Tick(kFrame);
    const std::vector<uint32_t> flying = Draw();
    // The button's 320 pixels around the screen's middle, a little above its label.
    const uint32_t row = exitY - 20;
    const uint32_t exitFlying = WarmInRow(flying, row, 523, 843);
    const int frames = PlayToEnd(*menu);
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 12);
    EXPECT_TRUE(menu->IsVisible());
    const std::vector<uint32_t> rest = Draw();
    const uint32_t exitRest = WarmInRow(rest, row, 523, 843);
    EXPECT_GT(exitRest, 250u);
    EXPECT_LT(exitFlying + 150, exitRest) << "Exit was in its place while the intro played";
}

// The settings popup, opened through the game's popup manager, grows in; its close button
// starts the exit, during which the popup still shows and is not logged closed; once the
// box has shrunk away the panel is hidden and the close is logged, once.
TEST_F(DemoPanelAnimsGl, TheSettingsPopupGrowsInAndIsLoggedClosedAfterItsExit) {
    testsupport::LogCapture log;
    wv1::SetupDialogs();
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    // The dim panel would draw over the whole screen: the box's own pixels are counted here.
    if (ui::UIWidget* dim = popups.GetDimPanel()) dim->SetVisible(false);
    popups.SetDimPanel(nullptr);
    gameflow::UIPopup* popup = popups.CreatePopup("ui/settings.ui", "Resume");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsPanelWidget());
    auto* panel = dynamic_cast<ui::UIPanelWidget*>(popup->GetPanel());
    ASSERT_NE(panel, nullptr);

    ASSERT_NE(popups.StartPopup("Settings"), nullptr);
    popups.Tick(kFrame);
    ASSERT_TRUE(panel->IsAnimating());
    // The box's middle row (y = 414), across the box's 600 pixels and beyond.
    constexpr uint32_t kRow = 414;
    Manager().Tick(kFrame);
    const uint32_t early = LitInRow(Draw(), kRow, 300, 1066);
    for (int i = 0; i < 4; ++i) Manager().Tick(kFrame);
    const uint32_t later = LitInRow(Draw(), kRow, 300, 1066);
    EXPECT_GT(early, 0u);
    EXPECT_GT(later, early + 100) << "the box grows";
    ASSERT_GT(PlayToEnd(*panel, &popups), 0);
    const uint32_t full = LitInRow(Draw(), kRow, 300, 1066);
    EXPECT_GE(full, 560u);
    EXPECT_GE(full, later);

    // The close button's release, as a click ends on it.
    ui::UIWidget* resume = panel->FindChild("Resume");
    ASSERT_NE(resume, nullptr);
    resume->FireEvent(ui::kEventLmbRelease);
    popups.Tick(kFrame);
    ASSERT_TRUE(panel->IsAnimating()) << "the exit plays";
    int frames = 0;
    for (; panel->IsAnimating() && frames < 60; ++frames) {
        EXPECT_FALSE(log.Contains("Popup closed: Settings")) << "logged closed while still shown, frame " << frames;
        Manager().Tick(kFrame);
        popups.Tick(kFrame);
        wv1::LogDialogsClosed();
    }
    EXPECT_GE(frames, 6);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(popup->IsOpen());
    wv1::LogDialogsClosed();
    const std::string text = log.Text();
    size_t count = 0;
    for (size_t at = text.find("Popup closed: Settings"); at != std::string::npos;
         at = text.find("Popup closed: Settings", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << text;
    EXPECT_TRUE(log.Contains("Popup opened: Settings"));
}

}  // namespace demo_panel_anims_gl_test
