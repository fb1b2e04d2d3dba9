// The help overlay over a running level in play: the how-to-play request pauses the shop
// under "ui/morehelp.ui", marks the objects that have a help page, opens their pages and the
// general page from its buttons, and its close button returns to the play mode where it
// was, without the play mode starting its day again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/wvh/ui/modes/modes_fixture.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/help/wvh_help_ui.h"
#include "wvh/ui/modes/wvh_help_mode.h"
#include "wvh/ui/modes/wvh_play_mode.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace help_mode_test {

using Objects = std::vector<wvh::WVHObj*>;

constexpr float kFrame = 0.05f;

// Pages are keyed by object name with its number, so the stove and chef that a test adds first
// match 'Stove_001' and 'Chef_001'. A crate has no row on purpose: it is the object that must get
// no marker. 'help_001' belongs to no object and is the general page behind the "morehelp_btn"
// button.
constexpr const char* kHelpTable =
    "Help = {\n"
    "  { Name = 'help_001', Text = 'HELP_DEFAULT' },\n"
    "  { Name = 'Stove_001', Text = 'HELP_STOVE' },\n"
    "  { Name = 'Chef_001', Text = 'HELP_CHEF' },\n"
    "}\n";

class HelpModeTest : public modestest::ModesTest {
protected:
    // Order matters here: the help table and the sprite list are read when loaded, so each file is
    // written before its load call, and the marker picture is added before the sprite set that
    // names it. The "gamescreen" panel has no children, but the HUD needs a panel for the
    // visibility checks.
    void SetUp() override {
        ModesTest::SetUp();
        wvh::ConnectUiLayer();
        WriteFile(wvh::WVHHelpData::kFileName, kHelpTable);
        wvh::WVHHelpData::Instance().Load();
        WritePanel("help", "help",
                   "{ Name = \"title\", Pos = { 0.1, 0.1 }, Size = { 0.3, 0.05 } },\n"
                   "{ Name = \"close_button\", Pos = { 0.5, 0.1 }, Size = { 0.05, 0.05 } },");
        WritePanel("gamescreen", "gamescreen", "");
        Gfx().AddPicture("help_marker.png", 20, 20);
        WriteFile("sprites.lua", "Sprites = { { Name = 'ui_help', ImageFile = 'help_marker.png', SpriteC = 1 } }\n");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", false);
    }
    // The help page is a singleton that outlives a test's level, so it is destroyed before the
    // base fixture goes; otherwise a page left open would show up in the next test.
    void TearDown() override {
        wvh::WVHHelpUI::DestroyInstance();
        ModesTest::TearDown();
    }

    // Kept out of SetUp so that a test can run the overlay without its panel.
    void WriteMoreHelpPanel() {
        WritePanel("morehelp", "morehelp",
                   "{ Name = \"morehelp_btn\", Pos = { 0.8, 0.9 }, Size = { 0.05, 0.05 } },\n"
                   "{ Name = \"closehelp_btn\", Pos = { 0.9, 0.9 }, Size = { 0.05, 0.05 } },");
    }
    // Null whenever the level's current mode is not the help overlay, so it can't be used once
    // play has resumed.
    wvh::WVHHelpMode* Help() { return dynamic_cast<wvh::WVHHelpMode*>(m_Level->GetCurrentMode()); }
    // Fires the release event straight at the widget, with no pointer position involved, and fails
    // if nothing handles it. A failed ASSERT leaves only this helper, not the calling test.
    void Press(const char* button) {
        ASSERT_NE(Help(), nullptr);
        ASSERT_NE(Help()->GetPanel(), nullptr);
        ui::UIWidget* widget = Help()->GetPanel()->FindChild(button);
        ASSERT_NE(widget, nullptr) << button;
        ASSERT_TRUE(widget->FireEvent(ui::kEventLmbRelease));
    }
    std::string HelpPage() {
        wvh::WVHHelpUI* help = wvh::WVHHelpUI::Instance();
        return help && help->GetPage() ? help->GetPage()->name : "(none)";
    }
    bool HelpShown() {
        wvh::WVHHelpUI* help = wvh::WVHHelpUI::Instance();
        return help && help->GetRoot() && help->GetRoot()->IsVisible();
    }
};

TEST_F(HelpModeTest, TheOverlayFreezesTheShopMarksObjectsWithPagesAndReturnsToPlayWhereItWas) {
    WriteMoreHelpPanel();
    StartQueue();
    // Kept to compare by address later: the overlay must give back this same mode object, not a
    // new one.
    wvh::WVHLevelMode* play = m_Level->GetCurrentMode();
    wvh::WVHProp* stove = AddProp("Stove", 2, 2);
    wvh::WVHProp* crate = AddProp("Crate", 3, 2);
    wvh::WVHActor* chef = AddActor("Chef", 4, 2);
    Hud().horizontal = true;

    m_Level->OnHowToPlay();
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->GetReturnMode(), play);
    EXPECT_TRUE(m_Level->IsPaused());
    EXPECT_FALSE(Hud().GetPanel()->IsVisible()) << "a horizontal HUD makes way";
    ASSERT_NE(Help()->GetPanel(), nullptr);
    EXPECT_TRUE(Help()->GetPanel()->IsVisible());
    float step = kFrame;
    // The step is passed by reference and the overlay zeroes it, 0.05 in and 0 out, which is how
    // the shop is held still.
    Help()->Tick(step);
    EXPECT_EQ(step, 0.0f);

    // Markers for the stove and the chef, whose pages exist; none for the crate.
    ASSERT_EQ(Help()->GetMarkers().size(), 2u);
    EXPECT_EQ(Help()->GetMarkers()[0].entry->name, "Stove_001");
    EXPECT_EQ(Help()->GetMarkers()[1].entry->name, "Chef_001");
    // The chef's marker is centred where its figure stands: half a tile right of and one
    // tile below its position, seen through the level's camera.
    const wvh::WVHHelpMode::Marker& marker = Help()->GetMarkers()[1];
    math::Vec2 size(0.0f, 0.0f);
    marker.sprite.GetSize(size, m_Level->GetZoom());
    EXPECT_GT(size.x, 0.0f);
    const math::Vec2 centre = marker.position + size * 0.5f;
    const math::Vec2 figure =
        (chef->GetPosition() + math::Vec2(0.025f, 0.05f) - m_Level->GetCameraPos()) * m_Level->GetZoom();
    EXPECT_NEAR(centre.x, figure.x, 1e-5f);
    EXPECT_NEAR(centre.y, figure.y, 1e-5f);

    // The list is filtered in place and keeps its order: three hits go in, the crate drops out.
    Objects hits = {stove, crate, chef};
    Help()->FilterClickable(hits);
    EXPECT_EQ(hits, (Objects{stove, chef}));

    // An object's page opens; another click while it shows changes nothing.
    EXPECT_FALSE(Help()->OnClickObject(stove, stove->GetPosition()));
    EXPECT_TRUE(HelpShown());
    EXPECT_EQ(HelpPage(), "Stove_001");
    Help()->OnClickObject(chef, chef->GetPosition());
    EXPECT_EQ(HelpPage(), "Stove_001");
    // Unlike a click on an object, this button replaces the page already showing.
    Press("morehelp_btn");
    EXPECT_EQ(HelpPage(), "help_001");

    // Clears the effects left from the start of the day, so that the "popup_levelstart" check
    // below can only see one started after the return.
    vfx::VFXSystem::Instance().Reset();
    Press("closehelp_btn");
    EXPECT_TRUE(Help()->IsFinished());
    // Fetched before the tick, because Help() answers null once play is current again.
    ui::UIWidget* panel = Help()->GetPanel();
    // The close button only marks the mode finished; the level changes modes on its next tick.
    m_Level->Tick(kFrame);
    EXPECT_EQ(m_Level->GetCurrentMode(), play);
    EXPECT_FALSE(m_Level->IsPaused());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_TRUE(Hud().GetPanel()->IsVisible());
    EXPECT_FALSE(Playing("popup_levelstart")) << "the day goes on, it does not start again";
    EXPECT_FALSE(panel->FindChild("closehelp_btn")->FireEvent(ui::kEventLmbRelease))
        << "the closed overlay's buttons call nobody";
}

TEST_F(HelpModeTest, WithoutItsPanelTheOverlayEndsAtOnce) {
    StartQueue();  // no "ui/morehelp.ui"
    wvh::WVHLevelMode* play = m_Level->GetCurrentMode();
    AddProp("Stove", 2, 2);
    m_Level->OnHowToPlay();
    ASSERT_NE(Help(), nullptr);
    EXPECT_TRUE(Help()->IsFinished());
    // The markers are made even though the panel is absent, so a finished overlay can still hold
    // some.
    EXPECT_EQ(Help()->GetMarkers().size(), 1u);
    m_Level->Tick(kFrame);
    EXPECT_EQ(m_Level->GetCurrentMode(), play);
    EXPECT_FALSE(m_Level->IsPaused());
}

}  // namespace help_mode_test
