#pragma once
// demorun::ScriptedPlayer: plays the demo shop "demo_01" the way a quick, tidy player would,
// from what the level shows: the customer groups with their states, orders and patience, the
// inventory, the props that hand out items, the tables, and the parties waiting to pay. Every
// decision is a click on a scene object handed to the level as a press (ScriptedLevel), or a
// click on an inventory slot of the HUD to throw away an item.
//
// It looks at the shop every kThinkInterval seconds and makes at most one click a look, and
// lines up at most kMostErrands errands for the heroine (props she is asked to come to). In
// this order it:
//  - takes a brewed cup off the counter when tea is wanted;
//  - while a served party works or waits to pay, does nothing else: the payment desk is far
//    from the tables and a party waiting to pay runs out of patience, so the heroine goes to
//    the till beside the desk (one visit kept lined up) and to the desk once the party waits
//    there (the play mode lets the desk be clicked only then);
//  - serves one party at a time: the waiting party with the least patience left that can
//    still be served and pay in time (the heroine's walk to its table, a few seconds for each
//    item still missing, the walk on to the desk beyond the party's work). Holding its whole
//    order, she takes it to the table; else the first missing item is fetched: tea brewed at
//    the counter, cake from the menu spot's cake stand where it stands, else from the shelf,
//    which is stocked only once the till at the cashier has been opened; a full inventory
//    first loses an item the party does not want;
//  - with no party to serve: opens the till, and keeps kStock of each item at hand.

#include <cstdint>

namespace wvh {
class WVHController;
class WVHCustomerGroup;
class WVHObj;
class WVHProp;
}  // namespace wvh

namespace demorun {

class ScriptedLevel;

class ScriptedPlayer {
public:
    // Seconds between two looks at the shop.
    static constexpr float kThinkInterval = 0.25f;
    static constexpr int32_t kMostErrands = 2;
    static constexpr int32_t kStock = 2;
    // What the player reckons an item still to be fetched costs (seconds).
    static constexpr float kSecondsPerMissingItem = 8.0f;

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
    bool PickUpReadyTea(ScriptedLevel& level, const wvh::WVHController& controller, const wvh::WVHCustomerGroup* party);
    bool CollectPayment(ScriptedLevel& level, const wvh::WVHController& controller);
    bool Serve(ScriptedLevel& level, wvh::WVHController& controller, const wvh::WVHCustomerGroup& party);
    bool Discard(ScriptedLevel& level, wvh::WVHController& controller, const wvh::WVHCustomerGroup& party);
    bool FetchItem(ScriptedLevel& level, int32_t itemHash);
    bool FetchTea(ScriptedLevel& level);
    bool FetchCake(ScriptedLevel& level);
    bool OpenTill(ScriptedLevel& level);
    bool StockUp(ScriptedLevel& level, const wvh::WVHController& controller);

    float m_untilLook = 0.0f;
    int32_t m_clicks = 0;
    int32_t m_refused = 0;
    int32_t m_discards = 0;
};

// ---- What the player reads of the shop ----
// The first prop of that kind in the level, or none.
wvh::WVHProp* FindProp(ScriptedLevel& level, const char* kind);
// The props of the level that wait for an actor to come and use them.
int32_t CountErrands(const ScriptedLevel& level);
// Seconds the heroine needs to reach the prop: the tiles to its access tile, and a rough
// share for each errand already lined up.
float EstimateTravel(ScriptedLevel& level, wvh::WVHProp* prop);
// Seconds of the heroine's walk between the access tiles of two props.
float EstimateWalk(ScriptedLevel& level, wvh::WVHProp* from, wvh::WVHProp* to);
// How many of the item the party's order still asks for beyond what the inventory holds.
int32_t CountMissing(const wvh::WVHController& controller, const wvh::WVHCustomerGroup& party, int32_t itemHash);
// The party the player serves next, or none (see ScriptedPlayer).
const wvh::WVHCustomerGroup* ChooseParty(ScriptedLevel& level, const wvh::WVHController& controller);

}  // namespace demorun
