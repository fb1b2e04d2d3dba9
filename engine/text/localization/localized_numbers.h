#pragma once
// Numbers written the way the current language groups digits.

#include <cstdint>
#include <string>

namespace util {

// The value with its digits grouped by three; the separator follows the current language
// (lang::GetCurrentLanguageIndex): '.' for dutch, german, italian, portuguese and spanish,
// a blank for french, polish, swedish and russian, ',' for every other language.
// 12345 is "12 345" in french and "12.345" in german.
std::string FormatNumberLocalized(int32_t value);

}  // namespace util
