#pragma once
// The customer-facing prop logics: seats and tables ("seat", "table", "table_takeout"), which
// register with the controller and seat arriving customers, and the cashier ("cashier"), which
// takes the payment of every group waiting to pay.

#include <cstdint>
#include <string>

#include "wvh/objects/prop/logics/wvh_prop_logic.h"

namespace wvh {

struct WVHTableGroup;

// A seat or a table of a table group (the prop's group name). A seat turns an arriving
// customer to its facing and posture, and the customer leaving it stands up (both dropped);
// while somebody sits on a seat with a posture the group's table is hidden (the seated
// figures draw it), outside cutscenes.
class WVHPropLogicTableGroup : public WVHPropLogic {
public:
    WVHPropLogicTableGroup(WVHProp* owner, bool table) : WVHPropLogic(owner), m_IsTable(table) {}

    // A seat's parameters: facing, then (only with exactly two) posture. Registers the prop
    // with the controller as table or seat and keeps the group record. True.
    bool Init(const std::string& params) override;
    // The group using the prop is ready for service, or no group uses it and the state has
    // an OnUse set.
    bool IsUsable() override;
    // The using group's members glow briefly and the group handles the click.
    bool OnClick() override;
    bool OnActivationStart(WVHActor* actor) override;
    bool OnActorArrive(WVHActor* actor) override;
    bool OnActorLeave(WVHActor* actor) override;

    bool IsTable() const { return m_IsTable; }
    const std::string& GetFacing() const { return m_Facing; }
    const std::string& GetPosture() const { return m_Posture; }
    int32_t GetSeatedCount() const { return m_SeatedCount; }
    WVHTableGroup* GetTableGroup() const { return m_Group; }

private:
    // The table's own logic of a seat's group, or null (the seat then takes no arrivals).
    WVHPropLogicTableGroup* TableLogic() const;

    WVHTableGroup* m_Group = nullptr;  // the controller's
    bool m_IsTable;
    std::string m_Posture;
    std::string m_Facing;
    int32_t m_SeatedCount = 0;
};

// A table whose customers take their order away.
class WVHPropLogicTableTakeout : public WVHPropLogicTableGroup {
public:
    explicit WVHPropLogicTableTakeout(WVHProp* owner) : WVHPropLogicTableGroup(owner, true) {}
    bool IsTakeout() override { return true; }
};

// Every group waiting to pay pays at once; two or more paying together earn the combo bonus.
class WVHPropLogicCashier : public WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;
    // Nobody waiting to pay: taken (the actor does not activate). Otherwise the groups are
    // told "PAID" and the activation proceeds.
    bool OnActivationStart(WVHActor* actor) override;
    // Some group waits to pay. (The play mode lets a prop with a logic be clicked only while
    // its logic is usable: without this the cashier could never be clicked.)
    bool IsUsable() override;
};

}  // namespace wvh
