#pragma once
// WVHItemBalancer: the controller's say in which items a customer's order may hold. For each
// candidate item the controller asks how likely the item is to be refused; the framework's
// balancer refuses nothing. A game derives its own (made by WVHConfig::CreateItemBalancer)
// to sort items into categories and refuse crowded orders.

#include <cstdint>
#include <vector>

#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHItemInfo;

class WVHItemBalancer {
public:
    WVHItemBalancer() = default;
    virtual ~WVHItemBalancer() = default;
    WVHItemBalancer(const WVHItemBalancer&) = delete;
    WVHItemBalancer& operator=(const WVHItemBalancer&) = delete;

    // The category of an Items record; the framework's is the empty name (hash -1) for every
    // item.
    virtual HashedName GetItemCategory(const WVHItemInfo* item) const;
    // The chance in percent (0 never, 100 always) that the candidate is refused, given the
    // item names the order holds so far and the level's difficulty (0 easy, 1 normal,
    // 2 hard). The framework's is 0: no item is ever refused.
    virtual int32_t GetRejectChance(const WVHItemInfo* candidate, const std::vector<HashedName>& orderSoFar,
                                    int32_t difficulty) const;
};

}  // namespace wvh
