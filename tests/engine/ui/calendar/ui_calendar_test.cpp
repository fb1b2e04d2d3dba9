// The calendar through a real UI manager: the weeks it shows for date ranges around the
// real current date, the rows read from the panel file, the weekday names from the string
// table, the owner's per-day drawing and the saved keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time/time_and_date.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/calendar/ui_calendar.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"
#include "tools/bcolpack/table_writer.h"

namespace {

using ui::UICalendar;
using util::TimeAndDate;

// Monday 1 January 2024.
constexpr int32_t kJan1st2024 = 19723;

class CalendarTest : public managertest::ManagerTest {
protected:
    UICalendar* LoadCalendar(const std::string& keys) {
        const std::string id = std::to_string(m_loads++);
        ui::UIWidget* panel = LoadPanel("ui/calendar" + id + ".ui", R"({ Type = "panel", Name = "C)" + id +
                                                                        R"(", Size = { 1, 1 }, Children = {
            { Type = "calendar", Name = "Days", Pos = { 0.1, 0.1 }, Size = { 0.7, 0.48 }, )" + keys + " } } }");
        return panel ? dynamic_cast<UICalendar*>(panel->FindChild("Days")) : nullptr;
    }
    static int32_t Today() { return TimeAndDate::Today(); }
    // The week row (1 for the first) holding the day, 0 when it is not shown.
    static int32_t RowOf(const UICalendar& calendar, int32_t day) {
        const int32_t index = day - calendar.GetFirstDay() - calendar.GetScrollOffset();
        return index >= 0 && index < calendar.GetShownDayCount() ? index / 7 + 1 : 0;
    }
    int m_loads = 0;
};

TEST_F(CalendarTest, ShowsMondayFirstWeeksEndingWithTheCurrentWeek) {
    UICalendar* calendar = LoadCalendar("");
    ASSERT_NE(calendar, nullptr);
    const int32_t today = Today();
    EXPECT_EQ(calendar->GetWeeksCount(), 4);
    EXPECT_EQ(calendar->GetFirstDay(), TimeAndDate::WeekStart(today - 60));
    EXPECT_EQ(calendar->GetLastDay(), TimeAndDate::WeekStart(today + 30));
    EXPECT_EQ(calendar->GetShownDay(0), TimeAndDate::WeekStart(calendar->GetShownDay(0))) << "rows start on Monday";
    EXPECT_EQ(calendar->GetShownDay(21), TimeAndDate::WeekStart(today));
    EXPECT_EQ(RowOf(*calendar, today), 4);

    // More rows from the panel file keep the first day: today moves up to the fourth of six.
    UICalendar* six = LoadCalendar("WeeksCount = 6");
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->GetShownDay(0), calendar->GetShownDay(0));
    EXPECT_EQ(six->GetShownDayCount(), 42);
    EXPECT_EQ(RowOf(*six, today), 4);
}

TEST_F(CalendarTest, DateRangesSnapToMondaysAndCoverAtLeastTheRows) {
    const int32_t thisMonday = TimeAndDate::WeekStart(Today());
    struct Case {
        int32_t start, end;
        int32_t firstDay, lastDay;
    } const cases[] = {
        {kJan1st2024 + 3, kJan1st2024 + 100, kJan1st2024, kJan1st2024 + 98},  // Thursday to a Wednesday
        {kJan1st2024 + 6, kJan1st2024 + 6, kJan1st2024, kJan1st2024 + 21},    // one Sunday: four weeks
        {kJan1st2024, kJan1st2024 + 14, kJan1st2024, kJan1st2024 + 21},
        {thisMonday + 100, thisMonday + 300, TimeAndDate::WeekStart(thisMonday + 100), TimeAndDate::WeekStart(thisMonday + 300)},
    };
    UICalendar* calendar = LoadCalendar("");
    ASSERT_NE(calendar, nullptr);
    for (const Case& c : cases) {
        calendar->SetDateRange(c.start, c.end);
        EXPECT_EQ(calendar->GetFirstDay(), c.firstDay) << c.start;
        EXPECT_EQ(calendar->GetLastDay(), c.lastDay) << c.start;
        if (c.firstDay < thisMonday) {
            // The range reaches back past this week: the last row shows it.
            EXPECT_EQ(calendar->GetShownDay(21), thisMonday) << c.start;
        } else {
            // A range in the future starts at its first week.
            EXPECT_EQ(calendar->GetScrollOffset(), 0) << c.start;
        }
    }
}

std::vector<int32_t> g_days;
std::vector<math::Vec2> g_sizes;

void RecordDay(const math::Vec2&, const math::Vec2& size, int32_t day) {
    g_days.push_back(day);
    g_sizes.push_back(size);
}

TEST_F(CalendarTest, TheOwnerDrawsOverEveryShownDayInOrder) {
    UICalendar* calendar = LoadCalendar("");
    ASSERT_NE(calendar, nullptr);
    g_days.clear();
    g_sizes.clear();
    calendar->SetDayCallback(&RecordDay);
    EXPECT_TRUE(calendar->Render(false));
    ASSERT_EQ(g_days.size(), 28u);
    for (size_t i = 0; i < g_days.size(); ++i) EXPECT_EQ(g_days[i], calendar->GetShownDay(static_cast<int32_t>(i)));
    // Seven columns; four week rows and a header of 0.8 of a row share the height.
    EXPECT_NEAR(g_sizes[0].x, 0.1f, 1e-5f);
    EXPECT_NEAR(g_sizes[0].y, 0.1f, 1e-5f);

    calendar->Hide();
    g_days.clear();
    EXPECT_FALSE(calendar->Render(false));
    EXPECT_TRUE(g_days.empty());
}

TEST_F(CalendarTest, WeekdayHeadersComeFromTheStringTable) {
    bcolpack::TableWriter table;
    const char16_t* names[] = {u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"};
    const char* keys[] = {"WEEKDAY_MONDAY", "WEEKDAY_TUESDAY",  "WEEKDAY_WEDNESDAY", "WEEKDAY_THURSDAY",
                          "WEEKDAY_FRIDAY", "WEEKDAY_SATURDAY", "WEEKDAY_SUNDAY"};
    for (int i = 0; i < 7; ++i) table.AddRecord(std::u16string(keys[i], keys[i] + std::char_traits<char>::length(keys[i])), names[i]);
    testsupport::TempDir tables;
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(tables.Write("french.bin", table.GetBytes())));
    UICalendar* calendar = LoadCalendar("");
    lang::StrMan::Instance().Clear();
    ASSERT_NE(calendar, nullptr);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(calendar->GetWeekdayText(i).GetDisplayText(), names[i]) << keys[i];
}

TEST_F(CalendarTest, SavesItsImagesAndAnEmptyMouseOff) {
    UICalendar* calendar = LoadCalendar(
        R"(WeeksCount = 5, MouseOff = "pics/back.png", WeekDayCellImage = "pics/head.png", EvenMonthCellImage = "pics/even.png",
           OddMonthCellImage = "pics/odd.png", CurDayHightlightImage = "pics/today.png")");
    ASSERT_NE(calendar, nullptr);
    const std::string saved = widgettest::SavedPanelText(*calendar);
    for (const char* key : {"MouseOff = \"\"", "WeekDayCellImage = \"pics/head.png\"", "EvenMonthCellImage = \"pics/even.png\"",
                            "OddMonthCellImage = \"pics/odd.png\"", "CurDayHightlightImage = \"pics/today.png\""})
        EXPECT_NE(saved.find(key), std::string::npos) << key << " in\n" << saved;
    EXPECT_EQ(saved.find("WeeksCount"), std::string::npos);
    EXPECT_EQ(saved.find("back.png"), std::string::npos);

    std::string body = saved.substr(saved.find('{') + 1);
    UICalendar* again = LoadCalendar(body.substr(0, body.rfind('}')));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(widgettest::SavedPanelText(*again), saved);
}

// The cell pictures through SaveCustom, a reload of the written text and a clone; the rows
// are never written, and a clone keeps them with the days shown.
TEST_F(CalendarTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    fieldtest::ExpectKindFieldsRoundTrip({{"WeekDayCellImage", "\"pics/head.png\""},
                                          {"EvenMonthCellImage", "\"pics/even.png\""},
                                          {"OddMonthCellImage", "\"pics/odd.png\""},
                                          {"CurDayHightlightImage", "\"pics/today.png\""}},
                                         [this](const std::string& entry) { return LoadCalendar(entry); });

    UICalendar* six = LoadCalendar("WeeksCount = 6");
    ASSERT_NE(six, nullptr);
    six->SetDateRange(kJan1st2024, kJan1st2024 + 100);
    std::unique_ptr<ui::UIWidget> clone(six->Clone());
    const auto* copy = dynamic_cast<const UICalendar*>(clone.get());
    ASSERT_NE(copy, nullptr) << "a clone of a calendar is a calendar";
    EXPECT_EQ(copy->GetWeeksCount(), 6);
    EXPECT_EQ(copy->GetFirstDay(), kJan1st2024);
    EXPECT_EQ(copy->GetShownDay(0), six->GetShownDay(0));
    EXPECT_EQ(copy->GetShownDayCount(), 42);
}

}  // namespace
