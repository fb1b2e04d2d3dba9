/*
 * Searches backwards for a permitted line end and decides single positions for the Latin and
 * Russian rules. Both consult NextToBlank, whose empty answer hands the decision back to their own
 * hyphen, full stop, letter and digit tests; the first test that matches wins, so their order
 * matters.
 */
#include "engine/text/linebreak/line_break_rule.h"

#include "engine/text/linebreak/char_class.h"

namespace lang {

namespace {

bool IsHyphen(char16_t c) { return c == u'-' || c == 0x2013; }  // hyphen-minus, en dash

bool IsSentenceMark(char16_t c) { return c == u'!' || c == u'?' || c == u'.'; }

}  // namespace

int32_t RuleData::FindBreak(const std::u16string& text, int32_t low, int32_t high) const {
    for (int32_t i = high; i > low; --i) {
        if (CanBreakAt(text, i)) return i;
    }
    // Returning high forces a break inside an unbreakable run, so an overlong word still gets
    // split.
    return high;
}

char16_t RuleData::UnitAt(const std::u16string& text, int32_t index) {
    return (index >= 0 && static_cast<size_t>(index) < text.size()) ? text[index] : u'\0';
}

std::optional<bool> RuleData::NextToBlank(const std::u16string& text, int32_t index) {
    const char16_t c = UnitAt(text, index);
    const char16_t p = UnitAt(text, index - 1);
    if (p != u' ' && c != u' ') return std::nullopt;
    // In "Hi !" this refuses both index 2, the blank before the mark, and index 3, the mark
    // itself.
    if (IsSentenceMark(c) || IsSentenceMark(UnitAt(text, index + 1))) return false;
    if (c == u' ') return true;
    return std::nullopt;
}

bool Rule_GenericLatin::CanBreakAt(const std::u16string& text, int32_t index) const {
    if (index <= 0) return true;
    const char16_t c = UnitAt(text, index);
    const char16_t p = UnitAt(text, index - 1);
    // Tested before the next line so that a break between two adjacent hyphens is allowed.
    if (IsHyphen(p)) return true;
    if (IsHyphen(c)) return false;
    if (const std::optional<bool> blank = NextToBlank(text, index)) return *blank;
    if (p == u'.' && c == u'.') return false;
    if (IsAsciiDigit(c) && IsAsciiDigit(p)) return false;
    if (IsAsciiLetter(c) && IsAsciiLetter(p)) return false;
    return true;
}

bool Rule_GenericRussian::CanBreakAt(const std::u16string& text, int32_t index) const {
    if (index <= 0) return true;
    const char16_t c = UnitAt(text, index);
    const char16_t p = UnitAt(text, index - 1);
    // Blanks come before hyphens here, so "- !" cannot break at its blank, whereas the Latin rule
    // allows it.
    if (const std::optional<bool> blank = NextToBlank(text, index)) return *blank;
    if (p == u'.' && c == u'.') return false;
    if (IsHyphen(p)) return true;
    if (IsHyphen(c)) return false;
    if (IsLetter(c) && IsLetter(p)) return false;
    if (IsDigit(c) && IsDigit(p)) return false;
    return true;
}

}  // namespace lang
