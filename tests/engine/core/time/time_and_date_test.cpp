/*
 * Checks the conversions between timestamps, day numbers and date text. The first tests work on
 * plain day numbers and need no time zone. The later ones use a fixture that changes the TZ
 * variable of the whole process, so they choose a zone before asking for a local day, and the
 * fixture restores the old value afterwards. Expected days come from fixed day numbers, or for the
 * current day from a range computed around the call.
 */
#include "engine/core/time/time_and_date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tests/support/log_capture.h"

namespace {

// Day numbers (days since 1 January 1970) of a few dates.
constexpr int32_t kThu1Jan1970 = 0;
constexpr int32_t kSun31Jul2016 = 17013;
constexpr int32_t kMon1Aug2016 = 17014;
constexpr int32_t kTue2Aug2016 = 17015;
constexpr int32_t kWed3Aug2016 = 17016;
constexpr int32_t kSat6Aug2016 = 17019;
constexpr int32_t kSun25Dec2016 = 17160;
constexpr int32_t kSat31Dec2016 = 17166;
constexpr int32_t kTue29Feb2000 = 11016;

constexpr int64_t kSecondsPerDay = 86400;

// Weeks run from Monday to Sunday, so Sunday 17013 goes back six days to 17007, while Monday 17014
// is its own start. Day 0 is a Thursday and gives -3, so the result may be negative.
TEST(TimeAndDate, WeekStartIsTheMondayOfTheWeek) {
    const struct {
        int32_t day;
        int32_t monday;
    } cases[] = {
        {kSun31Jul2016, kSun31Jul2016 - 6},
        {kMon1Aug2016, kMon1Aug2016},
        {kTue2Aug2016, kMon1Aug2016},
        {kWed3Aug2016, kMon1Aug2016},
        {kSat6Aug2016, kMon1Aug2016},
        {kThu1Jan1970, -3},  // the week began in 1969
    };
    for (const auto& c : cases) EXPECT_EQ(util::TimeAndDate::WeekStart(c.day), c.monday) << c.day;
}

// The two pairs of accessors must agree. February 2000 has a 29th because a century year divisible
// by 400 is a leap year.
TEST(TimeAndDate, MonthIsZeroBasedAndDayOfMonthOneBased) {
    const struct {
        int32_t day;
        int32_t month;
        int32_t dayOfMonth;
    } cases[] = {
        {kThu1Jan1970, 0, 1},
        {kTue2Aug2016, 7, 2},
        {kSun31Jul2016, 6, 31},
        {kSat31Dec2016, 11, 31},
        {kTue29Feb2000, 1, 29},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::TimeAndDate::Month(c.day), c.month) << c.day;
        EXPECT_EQ(util::TimeAndDate::DayOfMonth(c.day), c.dayOfMonth) << c.day;
        EXPECT_EQ(util::TimeAndDate::GetMonth(c.day), c.month) << c.day;
        EXPECT_EQ(util::TimeAndDate::GetDayOfMonth(c.day), c.dayOfMonth) << c.day;
    }
}

TEST(TimeAndDate, FormatDateWritesNumbersWithoutLeadingZeros) {
    const struct {
        int32_t day;
        bool monthFirst;
        const char* separator;
        const char* text;
    } cases[] = {
        {kTue2Aug2016, true, "/", "8/2/2016"},
        {kTue2Aug2016, false, "/", "2/8/2016"},
        {kTue2Aug2016, false, ".", "2.8.2016"},
        {kSun25Dec2016, true, "/", "12/25/2016"},
        {kSun25Dec2016, false, " - ", "25 - 12 - 2016"},
        {kThu1Jan1970, true, "", "111970"},
    };
    for (const auto& c : cases) {
        // The old text must be replaced, not appended to.
        std::string out = "stale";
        util::TimeAndDate::FormatDate(c.day, out, c.monthFirst, c.separator);
        EXPECT_EQ(out, c.text);
        std::string viaDay;
        util::TimeAndDate::FormatDay(c.day, viaDay, c.monthFirst, c.separator);
        EXPECT_EQ(viaDay, c.text);
    }
}

// Sets TZ for the test and puts the previous value back afterwards.
class LocalZoneTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because a later setenv may invalidate the pointer from getenv. An
        // empty optional means TZ was unset, which differs from set but empty.
        if (const char* tz = std::getenv("TZ")) m_saved = tz;
    }
    void TearDown() override {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // In a POSIX TZ string the offset is what is added to local time to reach UTC, so "JST-9" lies
    // nine hours ahead.
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

int64_t StampOf(int32_t day, int hour, int minute) {
    // The 64-bit constant widens the product; in 32 bits it would overflow from day 24856 on.
    return day * kSecondsPerDay + hour * 3600 + minute * 60;
}

// Pairs of stamps sit on both sides of local midnight: 03:30 UTC in August is 23:30 of the day
// before at four hours behind, and 04:30 is 00:30. The stamp -1 must round down to day -1, not
// towards zero to day 0.
TEST_F(LocalZoneTest, LocalDayFollowsTheZoneOffsetIncludingDaylightSaving) {
    const struct {
        const char* zone;
        int64_t stamp;
        int32_t day;
    } cases[] = {
        {"UTC0", StampOf(kTue2Aug2016, 0, 0), kTue2Aug2016},
        {"UTC0", StampOf(kTue2Aug2016, 23, 59), kTue2Aug2016},
        // Five hours behind in winter, four in summer.
        {"EST5EDT,M3.2.0,M11.1.0", StampOf(kTue2Aug2016, 3, 30), kMon1Aug2016},
        {"EST5EDT,M3.2.0,M11.1.0", StampOf(kTue2Aug2016, 4, 30), kTue2Aug2016},
        {"EST5EDT,M3.2.0,M11.1.0", StampOf(kSun25Dec2016, 4, 30), kSun25Dec2016 - 1},
        {"EST5EDT,M3.2.0,M11.1.0", StampOf(kSun25Dec2016, 5, 30), kSun25Dec2016},
        // Nine hours ahead.
        {"JST-9", StampOf(kTue2Aug2016, 14, 59), kTue2Aug2016},
        {"JST-9", StampOf(kTue2Aug2016, 15, 0), kWed3Aug2016},
        // An instant just before 1970 in UTC belongs to 31 December 1969.
        {"UTC0", -1, -1},
    };
    for (const auto& c : cases) {
        UseZone(c.zone);
        EXPECT_EQ(util::TimeAndDate::LocalDayFromTimeStamp(c.stamp), c.day) << c.zone << " " << c.stamp;
    }
}

TEST_F(LocalZoneTest, TodayIsTheLocalDayOfNow) {
    UseZone("JST-9");
    // Midnight may pass during the test, so the result is held between the days of two clock
    // readings instead of compared with one.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int32_t today = util::TimeAndDate::Today();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    const int32_t low = static_cast<int32_t>((before + 9 * 3600) / kSecondsPerDay);
    const int32_t high = static_cast<int32_t>((after + 9 * 3600) / kSecondsPerDay);
    EXPECT_GE(today, low);
    EXPECT_LE(today, high);
}

// Day 0 is also a valid answer, 1 January 1970, so the warning is what tells a failed conversion
// apart.
TEST_F(LocalZoneTest, UnconvertibleStampWarnsAndGivesDayZero) {
    UseZone("UTC0");
    testsupport::LogCapture capture;
    EXPECT_EQ(util::TimeAndDate::LocalDayFromTimeStamp(INT64_MAX), 0);
    EXPECT_EQ(capture.Count("Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp"), 1);
}

}  // namespace
