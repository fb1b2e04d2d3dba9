/*
 * Checks how a token list swaps delimited names for texts and what ReplaceAllNoCase returns.
 * SetToken takes a text as it stands, while AddToken looks it up in the process-wide string
 * manager, so that test loads a table and clears it afterwards.
 */
#include "engine/text/localization/token_list.h"

#include <gtest/gtest.h>

#include "engine/text/localization/strman.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/table_writer.h"

namespace {

std::u16string Apply(const util::TokenList& tokens, const std::u16string& source) {
    std::u16string result;
    tokens.Apply(source, result);
    return result;
}

TEST(TokenList, ReplacesTokensWithoutRegardToCase) {
    util::TokenList tokens(u"%", u"%");
    tokens.SetToken(u"item", u"Hat");
    EXPECT_EQ(Apply(tokens, u"Buy %Item% or %ITEM%!"), u"Buy Hat or Hat!");
    EXPECT_EQ(Apply(tokens, u"%ITE"), u"%ITE");
    EXPECT_EQ(Apply(tokens, u"%ITEMS%"), u"%ITEMS%");
}

TEST(TokenList, TextThatHoldsItsOwnTokenIsNotExpandedAgain) {
    util::TokenList tokens(u"%", u"%");
    tokens.SetToken(u"item", u"%ITEM% and %item%");
    EXPECT_EQ(Apply(tokens, u"a %item% b %Item%"), u"a %ITEM% and %item% b %ITEM% and %item%");
}

TEST(TokenList, SettingATokenAgainReplacesItsTextAndHighlightWrapsIt) {
    util::TokenList tokens(u"[", u"]");
    tokens.SetToken(u"name", u"Ann");
    tokens.SetToken(u"NAME", u"Bob", true);
    EXPECT_EQ(Apply(tokens, u"Hi [name]"), u"Hi \u00A3Bob\u00A3");
}

TEST(TokenList, TokensApplyInTheOrderTheyWereAdded) {
    util::TokenList first(u"%", u"%");
    first.SetToken(u"a", u"%B%");
    first.SetToken(u"b", u"x");
    // Token a goes first and leaves "%B%", which b then turns into "x". In the second list b has
    // already had its turn, so "%B%" stays.
    EXPECT_EQ(Apply(first, u"%A%"), u"x");

    util::TokenList second(u"%", u"%");
    second.SetToken(u"b", u"x");
    second.SetToken(u"a", u"%B%");
    EXPECT_EQ(Apply(second, u"%A%"), u"%B%");
}

TEST(TokenList, AddTokenTakesTheTextOfAKeyOrTheKeyItself) {
    testsupport::TempDir dir;
    bcolpack::TableWriter table;
    table.AddRecord(u"stage_2", u"Stage Two");
    ASSERT_TRUE(lang::StrMan::Instance().SetLanguage(dir.Write("english.bin", table.GetBytes()), true));

    util::TokenList tokens(u"%", u"%");
    tokens.AddToken("level", "STAGE_2");
    tokens.AddToken("where", "the market");
    tokens.AddToken("gone", "");
    EXPECT_EQ(Apply(tokens, u"%LEVEL% at %where%%gone%."), u"Stage Two at the market.");
    lang::StrMan::Instance().Clear();
}

TEST(ReplaceAllNoCase, CountsReplacementsAndRefusesUselessTokens) {
    std::u16string text = u"aXa xa XA";
    // The search goes on behind the inserted text; otherwise "xaxa" would match again without end.
    EXPECT_EQ(util::ReplaceAllNoCase(text, u"xa", u"xaxa"), 3);
    EXPECT_EQ(text, u"axaxa xaxa xaxa");

    std::u16string unchanged = u"abc";
    EXPECT_EQ(util::ReplaceAllNoCase(unchanged, u"", u"x"), -1);
    // Replacing a token by itself is refused with -1, unlike a token that is not found, which
    // gives 0.
    EXPECT_EQ(util::ReplaceAllNoCase(unchanged, u"b", u"b"), -1);
    EXPECT_EQ(util::ReplaceAllNoCase(unchanged, u"z", u"y"), 0);
    EXPECT_EQ(unchanged, u"abc");
}

}  // namespace
