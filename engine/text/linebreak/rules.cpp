/*
 * Maps a language name to a newly built break rule and publishes the name's list index as the
 * current one.
 */
#include "engine/text/linebreak/rules.h"

#include "engine/core/strings/string_util.h"
#include "engine/text/localization/language_list.h"

namespace lang {

Rules& Rules::Instance() {
    // Deliberately never deleted, so the instance remains valid during static destruction.
    static Rules& instance = *new Rules();
    return instance;
}

void Rules::SetLanguage(const std::string& name) {
    m_rule.reset();
    m_language = name;
    const std::string lower = util::ToLower(name);
    if (lower == "japanese")
        m_rule = std::make_unique<Rule_KinsokuShori>();
    else if (lower == "russian")
        m_rule = std::make_unique<Rule_GenericRussian>();
    else
        m_rule = std::make_unique<Rule_GenericLatin>();
    SetCurrentLanguageIndex(LanguageIndexOf(name));
}

}  // namespace lang
