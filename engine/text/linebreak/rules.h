#pragma once
// lang::Rules: the line-break rule of the current language. The application chooses it
// whenever the language is stored in the save store; the text layout reads it.

#include <memory>
#include <string>

#include "engine/text/linebreak/line_break_rule.h"

namespace lang {

class Rules {
public:
    static Rules& Instance();

    // The process uses Instance(); tests may build holders of their own.
    Rules() = default;
    Rules(const Rules&) = delete;
    Rules& operator=(const Rules&) = delete;

    // "japanese" (any case) takes the kinsoku rule, "russian" the Russian rule, any other
    // name the Latin rule. Also makes the name's position in the language list the
    // current language index (number grouping reads it).
    void SetLanguage(const std::string& name);

    // The active rule; null before the first SetLanguage (the layout then keeps its own
    // proposed break).
    const RuleData* GetRule() const { return m_rule.get(); }
    const std::string& GetLanguage() const { return m_language; }

private:
    std::unique_ptr<RuleData> m_rule;
    std::string m_language;
};

}  // namespace lang
