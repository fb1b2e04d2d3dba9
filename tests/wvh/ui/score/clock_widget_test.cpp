// The HUD clock on the recording renderer: the hand angles over the level's day, and what the
// widget draws in which order: the dial, the face sector over the elapsed day, the hour hand,
// then the minute hand, each turned clockwise about the widget's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/sprite/sprite_set.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/ui/hud/wvh_game_ui_clock_widget.h"

namespace {

using testsupport::RecordingGraphics;
using wvh::WVHGameUIClockWidget;

TEST(ClockHands, AnglesRunClockwiseFromTwelve) {
    const struct {
        int32_t hour, minute;
        float hourAngle, minuteAngle;
    } cases[] = {
        {9, 0, 270.0f, 0.0f},                                                       // opening
        {12, 0, 0.0f, 0.0f},                                                        // noon
        {15, 30, 105.0f, 180.0f}, {20, 45, 262.5f, 270.0f}, {21, 0, 270.0f, 0.0f},  // closing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_FLOAT_EQ(WVHGameUIClockWidget::GetHourAngle(c.hour, c.minute), c.hourAngle);
        EXPECT_FLOAT_EQ(WVHGameUIClockWidget::GetMinuteAngle(c.hour, c.minute), c.minuteAngle);
    }
}

class ClockWidgetTest : public hudtest::HudLevelTest {
protected:
    void SetUp() override {
        HudLevelTest::SetUp();
        for (const char* name : {"timer_empty", "timer_full", "timer_hand"})
            Gfx().AddPicture(std::string("ui_img/hud/") + name + ".png", 64, 64);
        WriteFile("sprites.lua",
                  "Sprites = { { Name = \"timer_empty\", ImageFile = \"ui_img/hud/timer_empty.png\", SpriteC = 1 },"
                  " { Name = \"timer_full\", ImageFile = \"ui_img/hud/timer_full.png\", SpriteC = 1 },"
                  " { Name = \"timer_hand\", ImageFile = \"ui_img/hud/timer_hand.png\", SpriteC = 1 } }");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
        StartLevel();
        // 100 x 100 pixels at (200, 100): square on the screen.
        m_clock = std::make_unique<WVHGameUIClockWidget>(nullptr, "_CLOCK_WIDGET");
        m_clock->SetPos({Px(200.0f), Py(100.0f)});
        m_clock->SetSize({Px(100.0f), Py(100.0f)});
        m_clock->SetLevel(m_Level.get());
    }
    void TearDown() override {
        m_clock.reset();
        ui::SpriteSet::GetInstance().Clear();
        HudLevelTest::TearDown();
    }

    const std::vector<RecordingGraphics::Draw>& DrawAt(float progress) {
        Controller().SetDayProgress(progress);
        Gfx().ClearRecord();
        EXPECT_TRUE(m_clock->Render(false));
        return Gfx().Draws();
    }

    // Where a hand points: from the quad's centre towards the middle of its picture's top edge
    // (the hand's tip), as a clockwise angle from 12 o'clock in degrees.
    static float Pointing(const RecordingGraphics::Draw& hand) {
        const RecordingGraphics::Box box = hand.Bounds();
        const float cx = (box.left + box.right) * 0.5f;
        const float cy = (box.top + box.bottom) * 0.5f;
        // The two corners of the picture's top edge (the quad repeats some corners).
        std::vector<const graphics::Vertex2D*> top;
        for (const graphics::Vertex2D& v : hand.vertices) {
            bool seen = false;
            for (const graphics::Vertex2D* t : top)
                seen = seen || (std::fabs(t->x - v.x) < 0.01f && std::fabs(t->y - v.y) < 0.01f);
            if (v.v < 0.01f && !seen) top.push_back(&v);
        }
        EXPECT_EQ(top.size(), 2u);
        if (top.size() != 2) return -1.0f;
        const float tx = (top[0]->x + top[1]->x) * 0.5f;
        const float ty = (top[0]->y + top[1]->y) * 0.5f;
        const float degrees = std::atan2(tx - cx, cy - ty) * 180.0f / 3.14159265f;
        return degrees < -0.5f ? degrees + 360.0f : degrees;
    }

    std::unique_ptr<WVHGameUIClockWidget> m_clock;
};

TEST_F(ClockWidgetTest, DrawsNothingWithoutALevel) {
    m_clock->SetLevel(nullptr);
    Gfx().ClearRecord();
    EXPECT_FALSE(m_clock->Render(false));
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(ClockWidgetTest, AtOpeningTheFaceIsEmptyAndTheHandsShowNine) {
    const std::vector<RecordingGraphics::Draw>& draws = DrawAt(0.0f);
    ASSERT_EQ(draws.size(), 3u);  // dial, hour hand, minute hand
    const RecordingGraphics::Box dial = draws[0].Bounds();
    EXPECT_NEAR(dial.right - dial.left, 100.0f, 0.6f);
    EXPECT_NEAR(dial.left, 200.0f, 0.6f);
    EXPECT_NEAR(Pointing(draws[1]), 270.0f, 0.5f);
    EXPECT_NEAR(Pointing(draws[2]), 0.0f, 0.5f);
}

TEST_F(ClockWidgetTest, TheFaceSectorGrowsClockwiseFromTwelveAndTheHandsFollowTheDay) {
    // A quarter of the day: noon, both hands up; the sector covers the upper right quarter.
    std::vector<RecordingGraphics::Draw> draws = DrawAt(0.25f);
    ASSERT_EQ(draws.size(), 4u);
    const RecordingGraphics::Draw& face = draws[1];
    EXPECT_EQ(face.kind, RecordingGraphics::DrawKind::kIndexVertex2D);
    const RecordingGraphics::Box sector = face.Bounds();
    EXPECT_NEAR(sector.left, 250.0f, 0.01f);
    EXPECT_NEAR(sector.right, 300.0f, 0.01f);
    EXPECT_NEAR(sector.top, 100.0f, 0.01f);
    EXPECT_NEAR(sector.bottom, 150.0f, 0.01f);
    EXPECT_NEAR(Pointing(draws[2]), 0.0f, 0.5f);
    EXPECT_NEAR(Pointing(draws[3]), 0.0f, 0.5f);

    // Closing: the whole face, the hands back at nine.
    draws = DrawAt(1.0f);
    ASSERT_EQ(draws.size(), 4u);
    const RecordingGraphics::Box full = draws[1].Bounds();
    EXPECT_NEAR(full.left, 200.0f, 0.01f);
    EXPECT_NEAR(full.bottom, 200.0f, 0.01f);
    EXPECT_NEAR(Pointing(draws[2]), 270.0f, 0.5f);
    EXPECT_NEAR(Pointing(draws[3]), 0.0f, 0.5f);

    // 15:30 (and a little): the hour hand halfway between three and four, the minute hand down.
    draws = DrawAt(6.51f / 12.0f);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_NEAR(Pointing(draws[2]), 105.0f, 0.5f);
    EXPECT_NEAR(Pointing(draws[3]), 180.0f, 0.5f);
}

}  // namespace
