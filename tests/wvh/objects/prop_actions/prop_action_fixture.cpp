/*
 * Gives the prop-action tests their own small world: set-up writes three Lua tables into the test
 * directory, loads them into the shared data singletons and puts the recording HUD on the level.
 * The base set-up has to come first, since the directory and the level are inherited from it. Run
 * then queues a set on a prop and ticks it until it is idle.
 */
#include "tests/wvh/objects/prop_actions/prop_action_fixture.h"

#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"

namespace propactiontest {
namespace {

const char* const kProps =
    "Props = {\n"
    "  { Name = 'Oven', States = 'cold, baking, burnt, done', GrantItem = 'cake' },\n"
    "  { Name = 'Till', States = 'ready', GrantItem = 'tea' },\n"
    "  { Name = 'Crate', States = 'plain' },\n"
    "  { Name = 'Pot', States = 'plain' },\n"
    "}\n";

// The till's click raises a flag (an instant first step) and then asks for one pickup of the
// first pending use.
const char* const kPropStates =
    "PropStates = {\n"
    "  { Name = 'cold' }, { Name = 'baking' }, { Name = 'burnt' }, { Name = 'done' },\n"
    "  { Name = 'ready', OnClick = 'set_flag[clicked], queue_item_pickup_once', Target = 'staff',\n"
    "    OnUse = 't_instant[use]' },\n"
    "  { Name = 'plain' },\n"
    "}\n";

const char* const kItems =
    "Items = {\n"
    "  { Name = 'tea', Sprite = 'tea.png' },\n"
    "  { Name = 'cake', Sprite = 'cake.png' },\n"
    "}\n";

}  // namespace

void PropActionTest::SetUp() {
    PropTest::SetUp();
    dir.Write("infos/props.lua", kProps);
    dir.Write("infos/propstates.lua", kPropStates);
    dir.Write("infos/items.lua", kItems);
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHItemData::Instance().Load();
    level.SetHUD(&hud);
}

void PropActionTest::TearDown() {
    // The HUD is a member of this class and is destroyed before the inherited level, so the level
    // must let go of it here.
    level.SetHUD(nullptr);
    PropTest::TearDown();
}

void PropActionTest::Run(wvh::WVHProp& prop, const std::string& set, wvh::WVHProp* issuer, float dt) {
    prop.AddActions(set, issuer, "test");
    // Actions queued earlier run too, so an empty set just drains the prop. One still busy after
    // 20 ticks returns without a failure.
    for (int tick = 0; tick < 20; ++tick) {
        prop.Tick(dt);
        if (!prop.GetCurrentAction() && prop.GetActionQueue().empty()) return;
    }
}

}  // namespace propactiontest
