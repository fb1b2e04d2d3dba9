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
    m_done = false;
    m_Interrupted = false;
    m_paused = false;
    m_ParamText = params;
    SetProp(prop);
    return true;
}

WVHProp* WVHAction::GetProp() const { return m_Prop.GetAs<WVHProp>(); }

void WVHAction::SetProp(WVHProp* prop) { m_Prop = WVHObjRef(prop); }

void WVHAction::Restart() {
    m_done = false;
    m_Interrupted = false;
    m_paused = false;
    const std::string params = m_ParamText;  // Init overwrites the member it reads
    Init(params, GetProp());
}

std::string WVHAction::Describe() const {
    std::string text = m_keyword.name + "(" + m_ParamText + ") - Prop: ";
    const WVHProp* prop = GetProp();
    text += prop ? prop->GetDataName() : "(none)";
    if (m_label) {
        text += " from ";
        text += m_label;
    } else {
        text += " unknown location.";
    }
    return text;
}

WVHAction* WVHAction::LastInSet() {
    WVHAction* last = this;
    while (last->m_next) last = last->m_next;
    return last;
}

}  // namespace wvh
