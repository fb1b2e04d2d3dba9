#pragma once
// Display texts built on the string tables of the current language (lang::StrMan). When a
// key has no text, the key itself (or the caller's fallback) is shown, so an untranslated
// key stays visible on screen. Keys and parameters are UTF-8; the results are UTF-16.

#include <string>
#include <vector>

// Empty for an empty key; else the key's text, else the fallback, else the key itself.
std::u16string LocalizeW(const std::string& key, const std::string& fallback);

// The key's text (the key itself when it has none) with its first "%PARAM%" replaced by the
// parameter as it stands.
std::u16string LocalizeWithParam(const std::string& key, const std::string& parameter);

// The key's text with its "%PARAM%" markers replaced in order by the parameters, each
// translated when it is itself a key. Stops at an empty parameter or when no marker is left.
// A key without a text comes back as the key itself, nothing replaced.
std::u16string LocalizeWithParams(const std::string& key, const std::vector<std::string>& parameters);
