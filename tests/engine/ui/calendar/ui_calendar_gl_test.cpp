// A calendar of six weeks drawn on the offscreen device: every day cell in its month's tint,
// today's cell under the highlight, the header cells over the top; no font is loaded, so
// the cells are drawn without numbers or names.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/script/scripthelper.h"
#include "engine/core/time/time_and_date.h"
#include "engine/ui/calendar/ui_calendar.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/engine/ui/widget/hosted_widget_gl_test.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace ui_calendar_gl_test {

constexpr uint32_t kRed = 0xFF0000u;
constexpr uint32_t kGreen = 0x00FF00u;
constexpr uint32_t kBlue = 0x0000FFu;
constexpr uint32_t kGrey = 0x808080u;

class CalendarGl : public widgettest::HostedWidgetGlTest {
protected:
    void SetUp() override {
        HostedWidgetGlTest::SetUp();
        WritePicture("pics/even.png", imagestest::Solid(8, 8, 0xFF000000u | kRed));
        WritePicture("pics/odd.png", imagestest::Solid(8, 8, 0xFF000000u | kGreen));
        WritePicture("pics/today.png", imagestest::Solid(8, 8, 0xFF000000u | kBlue));
        WritePicture("pics/head.png", imagestest::Solid(8, 8, 0xFF000000u | kGrey));
    }
    void DropWidgets() override { m_calendar.reset(); }
    // The calendar over the screen below a 0.05 strip: cells of 1/7 by 0.95/6.8.
    void LoadCalendar() {
        ASSERT_TRUE(script::ScriptHelper::DoString(m_state, R"(Cal = { Name = "Cal", Pos = { 0, 0.05 }, Size = { 1, 0.95 },
            WeeksCount = 6, WeekDayCellImage = "pics/head.png", EvenMonthCellImage = "pics/even.png",
            OddMonthCellImage = "pics/odd.png", CurDayHightlightImage = "pics/today.png" })"));
        m_calendar = std::make_unique<ui::UICalendar>(nullptr, "Cal");
        ASSERT_TRUE(m_calendar->Load(script::ScriptHelper::GetGlobalTable(m_state, "Cal")));
    }
    std::vector<uint32_t> Draw() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_calendar->Render(false);
        Renderer().EndScene();
        return ReadBack();
    }
    // The pixel at a point in screen units.
    uint32_t Rgb(const std::vector<uint32_t>& pixels, float x, float y) const {
        const float side = static_cast<float>(dx9test::kSize);
        return PixelAt(pixels, static_cast<uint32_t>(x * side), static_cast<uint32_t>(y * side)) & 0x00FFFFFFu;
    }

    std::unique_ptr<ui::UICalendar> m_calendar;
};

TEST_F(CalendarGl, DayCellsTakeTheirMonthsTintAndTodayIsHighlighted) {
    LoadCalendar();
    const std::vector<uint32_t> pixels = Draw();
    const float width = 1.0f / 7.0f;
    const float height = 0.95f / 6.8f;
    const int32_t today = util::TimeAndDate::Today();
    int32_t tints[2] = {0, 0};
    for (int32_t i = 0; i < m_calendar->GetShownDayCount(); ++i) {
        const int32_t day = m_calendar->GetShownDay(i);
        const int32_t row = i / 7 + 1;
        // Day rows sit 0.05 above their grid cell; sampled in their lower part, clear of the header.
        const float x = (static_cast<float>(i % 7) + 0.5f) * width;
        const float y = 0.05f + (static_cast<float>(row) + 0.75f) * height - 0.05f;
        const bool even = ui::UICalendar::IsEvenMonth(day);
        const uint32_t expected = day == today ? kBlue : (even ? kRed : kGreen);
        EXPECT_EQ(Rgb(pixels, x, y), expected) << "day cell " << i << " (row " << row << ")";
        if (day == today) {
            EXPECT_EQ(row, 4);
        }
        ++tints[even ? 0 : 1];
    }
    EXPECT_GT(tints[0], 0) << "six weeks always span two months";
    EXPECT_GT(tints[1], 0);
    for (int32_t column = 0; column < 7; ++column)
        EXPECT_EQ(Rgb(pixels, (static_cast<float>(column) + 0.5f) * width, 0.05f + 0.3f * height), kGrey)
            << "header " << column;
    EXPECT_EQ(Rgb(pixels, 0.5f, 0.02f), 0u) << "above the calendar";
}

}  // namespace ui_calendar_gl_test
