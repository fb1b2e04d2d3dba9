#include "wvh/level/control/wvh_controller.h"

namespace wvh {

WVHTableGroup* WVHController::RegisterTable(const std::string&, WVHProp*) { return nullptr; }
WVHTableGroup* WVHController::RegisterSeat(const std::string&, WVHProp*) { return nullptr; }
WVHTableGroup* WVHController::ReserveTable(int32_t, int32_t, const HashedName&) { return nullptr; }
void WVHController::ReleaseTable(WVHTableGroup* table) {
    if (table) table->m_Taken = false;
}
WVHTableGroup* WVHController::FindNearestFreeTable(WVHActor*) { return nullptr; }

}  // namespace wvh
