// The help screen over the process's popup and UI managers and a real level: the singleton
// from the factory, the arrows by the page links or wrap-around, an unknown context, "HelpBG"
// centred over the level's view, and the level it keeps across the lives of levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/fixture_files.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/help/wvh_help_ui.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace help_ui_test {

// Contexts: "cook" of three pages, "solo" of one, "gap" whose page 002 is missing, and the
// default page.
constexpr const char* kHelpTable =
    "Help = {\n"
    "  { Name = 'cook_001', Text = 'HELP_COOK_1', Image = 'cook1' },\n"
    "  { Name = 'cook_002', Text = 'HELP_COOK_2', Image = 'cook2' },\n"
    "  { Name = 'cook_003', Text = 'HELP_COOK_3', Image = 'cook3' },\n"
    "  { Name = 'solo_001', Text = 'HELP_SOLO' },\n"
    "  { Name = 'gap_001', Text = 'HELP_GAP_1' },\n"
    "  { Name = 'gap_003', Text = 'HELP_GAP_3' },\n"
    "  { Name = 'help_001', Text = 'HELP_DEFAULT' },\n"
    "}\n";

// The window "HelpBG" (0.6 x 0.5 at (0.05, 0.05)) holds the page's widgets.
constexpr const char* kHelpWidgets =
    "{ Name = \"HelpBG\", Pos = { 0.05, 0.05 }, Size = { 0.6, 0.5 }, Children = {\n"
    "  { Name = \"title\", Pos = { 0.1, 0.1 }, Size = { 0.3, 0.05 } },\n"
    "  { Name = \"text\", Pos = { 0.1, 0.2 }, Size = { 0.4, 0.2 } },\n"
    "  { Name = \"image\", Pos = { 0.5, 0.2 }, Size = { 0.1, 0.1 } },\n"
    "  { Name = \"leftarrow\", Pos = { 0.1, 0.45 }, Size = { 0.05, 0.05 } },\n"
    "  { Name = \"rightarrow\", Pos = { 0.5, 0.45 }, Size = { 0.05, 0.05 } },\n"
    "  { Name = \"close_button\", Pos = { 0.55, 0.05 }, Size = { 0.05, 0.05 } } } }";

class HelpScreenTest : public hudtest::HudLevelTest {
protected:
    void SetUp() override {
        HudLevelTest::SetUp();
        wvh::ConnectUiLayer();
        WriteFile(wvh::WVHHelpData::kFileName, kHelpTable);
        wvh::WVHHelpData::Instance().Load();
        WritePanel("help", "help", kHelpWidgets);
    }
    void TearDown() override {
        wvh::WVHHelpUI::DestroyInstance();
        HudLevelTest::TearDown();
    }

    wvh::WVHHelpUI& Help() {
        wvh::WVHHelpUI* help = wvh::WVHHelpUI::Instance();
        EXPECT_NE(help, nullptr);
        return *help;
    }
    ui::UIWidget* Widget(const std::string& name) {
        return Help().GetRoot() ? Help().GetRoot()->FindChild(name) : nullptr;
    }
    std::string PageName() { return Help().GetPage() ? Help().GetPage()->name : "(none)"; }
    bool Visible(const std::string& name) {
        ui::UIWidget* widget = Widget(name);
        return widget && widget->IsVisible();
    }
    void Frame() {
        Popups().Tick(0.05f);
        UI().Tick(0.05f);
    }
};

TEST_F(HelpScreenTest, InstanceIsMadeOnceByTheFactoryAndStartsOnTheFirstPage) {
    wvh::WVHConfig::SetFrameworkHelpUIMaker(nullptr);
    EXPECT_EQ(wvh::WVHHelpUI::Instance(), nullptr);  // the factory gives none yet
    wvh::ConnectUiLayer();
    wvh::WVHHelpUI* help = wvh::WVHHelpUI::Instance();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(wvh::WVHHelpUI::Instance(), help);
    EXPECT_EQ(PageName(), "cook_001");
    EXPECT_EQ(help->GetLevel(), m_Level.get());  // the level alive when it was made
    ASSERT_NE(help->GetRoot(), nullptr);
    EXPECT_FALSE(help->GetRoot()->IsVisible());  // made hidden, shown by the first page
    EXPECT_NE(Popups().FindPopup("help"), nullptr);
}

TEST_F(HelpScreenTest, ThePageFillsThePanelAndShowsIt) {
    Help().Show("cook_002");
    EXPECT_EQ(PageName(), "cook_002");
    ASSERT_NE(Widget("text"), nullptr);
    EXPECT_EQ(Widget("text")->GetText(), "HELP_COOK_2");
    EXPECT_EQ(Widget("title")->GetText(), "cook_002");
    EXPECT_TRUE(Help().GetRoot()->IsVisible());

    Help().ShowDefault();
    EXPECT_EQ(PageName(), "help_001");
    EXPECT_EQ(Widget("text")->GetText(), "HELP_DEFAULT");
}

TEST_F(HelpScreenTest, ArrowsShowByThePageLinksOrAlwaysWithWrapAround) {
    const struct {
        const char* page;
        bool wrap;
        bool left;
        bool right;
    } cases[] = {
        {"cook_001", false, false, true}, {"cook_002", false, true, true}, {"cook_003", false, true, false},
        {"solo_001", false, false, false}, {"gap_003", false, false, false},  // 002 never loaded
        {"cook_001", true, true, true},   {"cook_003", true, true, true},   {"solo_001", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.wrap ? " wrapping" : ""));
        Help().SetWrapAround(c.wrap);
        Help().ShowPage(wvh::WVHHelpData::Instance().FindByName(c.page));
        EXPECT_EQ(Visible("leftarrow"), c.left);
        EXPECT_EQ(Visible("rightarrow"), c.right);
    }
}

TEST_F(HelpScreenTest, ArrowButtonsStepThroughTheContextAndStopOrWrapAtItsEnds) {
    ui::UIWidget* right = Widget("rightarrow");
    ui::UIWidget* left = Widget("leftarrow");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    Help().Show("cook_001");
    left->FireEvent(ui::kEventLmbRelease);  // first page: nowhere to go back to
    EXPECT_EQ(PageName(), "cook_001");
    right->FireEvent(ui::kEventLmbRelease);
    right->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(PageName(), "cook_003");
    Help().NextPage();  // last page without wrap-around
    EXPECT_EQ(PageName(), "cook_003");
    left->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(PageName(), "cook_002");

    Help().SetWrapAround(true);
    Help().NextPage();
    Help().NextPage();  // from the last page to the first of the same context
    EXPECT_EQ(PageName(), "cook_001");
    Help().PrevPage();  // and back from the first to the last
    EXPECT_EQ(PageName(), "cook_003");
    Help().Show("solo_001");
    Help().NextPage();
    EXPECT_EQ(PageName(), "solo_001");
}

TEST_F(HelpScreenTest, AnUnknownContextIsLoggedAndClosesTheScreen) {
    Help().Show("cook_001");
    Frame();
    ASSERT_TRUE(Help().GetRoot()->IsVisible());
    testsupport::LogCapture log;
    Help().Show("nothing_001");
    EXPECT_EQ(log.Count("Help context nothing_001 doesn't exist"), 1);
    EXPECT_EQ(PageName(), "cook_001");  // the page shown before stays the page
    EXPECT_TRUE(Popups().IsClosePending("help"));
    for (int i = 0; i < 40 && Help().GetRoot()->IsVisible(); ++i) Frame();
    EXPECT_FALSE(Help().GetRoot()->IsVisible());
}

TEST_F(HelpScreenTest, TheCloseButtonClosesThePopup) {
    Help().Show("cook_001");
    Frame();
    Widget("close_button")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(Popups().IsClosePending("help"));
}

TEST_F(HelpScreenTest, HelpBackgroundIsCentredOverTheLevelView) {
    const struct {
        const char* name;
        math::Vec2 camera;
        float zoom;
        math::Vec2 expected;
    } cases[] = {
        // HelpBG is 0.6 x 0.5: centred on the screen when the view starts at its corner.
        {"view at the corner", {0.0f, 0.0f}, 1.0f, {0.2f, 0.25f}},
        // The view starts 0.2 right (camera -0.1 at zoom 2): the middle of what lies right of it.
        {"view shifted right", {-0.1f, 0.0f}, 2.0f, {0.3f, 0.25f}},
        // A view starting far below the top would push the window above it: y stops at 0.
        {"view far down", {0.0f, -0.8f}, 1.0f, {0.2f, 0.0f}},
        // x is not clamped.
        {"view far left", {0.8f, 0.0f}, 1.0f, {-0.2f, 0.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Level->SetCamera(c.camera, c.zoom);
        Help().Show("cook_001");
        ASSERT_NE(Widget("HelpBG"), nullptr);
        EXPECT_NEAR(Widget("HelpBG")->GetPos().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(Widget("HelpBG")->GetPos().y, c.expected.y, 1e-5f);
    }
}

TEST_F(HelpScreenTest, OutsideALevelHelpBackgroundKeepsItsLayoutPosition) {
    m_Level->SetCamera({-0.1f, 0.0f}, 2.0f);
    Help().SetLevel(nullptr);
    Help().Show("cook_001");
    EXPECT_NEAR(Widget("HelpBG")->GetPos().x, 0.05f, 1e-5f);
    EXPECT_NEAR(Widget("HelpBG")->GetPos().y, 0.05f, 1e-5f);
}

// Every level hands itself to the help screen; a destroyed level must be taken back, or the
// next page shown would read the dead level's camera.
TEST_F(HelpScreenTest, TheHelpScreenForgetsALevelWhenItIsDestroyed) {
    wvh::WVHHelpUI& help = Help();
    ASSERT_EQ(help.GetLevel(), m_Level.get());
    auto newer = std::make_unique<hudtest::HudLevel>();
    EXPECT_EQ(help.GetLevel(), newer.get());  // the newest level is the help screen's

    m_Level.reset();  // an older level dies: the newer one stays
    EXPECT_EQ(help.GetLevel(), newer.get());

    newer->SetCamera({-0.1f, 0.0f}, 2.0f);
    newer.reset();
    EXPECT_EQ(help.GetLevel(), nullptr);
    help.Show("cook_001");  // no level: HelpBG stays where the panel put it
    EXPECT_NEAR(Widget("HelpBG")->GetPos().x, 0.05f, 1e-5f);
}

TEST_F(HelpScreenTest, TheBackgroundDarkensTheWholeScreenLikeThePopups) {
    Gfx().ClearRecord();
    Help().RenderBackground({0.3f, 0.1f}, 2.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    const testsupport::RecordingGraphics::Draw& quad = Gfx().Draws()[0];
    EXPECT_EQ(quad.texture0, nullptr);
    for (const graphics::Vertex2D& v : quad.vertices) EXPECT_EQ(v.colour, 0x99000000u);  // black at 0.6
    const testsupport::RecordingGraphics::Box box = quad.Bounds();
    EXPECT_NEAR(box.left, -0.5f, 0.01f);
    EXPECT_NEAR(box.right, spritetest::kScreenWidth - 0.5f, 0.01f);
}

// A full panel file (window off-centre, pictures and fonts named, arrows with their looks):
// every widget the screen binds is there, and its window is centred.
TEST_F(HelpScreenTest, AFullPanelHasEveryWidgetTheScreenUses) {
    ASSERT_TRUE(testsupport::CopyFixtures("wvh", Folder().Path(), {"ui/help.ui"}));
    ASSERT_NE(Help().GetRoot(), nullptr);
    for (const char* name : {"rightarrow", "leftarrow", "close_button", "title", "text", "image", "HelpBG"})
        EXPECT_NE(Widget(name), nullptr) << name;
    Help().Show("cook_003");
    EXPECT_TRUE(Visible("leftarrow"));
    EXPECT_FALSE(Visible("rightarrow"));
    const ui::UIWidget* window = Widget("HelpBG");
    EXPECT_NEAR(window->GetPos().x + window->GetSize().x * 0.5f, 0.5f, 1e-5f);
}

TEST_F(HelpScreenTest, WithoutItsPanelTheScreenStillTurnsPages) {
    std::remove(Folder().File("ui/help.ui").c_str());
    wvh::WVHHelpUI& help = Help();
    EXPECT_EQ(help.GetRoot(), nullptr);
    help.Show("cook_001");
    help.NextPage();
    EXPECT_EQ(PageName(), "cook_002");
    help.Close();
}

}  // namespace help_ui_test
