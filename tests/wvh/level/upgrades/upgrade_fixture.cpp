/*
 * Turns a handful of small tables into the data the upgrade tests run on. SetUp moves the process
 * into a temporary folder, writes the tables there and reloads the process-wide table instances
 * from them, then puts a fresh profile in place and readies the level. Tests make objects by table
 * name through Make and compare ActiveNames with the groups they switched on. The upgrade system
 * outlives each test, so its active effects are cleared before the reload and again in TearDown,
 * which also returns to the former working folder.
 */
#include "tests/wvh/level/upgrades/upgrade_fixture.h"

#include <unistd.h>

#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/wvh_obj.h"

namespace upgradetest {

namespace {

// boost1, boost2 and boost4: a group with a gap. booster1 begins with "boost" too. tray1,
// tray2 and tray4 are a prop's local effects, patience1/2 customer effects, shiny1..3 prop
// state effects; odd1..3 name fields their targets do not have.
const char* const kEffects =
    "UpgradeEffects = {\n"
    "  { Name = 'boost1', AffectsWhere = 'actors', AffectsWhat = 'WalkSpeed', AffectsHow = 'add 2' },\n"
    "  { Name = 'boost2', AffectsWhere = 'Actors', AffectsWhat = 'groups', AffectsHow = 'add fast',\n"
    "    AffectsWho = 'Runner' },\n"
    "  { Name = 'boost4', AffectsWhere = 'actors', AffectsWhat = 'WalkSpeed', AffectsHow = 'scale 10' },\n"
    "  { Name = 'booster1', AffectsWhere = 'actors', AffectsWhat = 'WalkSpeed', AffectsHow = 'scale 3' },\n"
    "  { Name = 'patience1', AffectsWhere = 'customers', AffectsWhat = 'WaitCycle', AffectsHow = 'scale 1.5',\n"
    "    AffectsWho = 'Regular' },\n"
    "  { Name = 'patience2', AffectsWhere = 'customers', AffectsWhat = 'Likes', AffectsHow = 'add cake' },\n"
    "  { Name = 'tray1', AffectsWhere = 'customers', AffectsWhat = 'LowPatienceThreshold', AffectsHow = 'sub 1' },\n"
    "  { Name = 'tray2', AffectsWhere = 'customers', AffectsWhat = 'Dislikes', AffectsHow = 'add noise',\n"
    "    AffectsWho = 'Tourist' },\n"
    "  { Name = 'tray4', AffectsWhere = 'customers', AffectsWhat = 'WaitCycle', AffectsHow = '99' },\n"
    "  { Name = 'shiny1', AffectsWhere = 'propstates', AffectsWhat = 'OnClick', AffectsHow = 'shine()',\n"
    "    AffectsWho = 'idle' },\n"
    "  { Name = 'shiny2', AffectsWhere = 'propstates', AffectsWhat = 'ActivationTime', AffectsHow = 'scale 0.5' },\n"
    "  { Name = 'shiny3', AffectsWhere = 'propstates', AffectsWhat = 'Target', AffectsHow = 'Shelf' },\n"
    "  { Name = 'odd1', AffectsWhere = 'actors', AffectsWhat = 'Colour', AffectsHow = 'red' },\n"
    "  { Name = 'odd2', AffectsWhere = 'customers', AffectsWhat = 'WalkSpeed', AffectsHow = 'add 1' },\n"
    "  { Name = 'odd3', AffectsWhere = 'propstates', AffectsWhat = 'Likes', AffectsHow = 'add cake' },\n"
    "}\n";

// Mid is the one offered at stages 3 to 5.
const char* const kUpgrades =
    "Upgrades = {\n"
    "  { Name = 'Early', AvailableFromIndex = 1, AvailableUntilIndex = 2, ReplaceProp = 'Counter[BigCounter], "
    "Rug[Mat]',\n"
    "    LocalEffect = 'tray' },\n"
    "  { Name = 'Mid', AvailableFromIndex = 3, AvailableUntilIndex = 5, ReplaceProp = 'Teapot[Samovar], "
    "new[Espresso]',\n"
    "    ReplaceDeco = 'Plant[Palm]', GlobalEffect = 'boost' },\n"
    "  { Name = 'Late', AvailableFromIndex = 4, AvailableUntilIndex = 9, ReplaceProp = 'teapot[Kettle], new[lamp]',\n"
    "    ReplaceDeco = 'new[Fountain]' },\n"
    "}\n";

// Both start at speed 1, so the sums stay easy to follow: boost1 gives 1 + 2 = 3, and booster1
// after it 3 x 3 = 9. Only Runner is named by boost2, so Walker's groups must stay as they are.
const char* const kActors =
    "Actors = {\n"
    "  { Name = 'Runner', Groups = 'staff', WalkSpeed = 1 },\n"
    "  { Name = 'Walker', Groups = 'staff', WalkSpeed = 1 },\n"
    "}\n";

// With patience1, Regular waits 10 x 1.5 = 15 while Tourist stays at 10. Neither has Dislikes, so
// after tray2 the list holds noise alone.
const char* const kCustomers =
    "Customers = {\n"
    "  { Name = 'Regular', Likes = 'tea', WaitCycle = 10, LowPatienceThreshold = 2 },\n"
    "  { Name = 'Tourist', Likes = 'tea', WaitCycle = 10 },\n"
    "}\n";

// Lamp is capitalised on purpose: Late offers new[lamp], and that form needs the exact spelling.
// Its second state lets a test move it between states.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Counter', States = 'idle' },\n"
    "  { Name = 'Teapot', States = 'idle' },\n"
    "  { Name = 'Espresso', States = 'idle' },\n"
    "  { Name = 'Lamp', States = 'idle, stocked' },\n"
    "}\n";

// The two states hold equal values, so a difference between them afterwards comes from the
// effects: shiny1 names idle alone, while shiny2 halves 2 to 1 in both.
const char* const kPropStates =
    "PropStates = {\n"
    "  { Name = 'idle', OnClick = 'serve()', ActivationTime = 2 },\n"
    "  { Name = 'stocked', OnClick = 'serve()', ActivationTime = 2 },\n"
    "}\n";

// Rug is a decoration that Early names under ReplaceProp, so a look-up for it must find nothing.
const char* const kDecos = "Decos = { { Name = 'Plant' }, { Name = 'Fountain' }, { Name = 'Rug' } }\n";

}  // namespace

void UpgradeTest::SetUp() {
    // Kept before chdir, as TearDown needs it to go back. A failed ASSERT leaves SetUp at once,
    // and GoogleTest then skips the test body.
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write(wvh::WVHUpgradeEffectData::kFileName, kEffects);
    dir.Write(wvh::WVHUpgradeData::kFileName, kUpgrades);
    dir.Write(wvh::WVHActorData::kFileName, kActors);
    dir.Write(wvh::WVHCustomerGroupData::kFileName, kCustomers);
    dir.Write(wvh::WVHPropData::kFileName, kProps);
    dir.Write(wvh::WVHPropStateData::kFileName, kPropStates);
    dir.Write(wvh::WVHDecoData::kFileName, kDecos);
    // Records go with a reload: no effect of an earlier test may point into them.
    system.ClearActiveEffects();
    // Load is given no path: the working folder set above leads it to the files just written.
    wvh::WVHUpgradeEffectData::Instance().Load();
    wvh::WVHUpgradeData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    wvh::WVHCustomerGroupData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHDecoData::Instance().Load();
    UseFreshProfile();
    // Make places objects on tile (1, 1), so the grid has to be there before a test calls it.
    level.UseGrid(6, 4, {0.0f, 0.0f}, 0.05f, 0.04f);
    level.UseController(&controller);
}

void UpgradeTest::TearDown() {
    system.ClearActiveEffects();
    // The member dir is destroyed only after TearDown, so the process has left the temporary
    // folder by then.
    ASSERT_EQ(chdir(m_previous), 0);
}

wvh::WVHObj* UpgradeTest::Make(const std::string& kind, const std::string& name) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName(kind, &level, name);
    // Taken before the move below, after which made is empty and the level owns the object; the
    // caller gets a plain pointer it must not delete.
    wvh::WVHObj* object = made.get();
    EXPECT_NE(object, nullptr) << kind << " " << name;
    if (!object) return nullptr;
    // Objects share this one tile, so a test's second actor stands where the first does.
    EXPECT_TRUE(object->SetTilePosition(1, 1)) << name;
    level.AddObject(std::move(made));
    return object;
}

void UpgradeTest::UseFreshProfile() {
    // Slot 0 gets the new profile and the member is renewed with it, so a test that calls this in
    // a loop must not keep an older profile pointer.
    profile = wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
    wvh::WVHSaveData::Instance().SetCurrentProfile(0);
}

std::vector<std::string> UpgradeTest::ActiveNames() const {
    std::vector<std::string> names;
    for (const wvh::WVHUpgradeEffectInfo* effect : system.GetActiveEffects()) names.push_back(effect->name.name);
    return names;
}

}  // namespace upgradetest
