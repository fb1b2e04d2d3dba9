/*
 * Runs texts through the swear filter with rules taken from small Lua files. Load writes the rules
 * to a file and gives its path to the filter, and Filter returns the rewritten text. The tests
 * compare that text, or look at the rules and log lines a load leaves behind.
 */
#include "engine/text/localization/swear.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

// A filter loaded from a word file written for the test.
class SwearFilter : public ::testing::Test {
protected:
    bool Load(const std::string& lua) { return m_filter.Load(m_dir.Write("swear.lua", lua)); }

    // With final false, a last word with no space behind it stays as typed.
    std::u16string Filter(const std::u16string& text, bool final = true) const {
        std::u16string result;
        m_filter.Filter(text, result, final);
        return result;
    }

    TempDir m_dir;
    lang::Swear m_filter;
    LogCapture m_log;
};

TEST_F(SwearFilter, ReplacesWholeWordsAndTheirPlurals) {
    // Without To the replacement is "-". The "?" stands for one character, so 'b?g' takes big and
    // bug, and bags through its plural. A word runs up to the space, which is why "bad," does not
    // match.
    ASSERT_TRUE(Load("Swear = { { From = { 'bad', 'b?g' } } }"));
    struct Case {
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {u"so bad day", u"so - day"},
        {u"so bads day", u"so - day"},
        {u"SO BAD DAY", u"SO - DAY"},
        {u"bad bad", u"- -"},
        {u"big bug bags", u"- - -"},
        {u"so badly day", u"so badly day"},
        {u"so bad, day", u"so bad, day"},
        {u"sobad", u"sobad"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Filter(c.text), c.expected);
}

TEST_F(SwearFilter, LeavesTheWordBeingTypedAlone) {
    ASSERT_TRUE(Load("Swear = { { From = 'bad', To = '***' } }"));
    EXPECT_EQ(Filter(u"so bad", false), u"so bad");
    EXPECT_EQ(Filter(u"so bad", true), u"so ***");
    EXPECT_EQ(Filter(u"so bad day", false), u"so *** day");
}

TEST_F(SwearFilter, NeverReplacesOneCharacterWords) {
    ASSERT_TRUE(Load("Swear = { { From = { 'x', 'xs' } } }"));
    EXPECT_EQ(Filter(u"a x b"), u"a x b");
    EXPECT_EQ(Filter(u"a xs b"), u"a - b");
}

TEST_F(SwearFilter, ReplacesSubstringsWhereverTheyOccur) {
    // A rule's position decides how From matches: whole words in the first rule, substrings in the
    // second, so "badly" becomes "*ly".
    ASSERT_TRUE(Load("Swear = {\n"
                     "  { From = 'unused', FromSubstr = { 'dang' }, To = '-' },\n"
                     "  { From = { 'b?d' }, To = '*' },\n"
                     "  { From = { 'hat' }, To = 'HAT' },\n"  // a third rule has no effect
                     "}"));
    EXPECT_EQ(Filter(u"DANGdang bed badly hat"), u"-- * *ly hat");
    EXPECT_EQ(m_filter.GetRules().size(), 3u);
}

TEST_F(SwearFilter, SkipsEmptyWordsAndDropsRulesWithoutWords) {
    ASSERT_TRUE(Load("Swear = {\n"
                     "  { From = '', FromSubstr = 'zzz' },\n"  // dropped: rule 2 becomes the first
                     "  { From = { '', 'bad', 7 } },\n"
                     "  { From = 'mean', To = '!' },\n"
                     "  'not a rule',\n"
                     "}"));
    // The first entry goes although it has a FromSubstr, and so does the plain string. 'mean' is
    // thus the second rule and matches inside "meanie".
    ASSERT_EQ(m_filter.GetRules().size(), 2u);
    EXPECT_EQ(m_filter.GetRules()[0].From, std::vector<std::u16string>{u"bad"});
    EXPECT_EQ(Filter(u"bad meanie zzz"), u"- !ie zzz");
}

TEST_F(SwearFilter, WithoutAWordFileEveryTextPasses) {
    const std::string missing = m_dir.File("none.lua");
    EXPECT_FALSE(m_filter.Load(missing));
    EXPECT_TRUE(m_log.Contains("Unable to load swear words " + missing + "!"));
    EXPECT_EQ(Filter(u"so bad day"), u"so bad day");

    m_log.Clear();
    // The outer brace is not closed, so the file does not parse and no rules remain.
    EXPECT_FALSE(Load("Swear = { { From = 'bad' }"));
    EXPECT_TRUE(m_log.Contains("Unable to load swear words"));
    EXPECT_TRUE(m_filter.GetRules().empty());

    // A valid file without a Swear table loads, with nothing to filter.
    EXPECT_TRUE(Load("Words = { { From = 'bad' } }"));
    EXPECT_EQ(Filter(u"so bad day"), u"so bad day");
}

TEST_F(SwearFilter, ReplacementsThatKeepMatchingDoNotHang) {
    // A whole-word replacement holding the word itself is not filtered again.
    ASSERT_TRUE(Load("Swear = { { From = 'bad', To = 'so bad' } }"));
    EXPECT_EQ(Filter(u"bad day"), u"so bad day");

    // A pattern found inside its own replacement is dropped when the file is read.
    ASSERT_TRUE(Load("Swear = { { From = 'x', FromSubstr = { 'ab', 'cd' }, To = '[ab]' } }"));
    EXPECT_TRUE(m_log.Contains("Swear word pattern ab matches its own replacement [ab]"));
    // Only 'ab' was dropped; 'cd' still works, and the "ab" it brings in stays.
    EXPECT_EQ(Filter(u"ab cd"), u"ab [ab]");

    // A pattern that rebuilds itself with its neighbours is stopped after a bounded number
    // of replacements.
    m_log.Clear();
    // 'bbaa' does not hold 'ab', so loading accepts it. But "aab" becomes "abbaa", where the
    // leading "a" forms a new match, and so on.
    ASSERT_TRUE(Load("Swear = { { From = 'x' }, { From = 'ab', To = 'bbaa' } }"));
    Filter(u"aab");
    EXPECT_TRUE(m_log.Contains("Swear word pattern keeps matching its own replacements: ab"));
}

}  // namespace
