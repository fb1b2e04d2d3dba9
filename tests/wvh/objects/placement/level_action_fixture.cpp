/*
 * Builds the small world in which an actor's action sets run, and records what those sets do to
 * the inventory and the hearts. SetUp writes the data tables and a layout into the temporary
 * folder, loads them, wires the controller, HUD and customer group to the level and adds the hero;
 * TearDown goes back to the earlier working directory. Run queues a set on an actor and plays one
 * frame of no length, so a test sees the state just after the set has started.
 */
#include "tests/wvh/objects/placement/level_action_fixture.h"

#include <unistd.h>

#include <algorithm>

#include "tests/support/wvh/placed_prop.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actions/wvh_action.h"

namespace levelactiontest {

bool InventoryController::AddInventoryItem(const wvh::WVHItemInfo* item, wvh::WVHProp*) {
    if (!item) return false;
    // Recorded only past the null check, so a refused item leaves no trace. Adding "tea" twice
    // keeps two entries.
    calls.push_back("add " + item->NameText());
    inventory.push_back(item->NameText());
    return true;
}

bool InventoryController::RemoveInventoryItem(const names::HashedName& item, wvh::WVHProp* prop) {
    // Recorded before the search, so a removal that fails shows in the calls too.
    calls.push_back("remove " + item.name + "@" + (prop ? prop->GetDataName() : std::string("none")));
    const auto found = std::find_if(inventory.begin(), inventory.end(),
                                    [&](const std::string& held) { return names::HashedName(held) == item; });
    if (found == inventory.end()) return false;
    // Erases the first match alone: of two held "tea", one stays.
    inventory.erase(found);
    return true;
}

std::string InventoryController::GetReplacementOrderItem(const std::string& item) const {
    const auto found = replacements.find(item);
    return found == replacements.end() ? item : found->second;
}

// Holds the range 0 to 5: 4 hearts and 3 more give 5, 1 heart less 2 gives 0.
void HeartsGroup::AddPatience(int32_t n) { hearts = std::clamp(hearts + n, 0, 5); }

std::string HeartsGroup::MemberState(const wvh::WVHActor* actor) const {
    for (const Member& member : GetMembers()) {
        if (member.actor == actor) return member.state.name;
    }
    return std::string();
}

void LevelActionTest::SetUp() {
    // Saved before the folder changes, because TearDown has nothing else to return to.
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write("infos/props.lua",
              "Props = {\n"
              "  { Name = 'crate', GrantItem = 'tea', States = 'on' },\n"
              "  { Name = 'lamp', States = 'on' },\n"
              "}\n");
    dir.Write("infos/propstates.lua", "PropStates = { { Name = 'on' } }\n");
    dir.Write("infos/items.lua", "Items = { { Name = 'tea' }, { Name = 'cake' } }\n");
    dir.Write("infos/upgradeeffects.lua", "UpgradeEffects = { { Name = 'quick_hands' } }\n");
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHItemData::Instance().Load();
    wvh::WVHUpgradeEffectData::Instance().Load();
    const std::string layout = dir.Write(
        "layout.lua",
        "Layout = { OriginX = 0, OriginY = 0, TileWidth = 0.05, TileHeight = 0.04,\n"
        "  Tiles = '111111|111111|111111|111111|111111|111111',\n"
        "  Waypoints = {\n"
        "    { Kind = 'CUTSCENE', x = 1, y = 1, Number = 1 },\n"
        "    { Kind = 'CUTSCENE', x = 2, y = 2, Number = 2 },\n"
        "    { Kind = 'CUTSCENE', x = 3, y = 3, Number = 2 },\n"
        "    { Kind = 'EXITS', x = 5, y = 5, Number = 1 },\n"
        "  } }\n");
    ASSERT_TRUE(level.LoadLayout(layout));
    level.SetController(&controller);
    level.SetHUD(&hud);
    controller.groups.push_back(&group);
    hero = AddActor("hero", 0, 0);
}

// Runs before the fixture's members are destroyed, so the process has left the temporary folder by
// the time its holder goes.
void LevelActionTest::TearDown() { ASSERT_EQ(chdir(m_previous), 0); }

TestActor* LevelActionTest::AddActor(const std::string& name, int32_t x, int32_t y) {
    auto ownedActor = std::make_unique<TestActor>(&level);
    // Taken before the move below, which leaves ownedActor empty.
    auto* actor = ownedActor.get();
    actor->SetTypeName("ACTOR");
    actor->WVHObj::Init(name);
    actor->SetTilePosition(x, y);
    level.AddObject(std::move(ownedActor));
    return actor;
}

wvh::WVHProp* LevelActionTest::AddProp(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceProp(level, kind, x, y);
}

void LevelActionTest::Run(const std::string& actions, wvh::WVHProp* prop, wvh::WVHActor* actor) {
    (actor ? actor : hero)->AddActions(actions, prop, "test");
    // With no time passing, instant actions take effect while a fade stays at its start.
    Frame(0.0f);
}

bool LevelActionTest::IsIdle(const wvh::WVHActor& actor) {
    return actor.GetCurrentAction() == nullptr && actor.GetActionQueue().empty();
}

}  // namespace levelactiontest
