#pragma once
// wvh::WVHControllerBase: the level's controller as the scene objects use it: the six-slot
// inventory, auto-form items, the name maps, tables and seats, customer groups, the score and
// the level clock, the end-of-level reward. The level's side implements it; the framework
// factory makes it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHActor;
class WVHCustomerGroupBase;
class WVHItemBalancer;
class WVHObj;
class WVHProp;
struct WVHItemInfo;
struct WVHTableGroup;

class WVHControllerBase {
public:
    static constexpr int32_t kInventorySlots = 6;

    virtual ~WVHControllerBase() = default;

    // ---- Inventory ----
    // False when the inventory cannot take the item.
    virtual bool AddInventoryItem(const WVHItemInfo* item, WVHProp* source) = 0;
    // Takes the item out of its slot and moves later slots down; false when not held.
    virtual bool RemoveInventoryItem(const names::HashedName& item, WVHProp* prop) = 0;
    // Hash -1 never matches.
    virtual bool HasInventoryItem(const names::HashedName& item) const = 0;
    virtual int32_t CountInventoryItems() const = 0;  // 0 to 6
    virtual bool IsInventoryFull() const = 0;
    // The stock of a refillable prop: 6 minus the level's difficulty.
    virtual int32_t GetRefillStock() const = 0;
    virtual bool IsItemExpected(int32_t itemNameHash) const = 0;

    // ---- Auto-form items ----
    // The Items entry whose auto-form list equals the given ingredients; null when none.
    virtual const WVHItemInfo* FindAutoformResult(const std::vector<std::string>& items) const = 0;
    // Some Items entry's auto-form list begins with the item.
    virtual bool StartsAutoform(const WVHItemInfo* item) const = 0;
    // The item would carry on the auto-form in progress (it is the next ingredient of some
    // candidate); false when no auto-form is in progress.
    virtual bool ContinuesAutoform(const names::HashedName& /*item*/) const { return false; }
    virtual std::string GetReplacementOrderItem(const std::string& item) const = 0;

    // ---- Name maps: the mapped name, or the text itself ----
    virtual std::string ResolvePropAlias(const std::string& name) const = 0;
    virtual std::string ResolvePropName(const std::string& name) const = 0;
    // The alias map, then the prop-name map.
    virtual names::HashedName MapObjectName(const std::string& name) const = 0;

    // ---- Tables and seats ----
    virtual WVHTableGroup* RegisterTable(const std::string& group, WVHProp* prop) = 0;
    virtual WVHTableGroup* RegisterSeat(const std::string& group, WVHProp* prop) = 0;
    virtual WVHTableGroup* FindNearestFreeTable(WVHActor* actor) = 0;

    // ---- Customer groups ----
    virtual WVHCustomerGroupBase* FindGroupOfActor(const WVHActor* actor) const = 0;
    virtual WVHCustomerGroupBase* FindGroupUsingProp(const WVHProp* prop) const = 0;
    virtual int32_t CountGroupsInState(const names::HashedName& state) const = 0;
    // Passes a notification ("PAID") to every active group.
    virtual void NotifyGroups(const names::HashedName& notification) = 0;

    // ---- Score, clock and rewards ----
    // (n - 1) x the cashier combo bonus when n > 1.
    virtual void AwardCashierCombo(int32_t n, WVHObj* object) = 0;
    virtual void AwardLevelReward(bool goalReached) = 0;
    virtual WVHItemBalancer* GetItemBalancer() const = 0;

    // ---- Level ----
    // Play begins on a freshly reset level.
    virtual void StartLevel() {}
    // No further customer groups come; those in the shop are served to the end.
    virtual void StopSpawning() {}
    // The level clock runs out now; with failAll every customer group fails.
    virtual void EndLevel(bool /*failAll*/) {}
    // The controller's drawing over the scene and its debug drawing (level camera and zoom).
    virtual void Render(const math::Vec2& camera, float zoom) {}
    virtual void RenderDebug(const math::Vec2& camera, float zoom) {}

    int32_t GetScore() const { return m_Score; }
    // The part of the score paid with silver coins.
    int32_t GetSilverScore() const { return m_SilverScore; }
    // The level's score hook: the points raise the score, and its silver part when silver.
    void AddScore(int32_t points, bool silver) {
        m_Score += points;
        if (silver) m_SilverScore += points;
    }
    // Both scores at once (the developer's finish key).
    void SetScores(int32_t score, int32_t silver) {
        m_Score = score;
        m_SilverScore = silver;
    }
    // The level clock; its elapsed part is GetProgress.
    const math::Counter& GetLevelClock() const { return m_LevelClock; }
    // Groups that paid in this level; the cashier's combo is the rise across one payment.
    int32_t GetGroupsServed() const { return m_GroupsServed; }

protected:
    int32_t m_Score = 0;
    int32_t m_SilverScore = 0;
    math::Counter m_LevelClock;
    int32_t m_GroupsServed = 0;
};

}  // namespace wvh
