/*
 * Keeps the state that actor actions share. Init stores the text and the issuing prop and clears
 * the flags; Restart sends those stored values through the virtual Init again, so a subclass that
 * overrides it sets itself up afresh.
 */
#include "wvh/objects/actions/wvh_action.h"

#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

WVHActionParam MakeActionParam(const char* label, const char* type, bool optional) {
    WVHActionParam param;
    param.label = label;
    param.type = type;
    param.optional = optional ? 1 : 0;
    return param;
}

bool WVHAction::Init(const std::string& params, WVHProp* prop) {
    m_Done = false;
    m_Interrupted = false;
    m_Paused = false;
    m_ParamText = params;
    SetProp(prop);
    return true;
}

WVHProp* WVHAction::GetProp() const { return m_Prop.GetAs<WVHProp>(); }

void WVHAction::SetProp(WVHProp* prop) { m_Prop = WVHObjRef(prop); }

void WVHAction::Restart() {
    m_Done = false;
    m_Interrupted = false;
    m_Paused = false;
    const std::string params = m_ParamText;  // Init overwrites the member it reads
    Init(params, GetProp());
}

std::string WVHAction::Describe() const {
    // For example: wait(3) - Prop: (none) unknown location.
    std::string text = m_Keyword.name + "(" + m_ParamText + ") - Prop: ";
    const WVHProp* prop = GetProp();
    text += prop ? prop->GetDataName() : "(none)";
    if (m_Label) {
        text += " from ";
        text += m_Label;
    } else {
        text += " unknown location.";
    }
    return text;
}

// Follows the links and returns this action itself when none follows. The links must never form a
// ring, or the walk would not end.
WVHAction* WVHAction::LastInSet() {
    WVHAction* last = this;
    while (last->m_Next) last = last->m_Next;
    return last;
}

}  // namespace wvh
