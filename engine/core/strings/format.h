#pragma once
// printf-style formatting into strings, and integers with digit grouping.

#include <cstdint>
#include <string>

namespace util {

// The whole result, however long.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Format with a UTF-8 format, converted to UTF-16 for display.
std::u16string FormatWide(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Decimal digits of the value with the separator between groups of `group` digits counted
// from the right; no grouping when the separator is 0 or group is not positive. A negative
// value gets a leading '-'. FormatIntGrouped(1234567, ',', 3) gives "1,234,567".
std::string FormatIntGrouped(int32_t value, char separator, int32_t group);

// Groups of three separated by ','.
std::string FormatInt64Grouped(int64_t value);

// FormatIntGrouped(value, ',', 3) when grouped, else the plain decimal text.
std::string IntToString(int32_t value, bool grouped);

}  // namespace util
