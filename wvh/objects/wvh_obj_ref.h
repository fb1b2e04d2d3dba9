#pragma once
// wvh::WVHObjRef: a reference to a scene object that reads as none once the object is gone.
// Actions, callbacks, click waits and fades keep these instead of plain pointers, because the
// level may delete the object they refer to at any frame:
//
//   WVHObjRef target(prop);
//   ...
//   if (WVHProp* p = target.GetAs<WVHProp>()) p->DoUse(actor);
//
// Every object carries one shared anchor holding its own address; the object's destructor
// clears it, and the references share the anchor, so they outlive the object safely.

#include <memory>

#include "wvh/objects/wvh_obj.h"

namespace wvh {

class WVHObjRef {
public:
    WVHObjRef() = default;
    WVHObjRef(const WVHObj* object)  // NOLINT: implicit by design, like a pointer
        : m_Anchor(object ? object->GetLifeAnchor() : nullptr) {}

    // The object, or null when none was given or it has been destroyed.
    WVHObj* Get() const { return m_Anchor ? *m_Anchor : nullptr; }
    // The object as a derived class; null when gone or of another class.
    template <typename T>
    T* GetAs() const {
        return dynamic_cast<T*>(Get());
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    void Reset() { m_Anchor.reset(); }

    // Compares with the object referred to: a reference to a destroyed object equals null.
    bool operator==(const WVHObj* object) const { return Get() == object; }

private:
    std::shared_ptr<WVHObj*> m_Anchor;
};

}  // namespace wvh
