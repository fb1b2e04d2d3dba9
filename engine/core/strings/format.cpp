#include "engine/core/strings/format.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/strings/unicode.h"

namespace util {

namespace {

std::string FormatArgs(const char* fmt, va_list args) {
    if (!fmt) return {};
    // A first try into a small local area covers most texts; longer results are measured
    // by that try and formatted again into a string of the exact size.
    char local[256];
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(local, sizeof(local), fmt, measure);
    va_end(measure);
    if (length < 0) return {};
    if (static_cast<size_t>(length) < sizeof(local)) return std::string(local, length);

    std::string out(static_cast<size_t>(length), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

// The digits of a magnitude; taking the magnitude as unsigned keeps the most negative
// values representable.
std::string GroupDigits(bool negative, uint64_t magnitude, char separator, int32_t group) {
    std::string digits = std::to_string(magnitude);
    std::string out;
    if (negative) out += '-';
    if (separator == '\0' || group <= 0) return out + digits;

    const size_t groupSize = static_cast<size_t>(group);
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t remaining = digits.size() - i;
        if (i > 0 && remaining % groupSize == 0) out += separator;
        out += digits[i];
    }
    return out;
}

uint64_t Magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatArgs(fmt, args);
    va_end(args);
    return out;
}

std::u16string FormatWide(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatArgs(fmt, args);
    va_end(args);
    return Utf8ToWide(out);
}

std::string FormatIntGrouped(int32_t value, char separator, int32_t group) {
    return GroupDigits(value < 0, Magnitude(value), separator, group);
}

std::string FormatInt64Grouped(int64_t value) {
    return GroupDigits(value < 0, Magnitude(value), ',', 3);
}

std::string IntToString(int32_t value, bool grouped) {
    if (grouped) return FormatIntGrouped(value, ',', 3);
    return std::to_string(value);
}

}  // namespace util
