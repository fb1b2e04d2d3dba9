/*
 * Covers the string helpers that split, join, trim and change case, mostly through tables of
 * inputs and exact results. Tokenize is called in several forms, which differ in whether brackets
 * protect separators and whether tokens are trimmed; dropping empty tokens is common to them.
 * SplitEnclosed is checked for its choice of brackets and for outputs that share storage with the
 * input.
 */
#include "engine/core/strings/string_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

struct TokenizeCase {
    std::string text;
    Tokens expected;
};

// The last argument lists openers and closers two by two, so '' lets a quote close itself. A
// separator splits only outside open parts: in a[b[c]d]e,f the first ] takes the nesting from two
// to one and the second to zero, and only then does the comma count. An opener that is never
// closed keeps the rest of the text in one token.
TEST(Tokenize, KeepsQuotedAndBracketedPartsTogether) {
    const TokenizeCase cases[] = {
        {"a, b ,,c", {"a", "b", "c"}},
        {"f(x,y),g", {"f(x,y)", "g"}},
        {"a[b[c]d]e,f", {"a[b[c]d]e", "f"}},
        {"'x,y',z", {"'x,y'", "z"}},
        {"a(b,c", {"a(b,c"}},
        {"g(a(b,c),d),e", {"g(a(b,c),d)", "e"}},
        // Any closer ends any opener.
        {"a[b),c", {"a[b)", "c"}},
        {"'a,b", {"'a,b"}},
        {" x = 'p, q' , y = [1, 2] ", {"x = 'p, q'", "y = [1, 2]"}},
        {",,", {}},
        {"a,b,", {"a", "b"}},
        {"", {}},
        {" \t , \t", {}},
    };
    for (const TokenizeCase& c : cases) {
        EXPECT_EQ(util::Tokenize(c.text, ",", "''[]()"), c.expected) << "text: " << c.text;
    }
}

// Each character of the separator string splits on its own, and brackets are ordinary text here.
TEST(Tokenize, WithoutPairsSplitsAtEverySeparator) {
    EXPECT_EQ(util::Tokenize("f(x,y);g", ",;", std::string()), (Tokens{"f(x", "y)", "g"}));
    EXPECT_EQ(util::Tokenize(" a\t|b ,c|", ",|"), (Tokens{"a", "b", "c"}));
}

TEST(Tokenize, StringLiteralPairsAreNotTakenForTrimFlag) {
    // Each call must reach the pairs form: the bool form would split inside the brackets.
    EXPECT_EQ(util::Tokenize("f(x,y), g", ",", "''[]()"), (Tokens{"f(x,y)", "g"}));
    // A pointer converts to bool by a standard conversion, which overload resolution prefers to
    // building a std::string. With just those two forms to choose from, this call would take the
    // bool one.
    const char* pairs = "()";
    EXPECT_EQ(util::Tokenize("f(x,y), g", ",", pairs), (Tokens{"f(x,y)", "g"}));
    const std::string pairString = "()";
    EXPECT_EQ(util::Tokenize("f(x,y), g", ",", pairString), (Tokens{"f(x,y)", "g"}));
}

TEST(Tokenize, UntrimmedFormKeepsBlanksButDropsEmptyTokens) {
    // Without trimming, the single blank between the last two commas is a token. With trimming it
    // becomes empty and is dropped.
    EXPECT_EQ(util::Tokenize(" a ,, b\t, ,", ",", false), (Tokens{" a ", " b\t", " "}));
    EXPECT_EQ(util::Tokenize(" a ,, b\t, ,", ",", true), (Tokens{"a", "b"}));
}

TEST(Tokenize, TokenizeExKeepsBracketsTogetherByDefault) {
    EXPECT_EQ(util::TokenizeEx("move(1, 2), 'a,b', wait[3,4]", ","),
              (Tokens{"move(1, 2)", "'a,b'", "wait[3,4]"}));
    // An empty pairs string switches the default protection off.
    EXPECT_EQ(util::TokenizeEx("f(x,y)", ",", ""), (Tokens{"f(x", "y)"}));
}

TEST(Join, PutsSeparatorBetweenItemsOnly) {
    EXPECT_EQ(util::Join({}, ", "), "");
    EXPECT_EQ(util::Join({"a"}, ", "), "a");
    // Empty items keep their place and separator, so Tokenize, which drops them, does not undo
    // Join.
    EXPECT_EQ(util::Join({"a", "", "c"}, ", "), "a, , c");
}

struct EnclosedCase {
    std::string text;
    std::string outer;
    std::string inner;
};

// Text after the last closer is dropped, as in a[b]tail. Nothing is split, and inner is empty,
// when the opener is the first character, when either bracket is missing or when the closer comes
// first.
TEST(SplitEnclosed, SplitsAtFirstOpenAndLastClose) {
    const EnclosedCase cases[] = {
        {"quad[inout]", "quad", "inout"},
        {"[x]", "[x]", ""},
        {"plain", "plain", ""},
        {"a[b", "a[b", ""},
        {"a]b[c", "a]b[c", ""},
        {"a[b]tail", "a", "b"},
        {"a[b]c]", "a", "b]c"},
        {"a[]", "a", ""},
        {"chair [ 2 ]", "chair ", " 2 "},
        {"", "", ""},
    };
    for (const EnclosedCase& c : cases) {
        // The stale values show that both outputs are overwritten even when nothing is split.
        std::string outer = "stale", inner = "stale";
        util::SplitEnclosed(c.text, outer, inner, '[', ']');
        EXPECT_EQ(outer, c.outer) << "text: " << c.text;
        EXPECT_EQ(inner, c.inner) << "text: " << c.text;
    }
}

TEST(SplitEnclosed, AllowsTextToBeAnOutput) {
    std::string text = "ease(in)";
    std::string inner;
    // Storing one part must not destroy the text before the other part has been taken from it, so
    // each output takes a turn at being the input.
    util::SplitEnclosed(text, text, inner, '(', ')');
    EXPECT_EQ(text, "ease");
    EXPECT_EQ(inner, "in");

    std::string outer;
    text = "ease(in)";
    util::SplitEnclosed(text, outer, text, '(', ')');
    EXPECT_EQ(outer, "ease");
    EXPECT_EQ(text, "in");
}

TEST(Trim, RemovesBlanksAndTabsOnly) {
    EXPECT_EQ(util::TrimLeft(" \t a b \t"), "a b \t");
    EXPECT_EQ(util::TrimRight(" \t a b \t"), " \t a b");
    EXPECT_EQ(util::Trim(" \t a b \t"), "a b");
    EXPECT_EQ(util::Trim("\na\r"), "\na\r");
    for (const char* empty : {"", "   ", "\t \t"}) {
        EXPECT_EQ(util::TrimLeft(empty), "");
        EXPECT_EQ(util::TrimRight(empty), "");
        EXPECT_EQ(util::Trim(empty), "");
    }
}

TEST(CaseConversion, ChangesAsciiLettersOfTextsOfAnyLength) {
    // The characters @ [ ` { lie directly beside the ASCII letter ranges, so a range check that is
    // off by one would change them. Letters outside ASCII stay as they are.
    EXPECT_EQ(util::ToLower("Hello WORLD @[`{ \xC3\x84"), "hello world @[`{ \xC3\x84");
    EXPECT_EQ(util::ToUpperWide(u"Hello world @[`{ \u00E4\u0436"), u"HELLO WORLD @[`{ \u00E4\u0436");

    std::string narrow;
    std::u16string wide;
    for (int i = 0; i < 3000; ++i) {
        narrow += "AbZ";
        wide += u"aBz";
    }
    const std::string lower = util::ToLower(narrow);
    ASSERT_EQ(lower.size(), narrow.size());
    EXPECT_EQ(lower.find_first_not_of("abz"), std::string::npos);
    const std::u16string upper = util::ToUpperWide(wide);
    ASSERT_EQ(upper.size(), wide.size());
    EXPECT_EQ(upper.find_first_not_of(u"ABZ"), std::u16string::npos);
}

}  // namespace
