#pragma once
// lang::Swear: the word filter over texts that players type (profile names and other text
// entry). Its rules come from "scripts/swear.lua", which defines the global list "Swear":
//
//   Swear = {
//       { From = { "word", ... }, FromSubstr = { "part", ... }, To = "-" },  -- rule 1
//       { From = { "part", ... }, To = "*" },                                 -- rule 2
//   }
//
// "From" and "FromSubstr" may also be a single string; "To" defaults to "-". A rule whose
// From is empty is dropped. Only the first two rules act: rule 1 replaces whole words of
// its From (a word is the text between blanks; a trailing "s" is allowed) and then every
// occurrence of its FromSubstr; rule 2 replaces every occurrence of its From. Units match
// when equal after lower-casing ASCII letters, or when the pattern has "?" (any one unit).

#include <string>
#include <vector>

namespace lang {

class Swear {
public:
    static constexpr const char* kFileName = "scripts/swear.lua";

    struct Rule {
        std::vector<std::u16string> From;
        std::vector<std::u16string> FromSubstr;
        std::u16string To;
    };

    // The process-wide filter; the first call reads kFileName.
    static Swear& Instance();

    // The process uses Instance(); tests may build filters of their own (without rules).
    Swear() = default;
    Swear(const Swear&) = delete;
    Swear& operator=(const Swear&) = delete;

    // Replaces the rules with those of the file. False (logged, no rules) when it cannot be
    // read or run. A substring pattern that matches inside its own replacement would be
    // replaced forever; it is dropped with a log line.
    bool Load(const std::string& file);

    // result = text with the replacements made. While final is false the text is still
    // being typed: its last word (after the last blank) is left alone.
    void Filter(const std::u16string& text, std::u16string& result, bool final) const;

    const std::vector<Rule>& GetRules() const { return m_rules; }

private:
    std::vector<Rule> m_rules;
};

}  // namespace lang
