#pragma once
// wvh::WVHCustomerGroupBase: a group of customers as the scene objects use it: its members with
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
class WVHBubbleBase;
class WVHProp;

// A table of the shop with the seats around it, registered under its group name by the
// "table" and "seat" prop logics. The controller owns the records.
struct WVHTableGroup {
    std::vector<WVHProp*> m_Seats;  // in registration order, each prop once; not owned
    WVHProp* m_Table = nullptr;     // not owned; may be missing
    bool m_Taken = false;           // reserved by a customer group
    names::HashedName m_GroupName;
};

class WVHCustomerGroupBase {
public:
    struct Member {
        WVHActor* actor = nullptr;
        names::HashedName state;  // the member's customer state
        WVHProp* seat = nullptr;
    };

    virtual ~WVHCustomerGroupBase() = default;

    // The first member is the primary customer.
    const std::vector<Member>& GetMembers() const { return m_Members; }
    WVHTableGroup* GetTable() const { return m_Table; }
    float GetWorkTime() const { return m_WorkTime; }  // seconds

    // Every member's customer state ("WORKING", "WAITING_TO_PAY", "WAITING_IN_QUEUE", ...);
    // the group state follows from its members' (UpdateGroupState).
    virtual void SetAllMembersState(const names::HashedName& state) = 0;
    // That member's customer state (hash -1 for an empty name); nothing for a non-member.
    virtual void SetMemberState(WVHActor* actor, const std::string& state) = 0;
    // The group's current state; its name is what "customer_group_state" compares.
    virtual const names::HashedName& UpdateGroupState() = 0;
    // False while it works, waits to pay, waits in the queue, has paid or has failed.
    virtual bool IsServiceable() const = 0;

    // A click on one of the group's props; true when the group took it.
    virtual bool OnClick(WVHProp* prop) = 0;
    // An actor activates the group's table; true takes the use over.
    virtual bool OnTableUsed(WVHActor* actor) = 0;
    // The work on a delivered order is over.
    virtual void OnWorkComplete(WVHActor* actor) = 0;
    // Replaces the group's table reservation (none allowed); with assignSeats the members
    // get seats at it.
    virtual void SetTableReservation(WVHTableGroup* table, bool assignSeats) = 0;
    virtual bool HasOrderItem(const names::HashedName& item) const = 0;
    // Closes the group's bubble when it has one.
    virtual void CloseBubble() = 0;

    // n hearts (each 0.2 of the patience) added, clamped to 0..1; the bubble is refreshed.
    virtual void AddPatience(int32_t n) = 0;
    virtual int32_t GetHearts() const = 0;             // 0 to 5
    virtual float GetTimeToNextHeart() const = 0;      // seconds

    virtual WVHBubbleBase* GetBubble() const = 0;
    // Takes the bubble and destroys the previous one; with keep an existing bubble stays
    // and the new one is not taken.
    virtual void SetBubble(std::unique_ptr<WVHBubbleBase> bubble, bool keep) = 0;

    // Draws the seated members with their table; called from a member's own render while it
    // is seated with the group.
    virtual void RenderSeated(WVHActor* actor, const math::Vec2& offset, float scale) = 0;

protected:
    std::vector<Member> m_Members;
    WVHTableGroup* m_Table = nullptr;
    float m_WorkTime = 0.0f;
};

}  // namespace wvh
