// The JSON reader: what each kind of text reads as, the look-ups by member name, and the
// texts it refuses (with its log line) without crashing, however deep or odd they are.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/web/json/json_parser.h"
#include "engine/web/json/social_json.h"
#include "tests/support/log_capture.h"

namespace {

using web::JsonNode;
using web::SocialJSON;

// Feeds literal texts to SocialJSON::Set and checks the node tree that GetRoot then gives, mostly
// through tables that pair a text with its expected reading. A text that parses leaves a root
// whose Type tells which of Int, Double, String or Child matters; a refused one leaves the root
// null. Table rows get a fresh SocialJSON each, so no result can come from the row before, and
// reusing one object has a test of its own. Nested builds the deep texts for both sides of the
// depth limit.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Writes `open` depth times, `inner` once, then `close` depth times. With the default empty
// `inner` the innermost pair stays empty, so Nested(3, "[", "]") is "[[[]]]" and has exactly three
// levels.
std::string Nested(int depth, const char* open, const char* close, const char* inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

struct NumberCase {
    const char* text;
    int64_t integer;
    double real;
};

TEST(SocialJSON, ReadsNumbersAsInt64AndDouble) {
    // With a fraction or exponent, Int is the value cut toward zero: 2.5 gives 2 and -2.5 gives
    // -2. Plain digits don't go through Double: 18446744073709551617 is 2^64 + 1 and wraps to 1,
    // where clamping its double would give kInt64Max.
    const NumberCase cases[] = {
        {"0", 0, 0.0},
        {"42", 42, 42.0},
        {"-17", -17, -17.0},
        {"2.5", 2, 2.5},
        {"-2.5", -2, -2.5},
        {"1e3", 1000, 1000.0},
        {"7E0", 7, 7.0},
        {"7e+0", 7, 7.0},
        {"25e-1", 2, 2.5},
        {"0.125", 0, 0.125},
        {"-0.75", 0, -0.75},
        {"-", 0, 0.0},           // a lone minus is zero
        {"0123", 123, 123.0},    // one leading zero is skipped
        {"3.", 3, 3.0},          // a '.' without digits ends the number
        {"9223372036854775807", kInt64Max, 9223372036854775807.0},
        {"-9223372036854775808", kInt64Min, -9223372036854775808.0},
        // Twenty digits: Int keeps the value modulo 2^64 read as signed, Double the value.
        {"18446744073709551617", 1, 18446744073709551617.0},
        {"12345678901234567890", int64_t(uint64_t(12345678901234567890ull)), 12345678901234567890.0},
        // Doubles beyond the int64 range clamp.
        {"1e300", kInt64Max, 1e300},
        {"-1e300", kInt64Min, -1e300},
        {"9.3e18", kInt64Max, 9.3e18},
        {"1e99999999999999999999", kInt64Max, std::numeric_limits<double>::infinity()},
        {"0e99999", 0, 0.0},
        {"5e-99999", 0, 0.0},
    };
    for (const NumberCase& c : cases) {
        SocialJSON json;
        // Has to be an ASSERT: a refused text leaves no root, and the lines below dereference it.
        ASSERT_TRUE(json.Set(c.text)) << c.text;
        const JsonNode* root = json.GetRoot();
        EXPECT_EQ(root->Type, web::kJsonNumber) << c.text;
        EXPECT_EQ(root->Int, c.integer) << c.text;
        // Leaves four units in the last place for rounding. Two infinities compare equal, which
        // the row with the twenty-digit exponent relies on.
        EXPECT_DOUBLE_EQ(root->Double, c.real) << c.text;
    }
}

TEST(SocialJSON, ANumberWhoseDoubleIsNotANumberKeepsIntZero) {
    // Thousands of digits overflow the accumulator, a huge negative exponent the power: their
    // quotient is NaN, whose integer is 0.
    SocialJSON json;
    ASSERT_TRUE(json.Set("1" + std::string(5000, '0') + "e-99999"));
    // NaN is the one value that differs from itself, so an equality check against an expected NaN
    // could not pass.
    EXPECT_TRUE(json.GetRoot()->Double != json.GetRoot()->Double);
    EXPECT_EQ(json.GetRoot()->Int, 0);
}

struct StringCase {
    const char* text;
    std::string bytes;
};

TEST(SocialJSON, ReadsStringsWithTheirEscapes) {
    const StringCase cases[] = {
        {R"("plain")", "plain"},
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\q\'")", "q'"},                          // any other escaped byte stands for itself
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},    // a surrogate pair
        {R"("x\u0000y")", "xy"},                       // code 0 writes nothing
        {R"("x\ude00y")", "xy"},                       // a lone low surrogate
        {R"("x\ud83dy")", "xy"},                       // a high one without its partner
        {R"("x\ud83d\u0041y")", "xy"},                 // ... or with a wrong partner: both go
        {R"("\u41zz!")", "A!"},                        // the digits among the four characters
        {R"("unterminated)", "unterminated"},
        {"\"ends in escape\\", "ends in escape"},
        {"\"short \\u4", "short \x04"},
    };
    for (const StringCase& c : cases) {
        SocialJSON json;
        ASSERT_TRUE(json.Set(c.text)) << c.text;
        ASSERT_EQ(json.GetRoot()->Type, web::kJsonString) << c.text;
        // Wrapping String in a std::string compares bytes instead of pointers. It stops at the
        // first zero byte, which loses nothing here because code 0 is never written.
        EXPECT_EQ(std::string(json.GetRoot()->String), c.bytes) << c.text;
    }
}

struct ShapeCase {
    const char* text;
    int32_t type;
};

TEST(SocialJSON, ReadsWordsAsPrefixesAndIgnoresWhatFollowsTheValue) {
    // One apostrophe before the value is skipped, and control bytes such as \x01 count as blanks
    // along with the usual white space.
    const ShapeCase cases[] = {
        {"null", web::kJsonNull},      {"'null", web::kJsonNull},  {"nullify", web::kJsonNull},
        {"false", web::kJsonFalse},    {"truest", web::kJsonTrue}, {" \t\r\n\x01[1] trailing", web::kJsonArray},
        {"{} {", web::kJsonObject},    {"[]", web::kJsonArray},    {"[ ]", web::kJsonArray},
    };
    for (const ShapeCase& c : cases) {
        SocialJSON json;
        ASSERT_TRUE(json.Set(c.text)) << c.text;
        EXPECT_EQ(json.GetRoot()->Type, c.type) << c.text;
    }
    SocialJSON json;
    ASSERT_TRUE(json.Set("true"));
    EXPECT_EQ(json.GetRoot()->Int, 1);
}

TEST(SocialJSON, LinksElementsInTextOrder) {
    SocialJSON json;
    ASSERT_TRUE(json.Set(R"([1, "two", [3], {"four": 4}, null])"));
    std::vector<int32_t> types;
    const JsonNode* last = nullptr;
    for (const JsonNode* node = json.GetRoot()->Child; node; node = node->Next) {
        // `last` starts null, so this also requires the first element to have no Prev.
        EXPECT_EQ(node->Prev, last);
        EXPECT_EQ(node->Key, nullptr);
        types.push_back(node->Type);
        last = node;
    }
    EXPECT_EQ(types, (std::vector<int32_t>{web::kJsonNumber, web::kJsonString, web::kJsonArray, web::kJsonObject,
                                           web::kJsonNull}));
}

TEST(SocialJSON, LooksMembersUpIgnoringCase) {
    SocialJSON json;
    // "Error" and "error" differ only in case and hold different types, so taking the second would
    // show: it is a string, and GetObject would return null.
    ASSERT_TRUE(json.Set(R"({"Error": {"Title": "INVALID_SESSION", "n": 3}, "error": "second",
                             "Result": [1, 2], "name": "", "count": 5})"));
    // The first member whose name matches wins.
    std::unique_ptr<SocialJSON> error = json.GetObject("error");
    ASSERT_NE(error, nullptr);
    // The result reads nodes that belong to `json`, so `json` has to outlive it.
    EXPECT_FALSE(error->OwnsTree());
    EXPECT_EQ(error->GetString("title", "none"), "INVALID_SESSION");
    // A member of another type counts as missing: the number 3 is not turned into text.
    EXPECT_EQ(error->GetString("n", "not a string"), "not a string");
    EXPECT_EQ(error->GetString("missing", "default"), "default");
    EXPECT_EQ(error->GetString("titl", "prefix only"), "prefix only");

    std::unique_ptr<SocialJSON> result = json.GetObject("RESULT");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetRoot()->Type, web::kJsonArray);
    // An empty string is a found value and does not fall back to the default.
    EXPECT_EQ(json.GetString("NAME", "default"), "");
    // GetObject accepts arrays as well as objects, but gives null for a number, a string or an
    // absent name. Find returns the node whatever its type.
    EXPECT_EQ(json.GetObject("count"), nullptr);
    EXPECT_EQ(json.GetObject("name"), nullptr);
    EXPECT_EQ(json.GetObject("absent"), nullptr);
    EXPECT_EQ(json.Find("COUNT")->Int, 5);
}

TEST(SocialJSON, RefusesTextsThatDoNotParseAndLogsThem) {
    // The Nested rows are well formed and fail on depth alone, so 513 must stay above
    // kMaxJsonDepth if that limit is raised. At 100000 levels, a reader recursing without a bound
    // could run out of stack.
    const std::string cases[] = {
        "x",           "'x",            "   ",        "[1,",        "[1 2]",       "[1,]",
        "{\"a\" 1}",   "{a:1}",         "{\"a\":}",   "{\"a\":1,}", "{\"a\":1",    "[",
        "{",           "nul",           "tru",        "[1}",        "{\"a\":1]",   "\x02",
        Nested(513, "[", "]"),          Nested(513, "{\"k\":", "}", "0"),
        Nested(100000, "[", "]"),       Nested(100000, "{\"k\":", "}", "1"),
    };
    for (const std::string& text : cases) {
        // Made anew for each text, so a line logged for an earlier one can't satisfy the check
        // below.
        testsupport::LogCapture log;
        SocialJSON json;
        // Forty characters keep a failure message readable when the text is 100000 levels deep.
        EXPECT_FALSE(json.Set(text)) << text.substr(0, 40);
        EXPECT_EQ(json.GetRoot(), nullptr);
        EXPECT_TRUE(log.Contains("Unable to parse JSON data")) << text.substr(0, 40);
    }
}

TEST(SocialJSON, RefusesEmptyAndNullTextsQuietly) {
    // The cast gives the braced list a single element type; a bare nullptr beside the literals
    // would not compile. The lone apostrophe is skipped and leaves an empty text, whereas blanks
    // alone are refused with a log line.
    for (const char* text : {static_cast<const char*>(nullptr), "", "'"}) {
        testsupport::LogCapture log;
        SocialJSON json;
        EXPECT_FALSE(json.Set(text));
        EXPECT_FALSE(log.Contains("Unable to parse JSON data"));
    }
}

TEST(SocialJSON, AcceptsNestingUpToItsLimit) {
    SocialJSON json;
    ASSERT_TRUE(json.Set(Nested(web::kMaxJsonDepth, "[", "]")));
    int depth = 0;
    // Each array holds just the next one, so following Child counts the levels; the innermost has
    // no child and ends the walk.
    for (const JsonNode* node = json.GetRoot(); node; node = node->Child) ++depth;
    EXPECT_EQ(depth, web::kMaxJsonDepth);
    // The string inside the deepest object adds no level of its own.
    EXPECT_TRUE(json.Set(Nested(web::kMaxJsonDepth, "{\"k\":", "}", "\"leaf\"")));
}

TEST(SocialJSON, ASecondSetReplacesOrForgetsTheFirst) {
    SocialJSON json;
    ASSERT_TRUE(json.Set(R"({"a": "first"})"));
    ASSERT_TRUE(json.Set(R"({"a": "second"})"));
    EXPECT_EQ(json.GetString("a", ""), "second");
    // A failed Set drops the earlier tree too, so the look-up below finds nothing and returns its
    // default.
    EXPECT_FALSE(json.Set("{"));
    EXPECT_EQ(json.GetRoot(), nullptr);
    EXPECT_EQ(json.GetString("a", "gone"), "gone");
}

TEST(SocialJSON, NeverReadsPastTheGivenLength) {
    // Each text is cut short and followed by bytes that would change its value if read: the
    // view must read as the cut text alone does.
    const std::string texts[] = {"\"abc\\u00e9\"", "[1,2,3]", "{\"k\":\"v\"}", "\"\\ud83d\\ude00\"", "-12.5e3", "nul"};
    for (const std::string& text : texts) {
        for (size_t length = 1; length < text.size(); ++length) {
            const std::string cut = text.substr(0, length);
            // The extra bytes continue or close whatever the cut left open: "-1" would become -19,
            // and an unfinished string would gain characters and a closing quote.
            const std::string followed = cut + "9Z\"]}";
            SocialJSON alone, viewed;
            const bool parsed = alone.Set(cut);
            ASSERT_EQ(viewed.Set(std::string_view(followed.data(), cut.size())), parsed) << cut;
            // Both were refused, so neither has a root to compare.
            if (!parsed) continue;
            const JsonNode* a = alone.GetRoot();
            const JsonNode* b = viewed.GetRoot();
            EXPECT_EQ(a->Type, b->Type) << cut;
            EXPECT_EQ(a->Int, b->Int) << cut;
            // Exact equality, unlike the number table: the same bytes read twice must give the
            // same double.
            EXPECT_EQ(a->Double, b->Double) << cut;
            if (a->Type == web::kJsonString) {
                EXPECT_STREQ(a->String, b->String) << cut;
            }
        }
    }
}

}  // namespace
