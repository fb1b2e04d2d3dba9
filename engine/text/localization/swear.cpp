#include "engine/text/localization/swear.h"

#include <cstdint>

#include "engine/core/log/logger.h"
#include "engine/core/script/lua_ref.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/unicode.h"

namespace lang {

namespace {

// A pathological word file can make a substring replacement build a new match with the
// text around it, again and again; a filter call stops such a pattern here.
constexpr int32_t kMaxReplacementsPerPattern = 4096;

char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool UnitsMatch(char16_t textUnit, char16_t patternUnit) {
    return patternUnit == u'?' || LowerAscii(textUnit) == LowerAscii(patternUnit);
}

// The pattern against text[at, at + pattern length); the caller checks the bounds.
bool MatchesAt(const std::u16string& text, size_t at, const std::u16string& pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (!UnitsMatch(text[at + i], pattern[i])) return false;
    }
    return true;
}

size_t FindPattern(const std::u16string& text, const std::u16string& pattern) {
    for (size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        if (MatchesAt(text, at, pattern)) return at;
    }
    return std::u16string::npos;
}

// text[pos, end) is the word, or the word followed by "s".
bool MatchesWord(const std::u16string& text, size_t pos, size_t end, const std::u16string& word) {
    const size_t length = end - pos;
    if (length == word.size()) return MatchesAt(text, pos, word);
    return length == word.size() + 1 && MatchesAt(text, pos, word) && UnitsMatch(text[end - 1], u's');
}

// The words between blanks that match one of the rule's From. After a replacement the
// search goes on behind the inserted text, so a replacement is never filtered again.
void ReplaceWholeWords(std::u16string& result, const Swear::Rule& rule, bool final) {
    size_t pos = 0;
    while (true) {
        const size_t next = result.find(u' ', pos);
        size_t end = next != std::u16string::npos ? next : (final ? result.size() : pos);
        if (end - pos >= 2) {
            for (const std::u16string& word : rule.From) {
                if (!MatchesWord(result, pos, end, word)) continue;
                result.replace(pos, end - pos, rule.To);
                end = pos + rule.To.size();
                break;
            }
        }
        if (next == std::u16string::npos) break;
        pos = end + 1;
    }
}

// Every occurrence of each pattern in turn, searching from the start after each
// replacement.
void ReplaceSubstrings(std::u16string& result, const std::vector<std::u16string>& patterns,
                       const std::u16string& to) {
    for (const std::u16string& pattern : patterns) {
        int32_t count = 0;
        for (size_t at = FindPattern(result, pattern); at != std::u16string::npos;
             at = FindPattern(result, pattern)) {
            if (++count > kMaxReplacementsPerPattern) {
                LOG_BADDATA << "Swear word pattern keeps matching its own replacements: "
                            << util::WideToUtf8(pattern);
                break;
            }
            result.replace(at, pattern.size(), to);
        }
    }
}

// A string, or the strings of a list; empty strings and other values are skipped.
std::vector<std::u16string> ReadStrings(const script::LuaRef& rule, const char* key) {
    std::vector<std::u16string> strings;
    const script::LuaRef value = script::ScriptHelper::GetSubTable(rule, key);
    if (value.IsString()) {
        const std::string text = script::ScriptHelper::ToString(value, "");
        if (!text.empty()) strings.push_back(util::Utf8ToWide(text));
        return strings;
    }
    if (!value.IsTable()) return strings;
    size_t length = 0;
    {
        script::LuaStackGuard guard(value.GetState());
        value.Push();
        length = lua_objlen(value.GetState(), -1);
    }
    for (size_t i = 1; i <= length; ++i) {
        const script::LuaRef element = script::ScriptHelper::GetTableElement(value, static_cast<int32_t>(i));
        const std::string text = script::ScriptHelper::ToString(element, "");
        if (!text.empty()) strings.push_back(util::Utf8ToWide(text));
    }
    return strings;
}

std::vector<Swear::Rule> ReadRules(lua_State* state) {
    std::vector<Swear::Rule> rules;
    const script::LuaRef list = script::ScriptHelper::GetGlobalTable(state, "Swear");
    if (!list.IsTable()) return rules;
    size_t length = 0;
    {
        script::LuaStackGuard guard(state);
        list.Push();
        length = lua_objlen(state, -1);
    }
    for (size_t i = 1; i <= length; ++i) {
        const script::LuaRef entry = script::ScriptHelper::GetTableElement(list, static_cast<int32_t>(i));
        if (!entry.IsTable()) continue;
        Swear::Rule rule{ReadStrings(entry, "From"), ReadStrings(entry, "FromSubstr"),
                         util::Utf8ToWide(script::ScriptHelper::GetTableString(entry, "To", "-"))};
        if (!rule.From.empty()) rules.push_back(std::move(rule));
    }
    return rules;
}

// A substring pattern found inside its own replacement would be replaced without end.
void DropSelfMatchingPatterns(std::vector<std::u16string>& patterns, const std::u16string& to) {
    std::vector<std::u16string> kept;
    for (std::u16string& pattern : patterns) {
        if (FindPattern(to, pattern) == std::u16string::npos) {
            kept.push_back(std::move(pattern));
        } else {
            LOG_BADDATA << "Swear word pattern " << util::WideToUtf8(pattern)
                        << " matches its own replacement " << util::WideToUtf8(to) << "; pattern ignored";
        }
    }
    patterns = std::move(kept);
}

}  // namespace

Swear& Swear::Instance() {
    static Swear& instance = *new Swear();
    static const bool loaded = instance.Load(kFileName);
    (void)loaded;
    return instance;
}

bool Swear::Load(const std::string& file) {
    m_rules.clear();
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    if (!state || !script::ScriptHelper::DoFile(state.get(), file)) {
        LOG_ERROR << "Unable to load swear words " << file << "!";
        return false;
    }
    m_rules = ReadRules(state.get());
    if (m_rules.size() > 0) DropSelfMatchingPatterns(m_rules[0].FromSubstr, m_rules[0].To);
    if (m_rules.size() > 1) DropSelfMatchingPatterns(m_rules[1].From, m_rules[1].To);
    return true;
}

void Swear::Filter(const std::u16string& text, std::u16string& result, bool final) const {
    result = text;
    if (m_rules.empty()) return;
    const Rule& first = m_rules[0];
    ReplaceWholeWords(result, first, final);
    ReplaceSubstrings(result, first.FromSubstr, first.To);
    if (m_rules.size() > 1) ReplaceSubstrings(result, m_rules[1].From, m_rules[1].To);
}

}  // namespace lang
