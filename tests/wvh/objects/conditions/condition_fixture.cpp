#include "tests/wvh/objects/conditions/condition_fixture.h"

#include <unistd.h>

#include <algorithm>

#include "tests/support/wvh/placed_prop.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "wvh/data/object_tables.h"

namespace conditiontest {
namespace {

std::string PropName(const wvh::WVHProp* prop) { return prop ? prop->GetDataName() : "none"; }

// A name without an entry maps to itself, so an empty map means that nothing is replaced.
std::string Mapped(const std::map<std::string, std::string>& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? name : found->second;
}

std::unique_ptr<wvh::WVHAction> MakeProbe(wvh::WVHActor* owner) { return std::make_unique<ProbeAction>(owner); }

}  // namespace

// One journal serves the whole process, so SetUp has to clear it between tests.
std::vector<std::string>& ProbeJournal() {
    static std::vector<std::string> journal;
    return journal;
}

bool ProbeAction::Init(const std::string& params, wvh::WVHProp* prop) {
    // OnStart reads the parameters and the prop back through the base class, so the base has to be
    // given them here. With params "x" and no prop the entry is "init:x@none".
    WVHAction::Init(params, prop);
    ProbeJournal().push_back("init:" + params + "@" + PropName(prop));
    return true;
}

bool ProbeAction::OnStart() {
    ProbeJournal().push_back("start:" + GetParamText() + "@" + PropName(GetProp()));
    // The probe is done as soon as it starts, so it never holds up the actions queued behind it.
    SetDone(true);
    return true;
}

// Matches are appended in the level's object order and out is not cleared first. The unnamed flag
// has no effect here.
void ShopLevel::FindPropsByName(const names::HashedName& name, std::vector<wvh::WVHProp*>& out, bool) {
    for (wvh::WVHObj* object : GetObjects()) {
        if (!object->IsProp()) continue;
        auto* prop = static_cast<wvh::WVHProp*>(object);
        // A prop without an info record is passed over, not treated as an error.
        if (prop->GetPropInfo() && prop->GetPropInfo()->name == name) out.push_back(prop);
    }
}

void ShopLevel::FindPropsByLogic(const names::HashedName& logic, std::vector<wvh::WVHProp*>& out) {
    for (wvh::WVHObj* object : GetObjects()) {
        if (!object->IsProp()) continue;
        auto* prop = static_cast<wvh::WVHProp*>(object);
        if (prop->GetPropInfo() && prop->GetPropInfo()->activeLogic.name == logic) out.push_back(prop);
    }
}

// An actor that is not a member changes nothing.
void ShopGroup::SetSeat(wvh::WVHActor* actor, wvh::WVHProp* seat) {
    for (Member& member : m_Members)
        if (member.actor == actor) member.seat = seat;
}

bool ShopGroup::HasOrderItem(const names::HashedName& item) const {
    return std::find(order.begin(), order.end(), item) != order.end();
}

// Takes out one match only: with two 'tea' in the inventory, one remains. The prop argument is
// ignored.
bool ShopController::RemoveInventoryItem(const names::HashedName& item, wvh::WVHProp*) {
    const auto found = std::find(inventory.begin(), inventory.end(), item);
    if (found == inventory.end()) return false;
    inventory.erase(found);
    return true;
}

bool ShopController::HasInventoryItem(const names::HashedName& item) const {
    // An empty name is never held, even if the list has an empty entry.
    return !item.IsEmpty() && std::find(inventory.begin(), inventory.end(), item) != inventory.end();
}

std::string ShopController::GetReplacementOrderItem(const std::string& item) const {
    return Mapped(orderReplacements, item);
}

std::string ShopController::ResolvePropAlias(const std::string& name) const { return Mapped(aliases, name); }

std::string ShopController::ResolvePropName(const std::string& name) const { return Mapped(propNames, name); }

void TestProp::InstallLogic(int32_t progress) {
    // The old logic is destroyed before the new one is built; assigning alone would build the new
    // one first, and both would exist for a moment.
    m_Logic.reset();
    m_Logic = std::make_unique<ProgressLogic>(this, progress);
    m_LogicRequested = true;
}

void ConditionTest::SetUp() {
    // The old folder is kept so that TearDown can return to it; the tables are then found by their
    // relative paths.
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write("infos/props.lua",
              "Props = {\n"
              "  { Name = 'counter', GrantItem = 'tea', ActiveLogic = 'dispenser[3]', States = 'on, off' },\n"
              "  { Name = 'shelf', GrantItem = 'cake', States = 'off, on' },\n"
              "  { Name = 'table', States = 'free' },\n"
              "}\n");
    dir.Write("infos/propstates.lua", "PropStates = { { Name = 'on' }, { Name = 'off' }, { Name = 'free' } }\n");
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    const std::string layout = dir.Write("layout.lua",
                                         "Layout = { OriginX = 0, OriginY = 0, TileWidth = 0.05, TileHeight = 0.04, "
                                         "Tiles = \"11111|11111|11111|11111|11111\" }");
    ASSERT_TRUE(level.LoadLayout(layout));
    level.SetController(&controller);
    level.SetHUD(&hud);
    controller.groups.push_back(&group);

    actiontest::RegisterTestActions();
    wvh::WVHAction::Register("t_probe", &MakeProbe);
    actiontest::Journal().clear();
    ProbeJournal().clear();
    auto ownedHero = std::make_unique<TestActor>(&level);
    // The plain pointer is taken before ownership moves to the level, and is valid for as long as
    // the level keeps the hero.
    hero = ownedHero.get();
    hero->SetTypeName("ACTOR");
    // Calls the base class's Init directly, because the actor's own would look for an actor record
    // and this fixture writes none.
    hero->WVHObj::Init("hero");
    level.AddObject(std::move(ownedHero));
}

// Goes back before the members, the temporary folder among them, are destroyed.
void ConditionTest::TearDown() { ASSERT_EQ(chdir(m_previous), 0); }

TestProp* ConditionTest::AddProp(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceProp<TestProp>(level, kind, x, y);
}

void ConditionTest::MakeHeroCustomer() {
    hero->SetCustomer(true);
    group.AddMember(hero);
}

void ConditionTest::Run(const std::string& actions, wvh::WVHProp* prop) {
    hero->AddActions(actions, prop, "test");
    // A tick of zero length lets the queue start without any time passing.
    hero->Tick(0.0f);
}

std::vector<std::string> ConditionTest::QueueProps() const {
    std::vector<std::string> names;
    // The running action comes first, followed by the waiting ones in queue order; without a
    // running action the list starts with the queue.
    if (hero->GetCurrentAction()) names.push_back(PropName(hero->GetCurrentAction()->GetProp()));
    for (const auto& action : hero->GetActionQueue()) names.push_back(PropName(action->GetProp()));
    return names;
}

const wvh::WVHPropInfo& ConditionTest::Kind(const std::string& name) {
    // The name must be one of the props written in SetUp, since the result is dereferenced without
    // a check.
    return *wvh::WVHPropData::Instance().FindByName(name);
}

}  // namespace conditiontest
