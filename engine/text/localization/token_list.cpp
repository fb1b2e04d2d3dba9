/*
 * Keeps a list of tokens with their texts and replaces them in a source string, ignoring ASCII
 * case. AddToken translates through StrMan and hands over to SetToken, which stores the finished
 * token and text; Apply then runs ReplaceAllNoCase once for each entry.
 */
#include "engine/text/localization/token_list.h"

#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"
#include "engine/text/localization/strman.h"

namespace util {

namespace {

constexpr char16_t kHighlightMark = 0x00A3;
constexpr size_t kReservedTokens = 10;

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The first position at or after `from` where the token occurs, or npos.
size_t FindNoCase(const std::u16string& text, const std::u16string& token, size_t from) {
    if (text.size() < token.size()) return std::u16string::npos;
    for (size_t at = from; at + token.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < token.size() && UpperAscii(text[at + i]) == UpperAscii(token[i])) ++i;
        if (i == token.size()) return at;
    }
    return std::u16string::npos;
}

}  // namespace

TokenList::TokenList(std::u16string prefix, std::u16string suffix)
    : m_prefix(std::move(prefix)), m_suffix(std::move(suffix)) {
    m_entries.reserve(kReservedTokens);
}

void TokenList::AddToken(const std::string& key, const std::string& textKey, bool highlight) {
    std::u16string text;
    // Translated now and stored, so a later language change does not reach the list until the
    // token is added again. A text key without a translation is shown as itself.
    if (!textKey.empty()) text = lang::StrMan::Instance().Get(textKey, Utf8ToWide(textKey));
    SetToken(Utf8ToWide(key), text, highlight);
}

void TokenList::SetToken(const std::u16string& key, const std::u16string& text, bool highlight) {
    // Upper-casing the key lets "Name" and "NAME" share one entry, so the second call updates the
    // text instead of adding a duplicate.
    const std::u16string token = m_prefix + ToUpperWide(key) + m_suffix;
    const std::u16string shown = highlight ? kHighlightMark + text + kHighlightMark : text;
    for (Entry& entry : m_entries) {
        if (entry.token == token) {
            entry.text = shown;
            return;
        }
    }
    m_entries.push_back({token, shown});
}

void TokenList::Apply(const std::u16string& source, std::u16string& result) const {
    result = source;
    // Entries run in the order they were added, each over the previous result, so a token inside
    // an inserted text is replaced too if its entry comes later.
    for (const Entry& entry : m_entries) ReplaceAllNoCase(result, entry.token, entry.text);
}

int32_t ReplaceAllNoCase(std::u16string& target, const std::u16string& token,
                         const std::u16string& replacement) {
    // An empty token would match at every position. The answer -1 means no search was made, while
    // 0 means nothing was found.
    if (token.empty() || token == replacement) return -1;
    int32_t count = 0;
    size_t at = FindNoCase(target, token, 0);
    while (at != std::u16string::npos) {
        target.replace(at, token.size(), replacement);
        ++count;
        // The search goes on behind the inserted text, so a replacement containing its own token
        // still ends: "a" to "aa" turns "ab" into "aab" and continues at 2.
        at = FindNoCase(target, token, at + replacement.size());
    }
    return count;
}

}  // namespace util
