/*
 * Builds the small shop that the preparation tests run in and takes it down again. Set-up moves
 * the process into a temporary folder, writes the tables there, loads them into the shared data
 * instances and then links the level to its controller, stage and HUD. The helpers put
 * factory-made objects into the scene or into the held-back list, and read both lists back as
 * names for comparison. Because the working folder and the data instances belong to the whole
 * process, tear-down has to restore both.
 */
#include "tests/wvh/level/upgrades/shop_prep_fixture.h"

#include <unistd.h>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace shopprep {

namespace {

const char* const kProps =
    "Props = {\n"
    "  { Name = 'Counter', States = 'idle', GrantItem = 'tea' },\n"
    "  { Name = 'BigCounter', States = 'idle', GrantItem = 'tea' },\n"
    "  { Name = 'Espresso', States = 'idle' },\n"
    "  { Name = 'Shelf', States = 'prop_pickup' },\n"
    "  { Name = 'TeaBar', States = 'idle', GrantItem = 'tea', Slot = 1 },\n"
    "  { Name = 'CoffeeBar', States = 'idle', GrantItem = 'coffee', Slot = 1 },\n"
    "  { Name = 'TeaCup', States = 'idle', GrantItem = 'teacup', Slot = 2 },\n"
    "  { Name = 'CoffeeCup', States = 'idle', GrantItem = 'coffeecup', Slot = 2 },\n"
    "  { Name = 'Juicer', States = 'idle', GrantItem = 'juice', Slot = 3 },\n"
    "  { Name = 'Blender', States = 'idle', GrantItem = 'smoothie', Slot = 3 },\n"
    "  { Name = 'GoldBar', States = 'idle', GrantItem = 'tea' },\n"
    "  { Name = 'wvh_gift_box', States = 'idle' },\n"
    "}\n";
const char* const kPropStates = "PropStates = { { Name = 'idle' }, { Name = 'prop_pickup' } }\n";
const char* const kDecos = "Decos = { { Name = 'Plant' }, { Name = 'Palm' }, { Name = 'Rug' } }\n";
const char* const kActors =
    "Actors = {\n"
    "  { Name = 'Heroine', Groups = 'staff' },\n"
    "  { Name = 'Server', Groups = 'staff' },\n"
    "  { Name = 'Guest', Groups = 'customer' },\n"
    "}\n";
// At stage index 3, which SetUp gives, slots 1 and 2 are offered (2 to 4) and slot 3 is not (7 to
// 8), so one stage covers both outcomes.
const char* const kPropMenu =
    "PropMenu = {\n"
    "  { Name = 'drinks', Slot = 1, AvailableFromIndex = 2, AvailableUntilIndex = 4, AffectsProvides = 'milk[cream]',\n"
    "    AlsoAffectsSlots = '2', ExplicitAffectsOrders = 'latte[mocha]' },\n"
    "  { Name = 'cups', Slot = 2, AvailableFromIndex = 2, AvailableUntilIndex = 4 },\n"
    "  { Name = 'fruit', Slot = 3, AvailableFromIndex = 7, AvailableUntilIndex = 8 },\n"
    "}\n";
const char* const kRegions =
    "MapRegions = {\n"
    "  { Name = 'town', FirstLevelID = 1, LastLevelID = 5 },\n"
    "  { Name = 'coast', FirstLevelID = 6, LastLevelID = 9 },\n"
    "}\n";
// Brew brings Espresso in; Grow replaces Counter by BigCounter and Plant by Palm; Broken asks
// for a decoration kind the table lacks.
const char* const kUpgrades =
    "Upgrades = {\n"
    "  { Name = 'Brew', AvailableFromIndex = 1, AvailableUntilIndex = 9, ReplaceProp = 'new[Espresso]' },\n"
    "  { Name = 'Grow', AvailableFromIndex = 1, AvailableUntilIndex = 9, ReplaceProp = 'Counter[BigCounter]',\n"
    "    ReplaceDeco = 'Plant[Palm]' },\n"
    "  { Name = 'Broken', AvailableFromIndex = 1, AvailableUntilIndex = 9, ReplaceProp = 'Counter[GoldBar]',\n"
    "    ReplaceDeco = 'Plant[Fountain], Rug[Palm]' },\n"
    "}\n";
const char* const kEffects = "SpecialFX = { { Name = 'fx_shine', Type = 'SOUND', Sound = 'none' } }\n";

}  // namespace

// Only records the name; the recorder's own version is not called. Repeats are kept, so applying
// Brew twice leaves two entries.
void TagHUD::RemoveUpgradeTags(const wvh::WVHUpgradeInfo& upgrade) { removedTags.push_back(upgrade.name.name); }

// A failed assertion here ends set-up and skips the test body, but TearDown still runs. The folder
// change comes before the loads, which are given no path of their own.
void ShopPrepTest::SetUp() {
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write(wvh::WVHPropData::kFileName, kProps);
    dir.Write(wvh::WVHPropStateData::kFileName, kPropStates);
    dir.Write(wvh::WVHDecoData::kFileName, kDecos);
    dir.Write(wvh::WVHActorData::kFileName, kActors);
    dir.Write(wvh::WVHPropMenuData::kFileName, kPropMenu);
    dir.Write(wvh::WVHMapRegionData::kFileName, kRegions);
    dir.Write(wvh::WVHUpgradeData::kFileName, kUpgrades);
    dir.Write(vfx::VFXSystemData::kFileName, kEffects);
    // The upgrade system outlives a single test, so effects an earlier test left active would
    // otherwise carry over into this one.
    wvh::WVHUpgradeSystem::Instance().ClearActiveEffects();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHDecoData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    wvh::WVHPropMenuData::Instance().Load();
    wvh::WVHMapRegionData::Instance().Load();
    wvh::WVHUpgradeData::Instance().Load();
    vfx::VFXSystemData::Instance().Load();
    // TakeShines counts whatever is active, so each test has to start from zero effects.
    vfx::VFXSystem::Instance().Reset();
    // The save data takes ownership; the raw pointer kept here is good only until TearDown clears
    // the save data.
    profile = wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
    wvh::WVHSaveData::Instance().SetCurrentProfile(0);
    stage.index = 3;
    // The helpers expect every tile position to be accepted, so the grid must be large enough for
    // the tests' tiles, such as (6, 4).
    level.UseGrid(8, 6, {0.0f, 0.0f}, 0.05f, 0.04f);
    level.UseController(&controller);
    level.UseStage(&stage);
    level.UseHUD(&hud);
}

void ShopPrepTest::TearDown() {
    vfx::VFXSystem::Instance().Clear();
    wvh::WVHSaveData::Instance().Clear();
    // Must come before the reloads below: in the temporary folder they would read the test's
    // tables again.
    ASSERT_EQ(chdir(m_previous), 0);
    // The tables other suites do not load themselves are left as an empty folder gives them.
    wvh::WVHPropMenuData::Instance().Load();
    wvh::WVHMapRegionData::Instance().Load();
    wvh::WVHUpgradeData::Instance().Load();
    // SetUp does not load the stages, but a test may write and load its own list, which must not
    // outlast it.
    wvh::WVHStagesData::Instance().Load();
    vfx::VFXSystemData::Instance().Load();
}

// The raw pointer is taken before ownership moves to the level, which keeps the object afterwards.
// The checks are EXPECT because gtest's ASSERT needs a function returning void, hence the explicit
// return on null.
wvh::WVHObj* ShopPrepTest::Make(const std::string& kind, const std::string& name, int32_t x, int32_t y) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName(kind, &level, name);
    wvh::WVHObj* object = made.get();
    EXPECT_NE(object, nullptr) << kind << " " << name;
    if (!object) return nullptr;
    EXPECT_TRUE(object->SetTilePosition(x, y)) << name;
    level.AddObject(std::move(made));
    return object;
}

// Differs from Make only in the list that receives the object. The order of calls matters to
// tests, since upgrades take matches from the back of this list.
wvh::WVHObj* ShopPrepTest::HoldBack(const std::string& kind, const std::string& name, int32_t x, int32_t y) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName(kind, &level, name);
    wvh::WVHObj* object = made.get();
    EXPECT_NE(object, nullptr) << kind << " " << name;
    if (!object) return nullptr;
    EXPECT_TRUE(object->SetTilePosition(x, y)) << name;
    level.GetHiddenObjects().Add(std::move(made));
    return object;
}

// The level was given this record's address in SetUp, so editing it in place is enough.
void ShopPrepTest::SetStage(int32_t index, const std::string& hideProps, const std::string& actors) {
    stage.index = index;
    stage.hideProps.Parse(hideProps);
    stage.actors.Parse(actors);
}

// Actors and decorations are filtered out. A replaced prop reports its present kind: after Grow, a
// Counter is listed as BigCounter.
std::vector<std::string> ShopPrepTest::SceneProps() {
    std::vector<std::string> names;
    for (wvh::WVHObj* object : level.GetObjects())
        if (auto* prop = dynamic_cast<wvh::WVHProp*>(object)) names.push_back(prop->GetDataName());
    return names;
}

// Unlike SceneProps, this does not filter by kind.
std::vector<std::string> ShopPrepTest::HeldBack() {
    std::vector<std::string> names;
    for (wvh::WVHObj* object : level.GetHiddenObjects()) names.push_back(object->GetDataName());
    return names;
}

// Counts every active effect, which equals the shines because the table holds no other effect. The
// reset makes the next count start at zero: Grow on two counters and one plant gives 3, and an
// immediate second call gives 0.
size_t ShopPrepTest::TakeShines() {
    vfx::VFXSystem& effects = vfx::VFXSystem::Instance();
    size_t shines = effects.GetActiveCount();
    effects.Reset();
    return shines;
}

}  // namespace shopprep
