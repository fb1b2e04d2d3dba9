#pragma once
// wvh::WVHActionCallback: an actor action through which a scene object is called back when
// the actor reaches that point of its queue (a prop learning that its user arrived, or that
// the use is over). Built directly, never by keyword; the caller sets the parameter text to
// a label of its own ("WVHProp::DoUse") so that queue dumps show what will be called, and
// queues the action on the actor.
//
// The bound object is held by a reference that reads as none once the object is deleted:
// a callback whose object is gone does nothing and finishes.

#include <cstdint>

#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class WVHActionCallback : public WVHAction {
public:
    // Called with the bound object, the owner actor, the issuing prop and the value.
    using Function = void (*)(WVHObj* object, WVHActor* actor, WVHProp* prop, int32_t value);

    // Keyword "internalcallback", flags cleared, no parameter text.
    WVHActionCallback(WVHObj* object, Function function, int32_t value, WVHActor* owner, WVHProp* prop);

    // Calls the function when one is bound and the object still exists; done; true.
    bool OnStart() override;

    WVHObj* GetBoundObject() const { return m_Object.Get(); }
    int32_t GetValue() const { return m_Value; }

private:
    WVHObjRef m_Object;
    Function m_Function = nullptr;
    int32_t m_Value = 0;
};

}  // namespace wvh
