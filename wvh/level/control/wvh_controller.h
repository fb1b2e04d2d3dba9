#pragma once
// wvh::WVHController: the gameplay controller of a running level. It owns the active customer
// groups and spawns new ones on a timer, runs the level clock, hands out orders, keeps the
// player's inventory, registers the table groups, scores deliveries and payments and pays the
// cash reward at the end of a level. The level makes one through the framework factory each
// time it clears itself for a stage; a game derives its own.
//
// The operations are spread over several files by topic: wvh_controller.cpp (life cycle,
// frame step, spawning, clock, group queries), wvh_controller_orders.cpp (orders, item
// replacement, auto-form look-up), wvh_controller_tables.cpp (table registry),
// wvh_controller_names.cpp (the four name maps), wvh_controller_inventory.cpp (inventory and
// auto-formed items), wvh_controller_score.cpp (awards, payment and the level reward),
// wvh_controller_coins.cpp (the coin queue and the coins' flights).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/spline_cache_2d.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/level/control/wvh_random_source.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"

namespace vfx {
class SFXType;
}

namespace wvh {

class WVHActor;
class WVHCustomerGroup;
class WVHItemBalancer;
class WVHLevel;
class WVHLevelBase;
class WVHObj;
class WVHProp;
struct WVHCustomerGroupInfo;
struct WVHItemInfo;
struct WVHPropMenuInfo;

// One queued award: when its turn comes it adds its amount to the score, plays its coin
// sound and shows its coin effect at the point where the points were earned.
struct WVHCoinReward {
    // The coin effect, owned by the effect system; null until started. Never touched once the
    // system's clear count differs from effectClears (the count it was played under): the
    // effect is gone then.
    vfx::SFXType* effect = nullptr;
    int32_t amount = 0;
    // Position in the current run of coins, from 1; picks the coin sound.
    int32_t coinNumber = 0;
    math::Vec2 point{0.0f, 0.0f};  // screen units
    uint32_t soundChannel = 0;     // 0 until started
    std::string effectName;
    // Clock time (util::Clock::GetTime) of the start; 0 until started.
    float startTime = 0.0f;
    // Kept apart from the start time: a coin may well start at clock time 0.
    bool started = false;
    // The coin belongs to a group that is paying.
    bool silver = false;
    uint32_t effectClears = 0;
};

// A coin effect flying from where it spun to the HUD's score point along a three-point curve.
struct WVHCoinFlight {
    vfx::SFXType* effect = nullptr;  // not owned; see WVHCoinReward::effect
    math::Vec2 start{0.0f, 0.0f};
    math::Vec2 target{0.0f, 0.0f};
    math::Counter timer;
    math::SplineCache2D curve;
    uint32_t effectClears = 0;
};

class WVHController : public WVHControllerBase {
public:
    // Attempts at making a group each time the spawn timer runs out.
    static constexpr int32_t kSpawnTries = 20;
    // The first group arrives this many seconds after the level starts running.
    static constexpr float kFirstSpawnDelay = 0.05f;

    explicit WVHController(WVHLevel* level);
    ~WVHController() override;
    WVHController(const WVHController&) = delete;
    WVHController& operator=(const WVHController&) = delete;

    // The level's controller when it is one of these; null otherwise.
    static WVHController* Of(const WVHLevelBase* level);

    // The source of the controller's draws from now on; null returns to the C library's
    // generator, the source a controller starts with.
    void SetRandomSource(std::unique_ptr<WVHRandomSource> source);
    WVHRandomSource& GetRandomSource() const { return *m_Random; }

    // ---- Life cycle, frame, spawning, clock (wvh_controller.cpp) ----
    // Resets the controller for the level's current stage; called on every stage set-up.
    void StartLevel() override;
    // With failAll every group's members fail; the clock is set past its end.
    void EndLevel(bool failAll) override;
    int32_t CountGroupsInState(const names::HashedName& state) const override;
    WVHCustomerGroupBase* FindGroupUsingProp(const WVHProp* prop) const override;
    void RemoveHeartFromAllGroups();
    // 1.0 on easy, else 0.8: the part of its patience a new group starts with.
    float GetStartPatienceFactor() const;
    int32_t GetLostGroupCount() const { return m_GroupsStarted - m_GroupsServed; }
    // The customer groups' set-up counts itself here.
    void OnGroupStarted() { ++m_GroupsStarted; }
    // The active groups, oldest first; the controller keeps them.
    std::vector<WVHCustomerGroup*> GetGroups() const;
    WVHLevel* GetLevel() const { return m_Level; }
    const math::Counter& GetSpawnTimer() const { return m_SpawnTimer; }
    bool IsSpawningStopped() const { return m_SpawningStopped; }
    int32_t GetInventoryCapacity() const { return m_InventoryCapacity; }

    void Render(const math::Vec2& camera, float zoom) override;
    void RenderDebug(const math::Vec2& camera, float zoom) override;
    virtual void Tick(float dt);
    virtual WVHCustomerGroup* CreateCustomerGroup();
    virtual float GetSpawnInterval();
    WVHCustomerGroupBase* FindGroupOfActor(const WVHActor* actor) const override;
    void NotifyGroups(const names::HashedName& notification) override;
    // Called by the HUD after the player discarded an item.
    virtual void OnInventoryItemDiscarded() {}
    virtual void PlayUnlockEffects();
    void StopSpawning() override;
    // Called when a level mode that is exclusive to cutscenes starts.
    virtual void OnCleaningEvents() {}
    virtual void QueueUnlockEffect(WVHObj* object);
    // The shop's clock: 9:00 at the start of the stage's time, 21:00 at its end.
    virtual void GetClockTime(int32_t& hour, int32_t& minute) const;
    int32_t GetRefillStock() const override;

    // ---- Orders (wvh_controller_orders.cpp) ----
    // Draws an order for a new group: the item names to deliver and the items the order hands
    // to the player.
    virtual void GetOrder(const names::HashedName& customerType, const names::HashedName& serviceProp, int32_t memberCount,
                          std::vector<std::string>& items, std::vector<const WVHItemInfo*>& provided);
    // Items wanted for a group of that many members.
    virtual int32_t GetOrderSize(int32_t memberCount);
    std::string GetReplacementOrderItem(const std::string& item) const override;
    const WVHItemInfo* FindAutoformResult(const std::vector<std::string>& items) const override;
    WVHItemBalancer* GetItemBalancer() const override { return m_ItemBalancer.get(); }

    // ---- Table registry (wvh_controller_tables.cpp) ----
    WVHTableGroup* RegisterTable(const std::string& group, WVHProp* prop) override;
    WVHTableGroup* RegisterSeat(const std::string& group, WVHProp* prop) override;
    // A free table group for a party of minSize to maxSize whose table or first seat is of
    // the prop kind; null when none. The caller marks it taken.
    WVHTableGroup* ReserveTable(int32_t minSize, int32_t maxSize, const names::HashedName& kind);
    void ReleaseTable(WVHTableGroup* table);
    WVHTableGroup* FindNearestFreeTable(WVHActor* actor) override;
    // The registered table groups in the order of registration; the controller keeps them.
    std::vector<WVHTableGroup*> GetTableGroups() const;

    // ---- Name maps (wvh_controller_names.cpp) ----
    std::string ResolvePropAlias(const std::string& name) const override;
    std::string ResolvePropName(const std::string& name) const override;
    names::HashedName MapObjectName(const std::string& name) const override;
    // Each is a move: the entry keyed by the new target goes first, then source = target.
    void RecordPropRename(const std::string& oldName, const std::string& newName);
    void RecordGrantedItemSwap(const names::HashedName& oldItem, const names::HashedName& newItem);
    void RecordPropAlias(const std::string& oldName, const std::string& newName);
    void RecordProvidedItem(const std::string& item, const std::string& replacement);

    // ---- Prop-menu choices (wvh_controller_propmenu.cpp) ----
    // Rebuilds the pending slots of the stage, re-applies the profile's stored choices and
    // puts a gift box where a pending slot's held-back prop stands.
    virtual void LoadPropMenuChoices();
    // The first (true) or second prop of the slot's Props pair; nothing without both.
    void ChoosePropMenuOption(int32_t slot, bool first);
    // Puts the named prop of the slot in the shop, stores the choice and moves the name maps.
    void ApplyPropMenuChoice(int32_t slot, const std::string& propName);
    // The first prop in the slot of the first pending entry; null when none is pending.
    WVHProp* GetPendingMenuProp() const;
    const std::vector<const WVHPropMenuInfo*>& GetPendingMenuEntries() const { return m_PendingMenuEntries; }
    // Appends the PropMenu entries whose whole range lies inside the map region holding the
    // stage index; nothing when no region holds it.
    void CollectPropMenuEntriesForRegion(int32_t stageIndex, std::vector<const WVHPropMenuInfo*>& out) const;

    // ---- Inventory and auto-formed items (wvh_controller_inventory.cpp) ----
    // The Items entry of the slot's item; null for an empty slot or a slot outside 0..5.
    const WVHItemInfo* GetInventoryItemInfo(int32_t slot) const;
    // The ingredients of the item in progress and its slot; true when one is in progress.
    virtual bool GetPendingAutoform(std::vector<std::string>& items, int32_t& slot) const;
    bool StartsAutoform(const WVHItemInfo* item) const override;
    bool ContinuesAutoform(const names::HashedName& item) const override;
    // A pick-up: it may carry on or end the auto-form in progress, be swallowed as an
    // ingredient, or take the first free slot. False only when the inventory is full.
    bool AddInventoryItem(const WVHItemInfo* item, WVHProp* source) override;
    // Without a target this is a discard, refused for items an order links with. The later
    // slots move up by one.
    virtual bool RemoveInventoryItemAt(int32_t slot, WVHObj* target);
    bool RemoveInventoryItem(const names::HashedName& item, WVHProp* prop) override;
    bool HasInventoryItem(const names::HashedName& item) const override;
    int32_t CountInventoryItems() const override;
    bool IsInventoryFull() const override;
    // Some active group's order asks for the item.
    bool IsItemExpected(int32_t itemNameHash) const override;

    // ---- Scoring and the level reward (wvh_controller_score.cpp, the coins in
    // wvh_controller_coins.cpp) ----
    // A coin flies this long (seconds) to the score point.
    static constexpr float kCoinFlightTime = 0.8f;
    // A coin spins this long (clock seconds) before the next may start.
    static constexpr float kCoinSpacing = 0.25f;
    // After this long (clock seconds) without a coin, with none waiting, a new run begins.
    static constexpr float kCoinRunGap = 2.0f;
    // The coin sounds go up to "coin9".
    static constexpr int32_t kCoinSounds = 9;

    virtual void AwardOrderScore(int32_t amount, WVHCustomerGroup* group);
    virtual void AwardFullOrderBonus(WVHCustomerGroup* group);
    virtual void AwardPreferredItemBonus(int32_t count, WVHCustomerGroup* group);
    virtual void AwardDeliveryCombo(WVHCustomerGroup* group, float deliveryTime);
    virtual void ResetDeliveryCombo();
    void AwardCashierCombo(int32_t n, WVHObj* object) override;
    void AwardLevelReward(bool goalReached) override;
    virtual void AwardPoints(int32_t amount, const math::Vec2& point, WVHObj* object, const std::string& effect);
    virtual void QueueCoinReward(const std::string& effect, const math::Vec2& point, int32_t amount, bool silver);
    // A group in WAITING_TO_PAY was told "PAID": its payment is shown and scored.
    virtual void OnGroupPays(WVHCustomerGroup* group);
    virtual std::u16string GetCustomerDescription(const WVHCustomerGroupInfo* customer);
    virtual float GetOrderScoreFactor();
    virtual float GetPreferredItemFactor();
    virtual void StartNextCoinReward();
    virtual void OnSilverCoinReward();
    virtual void SendCoinToScore(vfx::SFXType* effect, const math::Vec2& target);
    virtual void UpdateCoinFlights(float dt);
    // The middle of an actor's drawn figure on screen, and an object's position on screen
    // (level camera and zoom).
    math::Vec2 GetActorScreenPoint(WVHActor* actor) const;
    math::Vec2 GetObjectScreenPoint(const WVHObj* object) const;
    const std::vector<WVHCoinReward>& GetCoinRewards() const { return m_CoinRewards; }
    const std::vector<WVHCoinFlight>& GetCoinFlights() const { return m_CoinFlights; }
    const std::vector<WVHCustomerGroup*>& GetPayingGroups() const { return m_PayingGroups; }

protected:
    // Serves the head of the coin reward queue: at most one start or removal per tick.
    void ServeCoinQueue();
    // The coin effect still plays: played under the effect system's current clear count
    // and not done.
    static bool IsCoinEffectLive(const vfx::SFXType* effect, uint32_t clears);
    // Adds the localized text of the key, %score% (and %count%, when given) replaced, to the
    // actor's floating texts; nothing without an actor.
    static void AddAwardText(WVHActor* actor, const char* key, int32_t score, std::optional<int32_t> count,
                             uint32_t argb, int32_t amount, bool deferred);
    // The group's first member's actor; null for none.
    static WVHActor* GetLeader(const WVHCustomerGroup* group);

    std::vector<WVHCoinReward> m_CoinRewards;
    std::vector<WVHCustomerGroup*> m_PayingGroups;  // not owned
    float m_LastCoinTime = 0.0f;
    std::vector<WVHCoinFlight> m_CoinFlights;
    std::map<std::string, std::string> m_ProvidedItemMap;
    std::map<int32_t, names::HashedName> m_OrderItemMap;
    std::map<std::string, std::string> m_PropNameMap;
    std::map<std::string, std::string> m_PropAliasMap;
    std::vector<std::unique_ptr<WVHTableGroup>> m_TableGroups;
    WVHLevel* m_Level = nullptr;
    std::vector<std::unique_ptr<WVHCustomerGroup>> m_Groups;  // oldest first
    // m_Score, m_SilverScore, m_LevelTimer (m_LevelClock) and m_GroupsServed live in the base.
    int32_t m_OrdersInARow = 0;
    int32_t m_GroupsStarted = 0;
    math::Counter m_SpawnTimer;
    int32_t m_InventoryCapacity = 3;
    bool m_SpawningStopped = false;
    std::vector<std::string> m_PendingAutoform;
    std::vector<std::vector<std::string>> m_AutoformCandidates;
    int32_t m_PendingAutoformSlot = -1;
    std::vector<const WVHPropMenuInfo*> m_PendingMenuEntries;  // not owned
    std::string m_Inventory[kInventorySlots];
    int32_t m_CoinNumber = 0;
    std::vector<math::Vec2> m_UnlockEffectPositions;
    std::unique_ptr<WVHItemBalancer> m_ItemBalancer;
    std::unique_ptr<WVHRandomSource> m_Random;
    // Set by CreateCustomerGroup when a group found no table or queue place.
    bool m_SpawnLackedRoom = false;

    // ---- controller life cycle ----
    // Appends the group to the active ones; answers it.
    WVHCustomerGroup* AdoptGroup(std::unique_ptr<WVHCustomerGroup> group);
    // Ticks the groups newest first and deletes each one left without members.
    void TickGroups(float dt);
    // Up to kSpawnTries attempts at a group; the error is logged when all fail for a reason
    // other than a full shop.
    void TrySpawn();
    // Destroys the group (the caller has taken it out of m_Groups) and forgets it as a payer.
    void DeleteGroup(std::unique_ptr<WVHCustomerGroup> group);
    // Empties m_Groups, deleting every group; with releaseMembers their actors are marked
    // for removal first.
    void DeleteAllGroups(bool releaseMembers);
    // The level's difficulty; 0 without a level.
    int32_t GetDifficulty() const;

    // ---- inventory ----
    // The first prop of the level granting the item; null when none (or no level).
    WVHProp* FindGrantingProp(const names::HashedName& item) const;
    // The prop granting the first ingredient in progress: where the auto-form bubble stands.
    WVHProp* GetAutoformAnchor() const;
    // Appends the item to the ingredients and walks the candidates; the shortest complete
    // candidate forms the combination. False when no candidate is left (the auto-form failed).
    bool ContinuePendingAutoform(const WVHItemInfo* item);
    // Ends the auto-form in progress without a result: the bubble fails and the item in
    // progress is thrown away when it may be.
    void FailPendingAutoform();
    // Puts the item into the first free slot; false when the inventory is full.
    bool StoreInventoryItem(const WVHItemInfo* item, WVHProp* source);
    // Moves the slots after the emptied one up by one; the auto-form slot moves with them.
    void CloseInventoryGap(int32_t slot);
    // The item, or some other entry through its ProvideOnOrder, is linked with an order.
    bool IsOrderLinked(const WVHItemInfo* item) const;
    // The auto-form calls of the HUD, skipped without a HUD or without a granting prop.
    enum class BubbleCall { kShow, kMerge, kFail, kFinish };
    void CallAutoformBubble(BubbleCall call) const;
};

}  // namespace wvh
