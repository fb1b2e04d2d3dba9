// Panels play their intro and exit animations as UI cutscenes from the entry cache: the
// panel stays visible while its own animation loads it, draws the animation meanwhile, and
// ends visible after the intro and hidden after the exit; a panel removed and loaded anew
// (a screen left and entered again) gets its cached animation bound to the new widgets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/ui/ui_cutscene_holder.h"
#include "engine/ui/manager/panel_widget.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/cutscene/ui_cutscene_fixture.h"

namespace {

using cutscene::VFXEntryCache;
using uicutscenetest::UICutsceneGl;
using uicutscenetest::Vec2Track;

TEST_F(UICutsceneGl, PanelIntroAndExitAnimationsEndVisibleAndHidden) {
    WriteFile("ui/menu.ui", R"(Panel = { Type = "panel", Name = "Menu", Size = { 1, 1 }, Visible = 0,
      IntroAnim = "menu_in", ExitAnim = "menu_out",
      Children = { { Name = "Red", Pos = { 0.125, 0.125 }, Size = { 0.25, 0.25 }, MouseOff = "pics/red.png" } } })");
    const std::string fly = Vec2Track("Pos", "{ Frame = 0, Value = { 0, 0.25 } }, { Frame = 10, Value = { 0.25, 0.25 } }");
    WriteCutscene("menu_in", "{ Name = 'R', Widget = 'Red', Timeline = { " + fly + " } }", "ui/menu.ui");
    WriteCutscene("menu_out", "{ Name = 'R', Widget = 'Red', Timeline = { " + fly + " } }", "ui/menu.ui");
    ui::UIManager& manager = ui::UIManager::GetInstance();
    auto* panel = dynamic_cast<ui::UIPanelWidget*>(manager.AddPanelEx("ui/menu.ui"));
    ASSERT_NE(panel, nullptr);
    cutscene::ConnectSeams();  // installs the panels' animation source

    panel->Show();
    ASSERT_TRUE(panel->IsAnimating());
    EXPECT_TRUE(panel->IsVisible()) << "the hide switch was off while the entry loaded";
    EXPECT_TRUE(cutscene::UICutsceneHolder::GetHidePanelOnLoad()) << "and is on again";
    int ticks = 0;
    for (; panel->IsAnimating() && ticks < 100; ++ticks) manager.Tick(1.0f / 30.0f);
    EXPECT_GE(ticks, 9);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_TRUE(panel->IsVisible());

    panel->Hide();
    ASSERT_TRUE(panel->IsAnimating());
    EXPECT_TRUE(panel->IsVisible());
    // Halfway the panel draws the animation: the red picture flies in from the left.
    for (int i = 0; i < 5; ++i) manager.Tick(1.0f / 30.0f);
    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    manager.Render({0.0f, 0.0f}, 1.0f);
    Renderer().EndScene();
    const std::vector<uint32_t> screen = ReadBack();
    EXPECT_EQ(Rgb(screen, 4, 16), 0xFF0000u) << "left of the widget's own place";
    EXPECT_EQ(Rgb(screen, 22, 16), 0u);
    for (ticks = 0; panel->IsAnimating() && ticks < 100; ++ticks) manager.Tick(1.0f / 30.0f);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_FALSE(panel->IsVisible());
    int32_t released = 0, inUse = 0;
    VFXEntryCache::GetCounts(released, inUse);
    EXPECT_EQ(inUse, 0) << "both entries went back to the cache";
    EXPECT_EQ(released, 2);
}

// The menu's way: the panel is loaded on entering the screen and deleted on leaving it, while
// its intro waits in the cache. Handed out again, the entry binds the widgets of the panel
// loaded now and draws them (another panel, loaded in between, likely takes the deleted
// one's memory).
TEST_F(UICutsceneGl, AnIntroHandedOutAgainBindsTheWidgetsOfThePanelLoadedAnew) {
    WriteFile("ui/menu.ui", R"(Panel = { Type = "panel", Name = "Menu", Size = { 1, 1 }, IntroAnim = "menu_in",
      Children = { { Name = "Red", Pos = { 0.125, 0.125 }, Size = { 0.25, 0.25 }, MouseOff = "pics/red.png" } } })");
    WriteFile("ui/other.ui", R"(Panel = { Type = "panel", Name = "Other", Size = { 1, 1 }, Visible = 0,
      Children = { { Name = "Blue", Pos = { 0, 0 }, Size = { 0.25, 0.25 }, MouseOff = "pics/blue.png" } } })");
    WriteCutscene("menu_in", "{ Name = 'R', Widget = 'Red', Timeline = { " +
                                 Vec2Track("Pos", "{ Frame = 0, Value = { 0.75, 0.75 } }, { Frame = 4, Value = { 0.25, 0.25 } }") +
                                 " } }",
                  "ui/menu.ui");
    ui::UIManager& manager = ui::UIManager::GetInstance();
    cutscene::ConnectSeams();
    for (int visit = 0; visit < 2; ++visit) {
        auto* panel = dynamic_cast<ui::UIPanelWidget*>(manager.AddPanelEx("ui/menu.ui"));
        ASSERT_NE(panel, nullptr);
        panel->SetVisible(false);
        panel->Show();
        ASSERT_TRUE(panel->IsAnimating()) << visit;
        // The atlas draws the widget's picture; the intro stays on its first frame.
        manager.Tick(0.001f);
        ASSERT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        manager.Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        const std::vector<uint32_t> screen = ReadBack();
        EXPECT_EQ(Rgb(screen, 48, 48), 0xFF0000u) << "the red widget at the first key, visit " << visit;
        EXPECT_EQ(Rgb(screen, 16, 16), 0u) << visit;
        manager.RemovePanel(panel, true);
        if (visit == 0) {
            ASSERT_NE(manager.AddPanelEx("ui/other.ui"), nullptr);
        }
    }
    int32_t released = 0, inUse = 0;
    VFXEntryCache::GetCounts(released, inUse);
    EXPECT_EQ(released, 1) << "one entry served both visits";
}

}  // namespace
