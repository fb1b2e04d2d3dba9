#pragma once
// util::TimeAndDate: calendar days for the calendar widget and the screenshot tool. A day
// number counts days since 1 January 1970; a time stamp counts seconds since then (UTC).

#include <cstdint>
#include <string>

namespace util {

class TimeAndDate {
public:
    // The local calendar day of the instant (the local zone's offset, daylight saving
    // included). An instant the system cannot convert logs a warning and gives day 0.
    static int32_t LocalDayFromTimeStamp(int64_t stamp);
    static int32_t Today();

    // The following read the day's date in UTC.
    // The Monday of the day's week (weeks run Monday to Sunday).
    static int32_t WeekStart(int32_t day);
    // January is 0.
    static int32_t Month(int32_t day);
    // 1 to 31.
    static int32_t DayOfMonth(int32_t day);
    // "8/2/2016" (month first) or "2/8/2016" for 2 August 2016 with separator "/": no
    // leading zeros, the year in full.
    static void FormatDate(int32_t day, std::string& out, bool monthFirst, const std::string& separator);

    // The names the UI layers use for the same operations.
    static int32_t GetMonth(int32_t day) { return Month(day); }
    static int32_t GetDayOfMonth(int32_t day) { return DayOfMonth(day); }
    static void FormatDay(int32_t day, std::string& out, bool monthFirst, const std::string& separator) {
        FormatDate(day, out, monthFirst, separator);
    }
};

}  // namespace util
