#pragma once
// Character classes of UTF-16 units from our own tables, so they do not depend on the C
// locale (whose default knows ASCII only).

namespace lang {

bool IsAsciiLetter(char16_t c);
bool IsAsciiDigit(char16_t c);

// Letters of the Latin, Greek and Cyrillic scripts, accented and extended forms included
// (fullwidth Latin too). Other scripts have no letters here.
bool IsLetter(char16_t c);
// Decimal digits: ASCII, Arabic-Indic, extended Arabic-Indic and fullwidth.
bool IsDigit(char16_t c);

}  // namespace lang
