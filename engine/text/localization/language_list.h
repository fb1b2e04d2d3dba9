#pragma once
// The fixed list of language names whose positions other parts read (number grouping, the
// language manager), the process-wide index of the current language, and the table path
// of a language name.

#include <cstdint>
#include <string>

namespace lang {

// 19 names. Entries 13 and 14 are the same name, so index 14 is never found.
constexpr int32_t kLanguageCount = 19;
extern const char* const kLanguageNames[kLanguageCount];

// The index of the first name of the list that the name begins with, ignoring case;
// 0 when none ("French_Canada" gives 3).
int32_t LanguageIndexOf(const std::string& name);

// The index of the language last chosen (0 until one is); lang::Rules sets it.
int32_t GetCurrentLanguageIndex();
void SetCurrentLanguageIndex(int32_t index);

// The string-table path for a language name taken from outside the program (the save
// file's header, the configuration): a plain name gives "localization/" + name + ".bin"; a
// name holding "/", "\" or "." is itself the path, accepted only when it stays inside the
// data (relative, no ".." part, no drive). False, with a warning, for an empty name or a
// path that would leave the data; the caller then takes the default language.
bool GetLanguageTablePath(const std::string& name, std::string& path);

}  // namespace lang
