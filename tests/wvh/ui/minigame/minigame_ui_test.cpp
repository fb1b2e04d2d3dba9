// The level-event popup over the process's popup and UI managers on the recording renderer:
// the ring placed in the top right corner and divided into segments, parts counted once, the
// completed icon and the banner's slide, hold, fade and clicks, the part counts the ring cannot
// show, a panel without its banner, and the popup as the HUD's popup 6 driven by the event
// manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/minigame/minigame_fixture.h"
#include "wvh/objects/events/wvh_event_manager.h"

namespace {

using minigametest::MinigameTest;
using testsupport::RecordingGraphics;

// A drawn sector as the angles of its first and last rim points (degrees clockwise from 12
// o'clock, the end unwrapped to lie after the start; vertices sit on pixel centres, a tenth
// of a degree off) and the picture it was drawn with.
struct Sector {
    float from;
    float to;
    std::string picture;
};

float AngleOf(const graphics::Vertex2D& centre, const graphics::Vertex2D& rim) {
    const float degrees = std::atan2(rim.x - centre.x, centre.y - rim.y) * 180.0f / 3.14159265f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

std::vector<Sector> Sectors(const RecordingGraphics& graphics) {
    std::vector<Sector> sectors;
    for (const RecordingGraphics::Draw& draw : graphics.Draws()) {
        if (draw.vertices.size() < 3) continue;
        Sector sector;
        sector.from = AngleOf(draw.vertices[0], draw.vertices[1]);
        sector.to = AngleOf(draw.vertices[0], draw.vertices.back());
        while (sector.to <= sector.from) sector.to += 360.0f;
        sector.picture = draw.texture0 ? draw.texture0->GetName() : "";
        sectors.push_back(sector);
    }
    return sectors;
}

float Wrapped(float degrees) { return std::fmod(degrees, 360.0f); }

TEST_F(MinigameTest, TheRingSitsInTheTopRightCornerWithOneSegmentPerPart) {
    WriteMinigamePanel();
    wvh::WVHMinigameUI& popup = MakePopup(4);
    ASSERT_TRUE(popup.IsOpen());
    // A ring background 0.1 wide: (1, 0) - (0.1, -0.03) x 1.2.
    EXPECT_NEAR(popup.GetBannerPos().x, 0.88f, 1e-5f);
    EXPECT_NEAR(popup.GetBannerPos().y, 0.036f, 1e-5f);
    EXPECT_NEAR(Widget("minigame_circle_bg")->GetPos().x, 0.88f, 1e-5f);
    wvh::WVHMinigameProgWidget* ring = popup.GetProgressWidget();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(Widget("_PROG_WIDGET"), ring);
    EXPECT_FLOAT_EQ(ring->GetPos().x, Widget("minigame_circle_bg")->GetPos().x);
    EXPECT_FLOAT_EQ(ring->GetPos().y, Widget("minigame_circle_bg")->GetPos().y);
    EXPECT_FLOAT_EQ(ring->GetSize().x, 0.1f);
    EXPECT_FLOAT_EQ(ring->GetSize().y, 0.1f);
    EXPECT_EQ(ring->GetPartCount(), 4);
    EXPECT_FLOAT_EQ(wvh::WVHMinigameProgWidget::GetSegmentDegrees(4), 66.25f);
    EXPECT_FLOAT_EQ(wvh::WVHMinigameProgWidget::GetSegmentDegrees(1), 280.0f);

    // Part 0 complete, part 1 half done: filled and empty sectors in part order.
    popup.SetPartProgress(0, 1.0f);
    popup.SetPartProgress(1, 0.5f);
    Gfx().ClearRecord();
    ASSERT_TRUE(ring->Render(false));
    const std::vector<Sector> drawn = Sectors(Gfx());
    const std::vector<Sector> expected = {{220.0f, 286.25f, "bar_full.png"},
                                          {291.25f, 324.375f, "bar_full.png"},
                                          {324.375f, 357.5f, "bar_empty.png"},
                                          {362.5f, 428.75f, "bar_empty.png"},
                                          {433.75f, 500.0f, "bar_empty.png"}};
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Wrapped(drawn[i].from), Wrapped(expected[i].from), 0.2f);
        EXPECT_NEAR(drawn[i].to - drawn[i].from, expected[i].to - expected[i].from, 0.2f);
        EXPECT_EQ(drawn[i].picture, expected[i].picture);
    }
    // Centred on the ring, with the ring's width as the radius (a share of the screen height).
    const graphics::Vertex2D& centre = Gfx().Draws().front().vertices[0];
    const graphics::Vertex2D& rim = Gfx().Draws().front().vertices[1];
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    EXPECT_NEAR(centre.x, (0.88f + 0.05f) * screen.width, 0.01f);
    EXPECT_NEAR(centre.y, (0.036f + 0.05f) * screen.height, 0.01f);
    EXPECT_NEAR(std::hypot(rim.x - centre.x, rim.y - centre.y), 0.1f * screen.height, 0.01f);

    // One part: one segment over the whole 280 degrees; a ring of no size draws nothing.
    ring->ResetParts(1, {});
    Gfx().ClearRecord();
    ASSERT_TRUE(ring->Render(false));
    ASSERT_EQ(Sectors(Gfx()).size(), 1u);
    EXPECT_NEAR(Sectors(Gfx())[0].to - Sectors(Gfx())[0].from, 280.0f, 0.2f);
    ring->SetSize({0.0005f, 0.1f});
    EXPECT_FALSE(ring->Render(false));
}

TEST_F(MinigameTest, APartIsCountedOnceAndTheLastOneSwapsTheIconsAndFadesTheBanner) {
    WriteMinigamePanel();
    wvh::WVHMinigameUI& popup = MakePopup(3);
    EXPECT_TRUE(Widget("minigame_icon")->IsVisible());
    EXPECT_EQ(Widget("minigame_icon")->GetSprite(0).GetName(), "goal.png");
    EXPECT_FALSE(Widget("minigame_icon_complete")->IsVisible());
    EXPECT_EQ(Widget("minigame_desc")->GetText(), "Serve them all");
    for (int32_t i = 0; i < 3; ++i) popup.Tick(0.5f);  // the slide-in ends
    ASSERT_FALSE(popup.IsAnimating());

    popup.SetPartProgress(2, 1.0f);
    popup.SetPartProgress(2, 1.0f);
    EXPECT_EQ(popup.GetCompletedParts(), 1);
    popup.SetPartProgress(0, 0.99f);
    EXPECT_EQ(popup.GetCompletedParts(), 1);
    popup.SetPartProgress(0, 1.0f);
    EXPECT_EQ(popup.GetCompletedParts(), 2);
    EXPECT_TRUE(Widget("minigame_icon")->IsVisible());
    EXPECT_FALSE(popup.IsAnimating());

    popup.SetPartProgress(1, 1.0f);
    EXPECT_EQ(popup.GetCompletedParts(), 3);
    EXPECT_FALSE(Widget("minigame_icon")->IsVisible());
    EXPECT_TRUE(Widget("minigame_icon_complete")->IsVisible());
    EXPECT_TRUE(popup.IsAnimating());
    EXPECT_TRUE(popup.IsCollapsing());

    // The fade goes through "variable_alpha" and hides the banner at its end.
    TakeShaderCalls();
    popup.Tick(0.5f);
    EXPECT_EQ(TakeShaderCalls(), std::vector<std::string>{"SetParameter(alpha_mul, 0.5)"});
    Gfx().ClearRecord();
    Widget("bg")->Render(false);
    EXPECT_EQ(TakeShaderCalls(), (std::vector<std::string>{"Begin()", "End()"}));
    popup.Tick(0.6f);
    EXPECT_FALSE(Widget("bg")->IsVisible());
    EXPECT_TRUE(popup.IsCollapsed());
    Widget("bg")->Render(true);
    TakeShaderCalls();
    Widget("bg")->Render(true);
    EXPECT_TRUE(TakeShaderCalls().empty()) << "the shader is taken off the banner after the fade";
}

TEST_F(MinigameTest, BannerSlidesInHoldsFadesByItselfAndAnswersItsClicks) {
    WriteMinigamePanel();
    wvh::WVHMinigameUI& popup = MakePopup(2);
    ui::UIWidget* banner = Widget("bg");
    ASSERT_NE(banner, nullptr);
    EXPECT_NEAR(banner->GetPos().x, -0.4f, 1e-5f) << "starts off screen at the left";
    EXPECT_TRUE(popup.IsAnimating());

    // A click while it slides in does nothing.
    banner->FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(popup.IsCollapsing());
    popup.Tick(0.5f);
    EXPECT_NEAR(banner->GetPos().x, 0.5f * (0.88f - 0.025f) - 0.4f, 1e-4f);
    popup.Tick(0.6f);
    EXPECT_FALSE(popup.IsAnimating());
    EXPECT_NEAR(banner->GetPos().x, 0.88f - 0.025f - 0.4f, 1e-4f) << "ends just left of the ring";
    EXPECT_NEAR(banner->GetPos().y, 0.036f, 1e-5f);

    // Clicking the ring while the banner shows does nothing; clicking the banner sends it away
    // in the current slide time (1 s).
    popup.GetProgressWidget()->FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(popup.IsAnimating());
    banner->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(popup.IsCollapsing());
    EXPECT_FLOAT_EQ(popup.GetSlideTimer().m_duration, 1.0f);
    popup.Tick(0.6f);
    popup.Tick(0.6f);
    EXPECT_TRUE(popup.IsCollapsed());
    EXPECT_FALSE(banner->IsVisible());

    // The ring brings it back.
    popup.GetProgressWidget()->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_TRUE(popup.IsAnimating());
    EXPECT_FALSE(popup.IsCollapsing());
    popup.Tick(0.6f);
    popup.Tick(0.6f);
    EXPECT_FALSE(popup.IsCollapsed());
    EXPECT_NEAR(banner->GetPos().x, 0.88f - 0.025f - 0.4f, 1e-4f);

    // Five seconds untouched: it fades by itself, over 2 s from then on.
    popup.Tick(4.9f);
    EXPECT_FALSE(popup.IsAnimating());
    popup.Tick(0.2f);
    EXPECT_TRUE(popup.IsCollapsing());
    EXPECT_FLOAT_EQ(popup.GetSlideTimer().m_duration, 2.0f);
    popup.Tick(1.0f);
    EXPECT_TRUE(banner->IsVisible());
    popup.Tick(1.0f);
    EXPECT_TRUE(popup.IsCollapsed());
    EXPECT_FALSE(banner->IsVisible());
    popup.GetProgressWidget()->FireEvent(ui::kEventLmbRelease);
    EXPECT_FLOAT_EQ(popup.GetSlideTimer().m_duration, 2.0f) << "the ring keeps the current duration";
}

TEST_F(MinigameTest, PartCountsOutsideTheRingAreKeptWithinOneToTenAndReportedOnce) {
    WriteMinigamePanel();
    const struct {
        int32_t goalParts;
        int32_t shown;
        int reports;
    } cases[] = {{0, 1, 1}, {11, 10, 1}, {-2, 1, 1}, {10, 10, 0}, {3, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goalParts);
        testsupport::LogCapture log;
        wvh::WVHMinigameUI& popup = MakePopup(c.goalParts);
        popup.ResetProgress();
        popup.ResetProgress();
        EXPECT_EQ(popup.GetPartCount(), c.shown);
        EXPECT_EQ(popup.GetProgressWidget()->GetPartCount(), c.shown);
        EXPECT_EQ(log.Count("GoalParts"), c.reports) << log.Text();
        // Parts at or past the ring's count, and negative ones, are ignored.
        for (int32_t part : {c.shown, c.shown + 1, 10, -1}) popup.SetPartProgress(part, 1.0f);
        EXPECT_EQ(popup.GetCompletedParts(), 0);
        EXPECT_TRUE(Widget("minigame_icon")->IsVisible());
        popup.SetPartProgress(c.shown - 1, 1.0f);
        EXPECT_EQ(popup.GetCompletedParts(), 1);
        Gfx().ClearRecord();
        ASSERT_TRUE(popup.GetProgressWidget()->Render(false));
        // One filled sector for the last part, one empty one for every other.
        EXPECT_EQ(Gfx().Draws().size(), static_cast<size_t>(c.shown));
        popup.Hide();
        Frame();
    }
}

TEST_F(MinigameTest, APanelWithoutTheBannerStillShowsTheRing) {
    WriteMinigamePanel(false);
    testsupport::LogCapture log;
    wvh::WVHMinigameUI& popup = MakePopup(3);
    ASSERT_TRUE(popup.IsOpen());
    ASSERT_NE(popup.GetProgressWidget(), nullptr);
    EXPECT_FALSE(popup.IsAnimating()) << "no banner to bring in";
    for (int32_t i = 0; i < 40; ++i) popup.Tick(0.25f);  // past the hold and a whole fade
    popup.Collapse(0, nullptr);
    for (int32_t i = 0; i < 10; ++i) popup.Tick(0.25f);
    popup.Expand(0, nullptr);
    for (int32_t i = 0; i < 10; ++i) popup.Tick(0.25f);
    for (int32_t part = 0; part < 3; ++part) popup.SetPartProgress(part, 1.0f);
    for (int32_t i = 0; i < 10; ++i) popup.Tick(0.25f);
    EXPECT_EQ(popup.GetCompletedParts(), 3);
    EXPECT_FALSE(log.Contains("BADDATA")) << log.Text();
}

TEST_F(MinigameTest, ThePopupLetsClicksBesideItsWidgetsThroughAndNeitherDimsNorPauses) {
    WriteMinigamePanel();
    wvh::WVHMinigameUI& popup = MakePopup(3);
    const gameflow::UIPopup* record = popup.GetPopup();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->IsModal());
    EXPECT_TRUE(record->IsNoDim());
    EXPECT_FALSE(m_Level->IsPaused());
    EXPECT_FALSE(UI().IsMouseOverUI({0.5f, 0.1f})) << "the top strip beside the banner";
    EXPECT_FALSE(UI().IsMouseOverUI({0.5f, 0.6f}));
    const math::Vec2 ring = popup.GetProgressWidget()->GetCenter();
    EXPECT_TRUE(UI().IsMouseOverUI(ring));
}

// The HUD makes a new popup at every level start: the old one leaves nothing behind.
TEST_F(MinigameTest, ADeletedPopupTakesItsPanelOffTheScreenAndItsHandlersOffTheWidgets) {
    WriteMinigamePanel();
    wvh::WVHMinigameUI& popup = MakePopup(2);
    ui::UIWidget* panel = popup.GetPopup()->GetPanel();
    ui::UIWidget* banner = Widget("bg");
    ui::UIWidget* ring = popup.GetProgressWidget();
    popup.Tick(0.5f);
    popup.Tick(0.6f);
    banner->FireEvent(ui::kEventLmbRelease);
    popup.Tick(0.5f);  // halfway through the fade
    ASSERT_TRUE(panel->IsVisible());
    ASSERT_TRUE(banner->HasEventHandler(ui::kEventLmbRelease));
    ASSERT_TRUE(ring->HasEventHandler(ui::kEventLmbRelease));
    m_popup.reset();
    Frame();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(banner->HasEventHandler(ui::kEventLmbRelease));
    EXPECT_FALSE(ring->HasEventHandler(ui::kEventLmbRelease));
    TakeShaderCalls();
    banner->Render(true);
    EXPECT_TRUE(TakeShaderCalls().empty()) << "the fade shader went with the popup";

    // Shown but not opened yet (no frame of the popup manager since): the request goes too.
    wvh::WVHMinigameUI& next = MakePopup(2, false);
    next.SetEvent(&m_Event);
    next.Show();
    ASSERT_TRUE(Popups().IsOpenPending("minigame"));
    m_popup.reset();
    EXPECT_FALSE(Popups().IsOpenPending("minigame"));
    EXPECT_FALSE(Popups().IsClosePending("minigame"));
    Frame();
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(MinigameTest, TheHudMakesItAsPopupSixAndTheEventManagerDrivesIt) {
    WriteMinigamePanel();
    wvh::WVHConfig::SetFrameworkMinigameUIMaker([](wvh::WVHLevelBase* level) -> wvh::Made<wvh::WVHMinigameUIBase> {
        return std::make_unique<wvh::WVHMinigameUI>(dynamic_cast<wvh::WVHLevel*>(level));
    });
    StartLevel();
    wvh::WVHConfig::SetFrameworkMinigameUIMaker(nullptr);
    auto* popup = dynamic_cast<wvh::WVHMinigameUI*>(Hud().GetEventPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Hud().GetPopup(wvh::WVHGameUI::kPopupLevelEvent), popup);
    EXPECT_FALSE(Hud().IsBlockingPopupOpen());

    WriteFile("infos/events.lua", "Events = { { Name = 'Rush', GoalText = 'Rush hour', GoalParts = 2 } }\n");
    WriteFile("infos/eventactions.lua", "EventActions = {\n}\n");
    wvh::WVHEventData::Instance().Load();
    wvh::WVHEventActionData::Instance().Load();
    wvh::WVHEventManager events(m_Level.get());
    ASSERT_TRUE(events.Init(names::HashedName("Rush")));
    events.OnEnterLevel();
    Frame();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->GetEvent(), events.GetEvent());
    EXPECT_EQ(popup->GetProgressWidget()->GetPartCount(), 2);

    // The HUD ticks it while it is open.
    Hud().Tick(0.5f);
    EXPECT_NEAR(popup->GetSlideTimer().GetProgress(), 0.5f, 1e-4f);

    events.Advance();
    EXPECT_FLOAT_EQ(popup->GetProgressWidget()->GetPartProgress(0), 1.0f);
    events.Advance();
    EXPECT_EQ(popup->GetCompletedParts(), 2);
    EXPECT_TRUE(popup->IsCollapsing());
    events.OnLeaveLevel();
    Frame();
    EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
