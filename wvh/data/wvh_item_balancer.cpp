/*
 * Picks enter one list through RecordPick, Tick ages them and drops the expired ones, and
 * CountRecent counts what is left of a category.
 */
#include "wvh/data/wvh_item_balancer.h"

#include <algorithm>

namespace wvh {

names::HashedName WVHItemBalancer::GetItemCategory(const WVHItemInfo*) const { return names::HashedName(); }

int32_t WVHItemBalancer::GetRejectChance(const WVHItemInfo*, const std::vector<names::HashedName>&, int32_t) const {
    return 0;
}

void WVHItemBalancer::RecordPick(const WVHItemInfo* item) {
    WVHRecentItem record;
    // The virtual call stores a derived balancer's category. With the framework's own, all picks
    // share the empty name, so three live picks count as 3 under it.
    record.category = GetItemCategory(item);
    record.timer.Start(kMemorySeconds);
    m_Records.push_back(record);
}

int32_t WVHItemBalancer::CountRecent(const names::HashedName& category) const {
    return static_cast<int32_t>(std::count_if(m_Records.begin(), m_Records.end(), [&](const WVHRecentItem& record) {
        return record.category.hash == category.hash;
    }));
}

void WVHItemBalancer::Tick(float dt) {
    for (WVHRecentItem& record : m_Records) record.timer.Advance(dt);
    std::erase_if(m_Records, [](const WVHRecentItem& record) { return record.timer.IsDone(); });
}

}  // namespace wvh
