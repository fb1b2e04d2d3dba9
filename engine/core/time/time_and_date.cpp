#include "engine/core/time/time_and_date.h"

#include <time.h>

#include "engine/core/log/logger.h"

namespace util {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// The calendar of a day is read a little after its midnight.
constexpr int64_t kDayProbeSeconds = 10;

// Rounds towards minus infinity, so instants before 1970 land on the day they belong to.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t q = value / divisor;
    if (value % divisor != 0 && value < 0) --q;
    return q;
}

tm UtcDateOfDay(int32_t day) {
    const time_t instant = static_cast<time_t>(static_cast<int64_t>(day) * kSecondsPerDay + kDayProbeSeconds);
    tm date{};
    gmtime_r(&instant, &date);
    return date;
}

}  // namespace

int32_t TimeAndDate::LocalDayFromTimeStamp(int64_t stamp) {
    const time_t instant = static_cast<time_t>(stamp);
    tm local{};
    if (localtime_r(&instant, &local) == nullptr) {
        LOG_WARNING << "Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp";
        return 0;
    }
    // The local wall time read as if it were UTC is the instant plus the zone's offset at
    // that instant, daylight saving included.
    const int64_t localSeconds = static_cast<int64_t>(timegm(&local));
    return static_cast<int32_t>(FloorDiv(localSeconds, kSecondsPerDay));
}

int32_t TimeAndDate::Today() { return LocalDayFromTimeStamp(static_cast<int64_t>(time(nullptr))); }

int32_t TimeAndDate::WeekStart(int32_t day) {
    const tm date = UtcDateOfDay(day);
    const int32_t weekday = date.tm_wday == 0 ? 7 : date.tm_wday;  // Monday 1 .. Sunday 7
    return day - (weekday - 1);
}

int32_t TimeAndDate::Month(int32_t day) { return UtcDateOfDay(day).tm_mon; }

int32_t TimeAndDate::DayOfMonth(int32_t day) { return UtcDateOfDay(day).tm_mday; }

void TimeAndDate::FormatDate(int32_t day, std::string& out, bool monthFirst, const std::string& separator) {
    const tm date = UtcDateOfDay(day);
    const std::string month = std::to_string(date.tm_mon + 1);
    const std::string dayOfMonth = std::to_string(date.tm_mday);
    const std::string year = std::to_string(date.tm_year + 1900);
    out = monthFirst ? month + separator + dayOfMonth : dayOfMonth + separator + month;
    out += separator + year;
}

}  // namespace util
