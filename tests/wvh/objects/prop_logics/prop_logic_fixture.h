#pragma once
// What the prop-logic tests share: the actor tests' folder and level (actor "Bob" can be
// made), Props, PropStates and Items tables with one kind per logic, a controller and a
// customer group that record what the logics ask of them, the recording HUD, and a
// "BigFont" that records what it draws.
//
// Items: A, B, D, E; C is made of "A, B" and G of "B, A". Item "old" is the mixer's grant
// item before any combination.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/fonts/font.h"
#include "tests/support/wvh/recorders.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/actor/actor_fixture.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace proplogictest {

// Records every text drawn: "text@x,y" (two decimals), "centred:" in front for the centred
// draws.
class RecordingFont : public fonts::Font {
public:
    explicit RecordingFont(const std::string& name) : fonts::Font(name) {}
    void DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
               uint32_t colour) override;
    void DrawCenteredW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box,
                       int32_t flags, uint32_t colour) override;
    void BindTexture(bool) override {}

    std::vector<std::string> draws;
    // The pixel snapping seen at each draw.
    std::vector<bool> snapping;
};

// A group whose readiness, click and table answers a test chooses; it records the calls.
class LogicGroup : public testsupport::StandInCustomerGroup {
public:
    bool IsServiceable() const override { return serviceable; }
    bool OnClick(wvh::WVHProp*) override {
        calls.push_back("OnClick");
        return takesClick;
    }
    bool OnTableUsed(wvh::WVHActor*) override {
        calls.push_back("OnTableUsed");
        return takesTable;
    }
    void UseTable(wvh::WVHTableGroup* table) { m_Table = table; }

    bool serviceable = true;
    bool takesClick = true;
    bool takesTable = true;
    std::vector<std::string> calls;
};

// Keeps the table groups the props register with, finds the group using a prop among its
// groups by their table record, and pays the groups that wait to pay when told "PAID".
class LogicController : public testsupport::StandInController {
public:
    int32_t refillStock = 1;
    // Prop-name map: data name -> kind name.
    std::map<std::string, std::string> propNames;
    std::vector<LogicGroup*> logicGroups;
    std::vector<std::string> calls;

    wvh::WVHTableGroup* RegisterTable(const std::string& group, wvh::WVHProp* prop) override;
    wvh::WVHTableGroup* RegisterSeat(const std::string& group, wvh::WVHProp* prop) override;
    wvh::WVHCustomerGroupBase* FindGroupUsingProp(const wvh::WVHProp* prop) const override;
    int32_t CountGroupsInState(const names::HashedName& state) const override;
    void NotifyGroups(const names::HashedName& notification) override;
    void AwardCashierCombo(int32_t n, wvh::WVHObj* object) override;
    int32_t GetRefillStock() const override { return refillStock; }
    std::string ResolvePropName(const std::string& name) const override;
    const wvh::WVHItemInfo* FindAutoformResult(const std::vector<std::string>& items) const override;
    bool StartsAutoform(const wvh::WVHItemInfo* item) const override;

    wvh::WVHTableGroup* Table(const std::string& group) { return &m_tables[group]; }

private:
    std::map<std::string, wvh::WVHTableGroup> m_tables;
};

class PropLogicTest : public actortest::ActorTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An initialised prop of that kind at tile (x, y) in the group, owned by the level, its
    // entry set run; null when Init refused it.
    wvh::WVHProp* Prop(const std::string& kind, int x = 3, int y = 2, const std::string& group = "");
    // The prop's logic as its class (null when it has none or another).
    template <typename T>
    static T* LogicOf(wvh::WVHProp* prop) {
        return prop ? dynamic_cast<T*>(prop->GetLogic()) : nullptr;
    }
    static void Settle(wvh::WVHProp& prop);
    // The journal's entries, then the journal emptied.
    static std::vector<std::string> TakeJournal();

    LogicController controller;
    testsupport::RecordingGameUI hud;
    RecordingFont* font = nullptr;  // the font manager's
};

}  // namespace proplogictest
