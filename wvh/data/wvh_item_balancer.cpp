#include "wvh/data/wvh_item_balancer.h"

namespace wvh {

HashedName WVHItemBalancer::GetItemCategory(const WVHItemInfo*) const { return HashedName(); }

int32_t WVHItemBalancer::GetRejectChance(const WVHItemInfo*, const std::vector<HashedName>&, int32_t) const {
    return 0;
}

}  // namespace wvh
