/*
 * Pins the text helpers to exact results: printf-style formatting into UTF-8 or UTF-16, and
 * integers with separated digit groups. The formatting tests vary the length, to show that nothing
 * is cut off. The grouping tests run through tables of values whose main concerns are the sign,
 * switched-off grouping and the smallest integers.
 */
#include "engine/core/strings/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

TEST(Format, FormatsPrintfStyle) {
    EXPECT_EQ(util::Format("%s=%d (%.2f) %x", "speed", -7, 1.5, 255u), "speed=-7 (1.50) ff");
    EXPECT_EQ(util::Format("plain"), "plain");
    EXPECT_EQ(util::Format("%s", ""), "");
}

TEST(Format, KeepsResultsOfAnyLengthWhole) {
    // Around the size of the first try and far beyond the old fixed area.
    for (size_t length : {254u, 255u, 256u, 257u, 4095u, 4096u, 10000u}) {
        const std::string body(length, 'x');
        // The tail after the body exposes a lost end: for length 254 the whole result has 257
        // characters.
        const std::string result = util::Format("%s|%d", body.c_str(), 42);
        EXPECT_EQ(result, body + "|42") << "length " << length;
    }
}

TEST(Format, FormatWideConvertsUtf8Result) {
    // The format and its argument both carry UTF-8. The three bytes after %d must become the
    // single unit U+20AC.
    EXPECT_EQ(util::FormatWide("%s %d\xE2\x82\xAC", "caf\xC3\xA9", 3), u"caf\u00E9 3\u20AC");
    const std::u16string wide = util::FormatWide("%s", std::string(6000, 'w').c_str());
    EXPECT_EQ(wide, std::u16string(6000, u'w'));
}

struct GroupedCase {
    int32_t value;
    char separator;
    int32_t group;
    const char* expected;
};

// Groups are counted from the right, so 1234567 in twos gives "1 23 45 67", and no separator
// follows the sign: -123456 gives "-123,456". A zero separator or a group size of zero or less
// leaves the digits ungrouped. INT32_MIN is included because its positive counterpart does not fit
// in int32_t.
TEST(Format, FormatIntGroupedCases) {
    const GroupedCase cases[] = {
        {1234567, ',', 3, "1,234,567"},
        {-1000, '.', 3, "-1.000"},
        {999, ',', 3, "999"},
        {1234, 0, 3, "1234"},
        {0, ',', 3, "0"},
        {123456, ',', 3, "123,456"},
        {-123456, ',', 3, "-123,456"},
        {-12, ',', 3, "-12"},
        {1234567, ' ', 2, "1 23 45 67"},
        {1234, ',', 1, "1,2,3,4"},
        {1234, ',', 0, "1234"},
        {1234, ',', -2, "1234"},
        {INT32_MAX, ',', 3, "2,147,483,647"},
        {INT32_MIN, ',', 3, "-2,147,483,648"},
        {INT32_MIN, 0, 3, "-2147483648"},
    };
    for (const GroupedCase& c : cases) {
        EXPECT_EQ(util::FormatIntGrouped(c.value, c.separator, c.group), c.expected)
            << c.value << " '" << c.separator << "' " << c.group;
    }
}

TEST(Format, FormatInt64GroupedUsesCommaGroupsOfThree) {
    EXPECT_EQ(util::FormatInt64Grouped(1234567890123LL), "1,234,567,890,123");
    EXPECT_EQ(util::FormatInt64Grouped(-5), "-5");
    EXPECT_EQ(util::FormatInt64Grouped(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(Format, IntToStringGroupsOnRequest) {
    EXPECT_EQ(util::IntToString(1234567, true), "1,234,567");
    EXPECT_EQ(util::IntToString(1234567, false), "1234567");
    EXPECT_EQ(util::IntToString(INT32_MIN, false), "-2147483648");
    EXPECT_EQ(util::IntToString(INT32_MIN, true), "-2,147,483,648");
}

}  // namespace
