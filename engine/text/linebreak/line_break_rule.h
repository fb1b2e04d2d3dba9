#pragma once
// Line-break rules: where a line of text may end. The text layout proposes to end a line
// before a certain character and asks the active rule (lang::Rules) for the nearest
// position at or before it where a break is allowed. Positions are UTF-16 indices; a
// break "at index" ends the line before text[index].

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lang {

class RuleData {
public:
    virtual ~RuleData() = default;

    // The largest i with low < i <= high where CanBreakAt allows a break, or high when
    // there is none.
    virtual int32_t FindBreak(const std::u16string& text, int32_t low, int32_t high) const;
    // Whether a line may end before text[index] (the first character of the next line).
    virtual bool CanBreakAt(const std::u16string& text, int32_t index) const = 0;

protected:
    // text[index], or 0 outside the text.
    static char16_t UnitAt(const std::u16string& text, int32_t index);
    // Breaks next to a blank (before or after index): never before "!", "?" or "." nor
    // when one of them comes right after; always before any other blank. No answer when
    // no blank is involved or the blank comes before a plain character.
    static std::optional<bool> NextToBlank(const std::u16string& text, int32_t index);
};

// Every language but Russian and Japanese: words of ASCII letters and runs of ASCII digits
// hold together, a line may end after a hyphen or en dash but not before one, and "..."
// never splits. Units above U+007F are neither letters nor digits here.
class Rule_GenericLatin : public RuleData {
public:
    bool CanBreakAt(const std::u16string& text, int32_t index) const override;
};

// Russian: as the Latin rule, but words of any Latin, Greek or Cyrillic letters and runs
// of digits hold together.
class Rule_GenericRussian : public RuleData {
public:
    bool CanBreakAt(const std::u16string& text, int32_t index) const override;
};

// Japanese (kinsoku shori): closing brackets, small kana, prolonged-sound marks and
// sentence marks never start a line; opening brackets never end one; runs of kanji, of
// hiragana and of katakana, digits and a few paired marks hold together.
class Rule_KinsokuShori : public RuleData {
public:
    Rule_KinsokuShori();
    bool CanBreakAt(const std::u16string& text, int32_t index) const override;

private:
    // Kana that may not be split from the kanji before them.
    std::vector<std::u16string> m_exceptionWords;
};

}  // namespace lang
