#pragma once
// Conversion between the UTF-8 of keys, files and scripts and the UTF-16 ("wide") text that
// is displayed and typed.
//
// Both directions stop at the first zero unit: callers hand over texts that came from C
// strings and rely on getting the C-string result back.
// Malformed input never fails: each broken piece becomes U+FFFD (the replacement
// character). Every call works on its own buffers, so any thread may convert at any time.

#include <string>

namespace base {

// Bad lead bytes, bad or missing continuation bytes, overlong forms, encoded surrogates
// and values above U+10FFFF each give one U+FFFD (one per maximal ill-formed piece).
// Code points above U+FFFF become surrogate pairs.
std::u16string Utf8ToWide(const std::string& text);

// Surrogate pairs become 4-byte sequences; an unpaired surrogate becomes EF BF BD.
std::string WideToUtf8(const std::u16string& text);

}  // namespace base
