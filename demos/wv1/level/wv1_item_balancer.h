#pragma once
// WV1ItemBalancer: the game's say in how customers' orders are composed. Items fall into four
// families:
//   "DELAY"  items that take long to make (moulds, baking, developing pictures);
//   "REFIL"  items taken from shelves that run empty, and combinations made with one of them;
//   "COMBI"  other combination items (their Items record lists AutoForm components);
//   "NORML"  everything else.
// A candidate is refused outright while too many items of a slow or stock-limited family were
// ordered in the last 100 s of level time (the limits grow with the difficulty), and is less
// likely to be taken the more look-alike items the order already holds.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"
#include "wvh/data/wvh_item_balancer.h"

namespace wv1 {

class WV1ItemBalancer : public wvh::WVHItemBalancer {
public:
    static constexpr const char* kDelay = "DELAY";
    static constexpr const char* kRefill = "REFIL";
    static constexpr const char* kCombination = "COMBI";
    static constexpr const char* kNormal = "NORML";
    // Percent added per look-alike item in the order.
    static constexpr int32_t kChancePerItem = 25;
    // Extra look-alike counts per order item of the candidate's own family.
    static constexpr int32_t kCombinationWeight = 2;
    static constexpr int32_t kSameFamilyWeight = 4;

    WV1ItemBalancer() = default;
    ~WV1ItemBalancer() override = default;

    // In this order: the name is on the slow list: "DELAY"; the item is refill-like: "REFIL";
    // it has AutoForm components: "COMBI"; otherwise "NORML". An item with components is
    // refill-like when one of its components (looked up in the Items table; unknown ones are
    // skipped) is; one without is refill-like when its name is on the refill list.
    names::HashedName GetItemCategory(const wvh::WVHItemInfo* item) const override;
    // 100 while the recent picks of the candidate's "REFIL" or "DELAY" family reach the
    // difficulty's limit. Otherwise 25 for every order name equal to the candidate's (exact
    // case), plus, for a family other than "NORML", 25 x 2 ("COMBI") or 25 x 4 for every order
    // item of the Items table that shares the family. The answer may exceed 100.
    int32_t GetRejectChance(const wvh::WVHItemInfo* candidate, const std::vector<names::HashedName>& orderSoFar,
                            int32_t difficulty) const override;

    // How many recent picks of the family refuse any further one at that difficulty (0 easy,
    // 1 normal, 2 hard; other values count as the nearest); 0 for a family without a limit.
    static int32_t GetRecentLimit(const names::HashedName& family, int32_t difficulty);

private:
    // path holds the items being looked into, so that components naming each other in a
    // circle end the search instead of recursing for ever.
    bool IsRefillLike(const wvh::WVHItemInfo* item, std::vector<const wvh::WVHItemInfo*>& path) const;
};

}  // namespace wv1
