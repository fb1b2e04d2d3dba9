/*
 * Keeps what an action was made with and walks its set.
 */
#include "wvh/objects/actions/prop/wvh_prop_action.h"

#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

bool WVHPropAction::Init(const std::string& params, WVHProp* issuer) {
    // Overrides of Init call this first, because GetParamText and GetIssuer read what it stores.
    m_ParamText = params;
    m_Issuer = WVHObjRef(issuer);
    return true;
}

WVHProp* WVHPropAction::GetIssuer() const { return m_Issuer.GetAs<WVHProp>(); }

WVHPropAction* WVHPropAction::LastInSet() {
    WVHPropAction* last = this;
    while (last->m_Next) last = last->m_Next;
    return last;
}

}  // namespace wvh
