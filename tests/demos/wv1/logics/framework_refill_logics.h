#pragma once
// Puts the framework's prop logics back under their keywords after a test registered the
// game's, so that the other tests of the process meet the framework's.

#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"

namespace refilltest {

inline void RestoreFrameworkRefillLogics() { wvh::WVHPropLogicFactory::Reset(); }

}  // namespace refilltest
