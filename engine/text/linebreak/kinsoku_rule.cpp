#include <algorithm>
#include <iterator>

#include "engine/text/linebreak/char_class.h"
#include "engine/text/linebreak/line_break_rule.h"

namespace lang {

namespace {

// Never at the start of a line: closing brackets and quotes, small kana, iteration and
// prolonged-sound marks, hyphens, wave dash, question and exclamation marks, middle dot,
// colon, semicolon, full stops.
constexpr char16_t kNotAtStart[] = {
    0x002C, 0x0029, 0x005D, 0xFF5D, 0x3001, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3019,
    0x3017, 0x301F, 0x2019, 0x201D, 0xFF60, 0x00BB, 0x30FD, 0x30FE, 0x30FC, 0x30A1, 0x30A3, 0x30A5,
    0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x3041, 0x3043, 0x3045,
    0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x31F0, 0x31F1, 0x31F2,
    0x31F3, 0x31F4, 0x31F5, 0x31F6, 0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB, 0x31FC, 0x31FD, 0x31FE,
    0x31FF, 0x3005, 0x303B, 0x2010, 0x30A0, 0x2013, 0x301C, 0x003F, 0x0021, 0x203C, 0x2047, 0x2048,
    0x2049, 0x30FB, 0x003A, 0x003B, 0x3002, 0x002E,
};

// Never at the end of a line: opening brackets and quotes.
constexpr char16_t kNotAtEnd[] = {
    0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3018, 0x3016, 0x301D,
    0x2018, 0x201C, 0xFF5F, 0x00AB,
};

// Never split from each other: em dash, ellipsis, two-dot leader, vertical kana repeat marks.
constexpr char16_t kInseparable[] = {0x2014, 0x2026, 0x2025, 0x3033, 0x3034, 0x3035};

template <size_t N>
bool InTable(const char16_t (&table)[N], char16_t c) {
    return std::find(std::begin(table), std::end(table), c) != std::end(table);
}

bool IsIdeograph(char16_t c) { return c >= 0x4E00 && c <= 0x9FBF; }
bool IsKatakana(char16_t c) { return c >= 0x30A0 && c <= 0x30FF; }
bool IsHiragana(char16_t c) { return c >= 0x3040 && c <= 0x309F; }

}  // namespace

Rule_KinsokuShori::Rule_KinsokuShori() : m_exceptionWords{u"\u306D\u308B"} {}

bool Rule_KinsokuShori::CanBreakAt(const std::u16string& text, int32_t index) const {
    const char16_t c = UnitAt(text, index);
    const char16_t p = UnitAt(text, index - 1);
    if (InTable(kNotAtStart, c)) return false;
    if (index <= 0) return true;
    if (InTable(kNotAtEnd, p)) return false;
    if (InTable(kInseparable, c) && InTable(kInseparable, p)) return false;
    if (IsAsciiDigit(c) || IsAsciiDigit(p)) return false;
    if (IsIdeograph(c) && IsIdeograph(p)) return false;
    if (IsKatakana(c) && IsKatakana(p)) return false;
    if (IsHiragana(c) && IsHiragana(p)) return false;
    if (!IsIdeograph(p)) return true;
    for (const std::u16string& word : m_exceptionWords) {
        if (text.compare(index, word.size(), word) == 0) return false;
    }
    return true;
}

}  // namespace lang
