#pragma once
// Stand-ins for the level's controller, a customer group and the upgrade system, for the
// actor tests: the controller keeps a level clock a test can start and finds an actor's
// group among the groups a test lists; the group knows only its members; the upgrade system
// records what it is asked to apply and revert.

#include <memory>
#include <string>
#include <vector>

#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_upgrade_system_base.h"

namespace testsupport {

// A customer group that knows its members, keeps the state it is given as its group state
// and records finished work.
class StandInCustomerGroup : public wvh::WVHCustomerGroupBase {
public:
    void AddMember(wvh::WVHActor* actor) { m_Members.push_back(Member{actor, names::HashedName(), nullptr}); }
    void SetWorkTime(float seconds) { m_WorkTime = seconds; }
    // The actors whose work was reported complete, in order.
    const std::vector<wvh::WVHActor*>& GetCompletedWork() const { return m_completed; }

    void SetAllMembersState(const names::HashedName& state) override {
        m_state = state;
        for (Member& member : m_Members) member.state = state;
    }
    void SetMemberState(wvh::WVHActor* actor, const std::string& state) override {
        for (Member& member : m_Members)
            if (member.actor == actor) member.state = names::HashedName(state);
    }
    const names::HashedName& UpdateGroupState() override { return m_state; }
    bool IsServiceable() const override { return true; }
    bool OnClick(wvh::WVHProp*) override { return false; }
    bool OnTableUsed(wvh::WVHActor*) override { return false; }
    void OnWorkComplete(wvh::WVHActor* actor) override { m_completed.push_back(actor); }
    void SetTableReservation(wvh::WVHTableGroup* table, bool) override { m_Table = table; }
    bool HasOrderItem(const names::HashedName&) const override { return false; }
    void CloseBubble() override {}
    void AddPatience(int32_t) override {}
    int32_t GetHearts() const override { return 0; }
    float GetTimeToNextHeart() const override { return 0.0f; }
    wvh::WVHBubbleBase* GetBubble() const override { return nullptr; }
    void SetBubble(std::unique_ptr<wvh::WVHBubbleBase>, bool) override {}
    void RenderSeated(wvh::WVHActor* actor, const math::Vec2&, float) override { m_seatedDraws.push_back(actor); }
    // The actors whose seated overlay the group was asked to draw, in order.
    const std::vector<wvh::WVHActor*>& GetSeatedDraws() const { return m_seatedDraws; }

private:
    std::vector<wvh::WVHActor*> m_seatedDraws;
    names::HashedName m_state;
    std::vector<wvh::WVHActor*> m_completed;
};

class StandInController : public wvh::WVHControllerBase {
public:
    // The groups FindGroupOfActor searches; not owned.
    std::vector<StandInCustomerGroup*> groups;
    // What FindNearestFreeTable answers for every actor; not owned.
    wvh::WVHTableGroup* freeTable = nullptr;

    // The level clock runs: seconds of the given length have passed.
    void StartClock(float length, float elapsed) {
        m_LevelClock.Start(length);
        m_LevelClock.Advance(elapsed);
    }

    bool AddInventoryItem(const wvh::WVHItemInfo*, wvh::WVHProp*) override { return false; }
    bool RemoveInventoryItem(const names::HashedName&, wvh::WVHProp*) override { return false; }
    bool HasInventoryItem(const names::HashedName&) const override { return false; }
    int32_t CountInventoryItems() const override { return 0; }
    bool IsInventoryFull() const override { return false; }
    int32_t GetRefillStock() const override { return 0; }
    bool IsItemExpected(int32_t) const override { return false; }
    const wvh::WVHItemInfo* FindAutoformResult(const std::vector<std::string>&) const override { return nullptr; }
    bool StartsAutoform(const wvh::WVHItemInfo*) const override { return false; }
    std::string GetReplacementOrderItem(const std::string& item) const override { return item; }
    std::string ResolvePropAlias(const std::string& name) const override { return name; }
    std::string ResolvePropName(const std::string& name) const override { return name; }
    names::HashedName MapObjectName(const std::string& name) const override { return names::HashedName(name); }
    wvh::WVHTableGroup* RegisterTable(const std::string&, wvh::WVHProp*) override { return nullptr; }
    wvh::WVHTableGroup* RegisterSeat(const std::string&, wvh::WVHProp*) override { return nullptr; }
    wvh::WVHTableGroup* FindNearestFreeTable(wvh::WVHActor*) override { return freeTable; }
    wvh::WVHCustomerGroupBase* FindGroupOfActor(const wvh::WVHActor* actor) const override {
        for (StandInCustomerGroup* group : groups) {
            for (const auto& member : group->GetMembers()) {
                if (member.actor == actor) return group;
            }
        }
        return nullptr;
    }
    wvh::WVHCustomerGroupBase* FindGroupUsingProp(const wvh::WVHProp*) const override { return nullptr; }
    int32_t CountGroupsInState(const names::HashedName&) const override { return 0; }
    void NotifyGroups(const names::HashedName&) override {}
    void AwardCashierCombo(int32_t, wvh::WVHObj*) override {}
    void AwardLevelReward(bool) override {}
    wvh::WVHItemBalancer* GetItemBalancer() const override { return nullptr; }
};

class RecordingUpgradeSystem : public wvh::WVHUpgradeSystemBase {
public:
    void ApplyToPropState(wvh::WVHPropStateInfo&) override {}
    void ApplyToActor(wvh::WVHActor* actor) override { actorsUpgraded.push_back(actor); }
    void ApplyActorEffect(const std::string& effect, wvh::WVHActor*) override { calls.push_back("apply " + effect); }
    void RevertActorEffect(const std::string& effect, wvh::WVHActor*) override { calls.push_back("revert " + effect); }

    std::vector<wvh::WVHActor*> actorsUpgraded;
    std::vector<std::string> calls;
};

}  // namespace testsupport
