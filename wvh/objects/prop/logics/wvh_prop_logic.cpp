/*
 * A derived Init calls this first, then reads m_Params by position.
 */
#include "wvh/objects/prop/logics/wvh_prop_logic.h"

namespace wvh {

bool WVHPropLogic::Init(const std::string& params) {
    m_Params.Parse(params);
    return true;
}

}  // namespace wvh
