#pragma once
// demorun::ScriptedPlayer: plays the demo shop "demo_01" the way a quick, tidy player would,
// from what the level shows: the customer groups with their states and orders, the
// inventory, the props that hand out items, the tables, and the parties waiting to pay. Every
// decision is a click on a scene object handed to the level as a press (ScriptedLevel), or a
// click on an inventory slot of the HUD to throw away an item nobody wants.
//
// It looks at the shop every kThinkInterval seconds and makes at most one click a look. It
// keeps one errand for the heroine at a time: while any prop waits for her (its use count
// is above 0) it only takes a brewed cup off the counter. Otherwise, in this order: collect
// at the payment desk when a party waits to pay; take a held item to the table of the first
// waiting group that ordered it; throw away an item nobody wants when the inventory is full;
// fetch the first item still missing from the oldest waiting group's order: tea from the
// counter (brewed, then picked up), cake from the shelf, which is stocked only once the till
// at the cashier has been opened.

#include <cstdint>

namespace wvh {
class WVHController;
class WVHObj;
class WVHProp;
}  // namespace wvh

namespace demorun {

class ScriptedLevel;

class ScriptedPlayer {
public:
    // Seconds between two looks at the shop.
    static constexpr float kThinkInterval = 0.25f;

    // Advances the player's own time; looks at the shop when a look is due.
    void Tick(ScriptedLevel& level, float dt);

    // Clicks that reached the current mode, and those the level gave to nothing.
    int32_t GetClicks() const { return m_clicks; }
    int32_t GetRefusedClicks() const { return m_refused; }
    int32_t GetDiscards() const { return m_discards; }

private:
    // One look: at most one click; true when one was made.
    bool Think(ScriptedLevel& level, wvh::WVHController& controller);
    bool Click(ScriptedLevel& level, wvh::WVHObj* object);
    bool CollectPayment(ScriptedLevel& level, const wvh::WVHController& controller);
    bool Deliver(ScriptedLevel& level, const wvh::WVHController& controller);
    bool DiscardUnwanted(ScriptedLevel& level, wvh::WVHController& controller);
    bool Fetch(ScriptedLevel& level, const wvh::WVHController& controller);
    bool FetchTea(ScriptedLevel& level);
    bool FetchCake(ScriptedLevel& level);
    // A brewed cup waits on the counter, some order wants tea and a slot is free.
    bool PickUpReadyTea(ScriptedLevel& level, const wvh::WVHController& controller);

    float m_untilLook = 0.0f;
    int32_t m_clicks = 0;
    int32_t m_refused = 0;
    int32_t m_discards = 0;
};

// ---- What the player reads of the shop ----
// The first prop of that kind in the level, or none.
wvh::WVHProp* FindProp(ScriptedLevel& level, const char* kind);
// Some prop of the level waits for an actor to come and use it.
bool IsHeroineBusy(const ScriptedLevel& level);
// How many more of the item the waiting groups' orders ask for than the inventory holds
// (negative: more held than asked for).
int32_t CountMissing(const wvh::WVHController& controller, const char* item);

}  // namespace demorun
