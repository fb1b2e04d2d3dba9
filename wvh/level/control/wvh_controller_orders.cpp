#include "wvh/level/control/wvh_controller.h"

#include "wvh/data/service_tables.h"

namespace wvh {

void WVHController::GetOrder(const HashedName&, const HashedName&, int32_t, std::vector<std::string>& items,
                             std::vector<const WVHItemInfo*>& provided) {
    items.clear();
    provided.clear();
}

int32_t WVHController::GetOrderSize(int32_t memberCount) { return memberCount; }

std::string WVHController::GetReplacementOrderItem(const std::string& item) const { return item; }

const WVHItemInfo* WVHController::FindAutoformResult(const std::vector<std::string>&) const { return nullptr; }

}  // namespace wvh
