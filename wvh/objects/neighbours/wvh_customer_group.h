#pragma once
// wvh::WVHCustomerGroup: a group of customers as the scene objects use it: its members with
// their customer states and seats, its table record, its state, its patience in hearts and
// its bubble. The level's side implements it; the framework factory makes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHActor;
class WVHBubble;
class WVHProp;

// A table of the shop with the seats around it.
struct WVHTableGroup {
    std::vector<WVHProp*> seats;
    WVHProp* table = nullptr;
};

class WVHCustomerGroup {
public:
    struct Member {
        WVHActor* actor = nullptr;
        HashedName state;  // the member's customer state
        WVHProp* seat = nullptr;
    };

    virtual ~WVHCustomerGroup() = default;

    // The first member is the primary customer.
    const std::vector<Member>& GetMembers() const { return m_members; }
    WVHTableGroup* GetTable() const { return m_table; }
    float GetWorkTime() const { return m_workTime; }  // seconds

    // The group's state by name ("WAITING_IN_QUEUE", "WORKING", "WAITING_TO_PAY", ...).
    virtual void SetState(const std::string& state) = 0;
    // Every member's customer state.
    virtual void SetGroupState(const HashedName& state) = 0;
    // That member's customer state (hash -1 for an empty name); nothing for a non-member.
    virtual void SetMemberState(WVHActor* actor, const std::string& state) = 0;
    // The group's current state; its name is what "customer_group_state" compares.
    virtual const HashedName& UpdateGroupState() = 0;
    // False while it works, waits to pay, waits in the queue, has paid or has failed.
    virtual bool IsReady() const = 0;

    // Each answers whether the group took the event.
    virtual bool OnClick(WVHProp* prop) = 0;
    virtual bool OnActivate(WVHActor* actor) = 0;
    virtual bool OnWorkComplete(WVHActor* actor, WVHProp* prop, int32_t reserved) = 0;
    virtual void SetSeating(WVHTableGroup* table, bool flag) = 0;
    virtual bool HasOrderItem(const HashedName& item) const = 0;

    // hearts x 0.2 added to the patience (clamped to 0..1); the bubble is refreshed.
    virtual void AddPatience(float hearts) = 0;
    virtual int32_t GetHearts() const = 0;             // 0 to 5
    virtual float GetTimeToNextHeart() const = 0;      // seconds

    virtual WVHBubble* GetBubble() const = 0;
    // Takes the bubble and destroys the previous one; with keep an existing bubble stays
    // and the new one is not taken.
    virtual void SetBubble(std::unique_ptr<WVHBubble> bubble, bool keep) = 0;

    // Whether the group draws its members' overlays itself.
    virtual bool DrawsMemberOverlays() const = 0;
    virtual void RenderMemberOverlay(WVHActor* actor, const math::Vec2& offset, float scale) = 0;

protected:
    std::vector<Member> m_members;
    WVHTableGroup* m_table = nullptr;
    float m_workTime = 0.0f;
};

}  // namespace wvh
