/*
 * Lets an actor's queue call a plain function when it reaches this action.
 */
#include "wvh/objects/actions/wvh_action_callback.h"

namespace wvh {

WVHActionCallback::WVHActionCallback(WVHObj* object, Function function, int32_t value, WVHActor* owner, WVHProp* prop)
    : WVHAction(owner), m_Object(object), m_Function(function), m_Value(value) {
    SetKeyword("internalcallback");
    // Construction bypasses the factory, so Init has to run here for the issuing prop to be
    // stored.
    WVHAction::Init("", prop);
}

bool WVHActionCallback::OnStart() {
    WVHObj* object = m_Object.Get();
    if (m_Function && object) m_Function(object, GetOwner(), GetProp(), m_Value);
    SetDone(true);
    return true;
}

}  // namespace wvh
