#pragma once
// wvh::WVHPropLogicDefer ("defer"): a prop that stands in for another: its usability and
// clicks are those of the first prop of the named kind.

#include <string>

#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class WVHPropLogicDefer : public WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;

    // The parameters joined with ", " name the target kind; none found yet is not an error
    // (the look-up is repeated when asked). True.
    bool Init(const std::string& params) override;
    // The target's logic answers; false without one, and false for a question that comes
    // back round to this logic.
    bool IsUsable() override;
    // The target is clicked (at (0, 0)) when it has a logic; true then. A click that comes
    // back round to this logic is not taken.
    bool OnClick() override;

    WVHProp* GetTarget() const;

private:
    // The target, looked up again while there is none.
    WVHProp* FindTarget();

    std::string m_TargetName;
    WVHObjRef m_Target;
    // Set while the target is asked: defers naming each other (or their own kind) would
    // otherwise ask round in a circle for ever.
    bool m_Asking = false;
};

}  // namespace wvh
