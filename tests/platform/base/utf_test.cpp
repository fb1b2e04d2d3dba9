/*
 * Pins down the conversion between UTF-8 and UTF-16 in both directions, for valid, malformed,
 * zero-terminated and long text. Table-driven suites run each ConversionCase through the
 * converters: valid cases go both ways, malformed ones only towards UTF-16, because replacement
 * loses the original bytes. The plain tests add unpaired surrogates, a sweep over the scalar
 * values and concurrent calls, with expected results built independently of the converters.
 */
#include "platform/base/utf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The label becomes the end of the test's name, so within a suite it must be unique and hold only
// letters, digits and underscores.
struct ConversionCase {
    const char* label;
    std::string utf8;
    std::u16string utf16;
};

class Utf8RoundTrip : public testing::TestWithParam<ConversionCase> {};

TEST_P(Utf8RoundTrip, ConvertsBothWays) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(base::Utf8ToWide(c.utf8), c.utf16);
    EXPECT_EQ(base::WideToUtf8(c.utf16), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Unicode, Utf8RoundTrip,
    testing::Values(ConversionCase{"empty", "", u""},
                    ConversionCase{"ascii", "Hello, world", u"Hello, world"},
                    ConversionCase{"two_bytes", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
                    ConversionCase{"first_three_byte", "\xE0\xA0\x80", u"\u0800"},
                    ConversionCase{"euro", "\xE2\x82\xAC", u"\u20AC"},
                    ConversionCase{"below_surrogates", "\xED\x9F\xBF", u"\uD7FF"},
                    ConversionCase{"above_surrogates", "\xEE\x80\x80", u"\uE000"},
                    ConversionCase{"last_bmp", "\xEF\xBF\xBF", std::u16string(1, 0xFFFF)},
                    ConversionCase{"first_supplementary", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
                    ConversionCase{"emoji", "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z"},
                    ConversionCase{"last_code_point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.label; });

class InvalidUtf8 : public testing::TestWithParam<ConversionCase> {};

TEST_P(InvalidUtf8, BecomesReplacementCharacters) {
    EXPECT_EQ(base::Utf8ToWide(GetParam().utf8), GetParam().utf16);
}

// One replacement stands for the longest start of a sequence that could still have become valid.
// F0 9F 98 is such a start and gives one, whereas in E0 80 AF the 80 may not follow E0, so each of
// the three bytes gives its own. Literals are split after an escape where the next letter would
// otherwise be read as another hex digit, as with "\x80" "b".
INSTANTIATE_TEST_SUITE_P(
    Unicode, InvalidUtf8,
    testing::Values(
        ConversionCase{"stray_continuation", "a\x80" "b", u"a\uFFFDb"},
        ConversionCase{"bad_lead_ff", "a\xFF" "b", u"a\uFFFDb"},
        ConversionCase{"lead_above_f4", "\xF5\x80", u"\uFFFD\uFFFD"},
        ConversionCase{"overlong_two_bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        ConversionCase{"overlong_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        ConversionCase{"overlong_four_bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        ConversionCase{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        ConversionCase{"above_10ffff", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // A byte that cannot continue a sequence is kept for what follows.
        ConversionCase{"bad_continuation", "\xE2\x82" "x", u"\uFFFDx"},
        ConversionCase{"new_lead_inside_sequence", "\xE2\xC3\xA9", u"\uFFFD\u00E9"},
        ConversionCase{"truncated_two_bytes", "ab\xC3", u"ab\uFFFD"},
        ConversionCase{"truncated_four_bytes", "\xF0\x9F\x98", u"\uFFFD"},
        ConversionCase{"truncated_then_ascii", "\xF0\x9F\x98" "A", u"\uFFFDA"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.label; });

TEST(Unicode, UnpairedSurrogatesBecomeReplacementCharacter) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    EXPECT_EQ(base::WideToUtf8(u"a\xD800"), "a" + kReplacement);
    EXPECT_EQ(base::WideToUtf8(u"\xDC00z"), kReplacement + "z");
    EXPECT_EQ(base::WideToUtf8(u"\xD83Dx"), kReplacement + "x");
    // A low surrogate before a high one is two unpaired halves.
    EXPECT_EQ(base::WideToUtf8(u"\xDE00\xD83D"), kReplacement + kReplacement);
}

TEST(Unicode, StopsAtFirstZeroUnit) {
    // The explicit lengths carry the zero into the string; without them the constructor itself
    // would stop there and the converter would never see it.
    EXPECT_EQ(base::Utf8ToWide(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(base::WideToUtf8(std::u16string(u"ab\0cd", 5)), "ab");
    // A zero inside a sequence cuts it short and still ends the text.
    EXPECT_EQ(base::Utf8ToWide(std::string("\xE2\x82\0x", 4)), u"\uFFFD");
}

TEST(Unicode, ConvertsLongTextWhole) {
    const std::string ascii(5000, 'q');
    EXPECT_EQ(base::Utf8ToWide(ascii), std::u16string(5000, u'q'));

    // 10 bytes, 5 units per repeat: the UTF-8 form is twice as long as the UTF-16 one.
    std::string utf8;
    std::u16string utf16;
    for (int i = 0; i < 700; ++i) {
        utf8 += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
        utf16 += u"a\u00E9\u20AC\xD83D\xDE00";
    }
    ASSERT_EQ(utf8.size(), 7000u);
    EXPECT_EQ(base::Utf8ToWide(utf8), utf16);
    EXPECT_EQ(base::WideToUtf8(utf16), utf8);
}

TEST(Unicode, EveryScalarValueRoundTrips) {
    std::u16string all;
    size_t expectedBytes = 0;
    // Starts at 1 because a zero unit ends the text.
    for (char32_t code = 1; code <= 0x10FFFF; ++code) {
        // Surrogates are not scalar values and would come back as U+FFFD.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        if (code < 0x10000) {
            all += static_cast<char16_t>(code);
        } else {
            // Splits the 20 bits above 0x10000 into two halves: 0x1F600 leaves 0xF600, whose upper
            // part 0x3D gives D83D and whose lower part 0x200 gives DE00.
            all += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            all += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        expectedBytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    const std::string utf8 = base::WideToUtf8(all);
    EXPECT_EQ(utf8.size(), expectedBytes);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of about two million
    // units.
    EXPECT_TRUE(base::Utf8ToWide(utf8) == all);
}

TEST(Unicode, ConvertsOnSeveralThreadsAtOnce) {
    constexpr int kThreads = 8;
    std::vector<std::string> inputs;
    std::vector<std::u16string> expected;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread has a text of its own length, so a shared buffer would show up as a
        // wrong length or another thread's characters.
        std::string utf8;
        std::u16string utf16;
        // Thread 0 gets 300 repeats and thread 7 gets 979.
        for (int i = 0; i < 300 + t * 97; ++i) {
            utf8 += static_cast<char>('a' + t);
            utf8 += "\xE2\x82\xAC\xF0\x9F\x98\x80";
            utf16 += static_cast<char16_t>(u'a' + t);
            utf16 += u"\u20AC\xD83D\xDE00";
        }
        inputs.push_back(utf8);
        expected.push_back(utf16);
    }

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it. The input vectors
        // are only read while the threads run, so the atomic counter is the only shared data
        // written.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                if (base::Utf8ToWide(inputs[t]) != expected[t]) ++failures;
                if (base::WideToUtf8(expected[t]) != inputs[t]) ++failures;
            }
        });
    }
    // Joining comes before reading the count, and before the thread objects are destroyed, which
    // would end the process if one were still joinable.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
