#include "wvh/objects/actions/wvh_action_callback.h"

namespace wvh {

WVHActionCallback::WVHActionCallback(WVHObj* object, Function function, int32_t value, WVHActor* owner, WVHProp* prop)
    : WVHAction(owner), m_Object(object), m_function(function), m_value(value) {
    SetKeyword("internalcallback");
    WVHAction::Init("", prop);
}

bool WVHActionCallback::OnStart() {
    WVHObj* object = m_Object.Get();
    if (m_function && object) m_function(object, GetOwner(), GetProp(), m_value);
    SetDone(true);
    return true;
}

}  // namespace wvh
