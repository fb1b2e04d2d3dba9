#pragma once
// Puts the framework's refill logics back under their keywords after a test registered the
// game's, so that the other tests of the process meet the framework's.

#include <memory>

#include "wvh/objects/prop/logics/wvh_prop_logic_refill.h"

namespace refilltest {

inline void RestoreFrameworkRefillLogics() {
    wvh::WVHPropLogic::Register("refillable_pickup", [](wvh::WVHProp* owner) -> std::unique_ptr<wvh::WVHPropLogic> {
        return std::make_unique<wvh::WVHPropLogicRefillable>(owner);
    });
    wvh::WVHPropLogic::Register("refiller", [](wvh::WVHProp* owner) -> std::unique_ptr<wvh::WVHPropLogic> {
        return std::make_unique<wvh::WVHPropLogicRefiller>(owner);
    });
}

}  // namespace refilltest
