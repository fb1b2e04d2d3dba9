#pragma once
// WVHItemBalancer: the controller's say in which items a customer's order may hold. For each
// candidate item the controller asks how likely the item is to be refused; the framework's
// balancer refuses nothing. A game derives its own (made by WVHConfig::CreateItemBalancer)
// to sort items into categories and refuse crowded orders.
//
// The balancer also remembers the categories of the items picked lately: each pick is kept
// for 100 s of level time (the controller ticks it), so a derived rule can count how often a
// category was ordered recently.

#include <cstdint>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

struct WVHItemInfo;

// One recent pick: its item's category and the time it is still remembered for.
struct WVHRecentItem {
    names::HashedName category;
    math::Counter timer;  // seconds; starts at kMemorySeconds
};

class WVHItemBalancer {
public:
    // How long a pick is remembered, in seconds of level time.
    static constexpr float kMemorySeconds = 100.0f;

    WVHItemBalancer() = default;
    virtual ~WVHItemBalancer() = default;
    WVHItemBalancer(const WVHItemBalancer&) = delete;
    WVHItemBalancer& operator=(const WVHItemBalancer&) = delete;

    // The category of an Items record; the framework's is the empty name (hash -1) for every
    // item.
    virtual names::HashedName GetItemCategory(const WVHItemInfo* item) const;
    // The chance in percent (0 never, 100 always) that the candidate is refused, given the
    // item names the order holds so far and the level's difficulty (0 easy, 1 normal,
    // 2 hard). The framework's is 0: no item is ever refused.
    virtual int32_t GetRejectChance(const WVHItemInfo* candidate, const std::vector<names::HashedName>& orderSoFar,
                                    int32_t difficulty) const;

    // ---- recent picks ----
    // Remembers the item's category for kMemorySeconds.
    void RecordPick(const WVHItemInfo* item);
    // How many remembered picks have the category (compared by hash).
    int32_t CountRecent(const names::HashedName& category) const;
    // Runs the records' timers down by dt seconds and forgets those whose time has gone below
    // 0; the rest keep their order.
    void Tick(float dt);
    void Clear() { m_Records.clear(); }
    const std::vector<WVHRecentItem>& GetRecords() const { return m_Records; }

protected:
    std::vector<WVHRecentItem> m_Records;  // oldest first
};

}  // namespace wvh
