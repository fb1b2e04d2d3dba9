#pragma once
// Splitting, joining, trimming and case conversion of texts.

#include <string>
#include <vector>

namespace util {

// Splits the text at any of the separator characters. Tokens are trimmed of blanks and
// tabs, and empty tokens are dropped.
//
// `pairs` is read two characters at a time: two equal characters make a quote ("''"), two
// different ones an opener and a closer ("[]"). A separator inside a quoted part or inside
// brackets does not split; brackets nest, and any closer ends any opener. Quote and
// bracket characters stay in the tokens.
// Tokenize("f(x,y), g", ",", "''[]()") gives "f(x,y)" and "g".
std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  const std::string& pairs);
// Keeps a string literal for the pairs from turning into the bool overload below.
std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  const char* pairs);
// No pairs; with trim off the tokens keep their blanks (empty tokens are still dropped).
std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  bool trim = true);

// Tokenize with the pairs that keep quoted parts and bracketed arguments together.
std::vector<std::string> TokenizeEx(const std::string& text, const std::string& separators,
                                    const std::string& pairs = "''[]()");

// The items with the separator between each two.
std::string Join(const std::vector<std::string>& items, const std::string& separator);

// Splits "outer[inner]" at the first `open` and the last `close` character. When there is
// no open character, it stands first, or no close character follows it, outer is the whole
// text and inner is empty. What follows the close character is dropped; nothing is trimmed.
void SplitEnclosed(const std::string& text, std::string& outer, std::string& inner, char open,
                   char close);

// Blanks and tabs only.
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
std::string Trim(const std::string& text);

// ASCII letters only; other bytes and units are unchanged.
std::string ToLower(const std::string& text);
std::u16string ToUpperWide(const std::u16string& text);

}  // namespace util
