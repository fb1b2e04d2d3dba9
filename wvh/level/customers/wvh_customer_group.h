#pragma once
// wvh::WVHCustomerGroup: one party of customers in a running level: one to a few actors who
// arrive together, order, wait with a patience that runs down as hearts, are served, pay and
// leave. The controller makes a group when its spawn timer fires, ticks it every frame and
// deletes it once its member list is empty. Much of its life is driven by data: the
// customer-logic entry gives action sets (OnStart, OnArrive, OnServe ...) that the group hands
// to its members, and the actions in them set the members' customer states, which the group
// follows.
//
// The operations are spread over files by topic: wvh_customer_group.cpp (states, patience,
// bubble, debug drawing), wvh_customer_group_arrival.cpp (set-up, seating, take-out, table
// reservation, the seated drawing), wvh_customer_group_service.cpp (order display, service,
// work and payment).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"

namespace wvh {

class WVHBubbleBase;
class WVHController;
class WVHLevel;
struct WVHActorInfo;

class WVHCustomerGroup : public WVHCustomerGroupBase {
public:
    // Each heart is this part of the patience.
    static constexpr float kHeartShare = 0.2f;
    // Members of a seated party set off this many seconds apart.
    static constexpr float kArrivalDelay = 0.5f;

    explicit WVHCustomerGroup(WVHLevel* level);
    ~WVHCustomerGroup() override;
    WVHCustomerGroup(const WVHCustomerGroup&) = delete;
    WVHCustomerGroup& operator=(const WVHCustomerGroup&) = delete;

    // ---- Virtual operations in slot order ----
    // Marks every member actor for removal (a level starting again).
    virtual void ReleaseMembers();
    // Sets the group up from its Customers entry for the service prop kind; false (logged
    // when the data is at fault) leaves no member and no reservation behind.
    virtual bool Init(const std::string& typeName, const names::HashedName& serviceProp);
    // Scales the copy's WaitCycle by the difficulty's patience factor (read once).
    virtual void GetPatienceScale(int32_t difficulty);
    void RenderSeated(WVHActor* actor, const math::Vec2& camera, float zoom) override;
    virtual void RenderDebug(const math::Vec2& camera, float zoom);
    virtual void RenderBubble(const math::Vec2& camera, float zoom);
    virtual void Tick(float dt);
    virtual bool OnService(WVHActor* actor);
    virtual bool TakePlacedObject(WVHActor* actor);
    void SetMemberState(WVHActor* actor, const std::string& state) override;
    bool IsServiceable() const override;
    bool OnClick(WVHProp* prop) override;
    bool OnTableUsed(WVHActor* actor) override;
    // The entry actions of a group state; called only by UpdateGroupState.
    virtual void OnStateChanged(const WVHCustomerState& state);
    virtual void SetMembersActorState(const std::string& state);
    virtual bool IsAnnoyed() const;
    // "PAID" while WAITING_TO_PAY hands the group to the controller's payment.
    virtual void OnNotify(const names::HashedName& notification);
    // Every member's queue is replaced by the set, aimed at the reservation's table.
    virtual void SetCustomerActions(const std::string& actions);
    void SetAllMembersState(const names::HashedName& state) override;
    virtual math::Vec2 GetBubbleAnchor(bool sameState);
    virtual void OnPatienceChanged(int32_t oldHearts, int32_t newHearts);
    virtual void CreateOrderBubble(const std::vector<std::string>& sprites);
    void SetBubble(std::unique_ptr<WVHBubbleBase> bubble, bool keep) override;
    WVHBubbleBase* GetBubble() const override { return m_Bubble.get(); }
    virtual void OnPaidCompleted(WVHActor* actor);
    void OnWorkComplete(WVHActor* actor) override;
    virtual void OnWorkCompleteNonTakeout(WVHActor* actor);

    // ---- States (wvh_customer_group.cpp) ----
    const names::HashedName& UpdateGroupState() override;
    const WVHCustomerState& GetGroupState() const { return m_GroupState; }
    bool IsAnyMemberWaiting() const;
    math::Vec2 GetMembersCentre() const;

    // ---- Patience ----
    int32_t GetHearts() const override;
    float GetTimeToNextHeart() const override;
    void AddPatience(int32_t n) override;
    const math::Counter& GetPatience() const { return m_Patience; }
    void CloseBubble() override;

    // ---- Arrival (wvh_customer_group_arrival.cpp) ----
    bool InitSeating(const std::vector<const WVHActorInfo*>& kinds);
    bool InitTakeout(const std::vector<const WVHActorInfo*>& kinds);
    void SetTableReservation(WVHTableGroup* table, bool assignSeats) override;
    bool UsesProp(const WVHProp* prop) const;

    // ---- Service (wvh_customer_group_service.cpp) ----
    // Rebuilds the order bubble from the order list.
    void ShowOrder();
    // Exact, case-sensitive comparison with the order's entries.
    bool HasOrderItem(const names::HashedName& item) const override;

    // ---- Read-outs ----
    const WVHCustomerGroupInfo& GetInfo() const { return m_Info; }
    WVHCustomerGroupInfo& GetInfo() { return m_Info; }
    const WVHCustomerLogicInfo* GetLogic() const { return m_Logic; }
    const std::string& GetTypeName() const { return m_TypeName; }
    const names::HashedName& GetServicePropName() const { return m_ServicePropName; }
    // Init failed only because the shop had no room for the group: no free table of its
    // size, or a full take-out queue. The shop is busy, the data is fine.
    bool LackedRoom() const { return m_LackedRoom; }
    const std::vector<std::string>& GetOrder() const { return m_Order; }
    const std::vector<std::string>& GetDelivered() const { return m_Delivered; }
    const std::vector<const WVHItemInfo*>& GetProvided() const { return m_Provided; }
    bool IsTakeout() const { return m_Takeout; }
    bool IsWorkDone() const { return m_WorkDone; }
    int32_t GetPreferredCount() const { return m_PreferredCount; }
    int32_t GetOrderValue() const { return m_OrderValue; }
    // The controller's payment clears them as the group's coins come in.
    void SetPreferredCount(int32_t count) { m_PreferredCount = count; }
    void SetOrderValue(int32_t value) { m_OrderValue = value; }
    WVHLevel* GetLevel() const { return m_Level; }

protected:
    WVHLevel* m_Level = nullptr;  // not owned
    WVHCustomerGroupInfo m_Info;
    const WVHCustomerLogicInfo* m_Logic = nullptr;  // not owned
    std::string m_TypeName;
    names::HashedName m_ServicePropName;
    bool m_LackedRoom = false;
    // The reservation is the base's m_Table, the members its m_Members.
    std::vector<std::string> m_Order;
    std::vector<std::string> m_Delivered;
    std::vector<const WVHItemInfo*> m_Provided;  // not owned
    bool m_Takeout = false;
    bool m_WorkDone = false;
    std::string m_FinishedSprite;
    math::Counter m_Patience;
    WVHCustomerState m_GroupState;
    int32_t m_PreferredCount = 0;
    int32_t m_OrderValue = 0;
    std::unique_ptr<WVHBubbleBase> m_Bubble;
    int32_t m_LastHearts = 0;
    float m_OrderShownTime = 0.0f;

    // OnService's end once the order is empty: value, liked items, bonuses, then the members
    // go to work (a take-out group completes at once). matchedNow: the items of this delivery.
    void OnOrderComplete(WVHController& controller, size_t matchedNow);
};

}  // namespace wvh
