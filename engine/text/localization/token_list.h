#pragma once
// util::TokenList: named placeholders such as "%ITEM%" put into display texts. A token is
// the prefix, the key in upper case and the suffix; tokens are found in a text without
// regard to the case of ASCII letters.

#include <cstdint>
#include <string>
#include <vector>

namespace util {

class TokenList {
public:
    // The shop's texts use "%" for both marks.
    TokenList(std::u16string prefix, std::u16string suffix);

    // The token's text is the display text of textKey (textKey itself when the string
    // tables have none; empty for an empty textKey).
    void AddToken(const std::string& key, const std::string& textKey, bool highlight = false);
    // Sets the text of the token made from the key, replacing the text of that exact token
    // or adding it at the end. With highlight the text is wrapped in the highlight mark
    // (U+00A3) of the text markup.
    void SetToken(const std::u16string& key, const std::u16string& text, bool highlight = false);
    // The source with every token replaced, tokens taken in the order they were added.
    void Apply(const std::u16string& source, std::u16string& result) const;

private:
    struct Entry {
        std::u16string token;
        std::u16string text;
    };

    std::u16string m_prefix;
    std::u16string m_suffix;
    std::vector<Entry> m_entries;
};

// Replaces every occurrence of the token in the target, comparing ASCII letters without
// case; the search goes on after each inserted replacement, so a replacement that contains
// the token is not expanded again. The number of replacements, or -1 (target unchanged)
// when the token is empty or equal to the replacement.
int32_t ReplaceAllNoCase(std::u16string& target, const std::u16string& token,
                         const std::u16string& replacement);

}  // namespace util
