#include "engine/text/linebreak/line_break_rule.h"

#include <gtest/gtest.h>

#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/language_list.h"

namespace {

constexpr char16_t kMark = u'|';

// The text with a mark at every position inside it where the rule allows a break. Samples
// are written that way and the marks taken out to get the text.
std::u16string MarkBreaks(const lang::RuleData& rule, const std::u16string& text) {
    std::u16string marked;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && rule.CanBreakAt(text, static_cast<int32_t>(i))) marked += kMark;
        marked += text[i];
    }
    return marked;
}

void ExpectBreaks(const lang::RuleData& rule, std::initializer_list<std::u16string> samples) {
    for (const std::u16string& marked : samples) {
        std::u16string text;
        for (char16_t c : marked)
            if (c != kMark) text += c;
        EXPECT_EQ(MarkBreaks(rule, text), marked);
    }
}

TEST(LineBreakRule, LatinKeepsAsciiWordsNumbersAndMarksTogether) {
    ExpectBreaks(lang::Rule_GenericLatin(), {
        u"well-|known",
        u"x\u2013|y",
        u"Wait !| |Now",
        u"Hi| |there",
        u"Why ?",
        u"3|.|14",
        u"Wait|...",
        u"caf|\u00E9",
        u"\u0434|\u0430| |\u043D|\u0435|\u0442",  // Cyrillic letters are not letters here
    });
}

TEST(LineBreakRule, RussianKeepsCyrillicWordsTogether) {
    ExpectBreaks(lang::Rule_GenericRussian(), {
        u"\u041F\u0440\u0438\u0432\u0435\u0442|,| |\u043C\u0438\u0440",  // Privet, mir
        u"\u0447\u0451\u0440\u043D\u043E-|\u0431\u0435\u043B\u044B\u0439",     // chyorno-belyi
        u"\u0416\u0434\u0438 !| |\u0414\u0430",
        u"2024| \u0433|.",  // no break before a letter that a "." follows
        u"\uFF11\uFF12",
        u"\u03BA\u03B1\u03BB\u03AC",
        u"caf\u00E9",
        u"\u0432\u043E\u0442|...",
    });
}

TEST(LineBreakRule, KinsokuFollowsTheJapaneseRules) {
    ExpectBreaks(lang::Rule_KinsokuShori(), {
        u"\u3067\u3059\u3002",               // desu + full stop: no break before the stop
        u"\u30B1\u30FC\u30AD",               // ke-ki: no break before the prolonged-sound mark
        u"\u300C\u306F\u3044\u300D",         // quoted hai: not after the opener nor before the closer
        u"\u2026\u2026",                     // two ellipses stay together
        u"\u6F22\u5B57",                     // two kanji
        u"\u30AB\u30BF\u30AB\u30CA",         // a run of katakana
        u"\u65E5\u672C|\u306B\u3044\u308B",  // kanji, then hiragana
        u"\u306E|\u672C",                    // hiragana, then kanji
        u"\u30AB\u30BF|\u672C",              // katakana, then kanji
        u"\u672C\u306D\u308B",               // kanji before "neru"
        u"\u7B2C3\u7AE0",                    // a digit holds to both sides
        u"(a",                               // an opening bracket never ends a line
    });
}

// Counts the questions FindBreak asks.
class CountingRule : public lang::RuleData {
public:
    bool CanBreakAt(const std::u16string&, int32_t index) const override {
        ++m_calls;
        return index == m_allowed;
    }
    int32_t m_allowed = -1;
    mutable int m_calls = 0;
};

TEST(LineBreakRule, FindBreakTakesTheLastAllowedPositionAfterLow) {
    const std::u16string text = u"hello world again";
    const lang::Rule_GenericLatin latin;
    EXPECT_EQ(latin.FindBreak(text, 0, 9), 6);
    EXPECT_EQ(latin.FindBreak(text, 0, 6), 6);
    EXPECT_EQ(latin.FindBreak(text, 6, 9), 9);     // none after low: the proposal stands
    EXPECT_EQ(latin.FindBreak(text, 0, 17), 17);  // the end of the text

    CountingRule counting;
    EXPECT_EQ(counting.FindBreak(text, 4, 4), 4);
    EXPECT_EQ(counting.m_calls, 0);
    counting.m_allowed = 5;
    EXPECT_EQ(counting.FindBreak(text, 5, 8), 8);  // low itself is never a break
    EXPECT_EQ(counting.m_calls, 3);
}

TEST(Rules, ChoosesTheRuleAndTheLanguageIndexByName) {
    struct Case {
        const char* language;
        const char* rule;
        int32_t index;
    } cases[] = {
        {"japanese", "kinsoku", 6}, {"JAPANESE", "kinsoku", 6}, {"Russian", "russian", 12},
        {"japanese_x", "latin", 6}, {"english", "latin", 0},    {"French_Canada", "latin", 3},
    };
    lang::Rules rules;
    EXPECT_EQ(rules.GetRule(), nullptr);
    for (const Case& c : cases) {
        rules.SetLanguage(c.language);
        const lang::RuleData* rule = rules.GetRule();
        const char* kind = dynamic_cast<const lang::Rule_KinsokuShori*>(rule)     ? "kinsoku"
                           : dynamic_cast<const lang::Rule_GenericRussian*>(rule) ? "russian"
                           : dynamic_cast<const lang::Rule_GenericLatin*>(rule)   ? "latin"
                                                                                  : "none";
        EXPECT_STREQ(kind, c.rule) << c.language;
        EXPECT_EQ(lang::GetCurrentLanguageIndex(), c.index) << c.language;
        EXPECT_EQ(rules.GetLanguage(), c.language);
    }
    lang::SetCurrentLanguageIndex(0);
}

}  // namespace
